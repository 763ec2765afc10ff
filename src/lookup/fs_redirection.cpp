#include "../startup/startup.h"
#include "fs_redirection.h"

typedef int(WINAPI_CC *redirection_switch)(void **old_state);

PROC_ADDRESS find_redirection_switch(void)
{
    // Looked up by name, so that a system without the export still runs
    // the program. 32-bit Windows does export it; there the call fails
    // (ERROR_INVALID_FUNCTION), which changes nothing, since nothing is
    // redirected.
    return GetProcAddress(GetModuleHandleW(L"KERNEL32"), "Wow64DisableWow64FsRedirection");
}

void disable_fs_redirection(PROC_ADDRESS redirection_fn)
{
    if (!redirection_fn || !same_name(search_var, L"PATH"))
        return;
    // Redirection stays off until the process ends; nothing reads the old
    // state, and a refusal changes nothing for the search.
    void *old_redirection_state;
    ((redirection_switch)redirection_fn)(&old_redirection_state);
}
