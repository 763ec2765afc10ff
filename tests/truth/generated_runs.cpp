#include "generated_runs.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <random>

#include "../support/code_page.h"
#include "../support/reference_models.h"
#include "truth_random.h"

const shell_kind SHELLS[4] = {shell_kind::windows, shell_kind::wine_8_0, shell_kind::wine_10_0,
                              shell_kind::other_wine};
const char *const SHELL_NAMES[4] = {"Windows", "Wine 8.0", "Wine 10.0", "another Wine"};

namespace {

int shell_place(shell_kind shell)
{
    return (int)(std::find(std::begin(SHELLS), std::end(SHELLS), shell) - std::begin(SHELLS));
}

std::string shape_key(const tree_case &row)
{
    std::wstring key = row.cwd + L"|" + row.path + L"|" + row.pathext + L"|" + row.typed + L"|";
    for (const std::wstring &entry : row.tree)
        key += entry + L"|";
    return text(key) + std::to_string(row.letter_in_other_case) + std::to_string((int)row.own) +
           std::to_string(row.own_in_locale);
}

// Cases whose answer no way changes: a name found where it stands, and a
// full path.
std::vector<tree_case> inert_cases()
{
    const std::wstring exe = L".EXE";
    return {
        {"x found in the current folder",
         {CUR + L"\\x.exe", A + L"\\x.exe"},
         CUR,
         ABC_PATH,
         exe,
         L"x",
         NOTHING,
         verdict::agreed,
         nullptr},
        {"a full path to a file",
         {A + L"\\x.exe", B + L"\\x.exe"},
         CUR,
         ABC_PATH,
         exe,
         A + L"\\x.exe",
         NOTHING,
         verdict::agreed,
         nullptr},
    };
}

// A run of the tables: its shell, and its cases as places in the pool,
// each with what cmd did there.
struct run_case {
    size_t shape;
    answer cmd;
};

struct pool_run {
    int shell;
    std::vector<run_case> cases;
};

struct case_pool {
    std::vector<shape> shapes;
    std::vector<pool_run> runs;
};

const case_pool &the_pool()
{
    static const case_pool made = [] {
        case_pool p;
        std::map<std::string, size_t> seen;
        std::vector<run_row> runs = hand_made_runs();
        runs.push_back({"cases that turn on nothing", shell_kind::windows, inert_cases()});
        for (const run_row &run : runs) {
            p.runs.push_back({shell_place(run.shell), {}});
            for (const tree_case &row : run.cases) {
                auto known = seen.find(shape_key(row));
                if (known == seen.end()) {
                    shape s;
                    s.row = row;
                    for (int k = 0; k < 4; k++) {
                        s.under[k] = judged_on_tree(SHELLS[k], row);
                        const std::vector<rule_answer> &all = s.under[k].table.answers;
                        for (const rule_answer &a : all)
                            s.inert = s.inert && same_answer(a, all[0]);
                    }
                    known = seen.insert({shape_key(row), p.shapes.size()}).first;
                    p.shapes.push_back(s);
                }
                p.runs.back().cases.push_back({known->second, row.cmd});
            }
        }
        return p;
    }();
    return made;
}

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

std::wstring upper(std::wstring text)
{
    CharUpperBuffW(&text[0], (DWORD)text.size());
    return text;
}

// A long folder's digits, from at: up to the last "\" that digits follow.
size_t digits_end(const std::wstring &path, size_t at)
{
    size_t end = at;
    while (end + 1 < path.size() && path[end] == L'\\' && iswdigit(path[end + 1])) {
        end++;
        while (end < path.size() && iswdigit(path[end]))
            end++;
    }
    return end;
}

// A path as a row writes it: under the tables' root, T, a long folder as
// folder_of makes it, written from the current folder or not.
std::string row_text(std::wstring path)
{
    for (size_t at; (at = path.find(T)) != std::wstring::npos;)
        path.replace(at, T.size(), L"T");
    const std::wstring full = L"T\\long", relative = L"..\\long";
    for (const std::wstring &start : {full, relative})
        for (size_t at = 0; (at = path.find(start, at)) != std::wstring::npos;) {
            const size_t end = digits_end(path, at + start.size());
            const size_t length = T.size() + (end - at) - (start == full ? 1 : 2);
            std::wstring made = L"folder_of(T\\long, " + std::to_wstring(length) + L")";
            if (start == relative)
                made = L"from_cur(" + made + L")";
            path.replace(at, end - at, made);
            at += made.size();
        }
    return text(path);
}

// Nothing ran, as cmd says so: the name typed quoted as Windows' cmd
// quotes it or as Wine's does, kept in the double quotes that the truth
// test puts around a name with a blank, or read in the OEM code page; a
// message of another kind, with another status; or nothing on either
// stream, with cmd's status for a name not found or another.
answer nothing_for(const std::wstring &typed, std::mt19937 &rng)
{
    const std::wstring oem = text_of(ansi_bytes(typed), CP_OEMCP);
    answer a = not_found(typed);
    switch (rng() % 8) {
    case 0:
        break;
    case 1:
        a.errors = L"Can't recognize '" + typed +
                   L"' as an internal or external command, or batch script.\r\n";
        break;
    case 2:
        a.errors = L"Can't recognize '\"" + typed +
                   L"\"' as an internal or external command, or batch script.\r\n";
        break;
    case 3:
        a = not_found(oem);
        break;
    case 4:
        a.errors = L"File not found.\r\n";
        a.status = 1 + rng() % 2;
        break;
    case 5:
        a.errors.clear();
        break;
    case 6:
        a = SILENT;
        a.status = 1;
        break;
    default:
        a = SILENT;
    }
    return a;
}

// ---- Cases of the generator's own ----

// cmd's own names that change nothing and wait for nothing.
const wchar_t *const OWN_NAMES[] = {L"echo", L"dir",  L"rem",  L"vol",    L"break", L"help",
                                    L"set",  L"type", L"ver",  L"verify", L"assoc", L"ftype"};
const wchar_t *const EXTENSIONS[] = {L".com", L".exe", L".bat", L".cmd"};

// What a generated run's names are: each kind types its name otherwise.
enum class name_kind { plain, own, dotted, letter, relative };

struct drawn_name {
    name_kind kind;
    std::wstring stored;  // as its files store it: "x", "rem", "x.v1", "p\u00e9", "sub\\x"
};

// A place of the tree and how PATH writes it: full, or from the current
// folder for a long one.
struct drawn_place {
    std::wstring full;
    bool long_one = false;
};

// The tree that a generated run's cases share, parts of it or whole, with
// the PATH and PATHEXT that most of them take.
struct drawn_tree {
    std::vector<std::wstring> entries;
    std::vector<drawn_place> places;
    std::vector<drawn_name> names;
    std::wstring path, pathext;
};

template <class T, size_t N> const T &one_of(std::mt19937 &rng, const T (&items)[N])
{
    return items[rng() % N];
}

// A join of 255 to 265 units, 259, 260 and 263 three times as often.
size_t drawn_join(std::mt19937 &rng)
{
    static const size_t JOINS[] = {255, 256, 257, 258, 259, 259, 259, 260, 260, 260,
                                   261, 262, 263, 263, 263, 264, 265};
    return one_of(rng, JOINS);
}

drawn_name draw_name(std::mt19937 &rng)
{
    unsigned r = rng() % 100;
    if (r < 35)
        return {name_kind::own, one_of(rng, OWN_NAMES)};
    if (r < 60)
        return {name_kind::plain, rng() % 2 ? L"x" : L"z"};
    if (r < 72)
        return {name_kind::letter, L"p\u00e9"};
    if (r < 86)
        return {name_kind::relative, L"sub\\x"};
    return {name_kind::dotted, L"x.v1"};
}

std::wstring drawn_pathext(std::mt19937 &rng)
{
    std::vector<std::wstring> all = {L".COM", L".EXE", L".BAT", L".CMD"};
    if (chance(rng, 50))
        return L".COM;.EXE;.BAT;.CMD";
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(1 + rng() % all.size());
    std::wstring pathext;
    for (const std::wstring &each : all)
        pathext += (pathext.empty() ? L"" : L";") + (chance(rng, 20) ? lower(each) : each);
    return pathext;
}

// Some of the places in random order, a long one written full or from the
// current folder, now and then one doubled or an empty element before
// one, or a ";" at the end.
std::wstring drawn_path(std::mt19937 &rng, const std::vector<drawn_place> &places)
{
    std::vector<drawn_place> some = places;
    std::shuffle(some.begin(), some.end(), rng);
    some.resize(1 + rng() % some.size());
    if (chance(rng, 15))
        some.push_back(some[rng() % some.size()]);
    std::wstring path = chance(rng, 12) ? L";" : L"";
    for (size_t k = 0; k < some.size(); k++) {
        if (k > 0)
            path += chance(rng, 12) ? L";;" : L";";
        path += some[k].long_one && chance(rng, 35) ? from_cur(some[k].full) : some[k].full;
    }
    return chance(rng, 8) ? path + L";" : path;
}

// Where a name's files lie: in some of the places, now and then as a
// folder named like a candidate, and now and then in the current folder.
void place_files(std::mt19937 &rng, const drawn_name &name, drawn_tree *t)
{
    const bool dotted = name.kind == name_kind::dotted;
    for (const drawn_place &place : t->places) {
        if (!chance(rng, 55))
            continue;
        for (int files = 1 + (int)(rng() % 2 == 0 && !dotted); files-- > 0;) {
            std::wstring file = place.full + L"\\" + name.stored;
            if (!dotted || chance(rng, 50))
                file += one_of(rng, EXTENSIONS);
            t->entries.push_back(chance(rng, 20) ? file + L"\\" : file);
        }
    }
    if (name.kind != name_kind::own && chance(rng, 20))
        t->entries.push_back(CUR + L"\\" + name.stored + one_of(rng, EXTENSIONS));
}

// A few folders, one or two of them long at a join drawn for a name of
// the run, the run's names with their files, and a PATH and a PATHEXT.
drawn_tree draw_tree(std::mt19937 &rng)
{
    drawn_tree t;
    for (size_t count = 1 + rng() % 3; t.names.size() < count;)
        t.names.push_back(draw_name(rng));
    for (const std::wstring &folder : {A, B, C})
        if (t.places.empty() || chance(rng, 60))
            t.places.push_back({folder});
    for (size_t count = rng() % 3; count-- > 0;) {
        const drawn_name &for_name = t.names[rng() % t.names.size()];
        t.places.push_back({long_for(drawn_join(rng), for_name.stored.size() + 4), true});
    }
    for (const drawn_name &name : t.names)
        place_files(rng, name, &t);
    t.path = drawn_path(rng, t.places);
    t.pathext = drawn_pathext(rng);
    return t;
}

// An own name in some mixture of case: lower, alternating from upper case
// or from lower case, or random.
std::wstring own_case(std::mt19937 &rng, std::wstring name)
{
    unsigned r = rng() % 100;
    if (r < 45)
        return name;
    if (r < 85)
        return alternating(name, r < 70);
    for (wchar_t &unit : name)
        if (chance(rng, 50))
            unit = (wchar_t)(unit - L'a' + L'A');
    return name;
}

// One of the extensions of PATHEXT, as typed.
std::wstring extension_of(std::mt19937 &rng, const std::wstring &pathext)
{
    const std::vector<std::wstring> all = reference_tokens(pathext);
    return random_case(rng, all[rng() % all.size()]);
}

// A case of the tree: the name typed drawn over its PATHEXT, the whole
// tree or a part of it, the run's PATH and PATHEXT or its own.
tree_case draw_tree_case(std::mt19937 &rng, const drawn_tree &t)
{
    tree_case row = {"drawn", t.entries, CUR, t.path, t.pathext, L"", NOTHING, verdict::agreed,
                     nullptr};
    if (chance(rng, 25)) {
        row.tree.clear();
        for (const std::wstring &entry : t.entries)
            if (chance(rng, 70))
                row.tree.push_back(entry);
    }
    if (chance(rng, 35))
        row.path = drawn_path(rng, t.places);
    if (chance(rng, 30))
        row.pathext = drawn_pathext(rng);
    const drawn_name &name = t.names[rng() % t.names.size()];
    const bool with_extension = chance(rng, 35);
    std::wstring typed = name.stored;
    switch (name.kind) {
    case name_kind::own:
        typed = own_case(rng, typed);
        row.own = with_extension ? own_name::with_extension : own_name::bare;
        // A mixture of case, which a locale may read as other letters.
        row.own_in_locale = typed == name.stored || typed == upper(name.stored) || chance(rng, 50);
        break;
    case name_kind::letter:
        row.letter_in_other_case = chance(rng, 65);
        if (row.letter_in_other_case)
            typed = L"p\u00c9";
        break;
    case name_kind::plain:
        if (chance(rng, 20))
            typed = L".\\" + typed;
        else if (chance(rng, 10))
            typed = random_case(rng, typed);
        break;
    default:
        break;
    }
    if (with_extension)
        typed += name.kind == name_kind::own || chance(rng, 80)
                     ? extension_of(rng, row.pathext)
                     : std::wstring(one_of(rng, EXTENSIONS));
    row.typed = typed;
    return row;
}

answer as_cmd(const rule_answer &a, const std::wstring &typed, std::mt19937 &rng)
{
    if (a.own_command)
        return rng() % 2 ? own_output() : SILENT;
    if (a.file.empty())
        return nothing_for(typed, rng);
    return ran(a.file);
}

// A program's answer: the rule's file, or another combination's, the
// rule's as a relative path, none, or output that cannot be read.
answer program_for(const case_table &t, std::mt19937 &rng)
{
    unsigned p = rng() % 100;
    answer program = ran(t.answers[0].file);
    if (p >= 96)
        program = unreadable();
    else if (p >= 92)
        program = ran(L"");
    else if (p >= 86)
        program = ran(t.answers[rng() % t.answers.size()].file);
    else if (p >= 78)
        program.full_path = false;
    return program;
}

// A case to draw: a place in the pool with what cmd did in its table, or
// a row of the generator's own (shape OWN_ROW), with its row.
struct source_case {
    size_t shape;
    answer cmd;
    tree_case row;
};
constexpr size_t OWN_ROW = SIZE_MAX;

// A pool case's source.
source_case from_pool(const run_case &each)
{
    return {each.shape, each.cmd, pool()[each.shape].row};
}

}  // namespace

