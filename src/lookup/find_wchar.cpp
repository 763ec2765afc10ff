/*
 * Tests for the unit before the terminator, so searching for 0 succeeds.
 */
#include "lookup.h"

const wchar_t *find_wchar(const wchar_t *text, wchar_t unit)
{
    for (;; text++) {
        if (*text == unit)
            return text;
        if (*text == 0)
            return nullptr;
    }
}
