// The built images: 32-bit console programs that import nothing but
// kernel32 and keep ASLR and DEP.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string.h>

#include "programs.h"

namespace {

std::vector<char> read_image(const std::wstring &path)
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
};

// The size budget of each program on disk, headers and all.
constexpr size_t IMAGE_BUDGET = 6144;

TEST(Image, ImportsOnlyKernel32AndKeepsAslrAndDep)
{
    for (const edition_program &program : all_programs()) {
        std::vector<char> bytes = read_image(program_path(program.file));
        ASSERT_GT(bytes.size(), 512u) << narrow(program.file);
        EXPECT_LE(bytes.size(), IMAGE_BUDGET) << narrow(program.file) << " outgrew its budget";
        image img{bytes};
        const IMAGE_NT_HEADERS32 *nt = img.nt();
        EXPECT_EQ(IMAGE_FILE_MACHINE_I386, nt->FileHeader.Machine);
        EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_CUI, nt->OptionalHeader.Subsystem);
        WORD flags = nt->OptionalHeader.DllCharacteristics;
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE) << narrow(program.file);
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT) << narrow(program.file);

        std::set<std::string> dlls;
        DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)img.at_rva(rva);
        ASSERT_NE(nullptr, d) << narrow(program.file);
        for (; d->Name; d++)
            dlls.insert(img.at_rva(d->Name));
        EXPECT_EQ(std::set<std::string>{"KERNEL32.dll"}, dlls) << narrow(program.file);

        // Nothing of a run-time library: no unwind tables, no C run-time
        // or thread-local sections, no static constructors.
        const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
        for (unsigned k = 0; k < nt->FileHeader.NumberOfSections; k++, section++) {
            std::string name((const char *)section->Name, strnlen((const char *)section->Name, 8));
            for (const char *banned : {".eh_fram", ".CRT", ".tls", ".ctors", ".dtors", ".pdata", ".xdata"})
                EXPECT_NE(0u, name.rfind(banned, 0)) << narrow(program.file) << " has a section " << name;
        }
        EXPECT_EQ(0u, nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress);
    }
}

}  // namespace
