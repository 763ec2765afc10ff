// The formatter and the measure, edition by edition. Every row is also
// checked for writes outside its capacity and for agreement with the
// measure.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/output/output.h"
#include "../support/format_calls.h"

namespace {

// Fills each buffer before a call, so a unit that still holds it was not written. Being non-zero,
// it also keeps the terminator check from passing on memory the formatter left alone.
constexpr wchar_t MARKER = 0xCCCC;
constexpr unsigned GUARD = 4;

// Turns a string pointer into an untyped argument slot. Only the address is stored, so the string
// has to outlive the row; literals and LONG_X do.
#define P(x) ((uintptr_t)(x))

struct format_row {
    const char *name;
    // Counts the terminator: capacity 4 holds "abc" and capacity 3 leaves room for two units of
    // text.
    unsigned capacity;
    const wchar_t *format;
    std::vector<uintptr_t> args;
    std::wstring text;           // every edition, unless edition 1 differs
    // Units written without the terminator, or -1 for a refusal. A row that expects -1 must also
    // expect empty text.
    int result;
    // An empty string is not null here: the "capacity 1" row uses L"" to ask for empty text with
    // result 0 in edition 1, where the others return -1.
    const wchar_t *ed1_text;     // null: as above
    int ed1_result;
};

// The explicit length is needed because the constructor would otherwise stop at the leading null
// and give an empty string.
const std::wstring NUL_BAR(L"\0|", 2);
const std::wstring LONG_X(300, L'x');

// Must stay below LONG_X, whose buffer address one row takes during initialisation. Width and
// capacity cut numbers at opposite ends: %3d of 12345 keeps the low digits, "345", while %d of 123
// in capacity 3 keeps the high ones, "12". A cut in the last element is returned as a shortened
// text; if another element follows, edition 1 still returns the cut text and the others return -1.
// Leading blanks that use up the room fail in every edition: %3d of 7 in capacity 3 spends both
// units on blanks.
const std::vector<format_row> ROWS = {
    {"two strings", 260, L"%s%s", {P(L"notepad"), P(L".exe")}, L"notepad.exe", 11, nullptr, 0},
    {"number flags", 260, L"%5d|%-5d|%05d|%-05d", {42, 42, 42, 42}, L"   42|   42|00042|00042", 23, nullptr, 0},
    {"d is unsigned", 260, L"%d", {(uintptr_t)-1}, L"4294967295", 10, nullptr, 0},
    {"i and u", 260, L"%i %u", {(uintptr_t)-5, (uintptr_t)-5}, L"4294967291 4294967291", 21, nullptr, 0},
    {"hex", 260, L"%x", {255}, L"ff", 2, nullptr, 0},
    {"upper X keeps its argument", 260, L"%X%d", {7}, L"FMTERR7", 7, nullptr, 0},
    {"width cuts to low digits", 260, L"%3d|%9d|%3x", {12345, 4294967295u, 0x12345}, L"345|294967295|345", 17, nullptr, 0},
    {"zero pad", 260, L"%08x|%012d|%2x", {0xbeef, 4294967295u, 0x100}, L"0000beef|004294967295|00", 24, nullptr, 0},
    {"zero value", 260, L"%d|%x|%1d|%5d", {0, 0, 0, 0}, L"0|0|0|    0", 11, nullptr, 0},
    {"zero width means none", 260, L"%00d|%0d|%-0d", {5, 5, 5}, L"5|5|5", 5, nullptr, 0},
    {"string widths", 260, L"%s|%5s|%-5s|%2s|%-2s", {P(L"abc"), P(L"abc"), P(L"abc"), P(L"abc"), P(L"abc")}, L"abc|  abc|abc  |ab|ab", 21, nullptr, 0},
    {"narrow string widths", 260, L"%hs|%5hs|%-5hs|%2hs|%-2hs", {P("abc"), P("abc"), P("abc"), P("abc"), P("abc")}, L"abc|  abc|abc  |ab|ab", 21, nullptr, 0},
    {"null strings", 260, L"%s|%hs|%ls", {0, 0, 0}, L"(null)|(null)|(null)", 20, nullptr, 0},
    {"null with widths", 260, L"%3s|%-3hs|%5s|%-8s|", {0, 0, 0, 0}, L"(nu|(nu|(null|(null)  |", 23, nullptr, 0},
    {"left-justified, cut in its blanks", 4, L"%-5s", {P(L"ab")}, L"ab ", 3, nullptr, 0},
    {"left-justified, cut before a literal", 4, L"%-5s|", {P(L"ab")}, L"", -1, L"ab ", 3},
    {"flags without width", 260, L"%-s|%-s|%05s", {P(L"ab"), P(L"ab"), P(L"ab")}, L"ab|ab|   ab", 11, nullptr, 0},
    {"char zero", 260, L"%c|", {0}, NUL_BAR, 2, nullptr, 0},
    {"char low 16 bits", 260, L"%c", {0x10042}, L"B", 1, nullptr, 0},
    {"percent", 260, L"100%%|%5%|%-5%|%l%", {}, L"100%|%|%|%", 10, nullptr, 0},
    {"unrecognised conversions", 260, L"%q%d|%0-5d|%hls|%-10.3s|%+d", {7, 42}, L"FMTERR7|FMTERR5d|FMTERRs|FMTERR3s|FMTERRd", 41, nullptr, 0},
    {"format ends in %", 260, L"abc%", {}, L"abcFMTERR", 9, nullptr, 0},
    {"format ends in width", 260, L"abc%5", {}, L"abcFMTERR", 9, nullptr, 0},
    {"format ends in flag", 260, L"abc%-", {}, L"abcFMTERR", 9, nullptr, 0},
    {"format ends in l", 260, L"abc%l", {}, L"abcFMTERR", 9, nullptr, 0},
    {"format ends in h", 260, L"abc%h", {}, L"abcFMTERR", 9, nullptr, 0},
    {"empty format", 260, L"", {}, L"", 0, nullptr, 0},
    {"argument text is not format", 260, L"%s", {P(L"a%sb%n")}, L"a%sb%n", 6, nullptr, 0},
    {"literal fits exactly", 4, L"abc", {}, L"abc", 3, nullptr, 0},
    {"literal one short", 3, L"abc", {}, L"", -1, L"ab", 2},
    {"capacity 1", 1, L"abc", {}, L"", -1, L"", 0},
    {"capacity 1, empty format", 1, L"", {}, L"", 0, nullptr, 0},
    {"last string cut", 3, L"%s", {P(L"abc")}, L"ab", 2, nullptr, 0},
    {"last string cut long", 6, L"%s", {P(L"abcdefgh")}, L"abcde", 5, nullptr, 0},
    {"last number cut keeps high digits", 3, L"%d", {123}, L"12", 2, nullptr, 0},
    {"last unrecognised cut", 4, L"%q", {}, L"FMT", 3, nullptr, 0},
    {"cut before a literal", 4, L"%s!", {P(L"abc")}, L"", -1, L"abc", 3},
    {"cut string, literal after", 3, L"%s!", {P(L"abc")}, L"", -1, L"ab", 2},
    {"cut before a char", 3, L"ab%c", {0x41}, L"", -1, L"ab", 2},
    {"cut before the end of FMTERR!", 7, L"%q!", {}, L"", -1, L"FMTERR", 6},
    {"cut before newline", 6, L"%s\n", {P(L"abcdefgh")}, L"", -1, L"abcde", 5},
    {"empty element after a full text", 4, L"%s%s", {P(L"abc"), P(L"")}, L"", -1, L"abc", 3},
    {"empty element with room", 5, L"%s%s", {P(L"abc"), P(L"")}, L"abc", 3, nullptr, 0},
    {"pad reaches the limit", 3, L"%3d", {7}, L"", -1, L"", -1},
    {"pad with room", 4, L"%3d", {7}, L"  7", 3, nullptr, 0},
    {"five pad reaches the limit", 5, L"%5d", {7}, L"", -1, L"", -1},
    {"five pad with room", 6, L"%5d", {7}, L"    7", 5, nullptr, 0},
    {"unbounded", TEXT_UNBOUNDED, L"%s", {P(LONG_X.c_str())}, LONG_X, 300, nullptr, 0},
};

class FormatRows : public testing::TestWithParam<format_row> {};

TEST_P(FormatRows, WritesTheEditionsTextWithinCapacity)
{
    const format_row &row = GetParam();
    bool ed1_differs = edition == 1 && row.ed1_text;
    std::wstring want = ed1_differs ? std::wstring(row.ed1_text) : row.text;
    int want_result = ed1_differs ? row.ed1_result : row.result;

    // TEXT_UNBOUNDED is no real size, so that row gets a fixed buffer. 400 covers the 300 units of
    // LONG_X and its terminator; a longer unbounded row needs a larger number.
    unsigned room = row.capacity == TEXT_UNBOUNDED ? 400 : row.capacity;
    // Guards lie on both sides of the destination. With capacity 4 the buffer has 12 units: 0 to 3
    // and 8 to 11 are guards, and dst starts at 4.
    std::vector<wchar_t> buffer(room + 2 * GUARD, MARKER);
    wchar_t *dst = buffer.data() + GUARD;
    int result = format_slots(dst, row.capacity, row.format, row.args);

    EXPECT_EQ(want_result, result);
    // The length comes from the result and not from a terminator, so the null that %c writes for 0
    // is compared too. After -1 the length is 0, and the next check wants a terminator at dst[0].
    EXPECT_EQ(want, std::wstring(dst, result >= 0 ? (size_t)result : 0));
    EXPECT_EQ(0, dst[result >= 0 ? result : 0]) << "terminator";
    for (unsigned k = 0; k < GUARD; k++)
        EXPECT_EQ(MARKER, buffer[k]) << "guard before, unit " << k;
    // An unbounded capacity cannot serve as an index to the rear guard, so that row skips this
    // check.
    if (row.capacity != TEXT_UNBOUNDED) {
        for (unsigned k = 0; k < GUARD; k++)
            EXPECT_EQ(MARKER, dst[row.capacity + k]) << "guard after, unit " << k;
    }

    // The measure counts what an unbounded destination receives.
    std::vector<wchar_t> whole(1024, MARKER);
    int whole_units = format_slots(whole.data(), TEXT_UNBOUNDED, row.format, row.args);
    // The measure includes the terminator and the result does not, hence the 1. The row's capacity
    // plays no part: "last string cut" returns 2 above, but here gives 3 and a measure of 4.
    EXPECT_EQ((unsigned)whole_units + 1, measure_slots(row.format, row.args));
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores. Row names must still differ after that, because duplicates are rejected.
INSTANTIATE_TEST_SUITE_P(Cases, FormatRows, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<format_row> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; c++)
                                 name += isalnum((unsigned char)*c) ? *c : '_';
                             return name;
                         });

