#include "../edition.h"
#include "../lookup/lookup.h"
#include "../output/output.h"
#include "startup.h"

int run_command_line(const wchar_t *command_line)
{
    int argc;
    wchar_t **argv = split_command_line(command_line, &argc);
    if (!argv) {
        if constexpr (edition >= 2)
            console_print(L"Out of memory\n");
        return 1;
    }
    return lookup_main(argc, argv);
}
