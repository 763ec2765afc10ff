// The command-line splitter, the option parser and the usage message.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/startup/startup.h"
#include "../support/capture.h"
#include "../support/code_page.h"
#include "../support/faults.h"
#include "../support/platform.h"
#include "../support/usage_text.h"

namespace {

// A command line paired with the arguments it must split into. The split test walks the table of
// these once, checking both the texts and the layout of the returned block; the parse table
// further down starts from arguments already split, so the two steps are checked apart.
struct split_row {
    std::wstring line;
    std::vector<std::wstring> args;
};

// The rows fix the quoting rule. Only a space separates, so a tab stays inside an argument. A
// quote is special only where an argument starts: it runs to the next quote or the end of the
// line, and whatever follows the closing quote starts a new argument, so "a"b gives a and b, while
// a"b c" splits at the space and keeps its quotes. A backslash escapes nothing. An empty pair is
// an empty argument, but a lone quote at the end of the line adds none.
const std::vector<split_row> SPLIT_ROWS = {
    {L"prog file", {L"prog", L"file"}},
    {L"   prog   file   ", {L"prog", L"file"}},
    {L"prog\tfile", {L"prog\tfile"}},
    {L"\"C:\\Program Files\\x\\prog.exe\" notepad", {L"C:\\Program Files\\x\\prog.exe", L"notepad"}},
    {L"\"a b\" c", {L"a b", L"c"}},
    {L"prog \"  lead\" x", {L"prog", L"  lead", L"x"}},
    {L"a\"b c\"", {L"a\"b", L"c\""}},
    {L"\"a\"b", {L"a", L"b"}},
    {L"\"a\"\"b\"", {L"a", L"b"}},
    {L"\"\" x", {L"", L"x"}},
    {L"a \"\"", {L"a", L""}},
    {L"a \"", {L"a"}},
    {L"\"a b", {L"a b"}},
    {L"a \"b", {L"a", L"b"}},
    {L"prog notepad \"x", {L"prog", L"notepad", L"x"}},
    {L"\"a\\\" b\"", {L"a\\", L"b\""}},
    {L"", {}},
    {L"    ", {}},
    {L"   \"", {}},
    {L"a\nb  \x00e9\xd800", {L"a\nb", L"\x00e9\xd800"}},
};

TEST(SplitCommandLine, FollowsTheQuotingRule)
{
    for (size_t r = 0; r < SPLIT_ROWS.size(); r++) {
        const split_row &row = SPLIT_ROWS[r];
        // Starts at a count no split can give, so the rows that expect zero arguments fail if the
        // count is never stored.
        int argc = -1;
        // A fresh scope for each row, so the recorded heap sizes belong to this split alone.
        fault_scope scope;
        wchar_t **argv = split_command_line(row.line.c_str(), &argc);
        ASSERT_NE(nullptr, argv) << "row " << r;
        // Stops here on a wrong count, since the loop below indexes the expected arguments by it.
        ASSERT_EQ((int)row.args.size(), argc) << "row " << r;

        // One block: the pointers, then each text right after the one
        // before, and exactly the size that holds them.
        size_t units = 0;
        wchar_t *expected_text = (wchar_t *)(argv + argc);
        for (int k = 0; k < argc; k++) {
            EXPECT_EQ(row.args[k], std::wstring(argv[k])) << "row " << r << " argument " << k;
            EXPECT_EQ(expected_text, argv[k]) << "row " << r << " argument " << k;
            expected_text += row.args[k].size() + 1;
            units += row.args[k].size();
        }
        ASSERT_EQ(1u, scope.counts().heap_sizes.size()) << "row " << r;
        // Each text takes its units plus a terminator, two bytes a unit. For the row with an empty
        // argument and x, that is two pointers and 2 * (1 + 2) = 6 bytes of text. A line without
        // arguments still takes one block, of size 0.
        EXPECT_EQ(argc * sizeof(wchar_t *) + 2 * (units + argc), scope.counts().heap_sizes[0])
            << "row " << r;
    }
}

TEST(SplitCommandLine, ABlockOfTwoOneUnitArgumentsIsSixteenBytes)
{
    int argc;
    fault_scope scope;
    wchar_t **argv = split_command_line(L"a b", &argc);
    ASSERT_EQ(2, argc);
    // Two pointers of four bytes and two texts of two units each: 8 + 8 = 16. The figure holds
    // only where a pointer is four bytes wide.
    EXPECT_EQ(std::vector<unsigned long>{16}, scope.counts().heap_sizes);
    EXPECT_EQ(0, memcmp(argv + 2, L"a\0b\0", 8));
}

struct parse_row {
    std::vector<std::wstring> args;  // after argument 0
    int result;
    const wchar_t *var;              // expected search_var when result is 1
    const wchar_t *name;
};

// The last -p and the last name win, in either order. The argument after -p is taken as it stands,
// even another -p or an empty text. Any other argument that starts with - or / is refused, /usr/x
// included, and so are a -p with nothing after it and a line without a name.
const std::vector<parse_row> PARSE_ROWS = {
    {{}, 0, nullptr, nullptr},
    {{L"x"}, 1, L"PATH", L"x"},
    {{L"x", L"y"}, 1, L"PATH", L"y"},
    {{L"-p", L"LIB", L"x"}, 1, L"LIB", L"x"},
    {{L"/P", L"LIB", L"x"}, 1, L"LIB", L"x"},
    {{L"-P", L"LIB", L"x"}, 1, L"LIB", L"x"},
    {{L"/p", L"LIB", L"x"}, 1, L"LIB", L"x"},
    {{L"x", L"-p", L"LIB"}, 1, L"LIB", L"x"},
    {{L"-p", L"A", L"-p", L"B", L"x"}, 1, L"B", L"x"},
    {{L"-p", L"-p", L"x"}, 1, L"-p", L"x"},
    {{L"-p", L"", L"x"}, 1, L"", L"x"},
    {{L""}, 1, L"PATH", L""},
    {{L"-p", L"LIB"}, 0, nullptr, nullptr},
    {{L"x", L"-p"}, 0, nullptr, nullptr},
    {{L"-p"}, 0, nullptr, nullptr},
    {{L"-q", L"x"}, 0, nullptr, nullptr},
    {{L"-", L"x"}, 0, nullptr, nullptr},
    {{L"--p", L"x"}, 0, nullptr, nullptr},
    {{L"-pp", L"x"}, 0, nullptr, nullptr},
    // Units that a linguistic comparison skips make another option.
    {{L"-p\u00ad", L"LIB", L"x"}, 0, nullptr, nullptr},
    {{L"/\u200dP", L"LIB", L"x"}, 0, nullptr, nullptr},
    {{L"/?"}, 0, nullptr, nullptr},
    {{L"/usr/x"}, 0, nullptr, nullptr},
    {{L"x", L"-q", L"y"}, 0, nullptr, nullptr},
};

TEST(ParseOptions, ReadsTheListVariableAndTheLastName)
{
    for (size_t r = 0; r < PARSE_ROWS.size(); r++) {
        const parse_row &row = PARSE_ROWS[r];
        std::vector<std::wstring> storage = {L"prog"};
        storage.insert(storage.end(), row.args.begin(), row.args.end());
        std::vector<wchar_t *> argv;
        // Pointers are taken only once storage is complete, because a growing vector would move
        // the strings. For an empty argument, &s[0] is its terminator.
        for (std::wstring &s : storage)
            argv.push_back(&s[0]);
        // Both variables are globals that outlive a row: without this, the row with one empty name
        // would still see the empty list variable of the row before it instead of PATH.
        search_var = L"PATH";
        target_name = nullptr;

        EXPECT_EQ(row.result, parse_options((int)argv.size(), argv.data())) << "row " << r;
        if (row.result == 1) {
            EXPECT_STREQ(row.var, search_var) << "row " << r;
            EXPECT_STREQ(row.name, target_name) << "row " << r;
        }
    }
}

// The option letter and the list variable's name are compared as Windows
// compares variable names: the same answer as CompareStringOrdinal with
// case ignored, for every unit against each letter of PATH, whatever the
// user's locale (a linguistic comparison joins "th" under Vietnamese and
// skips a soft hyphen in every language).
TEST(SameName, AnswersAsTheOrdinalComparisonForEveryUnit)
{
    if (!expected_locale().empty()) {
        ASSERT_EQ(expected_locale(), user_locale()) << "the locale did not take";
    }
    for (wchar_t letter : {L'P', L'A', L'T', L'H'}) {
        const wchar_t upper[2] = {letter, 0};
        // Zero is left out because it would end the name. The counter is wider than wchar_t, which
        // would wrap after 0xFFFF and never leave the loop.
        for (unsigned unit = 1; unit <= 0xFFFF; unit++) {
            const wchar_t name[2] = {(wchar_t)unit, 0};
            bool ordinal = CompareStringOrdinal(name, 1, upper, 1, TRUE) == CSTR_EQUAL;
            if (same_name(name, upper) != ordinal)
                ADD_FAILURE() << "unit " << std::hex << unit << " against " << (char)letter;
        }
    }
    struct row {
        const wchar_t *name;
        bool path;
    } rows[] = {
        {L"PATH", true},        {L"pAtH", true},        {L"patH", true},
        {L"path", true},        {L"PA\u00adTH", false}, {L"PATH\u00ad", false},
        {L"PA\u200dTH", false}, {L"PAT", false},        {L"PATHS", false},
        {L"", false},           {L"P\u0410TH", false},
    };
    for (const row &r : rows) {
        EXPECT_EQ(r.path, same_name(r.name, L"PATH")) << "row " << (&r - rows);
        // Holds the table's own answers against Windows' comparison, so a wrong expectation shows
        // up as well as a wrong same_name.
        EXPECT_EQ(r.path, CompareStringOrdinal(r.name, -1, L"PATH", -1, TRUE) == CSTR_EQUAL)
            << "row " << (&r - rows);
    }
}

std::string usage_for(const std::wstring &name)
{
    return usage_text(edition, ansi_bytes(name));
}

// The option variables live for a whole process; each run here starts
// them afresh, as a new process would.
void reset_options()
{
    search_var = L"PATH";
    target_name = nullptr;
}

// The unknown option -q makes the parser refuse the line, which leads to the usage text and status
// 1.
TEST(Usage, ShowsArgumentZeroWithoutItsQuotes)
{
    reset_options();
    int status;
    std::string out =
        capture_stdout([] { return run_command_line(L"\"C:\\Tools\\prog.exe\" -q"); }, &status);
    EXPECT_EQ(usage_for(L"C:\\Tools\\prog.exe"), out);
    EXPECT_EQ(1, status);
}

// Two spaces split into no arguments at all, so there is no argument 0 to show and PROGRAM_NAME
// stands in.
TEST(Usage, ShowsTheProgramsOwnNameForAnEmptyCommandLine)
{
    reset_options();
    int status;
    std::string out = capture_stdout([] { return run_command_line(L"  "); }, &status);
    EXPECT_EQ(usage_for(PROGRAM_NAME), out);
    EXPECT_EQ(1, status);
}

TEST(RunCommandLine, ARefusedArgumentBlockEndsWithStatusOne)
{
    fault_plan plan;
    // The first allocation of the run is the splitter's block, so the run ends before any search,
    // as the zero finds below confirm.
    plan.heap_fail_at = 1;
    reset_options();
    fault_scope scope(plan);
    int status;
    std::string out = capture_stdout([] { return run_command_line(L"prog notepad"); }, &status);
    EXPECT_EQ(edition == 1 ? "" : "Out of memory\n", out);
    EXPECT_EQ(1, status);
    EXPECT_EQ(0, scope.counts().finds);
}

}  // namespace
