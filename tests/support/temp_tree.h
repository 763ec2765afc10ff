// A small real directory tree for a test, removed again afterwards.
#pragma once

#include <string>

class temp_tree {
public:
    // The root is made in the temporary folder, named prefix followed by
    // the process's id and a serial number. Its path is in long form (no
    // 8.3 short names), so that its length is the one a user sees.
    explicit temp_tree(const std::wstring &prefix = L"ps");
    ~temp_tree();
    temp_tree(const temp_tree &) = delete;
    temp_tree &operator=(const temp_tree &) = delete;

    // The tree's root, a full path without a trailing backslash.
    const std::wstring &root() const { return root_; }
    // root() + "\" + relative.
    std::wstring path(const std::wstring &relative) const;
    // Creates an empty file (and its missing parent directories); returns
    // its full path.
    std::wstring file(const std::wstring &relative) const;
    std::wstring dir(const std::wstring &relative) const;
    // The same for a folder that must be made: false when one of the
    // folders could not be, with the system's error in *error.
    bool make_dir(const std::wstring &relative, unsigned long *error) const;

private:
    std::wstring root_;
};

void remove_tree(const std::wstring &path);

// The part of a name that no other run on this machine shares, for what a
// test makes where every run looks: a drive's root, which every run on a
// Windows machine shares, the system folder, and under Wine the root of
// the Unix file system, which a leading "/" names from every prefix. It is
// 16 hexadecimal digits from the system's random number generator, since
// a process id would not do: a fresh Wine prefix gives its first programs
// the same ids. Digits and lower-case letters only, so that a name built
// around it changes case in its fixed parts alone. Empty when the system
// gave no random bytes.
std::wstring unshared_part();

// The extended-length form ("\\?\" before it) of a full path on a drive,
// which a program that is not long-path aware needs to make or remove a
// folder of more than 248 units, or any path of 260 or more. Any other
// path is returned as it is.
std::wstring long_form(const std::wstring &full);
