#include "../edition.h"
#include "../output/output.h"
#include "startup.h"

// The text after the program's name is kept as 8-bit text, half the size
// of a wide one in an image that counts its bytes; it is plain ASCII, so
// the output is the same.
static const char USAGE_TAIL[] =
    " [-p var] file\n"
    " If not specified, var defaults to PATH\n"
    " If PATHEXT not defined, defaults to .COM, .EXE, .BAT and .CMD\n"
    " If file extension not specified and var not specified, searches for files\n"
    "  ending in extensions in PATHEXT\n";

static const char USAGE_TAIL_FIXED_EXTENSIONS[] =
    " [-p var] file\n"
    " If not specified, var defaults to PATH\n"
    " If file extension not specified and var not specified, searches for files\n"
    "  ending in .COM, .EXE, .BAT and .CMD\n";

int print_usage(const wchar_t *program_name)
{
    return console_print(L"Usage:\n %s%hs", program_name,
                         edition == 1 ? USAGE_TAIL_FIXED_EXTENSIONS : USAGE_TAIL);
}
