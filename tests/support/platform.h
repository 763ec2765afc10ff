// What the tests run on: Wine or Windows itself, and which machine. Where
// the two answer differently, a test states both answers and picks by
// these.
#pragma once

#include <string>

// True under Wine, false on Windows. Wine's ntdll exports
// wine_get_version, the export that Wine's developers give for telling
// Wine apart (wine-devel, September 2008), and 8.0 and 10.0 do (measured);
// Microsoft documents no such export of Windows' ntdll, so there it is
// missing.
bool under_wine();

// Wine's version as wine_get_version gives it ("8.0", "10.0": measured),
// or empty on Windows, where that export is missing.
std::string wine_version();

// True when this 32-bit process runs under WOW64 on a 64-bit system (x64
// or ARM64); false on 32-bit Windows, where nothing is redirected.
bool under_wow64();

// The user locale's name ("en-US", "vi-VN"), from the system. Windows
// gives the user's own default locale (GetUserDefaultLocaleName's
// reference); Wine takes it from the Unix locale, LC_ALL before LANG
// (measured, Wine 8.0: LC_ALL=vi_VN.UTF-8 with LANG=el_GR.UTF-8 gives
// vi-VN, and the C locale en-US).
std::string user_locale();

// The user locale that PATHSEEK_EXPECT_LOCALE names, where CTest runs a
// test under a locale of its choosing (a test then fails rather than test
// another); empty otherwise.
std::string expected_locale();

// One line for the test output: "Wine 8.0, WOW64 on x64, user locale
// en-US, ANSI code page 1252", "Windows 10.0 build 22631, WOW64 on ARM64,
// ...", "Windows ..., 32-bit, ...".
std::string platform_description();

// The Windows directory and the system directory (as this process sees
// it, redirected or not), without a trailing backslash.
std::wstring windows_directory();
std::wstring system_directory();

// The folder whose programs this process starts when it names one of the
// system directory's: under WOW64 the 32-bit system folder (SysWOW64),
// which the file system shows a 32-bit process in the system directory's
// place; elsewhere the system directory itself.
std::wstring started_system_directory();
