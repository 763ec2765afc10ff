// The version block of every program, read back through the system's own
// version API, as the Properties dialog and PowerShell's VersionInfo read
// it: the numbers and strings of this build, under the file's own name.
#include <windows.h>

#include <algorithm>
#include <map>

#include "../support/pe_image.h"
#include "programs.h"

namespace {

// One node of the version block as Microsoft documents its layout
// (VS_VERSIONINFO, StringFileInfo, StringTable, String, VarFileInfo,
// Var): its length in bytes, children included; the length of its value
// (bytes, or for a text value UTF-16 units with the terminator); its type
// (1 text, 0 binary); its key with a terminator; padding to 32 bits; the
// value; padding to 32 bits; then its children, each on a 32-bit boundary.
struct version_node {
    std::wstring key;
    WORD type = 0;
    WORD value_length = 0;
    std::string value;
    std::vector<version_node> children;
};

size_t aligned(size_t offset)
{
    return (offset + 3) & ~(size_t)3;
}

// Reads the node at offset within the first end bytes of block; false
// with *error set when the layout breaks the rules.
bool read_node(const std::string &block, size_t offset, size_t end, version_node *node,
               std::string *error)
{
    if (offset % 4 != 0 || offset + 6 > end) {
        *error = "a node that is not 32-bit aligned or runs past its parent";
        return false;
    }
    const WORD *head = (const WORD *)(block.data() + offset);
    size_t length = head[0];
    node->value_length = head[1];
    node->type = head[2];
    if (length < 6 || offset + length > end) {
        *error = "a length that runs past its parent";
        return false;
    }
    size_t node_end = offset + length;
    size_t at = offset + 6;
    for (;;) {
        if (at + 2 > node_end) {
            *error = "an unterminated key";
            return false;
        }
        wchar_t unit = *(const wchar_t *)(block.data() + at);
        at += 2;
        if (!unit)
            break;
        node->key += unit;
    }
    at = aligned(at);
    size_t value_bytes = node->type == 1 ? 2 * (size_t)node->value_length : node->value_length;
    if (at + value_bytes > node_end) {
        *error = "a value that runs past its node";
        return false;
    }
    node->value = block.substr(at, value_bytes);
    for (at = aligned(at + value_bytes); at < node_end; at = aligned(at)) {
        version_node child;
        if (!read_node(block, at, node_end, &child, error))
            return false;
        at += *(const WORD *)(block.data() + at);
        node->children.push_back(child);
    }
    return true;
}

std::map<std::wstring, const version_node *> by_key(const version_node &node)
{
    std::map<std::wstring, const version_node *> children;
    for (const version_node &child : node.children)
        children[child.key] = &child;
    return children;
}

// The block must parse by the documented layout alone, whatever the
// system's own version API accepts. EveryProgramNamesItselfAndThisBuild
// reads it through that API, which under Wine is Wine's own reading and
// not Windows'; this test walks the bytes by Microsoft's description of
// the block, the same on both systems.
TEST(Version, TheBlockHasTheDocumentedLayout)
{
    for (const edition_program &program : all_programs()) {
        std::string where = narrow(program.file);
        std::vector<char> bytes = read_image(program_path(program.file));
        ASSERT_GT(bytes.size(), 512u) << where;
        image img{bytes};
        WORD language = 0;
        std::string block = img.resource(16, 1, &language);  // RT_VERSION, id 1
        ASSERT_FALSE(block.empty()) << where << ": no version resource of id 1 in one language";
        EXPECT_EQ(0x0409, language) << where;

        version_node root;
        std::string error;
        ASSERT_TRUE(read_node(block, 0, block.size(), &root, &error)) << where << ": " << error;
        EXPECT_EQ(block.size(), (size_t)*(const WORD *)block.data()) << where;
        EXPECT_EQ(L"VS_VERSION_INFO", root.key) << where;
        EXPECT_EQ(0, root.type) << where;
        ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), root.value.size()) << where;
        const VS_FIXEDFILEINFO *fixed = (const VS_FIXEDFILEINFO *)root.value.data();
        EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature) << where;
        EXPECT_EQ(0x00010000u, fixed->dwStrucVersion) << where;

        auto top = by_key(root);
        ASSERT_EQ(2u, root.children.size()) << where;
        ASSERT_TRUE(top.count(L"StringFileInfo") && top.count(L"VarFileInfo")) << where;
        const version_node &strings = *top[L"StringFileInfo"];
        ASSERT_EQ(1u, strings.children.size()) << where;
        const version_node &table = strings.children[0];
        EXPECT_EQ(L"040904B0", table.key) << where;
        std::vector<std::wstring> keys;
        for (const version_node &entry : table.children) {
            keys.push_back(entry.key);
            EXPECT_EQ(1, entry.type) << where << ", " << narrow(entry.key);
            // A text value counts its units with the terminator.
            ASSERT_GE(entry.value.size(), 2u) << where << ", " << narrow(entry.key);
            EXPECT_EQ(0, *(const wchar_t *)(entry.value.data() + entry.value.size() - 2))
                << where << ", " << narrow(entry.key) << ": no terminator";
        }
        std::vector<std::wstring> wanted = {L"FileDescription", L"FileVersion", L"InternalName",
                                            L"LegalCopyright", L"OriginalFilename", L"ProductName",
                                            L"ProductVersion"};
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(wanted, keys) << where;

        const version_node &vars = *top[L"VarFileInfo"];
        ASSERT_EQ(1u, vars.children.size()) << where;
        const version_node &translation = vars.children[0];
        EXPECT_EQ(L"Translation", translation.key) << where;
        EXPECT_EQ(0, translation.type) << where;
        ASSERT_EQ(4u, translation.value.size()) << where;
        const WORD *pair = (const WORD *)translation.value.data();
        EXPECT_EQ(0x0409, pair[0]) << where;
        EXPECT_EQ(1200, pair[1]) << where;
    }
}

