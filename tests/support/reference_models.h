// Reference models of the splitting, scanning and formatting rules, written
// from the rules themselves and kept deliberately unlike the program's
// code. Shared by the property tests (std::wstring) and the hosted fuzz
// build (std::u16string, where wchar_t is made 16-bit). A "random" source
// is any callable returning unsigned numbers: a seeded engine in the
// tests, the fuzzer's bytes in the fuzz build.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

template <class String> std::vector<String> reference_split(const String &s)
{
    using unit = typename String::value_type;
    std::vector<String> args;
    size_t i = 0, n = s.size();
    for (;;) {
        while (i < n && s[i] == unit(' '))
            i++;
        if (i >= n)
            return args;
        unit closing = unit(' ');
        if (s[i] == unit('"')) {
            closing = unit('"');
            if (++i >= n)
                return args;
        }
        size_t end = s.find(closing, i);
        if (end == String::npos) {
            args.push_back(s.substr(i));
            return args;
        }
        args.push_back(s.substr(i, end - i));
        i = end + 1;
    }
}

template <class String> std::vector<String> reference_elements(const String &v)
{
    using unit = typename String::value_type;
    std::vector<String> out;
    size_t i = v.find_first_not_of(unit(';'));
    while (i != String::npos) {
        size_t end;
        if (v[i] == unit('"')) {
            end = v.find(unit('"'), i + 1);
            out.push_back(v.substr(i + 1, end == String::npos ? String::npos : end - i - 1));
            if (end == String::npos)
                break;
            i = v.find_first_not_of(unit('"'), end);
        } else {
            end = v.find(unit(';'), i);
            out.push_back(v.substr(i, end == String::npos ? String::npos : end - i));
            i = end;
        }
        if (i == String::npos)
            break;
        i = v.find_first_not_of(unit(';'), i);
    }
    return out;
}

template <class String> std::vector<String> reference_tokens(const String &v)
{
    using unit = typename String::value_type;
    std::vector<String> pieces;
    for (size_t start = 0;;) {
        size_t semi = v.find(unit(';'), start);
        pieces.push_back(v.substr(start, semi == String::npos ? semi : semi - start));
        if (semi == String::npos)
            return pieces;
        start = semi + 1;
    }
}

template <class String> String ascii(const char *text)
{
    String s;
    while (*text)
        s.push_back((typename String::value_type)(unsigned char)*text++);
    return s;
}

template <class String, class Random>
String random_text(Random &rng, const String &alphabet, size_t max_length)
{
    String text(rng() % (max_length + 1), alphabet[0]);
    for (auto &unit : text)
        unit = alphabet[rng() % alphabet.size()];
    return text;
}

// One element of a generated format, with the text it stands for when
// nothing bounds it. The formatter is never asked to parse anything here:
// the format is built from its elements.
template <class String> struct format_element {
    enum kind_t { LITERAL, WHOLE, NUMBER, CUTTABLE } kind;
    String pad, text;  // NUMBER: pad units and digits; others: the text
};

template <class String> struct generated_format {
    String format;
    std::vector<uintptr_t> args;
    std::vector<format_element<String>> elements;
    std::vector<String> wide_strings;  // keep the argument texts alive
    std::vector<std::string> narrow_strings;
};

template <class String> String digits_of(unsigned value, unsigned base)
{
    String d;
    do {
        d.insert(d.begin(), (typename String::value_type)"0123456789abcdef"[value % base]);
        value /= base;
    } while (value);
    return d;
}

