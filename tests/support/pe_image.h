// Reads a built image and finds what the tests check in it: headers,
// sections and resources, by the layout that Microsoft documents for PE
// files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline std::vector<char> read_image(const std::wstring &path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    std::vector<char> bytes;
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, nullptr);
    CloseHandle(h);
    return bytes;
}

struct image {
    const std::vector<char> &bytes;
    const IMAGE_NT_HEADERS32 *nt() const
    {
        return (const IMAGE_NT_HEADERS32 *)(bytes.data() +
                                            ((const IMAGE_DOS_HEADER *)bytes.data())->e_lfanew);
    }
    const char *at_rva(DWORD rva) const
    {
        const IMAGE_SECTION_HEADER *s = IMAGE_FIRST_SECTION(nt());
        for (unsigned k = 0; k < nt()->FileHeader.NumberOfSections; k++, s++)
            if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize)
                return bytes.data() + s->PointerToRawData + (rva - s->VirtualAddress);
        return nullptr;
    }
    // The entry of a resource directory with the given id, or null.
    const IMAGE_RESOURCE_DIRECTORY_ENTRY *entry(const char *directory, WORD id) const
    {
        auto *dir = (const IMAGE_RESOURCE_DIRECTORY *)directory;
        auto *e = (const IMAGE_RESOURCE_DIRECTORY_ENTRY *)(dir + 1);
        for (unsigned k = 0; k < (unsigned)dir->NumberOfNamedEntries + dir->NumberOfIdEntries; k++)
            if (!e[k].NameIsString && e[k].Id == id)
                return &e[k];
        return nullptr;
    }
    // The resource of the given type and id in its one language (stored
    // in *language), or empty when there is none or more than one.
    std::string resource(WORD type_id, WORD id, WORD *language = nullptr) const
    {
        IMAGE_DATA_DIRECTORY dir = nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
        const char *root = dir.Size ? at_rva(dir.VirtualAddress) : nullptr;
        if (!root)
            return std::string();
        const IMAGE_RESOURCE_DIRECTORY_ENTRY *type = entry(root, type_id);
        if (!type || !type->DataIsDirectory)
            return std::string();
        const IMAGE_RESOURCE_DIRECTORY_ENTRY *named = entry(root + type->OffsetToDirectory, id);
        if (!named || !named->DataIsDirectory)
            return std::string();
        auto *languages = (const IMAGE_RESOURCE_DIRECTORY *)(root + named->OffsetToDirectory);
        auto *lang = (const IMAGE_RESOURCE_DIRECTORY_ENTRY *)(languages + 1);
        if (languages->NumberOfNamedEntries + languages->NumberOfIdEntries != 1 ||
            lang->DataIsDirectory)
            return std::string();
        if (language)
            *language = lang->Id;
        auto *data = (const IMAGE_RESOURCE_DATA_ENTRY *)(root + lang->OffsetToData);
        const char *text = at_rva(data->OffsetToData);
        return text ? std::string(text, data->Size) : std::string();
    }
    // The application manifest (type RT_MANIFEST, id 1).
    std::string manifest() const { return resource(24, 1); }
};
