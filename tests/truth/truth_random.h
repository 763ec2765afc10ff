// The truth test's random draws, from one seeded engine per tree so that
// a run is the same whatever the number of threads, and the mixtures of
// case that its cases and the generated runs type.
#pragma once

#include <random>
#include <string>

inline bool chance(std::mt19937 &rng, unsigned percent)
{
    return rng() % 100 < percent;
}

// The text with some of its ASCII letters in the other case.
inline std::wstring random_case(std::mt19937 &rng, std::wstring text)
{
    for (wchar_t &unit : text) {
        if (!chance(rng, 30))
            continue;
        if (unit >= L'a' && unit <= L'z')
            unit = (wchar_t)(unit - L'a' + L'A');
        else if (unit >= L'A' && unit <= L'Z')
            unit = (wchar_t)(unit - L'A' + L'a');
    }
    return text;
}

// The name with its letters in turn upper and lower case, the first upper
// or lower: between the two, every pair of neighbours is typed once lower
// then upper ("EcHo"), which a locale that takes the pair for one letter
// ("ch" under Vietnamese) does not take for the pair.
inline std::wstring alternating(std::wstring name, bool upper_first)
{
    for (size_t k = 0; k < name.size(); k++) {
        bool upper = (k % 2 == 0) == upper_first;
        if (upper && name[k] >= L'a' && name[k] <= L'z')
            name[k] = (wchar_t)(name[k] - L'a' + L'A');
        else if (!upper && name[k] >= L'A' && name[k] <= L'Z')
            name[k] = (wchar_t)(name[k] - L'A' + L'a');
    }
    return name;
}
