// The few kernel32 services that the pure routines call, for the hosted
// fuzz build: blocks come from malloc at their exact size, so that the
// address sanitizer sees every access past them.
#include <stdlib.h>

#include "../../src/kernel32.h"

static int process_heap;

void *GetProcessHeap(void)
{
    return &process_heap;
}

void *HeapAlloc(void *, unsigned long, unsigned long bytes)
{
    return malloc(bytes ? bytes : 1);
}

int HeapFree(void *, unsigned long, void *block)
{
    free(block);
    return 1;
}
