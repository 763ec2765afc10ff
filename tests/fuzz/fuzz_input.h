// Turns fuzzer bytes into UTF-16 text, two bytes a unit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

static_assert(sizeof(wchar_t) == 2, "the fuzz build needs -fshort-wchar");

inline std::u16string units_of(const uint8_t *data, size_t size)
{
    std::u16string text;
    for (size_t k = 0; k + 1 < size; k += 2) {
        char16_t unit = (char16_t)(data[k] | data[k + 1] << 8);
        if (unit)
            text.push_back(unit);
    }
    return text;
}

inline const wchar_t *as_wide(const std::u16string &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}
