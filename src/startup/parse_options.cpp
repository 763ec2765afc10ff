#include "../kernel32.h"
#include "startup.h"

const wchar_t *search_var = L"PATH";
const wchar_t *target_name = nullptr;

int parse_options(int argc, wchar_t **argv)
{
    for (int k = 1; k < argc; k++) {
        const wchar_t *arg = argv[k];
        if (arg[0] != L'-' && arg[0] != L'/') {
            // The last plain argument counts; an empty one is a name too.
            target_name = arg;
            continue;
        }
        if (!same_name(arg + 1, L"P") || k + 1 >= argc)
            return 0;
        // The value is taken whatever it holds, even "-p" or "".
        search_var = argv[++k];
    }
    return target_name != nullptr;
}
