#!/usr/bin/env bash
# cmake/pack_headers.sh IMAGE: moves the PE headers of a linked image to
# right after its 64-byte DOS header, in place, and makes its resource
# section read-only.
#
# Both linkers put a DOS program of 56 or 64 bytes ("This program cannot be
# run in DOS mode") between the DOS header and the PE headers. Without it
# the headers of an image with up to five sections (code, import tables,
# data, resources, relocations) fit one 512-byte block of the file
# instead of two. Windows
# reads only the DOS header's signature and its offset of the PE headers
# (e_lfanew), so nothing else changes: every section keeps its address and
# contents, and its data moves down in the file by the bytes saved. The
# checksum, which Windows checks for drivers and boot-time DLLs only, is
# set to 0, as lld writes it.
#
# GNU ld marks a section named .rsrc writable whatever its input says;
# nothing writes to resources, and lld and Microsoft's linker map them
# read-only, so the write permission is taken away here.
#
# It refuses an image that holds anything else addressed by file offset
# or kept in the header block that is dropped: a symbol table, section
# relocations or line numbers, a debug directory, a signature or a
# bound-import directory. It refuses one whose headers would not fit.
set -euo pipefail
image="$1"
[ -f "$image" ] || { echo "pack_headers: no image $image" >&2; exit 1; }

u16() { od -An -tu2 -j "$1" -N2 "$2" | tr -d ' '; }
u32() { od -An -tu4 -j "$1" -N4 "$2" | tr -d ' '; }
# put32 FILE OFFSET VALUE: writes VALUE as 4 little-endian bytes.
put32() {
    local bytes
    bytes=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) \
        $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))
    # shellcheck disable=SC2059  # the format is the escaped bytes themselves
    printf "$bytes" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
fail() { echo "pack_headers: $image: $*" >&2; exit 1; }

DOS_HEADER=64
[ "$(head -c 2 "$image")" = MZ ] || fail "no DOS header"
pe=$(u32 60 "$image")
[ "$(dd if="$image" bs=1 skip="$pe" count=4 status=none | od -An -tx1 | tr -d ' ')" = 50450000 ] ||
    fail "no PE signature"
sections=$(u16 $((pe + 6)) "$image")
optional_size=$(u16 $((pe + 20)) "$image")
optional=$((pe + 24))
[ "$(u16 "$optional" "$image")" = 267 ] || fail "not a 32-bit image"
file_alignment=$(u32 $((optional + 36)) "$image")
old_size=$(u32 $((optional + 60)) "$image")
# The file header: machine, section count and time stamp come first.
[ "$(u32 $((pe + 12)) "$image")" = 0 ] || fail "it has a symbol table"
# Data directories: 4 the signature, 6 the debug directory (both by file
# offset), 11 the bound imports (inside the headers).
directories=$(u32 $((optional + 92)) "$image")
for entry in 4 6 11; do
    if [ "$entry" -lt "$directories" ]; then
        [ "$(u32 $((optional + 96 + 8 * entry + 4)) "$image")" = 0 ] || fail "directory $entry is present"
    fi
done
# Each section header: its relocations and line numbers, by file offset.
for ((k = 0; k < sections; k++)); do
    header=$((optional + optional_size + 40 * k))
    for field in 24 28; do
        [ "$(u32 $((header + field)) "$image")" = 0 ] || fail "section $k has relocations or line numbers"
    done
done

headers=$((24 + optional_size + 40 * sections))
new_end=$((DOS_HEADER + headers))
new_size=$(((new_end + file_alignment - 1) / file_alignment * file_alignment))
if [ "$pe" -lt "$DOS_HEADER" ] || [ "$new_size" -gt "$old_size" ]; then
    fail "the headers do not fit"
fi
saved=$((old_size - new_size))

packed="$image.packed"
{
    head -c "$DOS_HEADER" "$image"
    dd if="$image" bs=1 skip="$pe" count="$headers" status=none
    head -c $((new_size - new_end)) /dev/zero
    tail -c +$((old_size + 1)) "$image"
} >"$packed"

put32 "$packed" 60 "$DOS_HEADER"
new_optional=$((DOS_HEADER + 24))
put32 "$packed" $((new_optional + 60)) "$new_size"
put32 "$packed" $((new_optional + 64)) 0
IMAGE_SCN_MEM_WRITE=$((0x80000000))
for ((k = 0; k < sections; k++)); do
    header=$((new_optional + optional_size + 40 * k))
    pointer=$(u32 $((header + 20)) "$packed")
    if [ "$pointer" -ne 0 ]; then
        [ "$pointer" -ge "$old_size" ] || fail "section $k starts inside the headers"
        put32 "$packed" $((header + 20)) $((pointer - saved))
    fi
    if [ "$(head -c $((header + 8)) "$packed" | tail -c 8 | tr -d '\0')" = .rsrc ]; then
        flags=$(u32 $((header + 36)) "$packed")
        put32 "$packed" $((header + 36)) $((flags & ~IMAGE_SCN_MEM_WRITE))
    fi
done
mv "$packed" "$image"
