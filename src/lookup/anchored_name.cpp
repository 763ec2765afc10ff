#include "lookup.h"

bool is_anchored(const wchar_t *name)
{
    // The root of the current drive, or a server's share.
    if (name[0] == L'\\' || name[0] == L'/')
        return true;
    // A drive: its root, or its current folder.
    if (name[0] != 0 && name[1] == L':')
        return true;
    // "." or ".." as the first component, or as the whole name.
    const wchar_t *p = name;
    for (int dots = 0; dots < 2 && *p == L'.'; dots++)
        p++;
    return p != name && (*p == 0 || *p == L'\\' || *p == L'/');
}
