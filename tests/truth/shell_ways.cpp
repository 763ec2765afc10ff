#include "shell_ways.h"

#include <cstdlib>

shell_kind shell_of(const std::string &wine_version)
{
    if (wine_version.empty())
        return shell_kind::windows;
    // Only the releases measured: a point release of one counts as it.
    char *end = nullptr;
    long major = std::strtol(wine_version.c_str(), &end, 10);
    if (end[0] != '.' || end[1] != '0' || (end[2] != 0 && end[2] != '.'))
        return shell_kind::other_wine;
    return major == 8 ? shell_kind::wine_8_0 : major == 10 ? shell_kind::wine_10_0
                                                           : shell_kind::other_wine;
}

std::vector<way> ways_offered(shell_kind shell, choice which, own_name form)
{
    const bool wine_8 = shell == shell_kind::wine_8_0, wine_10 = shell == shell_kind::wine_10_0;
    switch (which) {
    case choice::folder:
        // Such a match passed over, or tried and the search ended: Wine
        // 10.0's cmd goes on, 8.0's ends the search (measured). Microsoft
        // documents neither for Windows' cmd, so both are offered there.
        if (wine_8)
            return {way::rule, way::ends_search, way::passed_over};
        return {way::rule, way::passed_over, way::ends_search};
    case choice::dotted:
        return {way::rule, way::with_extensions};
    case choice::relative:
        return {way::rule, way::where_it_stands};
    case choice::limit:
        // Each Wine version's limit as measured is search_rule.cpp's
        // wine_limit_step. Microsoft documents none of Windows' cmd: there
        // it may stop where pathseek sets a place aside, or, long-path
        // aware, run the file there.
        if (wine_8)
            return {way::rule, way::wine_8_0_limit, way::stops_at_limit, way::sees_past_limit};
        if (wine_10)
            return {way::rule, way::wine_10_0_limit, way::stops_at_limit, way::sees_past_limit};
        return {way::rule, way::stops_at_limit, way::sees_past_limit};
    case choice::empty_element:
        // Measured: 8.0 runs nothing from an element after a leading or a
        // doubled ";" (status 0, no message); 10.0 goes on. Windows
        // documents neither: there the search must go on, as pathseek's.
        if (wine_8)
            return {way::rule, way::ends_at_empty_element};
        return {way::rule};
    case choice::letter:
        // Measured with an e acute typed upper case for a file that stores
        // it lower case: 10.0 runs nothing (status 9009) where it adds the
        // extension, and runs the file typed with its extension; 8.0 runs
        // it either way. Windows documents nothing of it: there the file
        // must be found.
        if (wine_10)
            return {way::rule, way::misses_letter};
        return {way::rule};
    case choice::own_compare:
        // Measured with an echo.exe on PATH and "echo" typed in each of its
        // sixteen mixtures of case: under Vietnamese (LANG=vi_VN.UTF-8),
        // Wine 8.0's and 10.0's cmd run the file for ecHo, ecHO, EcHo and
        // EcHO, and its own command for the other twelve, exactly where
        // lstrcmpiW in the same locale finds them unequal; in English,
        // its own command for all sixteen. Microsoft documents no
        // comparison of Windows' cmd, so both are offered everywhere.
        return {way::rule, way::in_user_locale};
    case choice::own_command:
        // Measured under Wine 8.0 and 10.0 with a program and a script of
        // each name on PATH (echo, ver, vol, dir, set, assoc, ftype, type,
        // verify, rem, help, more, path, cls): the bare name, in any case,
        // runs cmd's own command and no file; typed with an extension
        // (echo.exe), 8.0 still runs its own command (echo.exe prints
        // "exe"), 10.0 runs the file where one is found and its own command
        // where none is; break is no command of Wine's. What Windows' cmd
        // does with each name and form, the run decides.
        if (wine_10 && form == own_name::with_extension)
            return {way::rule, way::own_command_where_none, way::runs_own_command};
        return {way::rule, way::runs_own_command, way::own_command_where_none};
    }
    return {way::rule};
}

bool measured_of_wine(way w)
{
    return w == way::wine_8_0_limit || w == way::wine_10_0_limit ||
           w == way::ends_at_empty_element || w == way::misses_letter;
}

const char *choice_text(choice which)
{
    static const char *const TEXTS[CHOICE_COUNT] = {
        "a folder named like a candidate",
        "a dotted last part",
        "a relative name with a folder part",
        "a place joined with a candidate past 259 units",
        "an empty element of PATH",
        "a letter beyond ASCII typed in another case",
        "own names matched with the name typed",
        "one of cmd's own names",
    };
    return TEXTS[(int)which];
}

const char *way_text(choice which, way w)
{
    // The rule's own way, as it shows on each choice.
    static const char *const RULES[CHOICE_COUNT] = {
        "counts as a hit",
        "tried as typed alone",
        "also tried under the list",
        "set aside, as pathseek does",
        "gone past",
        "found",
        "without regard to language",
        "the file run",
    };
    switch (w) {
    case way::rule:
        return RULES[(int)which];
    case way::passed_over:
        return "passed over";
    case way::ends_search:
        return "the end of the search";
    case way::with_extensions:
        return "tried as typed, then with each extension, place by place";
    case way::where_it_stands:
        return "tried where it stands alone";
    case way::stops_at_limit:
        return "the end of the search";
    case way::sees_past_limit:
        return "seen at any length";
    case way::wine_8_0_limit:
        return "Wine 8.0's measured limit";
    case way::wine_10_0_limit:
        return "Wine 10.0's measured limit";
    case way::ends_at_empty_element:
        return "the end of the search";
    case way::misses_letter:
        return "missed where an extension is added";
    case way::in_user_locale:
        return "in the user's locale";
    case way::runs_own_command:
        return "run as its own command";
    case way::own_command_where_none:
        return "the file run where one is found, else its own command";
    }
    return "";
}
