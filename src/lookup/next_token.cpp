/*
 * Splits text in place and keeps the rest in *cursor, null after the last token: "a;" gives "a",
 * then an empty token.
 */
#include "ext_list.h"

wchar_t *next_token(wchar_t *text, const wchar_t *delimiters, wchar_t **cursor)
{
    if (text)
        *cursor = text;
    wchar_t *start = *cursor;
    if (!start)
        return nullptr;

    wchar_t delimiter = delimiters[0];
    wchar_t *p = start;
    while (*p != delimiter && *p != 0)
        p++;
    if (*p == delimiter) {
        *p = 0;
        *cursor = p + 1;
    } else {
        *cursor = nullptr;
    }
    return start;
}
