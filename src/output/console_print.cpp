#include "output.h"

int console_print(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int written = console_vprint(TARGET_STDOUT, format, args);
    va_end(args);
    return written;
}
