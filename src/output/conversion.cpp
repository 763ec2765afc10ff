#include "conversion.h"

const char FMTERR[] = "FMTERR";
static const char NULL_TEXT[] = "(null)";

const wchar_t *read_conversion(const wchar_t *p, conversion *spec)
{
    spec->left = false;
    spec->zero = false;
    spec->width = 0;
    spec->modifier = 0;

    // Flags: only one of each and only in this order, so "%0-5d" makes
    // the "-" the conversion unit.
    if (*p == L'-') {
        spec->left = true;
        p++;
    }
    if (*p == L'0') {
        spec->zero = true;
        p++;
    }

    // Width: unsigned and unguarded; the program's own formats carry none.
    while (*p >= L'0' && *p <= L'9') {
        spec->width = spec->width * 10 + (unsigned)(*p - L'0');
        p++;
    }

    if (*p == L'h' || *p == L'l') {
        spec->modifier = *p;
        p++;
    }

    // The end of the format where a unit is expected is an unrecognised
    // conversion that must not step past the terminator.
    spec->unit = *p;
    return *p ? p + 1 : p;
}

bool is_number_conversion(wchar_t unit)
{
    return unit == L'd' || unit == L'i' || unit == L'u' || unit == L'x';
}

unsigned number_base(wchar_t unit)
{
    return unit == L'x' ? 16 : 10;
}

static unsigned narrow_length(const char *text)
{
    unsigned n = 0;
    while (text[n])
        n++;
    return n;
}

static unsigned wide_length(const wchar_t *text)
{
    unsigned n = 0;
    while (text[n])
        n++;
    return n;
}

void take_argument(conversion *spec, va_list *args)
{
    if (spec->unit == L'c' || is_number_conversion(spec->unit)) {
        spec->value = va_arg(*args, unsigned);
        return;
    }
    if (spec->unit != L's')
        return;

    spec->wide = nullptr;
    spec->narrow = nullptr;
    const void *address = va_arg(*args, const void *);
    if (!address)
        spec->narrow = NULL_TEXT;
    else if (spec->modifier == L'h')
        spec->narrow = (const char *)address;
    else
        spec->wide = (const wchar_t *)address;
    spec->length = spec->wide ? wide_length(spec->wide) : narrow_length(spec->narrow);
}

unsigned digit_count(unsigned value, unsigned base, unsigned width, unsigned *divisor)
{
    unsigned digits = 1;
    *divisor = 1;
    while (value / *divisor >= base && (width == 0 || digits < width)) {
        *divisor *= base;
        digits++;
    }
    return digits;
}

wchar_t string_unit(const conversion *spec, unsigned index)
{
    if (spec->wide)
        return spec->wide[index];
    // Bytes widen as unsigned values; only "(null)" reaches here in practice.
    return (wchar_t)(unsigned char)spec->narrow[index];
}
