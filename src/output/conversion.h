// One conversion specification of the format grammar, shared by the
// formatter and the measure so that both read formats and take arguments
// in exactly the same way.
#pragma once

#include <stdarg.h>

struct conversion {
    bool left;          // "-": blanks after a string instead of before
    bool zero;          // "0": numbers are padded with "0"
    unsigned width;     // 0 when none was given
    wchar_t modifier;   // 'h', 'l' or 0
    wchar_t unit;       // the conversion unit; 0 when the format ended first
    unsigned value;     // the slot of "c", "d", "i", "u" and "x"
    const wchar_t *wide;    // the string of "s", or null for an 8-bit one
    const char *narrow;     // the 8-bit string of "hs" (and of a null address)
    unsigned length;        // the string's length in units
};

// Stands in the text for an unrecognised conversion, widened as written.
extern const char FMTERR[];

// Reads the conversion that follows a "%" and returns the position of
// the first format unit after it.
const wchar_t *read_conversion(const wchar_t *after_percent, conversion *spec);

// Takes the argument slot that the conversion consumes, if any.
void take_argument(conversion *spec, va_list *args);

bool is_number_conversion(wchar_t unit);
unsigned number_base(wchar_t unit);

// The number of digits to write for value and the divisor of the most
// significant of them; a width smaller than the natural count keeps only
// the least significant digits.
unsigned digit_count(unsigned value, unsigned base, unsigned width, unsigned *divisor);

// The string's unit at index, widening 8-bit text.
wchar_t string_unit(const conversion *spec, unsigned index);
