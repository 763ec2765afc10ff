// Calls of the formatter and the measure with argument slots held in a
// vector, as tables and generators keep them.
#pragma once

#include <stdint.h>

#include <vector>

#include "../../src/output/output.h"

inline unsigned measure(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    unsigned n = text_vmeasure(format, args);
    va_end(args);
    return n;
}

// Up to eight slots; missing ones are 0.
inline int format_slots(wchar_t *dst, unsigned capacity, const wchar_t *format,
                        const std::vector<uintptr_t> &args)
{
    uintptr_t s[8] = {};
    for (size_t k = 0; k < args.size() && k < 8; k++)
        s[k] = args[k];
    return text_format(dst, capacity, format, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

inline unsigned measure_slots(const wchar_t *format, const std::vector<uintptr_t> &args)
{
    uintptr_t s[8] = {};
    for (size_t k = 0; k < args.size() && k < 8; k++)
        s[k] = args[k];
    return measure(format, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}