const std::vector<shape> &pool()
{
    return the_pool().shapes;
}

std::string answer_text(const answer &a)
{
    if (!a.readable)
        return "unreadable";
    if (a.own_output)
        return "its own command's output";
    std::string ran = a.file.empty() ? std::string("nothing") : row_text(a.file);
    if (!a.full_path)
        ran += " (relative)";
    return ran + ", status " + std::to_string(a.status) + (a.errors.empty() ? "" : ", a message");
}

namespace {

std::string program_text(const answer &a)
{
    if (!a.readable)
        return "unreadable";
    if (a.file.empty())
        return "none";
    return row_text(a.file) + (a.full_path ? "" : " (relative)");
}

}  // namespace

std::string run_text(unsigned seed, const drawn_run &d)
{
    std::string t = "seed " + std::to_string(seed) + ", " + SHELL_NAMES[shell_place(d.shell)] +
                    ", " + std::to_string(d.rows.size()) + " cases\n";
    for (size_t n = 0; n < d.rows.size(); n++) {
        const tree_case &row = d.rows[n];
        t += "  case " + std::to_string(n) + " (\"" + row.name + "\"): tree";
        for (const std::wstring &entry : row.tree)
            t += " " + row_text(entry);
        t += "; cwd " + row_text(row.cwd) + "; PATH=" + row_text(row.path) +
             "; PATHEXT=" + text(row.pathext) + "; typed " + text(row.typed);
        if (row.own != own_name::no)
            t += row.own == own_name::bare ? " (own, bare" : " (own, with an extension";
        if (row.own != own_name::no)
            t += row.own_in_locale ? ")" : ", parted by the locale)";
        if (row.letter_in_other_case)
            t += " (its letter in the other case)";
        t += "\n    cmd: " + answer_text(row.cmd);
        if (!row.cmd.errors.empty())
            t += " \"" + text(row.cmd.errors.substr(0, row.cmd.errors.find_first_of(L"\r\n"))) +
                 "\"";
        t += "; programs:";
        for (const answer &program : row.programs)
            t += " [" + program_text(program) + "]";
        t += "\n";
    }
    return t;
}

