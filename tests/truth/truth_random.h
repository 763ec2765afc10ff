// The truth test's random draws, from one seeded engine per tree so that
// a run is the same whatever the number of threads.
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
