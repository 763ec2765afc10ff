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

namespace {

constexpr wchar_t MARKER = 0xCCCC;

std::wstring random_text(std::mt19937 &rng, const std::wstring &alphabet, size_t max_length)
{
    std::wstring text(rng() % (max_length + 1), L' ');
    for (wchar_t &unit : text)
        unit = alphabet[rng() % alphabet.size()];
    return text;
}

// --- the splitter ---------------------------------------------------------

std::vector<std::wstring> reference_split(const std::wstring &s)
{
    std::vector<std::wstring> args;
    size_t i = 0, n = s.size();
    for (;;) {
        while (i < n && s[i] == L' ')
            i++;
        if (i >= n)
            return args;
        wchar_t closing = L' ';
        if (s[i] == L'"') {
            closing = L'"';
            if (++i >= n)
                return args;
        }
        size_t end = s.find(closing, i);
        if (end == std::wstring::npos) {
            args.push_back(s.substr(i));
            return args;
        }
        args.push_back(s.substr(i, end - i));
        i = end + 1;
    }
}

TEST(Properties, SplitterMatchesTheReference)
{
    std::mt19937 rng(20261222);
    for (int round = 0; round < 3000; round++) {
        std::wstring line = random_text(rng, L"  \"\"\t\\ab", 24);
        std::vector<std::wstring> want = reference_split(line);
        int argc = -1;
        fault_scope scope;
        wchar_t **argv = split_command_line(line.c_str(), &argc);
        ASSERT_EQ((int)want.size(), argc) << "line [" << std::string(line.begin(), line.end()) << "]";
        size_t units = 0;
        wchar_t *text = (wchar_t *)(argv + argc);
        for (int k = 0; k < argc; k++) {
            ASSERT_EQ(want[k], std::wstring(argv[k])) << "round " << round << " argument " << k;
            ASSERT_EQ(text, argv[k]) << "round " << round << " argument " << k;
            text += want[k].size() + 1;
            units += want[k].size();
        }
        ASSERT_EQ(argc * sizeof(wchar_t *) + 2 * (units + argc), scope.counts().heap_sizes.at(0))
            << "round " << round;
        HeapFree(GetProcessHeap(), 0, argv);
    }
}

// --- the formatter --------------------------------------------------------

// One element of a generated format, with the text it stands for when
// nothing bounds it.
struct element {
    enum kind { LITERAL, WHOLE, NUMBER, CUTTABLE } kind;
    std::wstring pad, text;  // NUMBER: pad units and digits; others: the text
};

struct generated_format {
    std::wstring format;
    std::vector<uintptr_t> args;
    std::vector<element> elements;
    std::vector<std::wstring> wide_strings;  // keeps argument texts alive
    std::vector<std::string> narrow_strings;
};

std::wstring digits_of(unsigned value, unsigned base)
{
    std::wstring d;
    do {
        d.insert(d.begin(), L"0123456789abcdef"[value % base]);
        value /= base;
    } while (value);
    return d;
}

void add_conversion(std::mt19937 &rng, generated_format &g, bool last)
{
    bool left = rng() % 3 == 0, zero = rng() % 3 == 0;
    unsigned width = rng() % 3 == 0 ? 0 : rng() % 12 + 1;
    wchar_t modifier = L"\0\0hl"[rng() % 4];
    const wchar_t units[] = L"%cdiuxsssqX.+*";
    wchar_t unit = units[rng() % (sizeof units / sizeof units[0] - 1)];
    bool truncated = last && rng() % 6 == 0;

    g.format += L'%';
    if (left)
        g.format += L'-';
    if (zero)
        g.format += L'0';
    if (width)
        g.format += std::to_wstring(width);
    if (modifier)
        g.format += modifier;
    if (truncated) {
        g.elements.push_back({element::CUTTABLE, L"", L"FMTERR"});
        return;
    }
    g.format += unit;

    if (unit == L'%') {
        g.elements.push_back({element::WHOLE, L"", L"%"});
    } else if (unit == L'c') {
        uintptr_t v = rng() % 3 ? 0x41 + rng() % 26 : rng();
        g.args.push_back(v);
        g.elements.push_back({element::WHOLE, L"", std::wstring(1, (wchar_t)(v & 0xFFFF))});
    } else if (unit == L'd' || unit == L'i' || unit == L'u' || unit == L'x') {
        unsigned v = rng() % 4 == 0 ? 0 : rng() % 2 ? rng() : rng() % 1000;
        g.args.push_back(v);
        std::wstring d = digits_of(v, unit == L'x' ? 16 : 10);
        std::wstring pad;
        if (width && width > d.size())
            pad.assign(width - d.size(), zero ? L'0' : L' ');
        else if (width)
            d = d.substr(d.size() - width);
        g.elements.push_back({element::NUMBER, pad, d});
    } else if (unit == L's') {
        std::wstring s;
        int pick = rng() % 5;
        if (pick == 0) {
            g.args.push_back(0);
            s = L"(null)";
        } else if (modifier == L'h') {
            g.narrow_strings.push_back(std::string(rng() % 8, 'n'));
            s.assign(g.narrow_strings.back().begin(), g.narrow_strings.back().end());
        } else {
            g.wide_strings.push_back(random_text(rng, L"w%s\\", 8));
            s = g.wide_strings.back();
        }
        if (pick != 0)
            g.args.push_back(modifier == L'h' ? (uintptr_t)g.narrow_strings.back().c_str()
                                              : (uintptr_t)g.wide_strings.back().c_str());
        if (width && width > s.size())
            s = left ? s + std::wstring(width - s.size(), L' ')
                     : std::wstring(width - s.size(), L' ') + s;
        else if (width)
            s = s.substr(0, width);
        g.elements.push_back({element::CUTTABLE, L"", s});
    } else {
        g.elements.push_back({element::CUTTABLE, L"", L"FMTERR"});
    }
}

generated_format generate_format(std::mt19937 &rng)
{
    generated_format g;
    g.wide_strings.reserve(16);
    g.narrow_strings.reserve(16);
    int count = rng() % 6;
    for (int k = 0; k < count && g.args.size() < 7; k++) {
        if (rng() % 3 == 0) {
            wchar_t unit = L"ab5-"[rng() % 4];
            g.format += unit;
            g.elements.push_back({element::LITERAL, L"", std::wstring(1, unit)});
        } else {
            add_conversion(rng, g, k == count - 1);
            if (g.elements.back().text == L"FMTERR" && g.format.back() != L'q' &&
                g.format.back() != L'X' && g.format.back() != L'.' && g.format.back() != L'+' &&
                g.format.back() != L'*')
                break;  // a truncated conversion ends the format
        }
    }
    return g;
}

// The capacity rules restated: returns the text and the result.
std::pair<std::wstring, int> reference_format(const generated_format &g, unsigned capacity)
{
    unsigned limit = capacity - 1, i = 0;
    std::wstring out;
    bool exhausted = true;
    for (const element &e : g.elements) {
        if (i >= limit) {
            exhausted = false;
            break;
        }
        if (e.kind == element::LITERAL || e.kind == element::WHOLE) {
            out += e.text;
            i++;
        } else if (e.kind == element::NUMBER && !e.pad.empty() && i + e.pad.size() >= limit) {
            // The pad reaches the limit; one digit lands on the terminator.
            return {L"", -1};
        } else {
            out += e.pad;
            i += (unsigned)e.pad.size();
            unsigned take = std::min<unsigned>((unsigned)e.text.size(), limit - i);
            out += e.text.substr(0, take);
            i += take;
        }
    }
    if (!exhausted && edition != 1)
        return {L"", -1};
    return {out, (int)out.size()};
}

int format_args(wchar_t *dst, unsigned capacity, const std::wstring &format,
                const std::vector<uintptr_t> &a)
{
    uintptr_t s[8] = {};
    for (size_t k = 0; k < a.size() && k < 8; k++)
        s[k] = a[k];
    return text_format(dst, capacity, format.c_str(), s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

unsigned measure_args(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    unsigned n = text_vmeasure(format, args);
    va_end(args);
    return n;
}

TEST(Properties, FormatterMatchesTheReferenceAtEveryCapacity)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 1500; round++) {
        generated_format g = generate_format(rng);
        std::wstring whole = reference_format(g, TEXT_UNBOUNDED).first;
        uintptr_t s[8] = {};
        for (size_t k = 0; k < g.args.size(); k++)
            s[k] = g.args[k];
        std::string where = "round " + std::to_string(round) + ", format \"" +
                            std::string(g.format.begin(), g.format.end()) + "\"";
        ASSERT_EQ(whole.size() + 1, measure_args(g.format.c_str(), s[0], s[1], s[2], s[3], s[4],
                                                 s[5], s[6], s[7]))
            << where;

        for (unsigned capacity = 1; capacity <= whole.size() + 2; capacity++) {
            std::pair<std::wstring, int> want = reference_format(g, capacity);
            std::vector<wchar_t> buffer(capacity + 8, MARKER);
            int got = format_args(buffer.data() + 4, capacity, g.format, g.args);
            ASSERT_EQ(want.second, got) << where << ", capacity " << capacity;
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

std::vector<std::wstring> reference_elements(const std::wstring &v)
{
    std::vector<std::wstring> out;
    size_t i = v.find_first_not_of(L';');
    while (i != std::wstring::npos && i < v.size()) {
        size_t end;
        if (v[i] == L'"') {
            end = v.find(L'"', i + 1);
            out.push_back(v.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1));
            if (end == std::wstring::npos)
                break;
            i = v.find_first_not_of(L'"', end);
        } else {
            end = v.find(L';', i);
            out.push_back(v.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i));
            i = end;
        }
        if (i == std::wstring::npos)
            break;
        i = v.find_first_not_of(L';', i);
    }
    return out;
}

TEST(Properties, ListScannerAndTokenizerMatchTheReference)
{
    std::mt19937 rng(42);
    for (int round = 0; round < 5000; round++) {
        std::wstring value = random_text(rng, L";;\"\"ab ", 16);
        std::vector<std::wstring> elements;
        const wchar_t *pos = value.c_str();
        while (*pos == L';')
            pos++;
        while (*pos) {
            list_element e;
            pos = next_list_element(pos, &e);
            elements.emplace_back(e.start, e.length);
        }
        ASSERT_EQ(reference_elements(value), elements)
            << "value [" << std::string(value.begin(), value.end()) << "]";

        std::vector<std::wstring> pieces;
        for (size_t start = 0;;) {
            size_t semi = value.find(L';', start);
            pieces.push_back(value.substr(start, semi == std::wstring::npos ? semi : semi - start));
            if (semi == std::wstring::npos)
                break;
            start = semi + 1;
        }
        std::wstring copy = value;
        wchar_t *cursor = nullptr;
        std::vector<std::wstring> tokens;
        for (wchar_t *t = next_token(&copy[0], L";", &cursor); t; t = next_token(nullptr, L";", &cursor))
            tokens.push_back(t);
        ASSERT_EQ(pieces, tokens) << "value [" << std::string(value.begin(), value.end()) << "]";
    }
}

}  // namespace
