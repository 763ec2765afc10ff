// Text and its bytes in a code page, for the tests.
#pragma once

#include <windows.h>

#include <string>

// The bytes of a text in this process's ANSI code page by the rule the
// programs follow: no look-alikes, a unit the code page lacks becomes its
// default character. Windows documents that a UTF-8 code page takes
// neither WC_NO_BEST_FIT_CHARS nor the report of the default character,
// and that there only an invalid unit (a lone surrogate) lacks an exact
// form. *inexact tells whether some unit had none.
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

// The same bytes, for a text whose exactness some other part of the test
// decides (the status a row expects).
inline std::string ansi_bytes(const std::wstring &text)
{
    bool inexact;
    return ansi_bytes(text, &inexact);
}

// What the system writes in the ANSI code page for a unit that has no form
// there, such as a lone surrogate.
// - Under UTF-8, U+FFFD (EF BF BD). Windows: WideCharToMultiByte's
//   reference says that without WC_ERR_INVALID_CHARS it replaces an
//   illegal sequence with U+FFFD, encoded for the code page. Wine 8.0
//   writes the same under 65001 (measured).
// - Under any other code page, its default character. Windows: the
//   CPINFO reference says that WideCharToMultiByte uses the DefaultChar
//   that GetCPInfo reports when given none, usually "?". Wine 8.0 writes
//   that character, "?" under 1252, 1253, 1258 and 932 (measured).
// UTF-8 is told apart by GetACP, not by GetCPInfo: Microsoft documents no
// default character that the UTF-8 conversion writes, and Wine 8.0's
// GetCPInfo reports "?" for 65001 (measured), which is not what its
// conversion writes there.
inline std::string ansi_replacement()
{
    if (GetACP() == CP_UTF8)
        return "\xef\xbf\xbd";
    CPINFO info = {};
    if (!GetCPInfo(CP_ACP, &info))
        return std::string();
    return info.DefaultChar[1] ? std::string((const char *)info.DefaultChar, 2)
                               : std::string(1, (char)info.DefaultChar[0]);
}

// Whether the ANSI code page holds the text exactly, by the same rule.
inline bool ansi_holds(const std::wstring &text)
{
    bool inexact = true;
    ansi_bytes(text, &inexact);
    return !inexact;
}

// The bytes read in code_page; none that it cannot read are kept.
inline std::wstring text_of(const std::string &bytes, UINT code_page)
{
    if (bytes.empty())
        return std::wstring();
    std::wstring text(bytes.size(), L'\0');
    int n = MultiByteToWideChar(code_page, 0, bytes.data(), (int)bytes.size(), &text[0],
                                (int)text.size());
    text.resize(n > 0 ? n : 0);
    return text;
}

inline std::string utf8_bytes(const std::wstring &text)
{
    std::string out(3 * text.size() + 1, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0],
                                (int)out.size(), nullptr, nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}
