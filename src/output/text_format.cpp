#include "output.h"

int text_format(wchar_t *dst, unsigned capacity, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int written = text_vformat(dst, capacity, format, args);
    va_end(args);
    return written;
}

int text_format_unbounded(wchar_t *dst, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int written = text_vformat(dst, TEXT_UNBOUNDED, format, args);
    va_end(args);
    return written;
}
