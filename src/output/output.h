// Formatted console output: a bounded formatter over UTF-16 text, a
// measure that predicts its output, and a writer that sends the text to a
// handle: to a console as UTF-16, to anything else (a pipe, a file, a
// device) in the ANSI code page.
//
// Every bound in this program is a capacity: a count of UTF-16 units
// including the terminator. TEXT_UNBOUNDED (all bits set) means that the
// caller guarantees room for the whole text and its terminator.
//
// The format grammar is "%" [-] [0] [width] [h|l] conversion, with the
// conversions % c d i u x s; anything else yields "FMTERR". Every argument
// is one 32-bit slot; "s" takes a wide string, "hs" an 8-bit one.
#pragma once

#include <stdarg.h>
#include <stdint.h>

constexpr unsigned TEXT_UNBOUNDED = 0xFFFFFFFFu;

// Output targets of console_vprint; any other value is the address of a
// variable holding the handle to write to.
constexpr uintptr_t TARGET_NONE = 0;
constexpr uintptr_t TARGET_STDOUT = 1;
constexpr uintptr_t TARGET_STDERR = 2;

// Returns the number of units written before the terminator, or -1 with
// dst holding the empty string when the text does not fit by the rules of
// the edition. Never writes at or beyond dst[capacity].
int text_vformat(wchar_t *dst, unsigned capacity, const wchar_t *format, va_list args);
int text_format(wchar_t *dst, unsigned capacity, const wchar_t *format, ...);
int text_format_unbounded(wchar_t *dst, const wchar_t *format, ...);

// The capacity that text_vformat needs for the whole text: its units plus
// one for the terminator.
unsigned text_vmeasure(const wchar_t *format, va_list args);

// Formats and writes with a single write; returns the units written, or 0
// when the text did not reach the handle exactly: an empty text, a refused
// buffer, a failed or short write, or a unit that the ANSI code page lacks
// in text that is read back (a pipe, a file; a device other than a console
// needs only the write to succeed). A process without standard output has
// nowhere to write, which counts as written.
int console_vprint(uintptr_t target, const wchar_t *format, va_list args);
int console_print(const wchar_t *format, ...);