drawn_run draw_run(unsigned seed)
{
    std::mt19937 rng(seed);
    drawn_run d;
    int shell = (int)(rng() % 4);
    const std::vector<shape> &shapes = pool();
    const std::vector<pool_run> &runs = the_pool().runs;
    // 45 % of the runs are a table's run whole, 40 % draw from one or from
    // the pool, 15 % are the generator's own: its cases take the longest.
    const unsigned kind = rng() % 20;
    const bool as_the_table = kind < 9, own_cases = kind >= 17;
    const pool_run &table_run = runs[rng() % runs.size()];
    std::vector<run_case> few = table_run.cases;
    if (as_the_table) {
        shell = table_run.shell;
        const pool_run &other = runs[rng() % runs.size()];
        if (rng() % 3 == 0 && other.shell == shell)
            few.insert(few.end(), other.cases.begin(), other.cases.end());
    }
    d.shell = SHELLS[shell];
    if (!as_the_table && (own_cases || rng() % 3 == 0)) {
        few.resize(own_cases ? rng() % 3 : 1 + rng() % 4);
        for (run_case &each : few) {
            each.shape = rng() % shapes.size();
            each.cmd = shapes[each.shape].row.cmd;
        }
    }
    std::vector<source_case> drawn;
    if (as_the_table) {
        for (const run_case &each : few)
            drawn.push_back(from_pool(each));
    } else if (!own_cases) {
        for (size_t count = 1 + rng() % 8; drawn.size() < count;)
            drawn.push_back(from_pool(few[rng() % few.size()]));
    } else {
        // The generator's own cases on one tree, some of them repeated,
        // among the few of the pool, each drawn once, in random places.
        const drawn_tree tree = draw_tree(rng);
        for (size_t count = 2 + rng() % 7; drawn.size() < count;) {
            if (!drawn.empty() && chance(rng, 20))
                drawn.push_back(drawn[rng() % drawn.size()]);
            else
                drawn.push_back({OWN_ROW, NOTHING, draw_tree_case(rng, tree)});
        }
        for (const run_case &each : few)
            drawn.insert(drawn.begin() + (std::ptrdiff_t)(rng() % (drawn.size() + 1)),
                         from_pool(each));
    }
    // The hidden world: a way on each of the rule's choices, and on each
    // own name with its form.
    size_t hidden[CHOICE_COUNT];
    for (int k = 0; k < CHOICE_COUNT; k++)
        hidden[k] = rng() % ways_offered(d.shell, (choice)k).size();
    std::map<std::pair<std::wstring, int>, size_t> hidden_own;
    // The generator's rows, each table worked out once a run.
    std::map<std::string, case_table> tables;
    for (const source_case &which : drawn) {
        judged_case k;
        if (which.shape != OWN_ROW) {
            k = shapes[which.shape].under[shell];
        } else {
            const std::string key = shape_key(which.row);
            auto known = tables.find(key);
            if (known == tables.end())
                known = tables.insert({key, judged_on_tree(d.shell, which.row).table}).first;
            k.c.path = which.row.path;
            k.c.pathext = which.row.pathext;
            k.c.typed = which.row.typed;
            k.c.letter_in_other_case = which.row.letter_in_other_case;
            k.c.own = which.row.own;
            k.c.own_in_locale = which.row.own_in_locale;
            k.table = known->second;
        }
        const case_table &t = k.table;
        std::vector<size_t> places;
        for (size_t p = 0; p < t.in_play.size(); p++) {
            size_t way_at = hidden[(int)t.in_play[p]];
            if (t.in_play[p] == choice::own_command) {
                auto key = std::make_pair(lower(k.c.typed.substr(0, k.c.typed.find(L'.'))),
                                          (int)k.c.own);
                if (!hidden_own.count(key))
                    hidden_own[key] = rng() % t.ways[p].size();
                way_at = hidden_own[key];
            }
            places.push_back(way_at);
        }
        enum { table, hidden_world, other, foreign, odd };
        unsigned r = rng() % 100;
        int answer_kind = which.shape == OWN_ROW ? (r < 60   ? hidden_world
                                                    : r < 75 ? other
                                                    : r < 82 ? foreign
                                                             : odd)
                          : as_the_table ? (r < 85   ? table
                                            : r < 92 ? hidden_world
                                            : r < 96 ? other
                                            : r < 98 ? foreign
                                                     : odd)
                                         : (r < 60   ? hidden_world
                                            : r < 75 ? other
                                            : r < 83 ? foreign
                                                     : odd);
        if (answer_kind == table)
            k.cmd = which.cmd;
        else if (answer_kind == hidden_world)
            k.cmd = as_cmd(t.answers[combination(t, places)], k.c.typed, rng);
        else if (answer_kind == other)
            k.cmd = as_cmd(t.answers[rng() % t.answers.size()], k.c.typed, rng);
        else if (answer_kind == foreign)
            k.cmd = ran(T + L"\\nowhere\\x.exe");
        else
            k.cmd = std::vector<answer>{nothing_for(k.c.typed, rng), SILENT, own_output(),
                                        unreadable()}[rng() % 4];
        k.programs.clear();
        for (size_t count = 2 + rng() % 2; k.programs.size() < count;)
            k.programs.push_back(program_for(t, rng));
        tree_case row = which.row;
        row.cmd = k.cmd;
        row.programs = k.programs;
        d.cases.push_back(k);
        d.rows.push_back(row);
    }
    return d;
}
