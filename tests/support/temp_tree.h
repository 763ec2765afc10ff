// A small real directory tree for a test, removed again afterwards.
#pragma once

#include <string>

class temp_tree {
public:
    // The root is made in the temporary folder, named prefix followed by
    // the process's id and a serial number.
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

private:
    std::wstring root_;
};

void remove_tree(const std::wstring &path);
