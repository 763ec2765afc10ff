// Start-up and command line: the program's own argument splitter and the
// option parser that fills the two module-level option variables.
#pragma once

// The name of the variable holding the directory list ("PATH" unless -p
// names another) and the name to find (null until parsed). After parsing
// both point into the argument block, or at the constant "PATH".
extern const wchar_t *search_var;
extern const wchar_t *target_name;

// Splits a raw command line: blanks (U+0020 only) separate arguments, a
// double quote that opens an argument runs to the next double quote, and
// there is no escape character. Returns one heap block holding argc
// pointers followed directly by the texts, or null when the heap refuses
// it; *argc is stored either way.
wchar_t **split_command_line(const wchar_t *command_line, int *argc);

// 1 when the arguments name a file to find, 0 when the command line is
// unusable.
int parse_options(int argc, wchar_t **argv);

// Whether name is the constant upper, written in the upper-case ASCII
// letters P, A, T and H, as Windows compares variable names: unit by unit,
// without regard to case and whatever the user's locale.
bool same_name(const wchar_t *name, const wchar_t *upper);

int print_usage(const wchar_t *program_name);

// Everything the process entry does but ending the process: returns the
// exit status for the given raw command line.
int run_command_line(const wchar_t *command_line);
