// The built images: 32-bit console programs that import nothing but
// kernel32, keep ASLR and DEP, and carry the application manifest that
// keeps Windows from virtualising their view of the file system.
#include <windows.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string.h>

#include "../support/pe_image.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"

#include "programs.h"

namespace {

// The size budget of each program on disk, headers and all, before a
// signature is attached.
constexpr size_t IMAGE_BUDGET = 8192;

// The manifest in the form of Microsoft's documentation (the one that
// Microsoft's linker embeds for a program run as invoked): an image whose
// manifest Windows cannot parse does not start at all, and Wine would not
// say so. Nothing in it changes how names, paths or code pages work: no
// longPathAware, no activeCodePage.
const char DOCUMENTED_MANIFEST[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
    "    <security>\n"
    "      <requestedPrivileges>\n"
    "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
    "      </requestedPrivileges>\n"
    "    </security>\n"
    "  </trustInfo>\n"
    "</assembly>\n";

TEST(Image, ImportsOnlyKernel32AndKeepsAslrAndDep)
{
    for (const edition_program &program : all_programs()) {
        std::vector<char> bytes = read_image(program_path(program.file));
        ASSERT_GT(bytes.size(), 512u) << narrow(program.file);
        image img{bytes};
        const IMAGE_NT_HEADERS32 *nt = img.nt();
        // A release's programs may be signed: the signature follows the
        // image, at the file offset its directory entry gives.
        size_t unsigned_size = bytes.size();
        DWORD signature = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY].VirtualAddress;
        if (signature != 0)
            unsigned_size = signature;
        EXPECT_LE(unsigned_size, IMAGE_BUDGET) << narrow(program.file) << " outgrew its budget";
        EXPECT_EQ(IMAGE_FILE_MACHINE_I386, nt->FileHeader.Machine);
        EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_CUI, nt->OptionalHeader.Subsystem);
        WORD flags = nt->OptionalHeader.DllCharacteristics;
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE) << narrow(program.file);
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT) << narrow(program.file);
        // No exception handler is registered, and the image says so.
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NO_SEH) << narrow(program.file);
        // Both compilers write the same: Windows Vista (6.0) as the oldest
        // system, terminal-server aware, a 1 MiB stack.
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE) << narrow(program.file);
        const IMAGE_OPTIONAL_HEADER32 &o = nt->OptionalHeader;
        EXPECT_EQ(6, o.MajorOperatingSystemVersion) << narrow(program.file);
        EXPECT_EQ(0, o.MinorOperatingSystemVersion) << narrow(program.file);
        EXPECT_EQ(6, o.MajorSubsystemVersion) << narrow(program.file);
        EXPECT_EQ(0, o.MinorSubsystemVersion) << narrow(program.file);
        EXPECT_EQ(0x100000u, o.SizeOfStackReserve) << narrow(program.file);
        EXPECT_EQ(DOCUMENTED_MANIFEST, img.manifest()) << narrow(program.file);

        std::set<std::string> dlls;
        DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)img.at_rva(rva);
        ASSERT_NE(nullptr, d) << narrow(program.file);
        for (; d->Name; d++)
            dlls.insert(img.at_rva(d->Name));
        EXPECT_EQ(std::set<std::string>{"KERNEL32.dll"}, dlls) << narrow(program.file);

        // Nothing of a run-time library: no unwind tables, no C run-time
        // or thread-local sections, no static constructors. No section is
        // both writable and executable, and the one that holds the
        // resources is read-only.
        DWORD resources = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
        int resource_sections = 0;
        const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
        for (unsigned k = 0; k < nt->FileHeader.NumberOfSections; k++, section++) {
            std::string name((const char *)section->Name, strnlen((const char *)section->Name, 8));
            for (const char *banned : {".eh_fram", ".CRT", ".tls", ".ctors", ".dtors", ".pdata", ".xdata"})
                EXPECT_NE(0u, name.rfind(banned, 0)) << narrow(program.file) << " has a section " << name;
            DWORD c = section->Characteristics;
            EXPECT_FALSE((c & IMAGE_SCN_MEM_WRITE) && (c & IMAGE_SCN_MEM_EXECUTE))
                << narrow(program.file) << ": " << name << " is writable and executable";
            if (resources >= section->VirtualAddress &&
                resources < section->VirtualAddress + section->Misc.VirtualSize) {
                resource_sections++;
                EXPECT_FALSE(c & IMAGE_SCN_MEM_WRITE) << narrow(program.file) << ": " << name
                                                      << ", which holds the resources, is writable";
            }
        }
        EXPECT_EQ(1, resource_sections) << narrow(program.file);
        EXPECT_EQ(0u, nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress);
    }
}

// Virtualisation as the token of a started program reports it: 1 on, 0
// off, -1 when the token does not allow it at all (an elevated one, or one
// that policy exempts) or the system does not say.
int virtualisation_of(const std::wstring &exe)
{
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring line = L"\"" + exe + L"\" x";
    if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return -2;
    int answer = -1;
    HANDLE token;
    if (OpenProcessToken(pi.hProcess, TOKEN_QUERY, &token)) {
        DWORD allowed = 0, enabled = 0, size;
        if (GetTokenInformation(token, TokenVirtualizationAllowed, &allowed, sizeof allowed, &size) &&
            allowed &&
            GetTokenInformation(token, TokenVirtualizationEnabled, &enabled, sizeof enabled, &size))
            answer = enabled ? 1 : 0;
        CloseHandle(token);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return answer;
}

// Windows turns file virtualisation on for a 32-bit program without a
// UAC-compatible manifest, run by a standard user or a non-elevated
// administrator: it would then see the user's VirtualStore copies merged
// into the Program Files and Windows folders. Each program must start with
// it off. The same image with its resource directory removed (a program
// without a manifest) must start with it on, which shows that the token
// tells. Wine has no virtualisation, and an elevated token never has it;
// the test then says so and skips.
TEST(Image, StartsWithoutFileVirtualisation)
{
    temp_tree tree;
    std::vector<char> bytes = read_image(program_path(L"pathseek.exe"));
    ASSERT_GT(bytes.size(), 512u);
    image img{bytes};
    IMAGE_NT_HEADERS32 *nt = const_cast<IMAGE_NT_HEADERS32 *>(img.nt());
    nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE] = IMAGE_DATA_DIRECTORY{0, 0};
    std::wstring plain = tree.path(L"without_manifest.exe");
    HANDLE h = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);

    int control = virtualisation_of(plain);
    ASSERT_NE(-2, control) << "could not start " << narrow(plain);
    if (control == -1)
        GTEST_SKIP() << platform_description()
                     << ": this token does not allow file virtualisation (Wine has none; an "
                        "elevated token never has it), so a manifest changes nothing here";
    EXPECT_EQ(1, control) << "a program without a manifest starts virtualised";
    for (const edition_program &program : all_programs())
        EXPECT_EQ(0, virtualisation_of(program_path(program.file))) << narrow(program.file);
}

}  // namespace
