// The usage message each edition prints, with the program's name as the
// command line gave it.
#pragma once

#include <string>

inline std::string usage_text(int edition, const std::string &name)
{
    if (edition == 1)
        return "Usage:\n " + name +
               " [-p var] file\n If not specified, var defaults to PATH\n If file extension not "
               "specified and var not specified, searches for files\n  ending in .COM, .EXE, "
               ".BAT and .CMD\n";
    return "Usage:\n " + name +
           " [-p var] file\n If not specified, var defaults to PATH\n If PATHEXT not defined, "
           "defaults to .COM, .EXE, .BAT and .CMD\n If file extension not specified and var not "
           "specified, searches for files\n  ending in extensions in PATHEXT\n";
}
