#include "lookup.h"

const wchar_t *next_list_element(const wchar_t *pos, list_element *element)
{
    // Only the first unit decides quoting: a quote later in an element is
    // part of it, and so is a ";" inside a quoted element.
    bool quoted = *pos == L'"';
    if (quoted)
        pos++;
    const wchar_t *end = find_wchar(pos, quoted ? L'"' : L';');
    if (!end)
        end = find_wchar(pos, 0);
    element->start = pos;
    element->length = (unsigned)(end - pos);

    // Every quote right after a closing one goes too, so text that follows
    // begins a new element, with or without a ";" between.
    if (quoted)
        while (*end == L'"')
            end++;
    while (*end == L';')
        end++;
    return end;
}
