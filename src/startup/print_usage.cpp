#include "../edition.h"
#include "../output/output.h"
#include "startup.h"

static const wchar_t USAGE[] =
    L"Usage:\n"
    L" %s [-p var] file\n"
    L" If not specified, var defaults to PATH\n"
    L" If PATHEXT not defined, defaults to .COM, .EXE, .BAT and .CMD\n"
    L" If file extension not specified and var not specified, searches for files\n"
    L"  ending in extensions in PATHEXT\n";

static const wchar_t USAGE_FIXED_EXTENSIONS[] =
    L"Usage:\n"
    L" %s [-p var] file\n"
    L" If not specified, var defaults to PATH\n"
    L" If file extension not specified and var not specified, searches for files\n"
    L"  ending in .COM, .EXE, .BAT and .CMD\n";

int print_usage(const wchar_t *program_name)
{
    return console_print(edition == 1 ? USAGE_FIXED_EXTENSIONS : USAGE, program_name);
}
