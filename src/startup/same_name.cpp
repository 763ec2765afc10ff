#include "startup.h"

// A linguistic comparison (lstrcmpiW) would follow the user's locale: it
// takes "th" for one letter under Vietnamese, so "pAtH" would not be PATH
// there, and in every language it skips units such as a soft hyphen, so
// "PA\u00adTH" would be. Windows itself looks a variable up by its name
// compared unit by unit without regard to case. Only a to z need folding
// for the constants compared here (P, A, T, H): no other unit upper-cases
// to one of those letters there.
//
// Kept out of line: where it has one caller (edition 1), GCC inlines it
// and spends 148 bytes more on the copy than the call saves.
__attribute__((noinline)) bool same_name(const wchar_t *name, const wchar_t *upper)
{
    for (;; name++, upper++) {
        wchar_t unit = *name >= L'a' && *name <= L'z' ? (wchar_t)(*name - (L'a' - L'A')) : *name;
        if (unit != *upper)
            return false;
        if (unit == 0)
            return true;
    }
}