// For example, 7 + 4 + 1 gives 12, and %q counts the six units of FMTERR plus the terminator.
TEST(Measure, CountsTerminatorAndElementsThatProduceNothing)
{
    EXPECT_EQ(12u, measure(L"%s%s", L"notepad", L".exe"));
    EXPECT_EQ(1u, measure(L""));
    EXPECT_EQ(1u, measure(L"%s", L""));
    EXPECT_EQ(3u, measure(L"ab%s", L""));
    EXPECT_EQ(7u, measure(L"%q"));
    EXPECT_EQ(11u, measure(L"%10d", 7));
}

TEST(Measure, ACapacityFromTheMeasureFailsOnlyWhereNothingFollows)
{
    // The measure fits the text, but the later editions refuse a text whose
    // last elements produce nothing once the text is complete.
    wchar_t dst[8];
    // The measure of an empty %s is 1, which leaves no unit for text. Reaching that element with
    // no room is the refusal, although it would write nothing. In the "a%sc" case the final
    // literal takes the last free unit and no element follows, so 3 comes back in every edition.
    int expected = edition == 1 ? 0 : -1;
    EXPECT_EQ(expected, text_format(dst, measure(L"%s", L""), L"%s", L""));
    EXPECT_EQ(edition == 1 ? 2 : -1, text_format(dst, measure(L"ab%s", L""), L"ab%s", L""));
    EXPECT_EQ(3, text_format(dst, measure(L"a%sc", L"b"), L"a%sc", L"b"));
}

TEST(FormatUnbounded, WritesAnyLength)
{
    std::wstring big(5000, L'y');
    std::vector<wchar_t> dst(5001, MARKER);
    EXPECT_EQ(5000, text_format_unbounded(dst.data(), L"%s", big.c_str()));
    // Built from the pointer alone, this string ends at the first null, so equality also shows the
    // terminator at index 5000.
    EXPECT_EQ(big, std::wstring(dst.data()));
}

// Since capacity counts the terminator, zero leaves no room even for that, and the first unit must
// keep its marker.
TEST(FormatCapacityZero, WritesNothing)
{
    wchar_t dst[2] = {MARKER, MARKER};
    text_format(dst, 0, L"abc");
    EXPECT_EQ(MARKER, dst[0]);
}

}  // namespace
