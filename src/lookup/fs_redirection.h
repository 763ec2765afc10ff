// The WOW64 file-system redirection switch, used by the editions that read
// PATHEXT.
#pragma once

#include "../kernel32.h"

// The address of the switch, or null where the system lacks it.
PROC_ADDRESS find_redirection_switch(void);

// Switches redirection off for good when the list comes from PATH, so that
// a 32-bit process searches the real system directory.
void disable_fs_redirection(PROC_ADDRESS redirection_fn);
