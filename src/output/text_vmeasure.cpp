#include "conversion.h"
#include "output.h"

static unsigned conversion_units(const conversion *spec)
{
    if (spec->unit == L'%' || spec->unit == L'c')
        return 1;
    if (spec->unit == L's')
        return spec->width ? spec->width : spec->length;
    if (is_number_conversion(spec->unit)) {
        unsigned divisor;
        return spec->width ? spec->width
                           : digit_count(spec->value, number_base(spec->unit), 0, &divisor);
    }
    return 6;  // "FMTERR"
}

unsigned text_vmeasure(const wchar_t *format, va_list args)
{
    unsigned units = 0;
    va_list ap;
    va_copy(ap, args);
    for (const wchar_t *p = format; *p;) {
        if (*p != L'%') {
            units++;
            p++;
            continue;
        }
        conversion spec;
        p = read_conversion(p + 1, &spec);
        take_argument(&spec, &ap);
        units += conversion_units(&spec);
    }
    va_end(ap);
    return units + 1;
}
