// The extensions tried for a name without ".", taken from PATHEXT or, when
// it is not defined, from a fixed default. Used by the editions that read
// PATHEXT.
#pragma once

// The count follows from the text itself, terminator included, so that
// no copy can read past the list or stop short of it.
inline constexpr wchar_t DEFAULT_EXT_LIST[] = L".com;.exe;.bat;.cmd";
constexpr unsigned DEFAULT_EXT_LIST_UNITS = sizeof DEFAULT_EXT_LIST / sizeof DEFAULT_EXT_LIST[0];

struct ext_list {
    wchar_t default_list[DEFAULT_EXT_LIST_UNITS];
    unsigned size;       // units of buffer, terminator included
    bool use_default;    // PATHEXT is not defined
    wchar_t *buffer;     // the list text, split in place by next_token; never freed
    wchar_t *cursor;     // next_token's context
};

// Sizes the list from PATHEXT (or the default) and takes its buffer from
// the heap; false when the heap refuses it.
bool alloc_ext_list(ext_list *list);

// Fills buffer with the list text again; splitting has overwritten it.
void load_ext_list(ext_list *list);

// Returns the next token of text (or, for null, of the text started
// before), ending at the first unit of delimiters, which is overwritten
// with 0. No delimiter is ever skipped: adjacent ones give empty tokens.
// Null once the last token has been handed out.
wchar_t *next_token(wchar_t *text, const wchar_t *delimiters, wchar_t **cursor);
