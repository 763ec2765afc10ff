#include "../edition.h"
#include "conversion.h"
#include "output.h"

static wchar_t digit_unit(unsigned digit)
{
    return (wchar_t)(digit < 10 ? L'0' + digit : L'a' + digit - 10);
}

// Writes up to count copies of unit while the limit leaves room.
static unsigned put_repeated(wchar_t *dst, unsigned i, unsigned limit, wchar_t unit,
                             unsigned count)
{
    for (unsigned k = 0; k < count && i < limit; k++)
        dst[i++] = unit;
    return i;
}

static unsigned put_string(wchar_t *dst, unsigned i, unsigned limit, const conversion *spec)
{
    unsigned shown = spec->length;
    unsigned blanks = 0;
    if (spec->width) {
        shown = spec->length < spec->width ? spec->length : spec->width;
        blanks = spec->width - shown;
    }
    if (!spec->left)
        i = put_repeated(dst, i, limit, L' ', blanks);
    for (unsigned k = 0; k < shown && i < limit; k++)
        dst[i++] = string_unit(spec, k);
    if (spec->left)
        i = put_repeated(dst, i, limit, L' ', blanks);
    return i;
}

// A number tests the limit after each unit rather than before, so that a
// cut keeps its most significant digits. When the padding reaches the
// limit one digit still lands on the terminator's place and i passes the
// limit, which makes the whole call fail.
static unsigned put_number(wchar_t *dst, unsigned i, unsigned limit, const conversion *spec)
{
    unsigned base = number_base(spec->unit);
    unsigned divisor;
    unsigned digits = digit_count(spec->value, base, spec->width, &divisor);
    unsigned pad = spec->width > digits ? spec->width - digits : 0;

    for (unsigned k = 0; k < pad; k++) {
        dst[i++] = spec->zero ? L'0' : L' ';
        if (i >= limit)
            break;
    }
    for (unsigned k = 0; k < digits; k++) {
        dst[i++] = digit_unit((spec->value / divisor) % base);
        divisor /= base;
        if (i >= limit)
            break;
    }
    return i;
}

static unsigned put_conversion(wchar_t *dst, unsigned i, unsigned limit, const conversion *spec)
{
    switch (spec->unit) {
    case L'%':
        dst[i++] = L'%';
        return i;
    case L'c':
        dst[i++] = (wchar_t)(spec->value & 0xFFFF);
        return i;
    case L's':
        return put_string(dst, i, limit, spec);
    default:
        if (is_number_conversion(spec->unit))
            return put_number(dst, i, limit, spec);
        for (unsigned k = 0; FMTERR[k] && i < limit; k++)
            dst[i++] = (wchar_t)FMTERR[k];
        return i;
    }
}

int text_vformat(wchar_t *dst, unsigned capacity, const wchar_t *format, va_list args)
{
    // Outside the contract; the one safe answer is to write nothing.
    if (capacity == 0)
        return -1;

    unsigned limit = capacity - 1;
    unsigned i = 0;
    const wchar_t *p = format;
    bool exhausted = *p == 0;
    va_list ap;
    va_copy(ap, args);

    // The limit is tested before every element, also one that would
    // produce nothing, so a stop here leaves part of the format unread.
    while (!exhausted && i < limit) {
        if (*p != L'%') {
            dst[i++] = *p++;
        } else {
            conversion spec;
            p = read_conversion(p + 1, &spec);
            take_argument(&spec, &ap);
            i = put_conversion(dst, i, limit, &spec);
        }
        exhausted = *p == 0;
    }
    va_end(ap);

    // Edition 1 keeps a text cut anywhere; the later editions keep a cut
    // only inside the format's last element.
    bool whole_enough = exhausted || edition == 1;
    if (i >= capacity || !whole_enough) {
        dst[0] = 0;
        return -1;
    }
    dst[i] = 0;
    return (int)i;
}
