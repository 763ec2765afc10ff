// The bytes of a text in this process's ANSI code page by the rule the
// programs follow: no look-alikes, a unit the code page lacks becomes its
// default character. Windows documents that a UTF-8 code page takes
// neither WC_NO_BEST_FIT_CHARS nor the report of the default character,
// and that there only an invalid unit (a lone surrogate) lacks an exact
// form. *inexact tells whether some unit had none.
#pragma once

#include <windows.h>

#include <string>

inline std::string ansi_bytes(const std::wstring &text, bool *inexact)
{
    std::string out(3 * text.size() + 1, '\0');
    int n;
    if (GetACP() == CP_UTF8) {
        n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), (int)text.size(),
                                &out[0], (int)out.size(), nullptr, nullptr);
        *inexact = n == 0;
        if (n == 0)
            n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0],
                                    (int)out.size(), nullptr, nullptr);
    } else {
        BOOL used = FALSE;
        n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), (int)text.size(),
                                &out[0], (int)out.size(), nullptr, &used);
        *inexact = used != FALSE;
    }
    return out.substr(0, n);
}