// Appends one conversion; returns false when it was cut off by the end of
// the format, which then ends.
template <class String, class Random>
bool add_conversion(Random &rng, generated_format<String> &g, bool last)
{
    using unit_t = typename String::value_type;
    using element = format_element<String>;
    bool left = rng() % 3 == 0, zero = rng() % 3 == 0;
    unsigned width = rng() % 3 == 0 ? 0 : rng() % 12 + 1;
    char modifier = "\0\0hl"[rng() % 4];
    const char units[] = "%cdiuxsssqX.+*";
    unit_t unit = (unit_t)units[rng() % (sizeof units - 1)];

    g.format.push_back(unit_t('%'));
    if (left)
        g.format.push_back(unit_t('-'));
    if (zero)
        g.format.push_back(unit_t('0'));
    if (width)
        g.format += ascii<String>(std::to_string(width).c_str());
    if (modifier)
        g.format.push_back(unit_t(modifier));
    if (last && rng() % 6 == 0) {
        g.elements.push_back({element::CUTTABLE, String(), ascii<String>("FMTERR")});
        return false;
    }
    g.format.push_back(unit);

    if (unit == unit_t('%')) {
        g.elements.push_back({element::WHOLE, String(), ascii<String>("%")});
    } else if (unit == unit_t('c')) {
        uintptr_t v = rng() % 3 ? 0x41 + rng() % 26 : rng();
        g.args.push_back(v);
        g.elements.push_back({element::WHOLE, String(), String(1, (unit_t)(v & 0xFFFF))});
    } else if (unit == unit_t('d') || unit == unit_t('i') || unit == unit_t('u') || unit == unit_t('x')) {
        unsigned v = rng() % 4 == 0 ? 0 : rng() % 2 ? (unsigned)rng() : (unsigned)(rng() % 1000);
        g.args.push_back(v);
        String d = digits_of<String>(v, unit == unit_t('x') ? 16 : 10);
        String pad;
        if (width && width > d.size())
            pad.assign(width - d.size(), unit_t(zero ? '0' : ' '));
        else if (width)
            d = d.substr(d.size() - width);
        g.elements.push_back({element::NUMBER, pad, d});
    } else if (unit == unit_t('s')) {
        String s;
        int pick = rng() % 5;
        if (pick == 0) {
            g.args.push_back(0);
            s = ascii<String>("(null)");
        } else if (modifier == 'h') {
            g.narrow_strings.push_back(std::string(rng() % 8, 'n'));
            s = ascii<String>(g.narrow_strings.back().c_str());
            g.args.push_back((uintptr_t)g.narrow_strings.back().c_str());
        } else {
            g.wide_strings.push_back(random_text(rng, ascii<String>("w%s\\"), 8));
            s = g.wide_strings.back();
            g.args.push_back((uintptr_t)g.wide_strings.back().c_str());
        }
        if (width && width > s.size())
            s = left ? s + String(width - s.size(), unit_t(' ')) : String(width - s.size(), unit_t(' ')) + s;
        else if (width)
            s = s.substr(0, width);
        g.elements.push_back({element::CUTTABLE, String(), s});
    } else {
        g.elements.push_back({element::CUTTABLE, String(), ascii<String>("FMTERR")});
    }
    return true;
}

// A format of up to five elements taking up to seven argument slots.
template <class String, class Random> generated_format<String> generate_format(Random &rng)
{
    generated_format<String> g;
    g.wide_strings.reserve(16);
    g.narrow_strings.reserve(16);
    int count = rng() % 6;
    for (int k = 0; k < count && g.args.size() < 7; k++) {
        if (rng() % 3 == 0) {
            auto unit = (typename String::value_type)"ab5-"[rng() % 4];
            g.format.push_back(unit);
            g.elements.push_back({format_element<String>::LITERAL, String(), String(1, unit)});
        } else if (!add_conversion(rng, g, k == count - 1)) {
            break;
        }
    }
    return g;
}

// The capacity rules restated: the text kept and the result.
template <class String>
std::pair<String, int> reference_format(const generated_format<String> &g, unsigned capacity,
                                        int edition)
{
    using element = format_element<String>;
    unsigned limit = capacity - 1, i = 0;
    String out;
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
            return {String(), -1};
        } else {
            out += e.pad;
            i += (unsigned)e.pad.size();
            unsigned take = std::min<unsigned>((unsigned)e.text.size(), limit - i);
            out += e.text.substr(0, take);
            i += take;
        }
    }
    if (!exhausted && edition != 1)
        return {String(), -1};
    return {out, (int)out.size()};
}
