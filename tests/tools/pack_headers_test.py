"""cmake/pack_headers.sh on small synthetic images, one per case: each is
packed or refused with its reason, a refused one is left as it was, and a
packed one keeps every section's bytes where its header now points."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PACKER = os.path.join(HERE, "..", "..", "cmake", "pack_headers.sh")

FILE_ALIGNMENT = 0x200
SECTION_ALIGNMENT = 0x1000
SCN_CODE = 0x60000020      # code, executable, readable
SCN_DATA = 0xC0000040      # initialised data, readable, writable
SCN_RELOC = 0x42000040     # initialised data, discardable, readable
DIRECTORIES = 16


def image(sections=(".text", ".data", ".rsrc", ".reloc"), headers_size=0x400,
          time_stamp=0, symbol_table=0, section_fields=None, directories=None,
          declared_headers_size=None):
    """A 32-bit PE image laid out as the linkers write ours: a 64-byte DOS
    header, a DOS program up to 0x80, the PE headers, then one 512-byte
    block of raw data per section, each filled with its own byte. The
    headers may claim another size than the block they take."""
    e_lfanew = 0x80
    dos = bytearray(e_lfanew)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 60, e_lfanew)
    dos[64:e_lfanew] = b"\x0e\x1f" + b"stub" * 15 + b"\0\0"

    optional_size = 96 + 8 * DIRECTORIES
    coff = struct.pack("<HHIIIHH", 0x14C, len(sections), time_stamp, symbol_table,
                       0, optional_size, 0x102)
    optional = bytearray(optional_size)
    struct.pack_into("<H", optional, 0, 0x10B)
    struct.pack_into("<I", optional, 16, SECTION_ALIGNMENT)          # entry point
    struct.pack_into("<I", optional, 28, 0x400000)                   # image base
    struct.pack_into("<II", optional, 32, SECTION_ALIGNMENT, FILE_ALIGNMENT)
    struct.pack_into("<I", optional, 56, SECTION_ALIGNMENT * (len(sections) + 1))
    struct.pack_into("<II", optional, 60, declared_headers_size or headers_size, 0x1234)  # checksum
    struct.pack_into("<H", optional, 68, 3)                          # console
    struct.pack_into("<I", optional, 92, DIRECTORIES)
    for entry, (rva, size) in (directories or {}).items():
        struct.pack_into("<II", optional, 96 + 8 * entry, rva, size)

    table = bytearray()
    raw = bytearray()
    for k, name in enumerate(sections):
        flags = SCN_CODE if name == ".text" else SCN_RELOC if name == ".reloc" else SCN_DATA
        fields = dict(relocations=0, line_numbers=0)
        fields.update((section_fields or {}).get(k, {}))
        table += struct.pack("<8sIIIIIIHHI", name.encode(), 0x100, SECTION_ALIGNMENT * (k + 1),
                             FILE_ALIGNMENT, headers_size + FILE_ALIGNMENT * k,
                             fields["relocations"], fields["line_numbers"], 0, 0, flags)
        raw += bytes([k + 1]) * FILE_ALIGNMENT
    headers = bytes(dos) + b"PE\0\0" + coff + bytes(optional) + bytes(table)
    assert len(headers) <= headers_size, "the synthetic headers outgrew their block"
    return headers + bytes(headers_size - len(headers)) + bytes(raw)


def sections_of(data):
    pe = struct.unpack_from("<I", data, 60)[0]
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    found = []
    for k in range(count):
        at = pe + 24 + optional_size + 40 * k
        name, _, _, raw_size, raw_pointer = struct.unpack_from("<8sIIII", data, at)
        flags = struct.unpack_from("<I", data, at + 36)[0]
        found.append((name.rstrip(b"\0").decode(), data[raw_pointer:raw_pointer + raw_size], flags))
    return found


class PackHeaders(unittest.TestCase):
    def pack(self, data):
        """Runs the packer on a copy of data: its status, message and result."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "image.exe")
            with open(path, "wb") as f:
                f.write(data)
            run = subprocess.run(["bash", PACKER, path], capture_output=True, text=True)
            with open(path, "rb") as f:
                return run.returncode, run.stderr, f.read()

    def test_accepts_or_refuses_each_image_with_its_reason(self):
        rows = [
            ("a valid image", image(), None),
            ("an image with a time stamp", image(time_stamp=0x5F5E1000), None),
            ("five sections", image(sections=(".text", ".idata", ".data", ".rsrc", ".reloc")), None),
            ("a symbol table", image(symbol_table=0x1000), "it has a symbol table"),
            ("section relocations", image(section_fields={1: {"relocations": 0x600}}),
             "section 1 has relocations or line numbers"),
            ("line numbers", image(section_fields={0: {"line_numbers": 0x600}}),
             "section 0 has relocations or line numbers"),
            ("a bound-import directory", image(directories={11: (0x1F8, 0x20)}), "directory 11 is present"),
            ("a debug directory", image(directories={6: (0x2000, 0x1C)}), "directory 6 is present"),
            ("a signature", image(directories={4: (0x1200, 0x300)}), "directory 4 is present"),
            ("headers that do not fit the size they claim",
             image(sections=tuple(".s%d" % k for k in range(7)), declared_headers_size=0x200),
             "the headers do not fit"),
        ]
        for name, data, refusal in rows:
            with self.subTest(name):
                status, message, result = self.pack(data)
                if refusal:
                    self.assertNotEqual(0, status, message)
                    self.assertIn(refusal, message)
                    self.assertEqual(data, result, "a refused image must stay as it was")
                else:
                    self.assertEqual(0, status, message)
                    self.assertEqual("", message)

    def test_a_packed_image_keeps_every_section(self):
        for sections in ((".text", ".data", ".rsrc", ".reloc"),
                         (".text", ".idata", ".data", ".rsrc", ".reloc")):
            with self.subTest(len(sections)):
                before = image(sections=sections)
                status, message, after = self.pack(before)
                self.assertEqual(0, status, message)
                self.assertEqual(64, struct.unpack_from("<I", after, 60)[0])
                optional = 64 + 24
                self.assertEqual((0x200, 0), struct.unpack_from("<II", after, optional + 60))
                self.assertEqual(len(before) - 0x200, len(after))
                # The DOS header but for its offset, then the same file header.
                self.assertEqual(before[:60], after[:60])
                self.assertEqual(before[0x80:0x80 + 24], after[64:64 + 24])
                old, new = sections_of(before), sections_of(after)
                self.assertEqual(len(old), len(new))
                for (name, data, flags), (new_name, new_data, new_flags) in zip(old, new):
                    self.assertEqual(name, new_name)
                    self.assertEqual(data, new_data, name + ": its bytes moved or changed")
                    # Only the resources lose their write permission.
                    want = flags & ~0x80000000 if name == ".rsrc" else flags
                    self.assertEqual(hex(want), hex(new_flags), name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
