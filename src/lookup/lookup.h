// Lookup: which names to try, their search along the directory list, and
// the choice of the candidate found earliest.
#pragma once

// The size of the result buffer and of the candidate buffer, in UTF-16
// units including the terminator (the platform's MAX_PATH).
constexpr unsigned RESULT_CAPACITY = 260;

// The program's main routine; returns the process exit status: 0 when a
// file was found and printed, 1 otherwise.
int lookup_main(int argc, wchar_t **argv);

// Looks for name unchanged, then in each element of the list held in the
// variable list_var. Leaves the answer in result (empty when not found)
// and sets *dir_index: -1 for a hit found unchanged or a list that was not
// read, 0 for a list without elements, else the element (counted from 1)
// that held the name or ended the scan. Returns false when the search
// could not run because the heap refused a block: that is no miss, since
// the list was never searched.
bool search_dir_list(const wchar_t *name, const wchar_t *list_var, wchar_t *result,
                     unsigned capacity, int *dir_index);

// True when name says where it stands: its first component is "." or
// "..", it starts at a root ("\", "/", a server's "\\"), or it names a
// drive. Such a name stands for that one place and is never looked for
// under the folders of a list.
bool is_anchored(const wchar_t *name);

// The final component of name: the units after its last "\", "/" or ":",
// all of it when it has none.
const wchar_t *final_component(const wchar_t *name);

// One element of a directory list.
struct list_element {
    const wchar_t *start;
    unsigned length;
};

// Reads the element that begins at pos (not at the end of the value and
// not at a ";"), and returns where the next one begins, or the end of the
// value. An element that opens with a double quote runs to the next one.
const wchar_t *next_list_element(const wchar_t *pos, list_element *element);

// The first unit of text equal to unit, or null; for unit 0 the terminator.
const wchar_t *find_wchar(const wchar_t *text, wchar_t unit);

// The length of text in units, found as the place of its terminator.
inline unsigned wide_length(const wchar_t *text)
{
    return (unsigned)(find_wchar(text, 0) - text);
}

void *copy_mem(void *dst, const void *src, unsigned bytes);
