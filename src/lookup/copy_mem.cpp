/*
 * Copies upwards byte by byte; with a count of zero, src may be null.
 */
#include "lookup.h"

void *copy_mem(void *dst, const void *src, unsigned bytes)
{
    unsigned char *d = (unsigned char *)dst;
    const unsigned char *s = (const unsigned char *)src;
    for (unsigned k = 0; k < bytes; k++)
        d[k] = s[k];
    return dst;
}
