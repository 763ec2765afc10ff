/*
 * Keeps the place after the latest separator, so "bin\" yields an empty string.
 */
#include "lookup.h"

const wchar_t *final_component(const wchar_t *name)
{
    const wchar_t *final = name;
    for (const wchar_t *p = name; *p; p++)
        if (*p == L'\\' || *p == L'/' || *p == L':')
            final = p + 1;
    return final;
}
