// Seeded random inputs against small reference models written from the
// rules, not from the code: the splitter, the formatter and its measure,
// the list-element scanner and the tokenizer.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/lookup/ext_list.h"
#include "../../src/lookup/lookup.h"
#include "../../src/output/output.h"
#include "../../src/startup/startup.h"
#include "../support/faults.h"
#include "../support/format_calls.h"
#include "../support/reference_models.h"

namespace {

// Fill value for guard units: a unit that no longer holds it after a call has been written to.
constexpr wchar_t MARKER = 0xCCCC;

// --- the splitter ---------------------------------------------------------

TEST(Properties, SplitterMatchesTheReference)
{
    // The fixed seed repeats the same generator sequence on each run, so a reported round can be
    // reached again.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 3000; round++) {
        std::wstring line = random_text(rng, std::wstring(L"  \"\"\t\\ab"), 24);
        std::vector<std::wstring> want = reference_split(line);
        // No reference result has a size of -1, so a count that was never stored fails the first
        // assertion.
        int argc = -1;
        fault_scope scope;
        wchar_t **argv = split_command_line(line.c_str(), &argc);
        ASSERT_EQ((int)want.size(), argc) << "line [" << std::string(line.begin(), line.end()) << "]";
        size_t units = 0;
        // The texts must start right behind the argc pointers, with no null pointer closing the
        // table, and follow each other without gaps, each with its terminator.
        wchar_t *text = (wchar_t *)(argv + argc);
        for (int k = 0; k < argc; k++) {
            ASSERT_EQ(want[k], std::wstring(argv[k])) << "round " << round << " argument " << k;
            ASSERT_EQ(text, argv[k]) << "round " << round << " argument " << k;
            text += want[k].size() + 1;
            units += want[k].size();
        }
        // The first block requested must hold exactly the table and the texts. With 8-byte
        // pointers, the arguments "ab" and "a" take 2 * 8 + 2 * (3 + 2) = 26 bytes.
        ASSERT_EQ(argc * sizeof(wchar_t *) + 2 * (units + argc), scope.counts().heap_sizes.at(0))
            << "round " << round;
        // Pointers and texts share one block, so a single free releases both.
        HeapFree(GetProcessHeap(), 0, argv);
    }
}

// --- the formatter --------------------------------------------------------

TEST(Properties, FormatterMatchesTheReferenceAtEveryCapacity)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 1500; round++) {
        generated_format<std::wstring> g = generate_format<std::wstring>(rng);
        std::wstring whole = reference_format(g, TEXT_UNBOUNDED, edition).first;
        std::string where = "round " + std::to_string(round) + ", format \"" +
                            std::string(g.format.begin(), g.format.end()) + "\"";
        ASSERT_EQ(whole.size() + 1, measure_slots(g.format.c_str(), g.args))
            << where;

        // Runs from room for the terminator alone to one unit more than needed: a text of 3 units
        // is tried at 1 to 5, where 4 is the measured size.
        for (unsigned capacity = 1; capacity <= whole.size() + 2; capacity++) {
            std::pair<std::wstring, int> want = reference_format(g, capacity, edition);
            // Four guard units stand on each side of the area handed to the formatter, which
            // therefore starts at offset 4.
            std::vector<wchar_t> buffer(capacity + 8, MARKER);
            int got = format_slots(buffer.data() + 4, capacity, g.format.c_str(), g.args);
            ASSERT_EQ(want.second, got) << where << ", capacity " << capacity;
            // A negative result carries no length, so the text is then expected to be empty, with
            // its terminator in the first unit.
            ASSERT_EQ(want.first, std::wstring(buffer.data() + 4, got < 0 ? 0 : got))
                << where << ", capacity " << capacity;
            ASSERT_EQ(0, buffer[4 + (got < 0 ? 0 : got)]) << where << ", capacity " << capacity;
            for (int k = 0; k < 4; k++) {
                ASSERT_EQ(MARKER, buffer[k]) << where << ", capacity " << capacity;
                ASSERT_EQ(MARKER, buffer[4 + capacity + k]) << where << ", capacity " << capacity;
            }
        }
    }
}

// --- the list scanner and the tokenizer ------------------------------------

TEST(Properties, ListScannerAndTokenizerMatchTheReference)
{
    std::mt19937 rng(42);
    for (int round = 0; round < 5000; round++) {
        std::wstring value = random_text(rng, std::wstring(L";;\"\"ab "), 16);
        std::vector<std::wstring> elements;
        const wchar_t *pos = value.c_str();
        // Only the leading separators are skipped here; next_list_element itself has to step over
        // those after an element.
        while (*pos == L';')
            pos++;
        while (*pos) {
            list_element e;
            pos = next_list_element(pos, &e);
            elements.emplace_back(e.start, e.length);
        }
        ASSERT_EQ(reference_elements(value), elements)
            << "value [" << std::string(value.begin(), value.end()) << "]";

        std::vector<std::wstring> pieces = reference_tokens(value);
        // The tokenizer takes writable text, so it works on a copy and value stays intact for the
        // failure message.
        std::wstring copy = value;
        wchar_t *cursor = nullptr;
        std::vector<std::wstring> tokens;
        // Only the first call passes the text; later ones pass null and continue from cursor.
        for (wchar_t *t = next_token(&copy[0], L";", &cursor); t; t = next_token(nullptr, L";", &cursor))
            tokens.push_back(t);
        ASSERT_EQ(pieces, tokens) << "value [" << std::string(value.begin(), value.end()) << "]";
    }
}

}  // namespace
