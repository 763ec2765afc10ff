// Replaces entries of this test program's own import address table, so
// that the program's code, linked in unchanged, calls a test's stand-in.
#pragma once

// Points every import slot named `function` (from any DLL) at replacement
// and returns the previous target, or null when no slot has that name.
// The slot is found by name: addresses do not match where the system
// forwards the export to another DLL.
void *patch_import(const char *function, void *replacement);
