#include "../kernel32.h"
#include "startup.h"

// The image's entry point. No run-time start-up runs before it, so nothing
// has aligned the stack for it either.
extern "C" __attribute__((force_align_arg_pointer, noreturn)) void process_entry(void)
{
    ExitProcess((unsigned)run_command_line(GetCommandLineW()));
}
