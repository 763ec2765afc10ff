#include "../kernel32.h"
#include "startup.h"

// One scanning rule serves both passes. With pointers null it only counts;
// otherwise it also copies each argument into the block.
struct split_state {
    int count;
    unsigned units;
    wchar_t **pointers;
    wchar_t *text;
};

// Skips blanks before an argument and returns the unit that will close it:
// a double quote when one opens the argument, else the blank.
static wchar_t open_argument(const wchar_t **p)
{
    while (**p == L' ')
        (*p)++;
    if (**p == L'"') {
        (*p)++;
        return L'"';
    }
    return L' ';
}

static void begin_argument(split_state *s)
{
    if (s->pointers)
        s->pointers[s->count] = s->text;
    s->count++;
}

static void end_argument(split_state *s)
{
    if (s->pointers)
        *s->text++ = 0;
}

static void scan_command_line(const wchar_t *p, split_state *s)
{
    wchar_t closing = open_argument(&p);
    if (*p == 0)
        return;
    begin_argument(s);
    for (;;) {
        wchar_t unit = *p++;
        if (unit == closing) {
            // A closing quote ends its argument even with no blank after
            // it; whatever follows directly begins the next argument.
            end_argument(s);
            closing = open_argument(&p);
            if (*p == 0)
                return;
            begin_argument(s);
            continue;
        }
        if (s->pointers)
            *s->text++ = unit;
        s->units++;
        if (*p == 0) {
            end_argument(s);
            return;
        }
    }
}

wchar_t **split_command_line(const wchar_t *command_line, int *argc)
{
    split_state counted = {0, 0, nullptr, nullptr};
    scan_command_line(command_line, &counted);
    *argc = counted.count;

    unsigned long size = (unsigned long)counted.count * sizeof(wchar_t *) +
                         2 * ((unsigned long)counted.units + (unsigned long)counted.count);
    wchar_t **block = (wchar_t **)HeapAlloc(GetProcessHeap(), 0, size);
    if (!block)
        return nullptr;

    split_state copied = {0, 0, block, (wchar_t *)(block + counted.count)};
    scan_command_line(command_line, &copied);
    return block;
}
