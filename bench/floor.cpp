// The floor: a program of the same kind that does nothing but end. What
// any lookup costs beyond this is the lookup itself.
#include "../src/kernel32.h"

extern "C" __attribute__((noreturn)) void process_entry(void)
{
    ExitProcess(0);
}