struct version_block {
    std::vector<char> data;
    // The string under the U.S. English, Unicode table, or "<missing>".
    std::wstring text(const wchar_t *key) const
    {
        std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        void *value = nullptr;
        UINT units = 0;
        if (!VerQueryValueW(data.data(), path.c_str(), &value, &units) || !value)
            return L"<missing>";
        // The count includes the terminator where the block stores one.
        std::wstring s((const wchar_t *)value, units);
        while (!s.empty() && s.back() == 0)
            s.pop_back();
        return s;
    }
};

bool read_block(const std::wstring &file, version_block *block)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return false;
    block->data.resize(size);
    return GetFileVersionInfoW(file.c_str(), 0, size, block->data.data()) != 0;
}

TEST(Version, EveryProgramNamesItselfAndThisBuild)
{
    const DWORD version = MAKELONG(PATHSEEK_VERSION_MINOR, PATHSEEK_VERSION_MAJOR);
    const DWORD patch = MAKELONG(0, PATHSEEK_VERSION_PATCH);
    const std::wstring version_text = L"" PATHSEEK_VERSION;
    for (const edition_program &program : all_programs()) {
        std::string where = narrow(program.file);
        version_block block;
        ASSERT_TRUE(read_block(program_path(program.file), &block))
            << where << ": no version block (error " << GetLastError() << ")";

        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueW(block.data.data(), L"\\", (void **)&fixed, &size)) << where;
        ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), size) << where;
        EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature) << where;
        EXPECT_EQ(version, fixed->dwFileVersionMS) << where;
        EXPECT_EQ(patch, fixed->dwFileVersionLS) << where;
        EXPECT_EQ(version, fixed->dwProductVersionMS) << where;
        EXPECT_EQ(patch, fixed->dwProductVersionLS) << where;
        EXPECT_EQ(0u, fixed->dwFileFlags & fixed->dwFileFlagsMask) << where << ": debug or pre-release";
        EXPECT_EQ((DWORD)VOS_NT_WINDOWS32, fixed->dwFileOS) << where;
        EXPECT_EQ((DWORD)VFT_APP, fixed->dwFileType) << where;

        // The one translation that the strings are stored under.
        WORD *translation = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data.data(), L"\\VarFileInfo\\Translation",
                                   (void **)&translation, &size)) << where;
        ASSERT_EQ(4u, size) << where;
        EXPECT_EQ(0x0409, translation[0]) << where;
        EXPECT_EQ(1200, translation[1]) << where;

        std::wstring file = program.file;
        std::wstring stem = file.substr(0, file.size() - 4);
        EXPECT_EQ(narrow(file), narrow(block.text(L"OriginalFilename"))) << where;
        EXPECT_EQ(narrow(stem), narrow(block.text(L"InternalName"))) << where;
        EXPECT_EQ(narrow(version_text), narrow(block.text(L"FileVersion"))) << where;
        EXPECT_EQ(narrow(version_text), narrow(block.text(L"ProductVersion"))) << where;
        EXPECT_EQ("pathseek", narrow(block.text(L"ProductName"))) << where;
        EXPECT_EQ("Copyright (c) 2026 the pathseek authors. MIT License.",
                  narrow(block.text(L"LegalCopyright"))) << where;
        // The description names the edition; the first program is the
        // one without an edition number in its name.
        std::string description = narrow(block.text(L"FileDescription"));
        std::string edition_name = program.edition == 3
                                       ? "pathseek:"
                                       : "pathseek edition " + std::to_string(program.edition) + ":";
        EXPECT_EQ(0u, description.find(edition_name)) << where << ": \"" << description << "\"";
    }
}

}  // namespace
