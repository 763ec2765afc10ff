#include "../kernel32.h"
#include "startup.h"

// The image's entry point. No run-time start-up runs before it, and none
// is needed: the system starts it with the 4-byte stack alignment that its
// own calls need, and the programs are built to need no more.
extern "C" __attribute__((noreturn)) void process_entry(void)
{
    ExitProcess((unsigned)run_command_line(GetCommandLineW()));
}
