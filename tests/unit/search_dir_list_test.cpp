// The search of one name: unchanged, then along the directory list, in a
// real directory tree.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/lookup/lookup.h"
#include "../support/faults.h"
#include "../support/temp_tree.h"

namespace {

constexpr wchar_t MARKER = 0xCCCC;
const wchar_t *const LIST = L"PATHSEEK_TEST_LIST";

struct element_row {
    std::wstring value;              // after the leading ";" are skipped
    std::vector<std::wstring> elements;
};

TEST(NextListElement, SplitsQuotedAndUnquotedElements)
{
    const element_row rows[] = {
        {L"d1;;d2;;", {L"d1", L"d2"}},
        {L"\"d 1\";d2", {L"d 1", L"d2"}},
        {L"\"d1\"d2;d3", {L"d1", L"d2", L"d3"}},
        {L"\"\";d2", {L"", L"d2"}},
        {L"\"d1", {L"d1"}},
        {L"d\"1;d2", {L"d\"1", L"d2"}},
        {L"\"d1\"\"d2\";d3", {L"d1", L"d2\"", L"d3"}},
        {L"\"a;b\";c", {L"a;b", L"c"}},
        {L" d1 ; d2", {L" d1 ", L" d2"}},
        {L"d1\\", {L"d1\\"}},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        std::vector<std::wstring> got;
        for (const wchar_t *pos = rows[r].value.c_str(); *pos;) {
            list_element element;
            pos = next_list_element(pos, &element);
            got.emplace_back(element.start, element.length);
        }
        EXPECT_EQ(rows[r].elements, got) << "row " << r;
    }
}

class SearchDirList : public testing::Test {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryW(MAX_PATH, saved_cwd_);
        SetCurrentDirectoryW(tree_.root().c_str());
    }
    void TearDown() override
    {
        SetCurrentDirectoryW(saved_cwd_);
        SetEnvironmentVariableW(LIST, nullptr);
    }

    // Searches with the list set to value (or undefined for null).
    std::wstring search(const std::wstring &name, const wchar_t *value, int *dir_index,
                        unsigned capacity = RESULT_CAPACITY)
    {
        SetEnvironmentVariableW(LIST, value);
        std::vector<wchar_t> result(capacity + 4, MARKER);
        search_dir_list(name.c_str(), LIST, result.data(), capacity, dir_index);
        for (unsigned k = capacity; k < capacity + 4; k++)
            EXPECT_EQ(MARKER, result[k]) << "written past the capacity";
        return result[0] == MARKER ? L"<unwritten>" : std::wstring(result.data());
    }

    std::wstring list_of(std::initializer_list<std::wstring> parts)
    {
        std::wstring v;
        for (const std::wstring &p : parts)
            v += p;
        return v;
    }

    temp_tree tree_;
    wchar_t saved_cwd_[MAX_PATH];
};

TEST_F(SearchDirList, FindsTheNameUnchangedBeforeTheList)
{
    tree_.file(L"Tool.Exe");
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\tool.exe");
    int index = 99;
    std::wstring got = search(L"tool.exe", d1.c_str(), &index);
    EXPECT_EQ(edition == 3 ? L"Tool.Exe" : L"tool.exe", got);
    EXPECT_EQ(-1, index);
}

TEST_F(SearchDirList, NumbersElementsAndStopsAtTheFirstHit)
{
    std::wstring d1 = tree_.dir(L"d1"), d2 = tree_.dir(L"d 2"), d3 = tree_.dir(L"d3");
    tree_.file(L"d 2\\tool.exe");
    tree_.file(L"d3\\tool.exe");
    struct row {
        std::wstring value;
        int index;
    } rows[] = {
        {L";;" + d1 + L";;" + d2 + L";;" + d3 + L";;", 2},
        {L"\"" + d2 + L"\";" + d3, 1},
        {L"\"" + d1 + L"\"" + d2 + L";" + d3, 2},
        {L"\"\";" + d2, 2},
        {L"\"" + d2, 1},
        {d1 + L"\";" + d2, 2},
        {L"\"" + d1 + L"\"\"" + d2 + L"\";" + d3, 3},
        {d2 + L"\\", 1},
        {L"nowhere;" + d1 + L";d 2", 3},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        int index = 0;
        std::wstring got = search(L"tool.exe", rows[r].value.c_str(), &index);
        std::wstring dir = rows[r].index == 3 && r == 6 ? d3 : d2;
        EXPECT_EQ(dir + L"\\tool.exe", got) << "row " << r;
        EXPECT_EQ(rows[r].index, index) << "row " << r;
    }
}

TEST_F(SearchDirList, ReportsWhyNothingWasFound)
{
    std::wstring d1 = tree_.dir(L"d1");
    struct row {
        const wchar_t *value;
        int index;
    } rows[] = {
        {nullptr, -1},
        {L"", 0},
        {L";;;", 0},
        {L"a;b;;c;", 3},
        {L"\"\"", 1},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        int index = 99;
        EXPECT_EQ(L"", search(L"tool.exe", rows[r].value, &index)) << "row " << r;
        EXPECT_EQ(rows[r].index, index) << "row " << r;
    }
}

// Relative elements resolve against the current folder, the shortest
// (one unit) too; a directory that matches the name counts as found.
TEST_F(SearchDirList, ResolvesARelativeElementAndCountsADirectory)
{
    tree_.dir(L"rel\\tool.exe");
    tree_.file(L"a\\one.exe");
    int index;
    EXPECT_EQ(tree_.path(L"rel\\tool.exe"), search(L"tool.exe", L"x;rel", &index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(tree_.path(L"a\\one.exe"), search(L"one.exe", L"x;a", &index));
    EXPECT_EQ(2, index);
}

TEST_F(SearchDirList, TriesOnlyElementsThatLeaveRoomForTheName)
{
    // With a 4-unit name the element may hold 254 units, and 255 are
    // counted but never probed.
    std::wstring e254(254, L'a'), e255(255, L'b');
    std::wstring value = e255 + L";" + e254 + L";" + tree_.root();
    tree_.file(L"name");
    fault_scope scope;
    int index;
    std::wstring got = search(L"name", (L"zz;" + value).c_str(), &index);
    (void)got;
    std::vector<std::wstring> probed = scope.counts().found_names;
    std::vector<std::wstring> expected = {L"name", L"zz\\name", e254 + L"\\name"};
    EXPECT_EQ(L"name", got);  // found unchanged: nothing else probed
    EXPECT_EQ(std::vector<std::wstring>{L"name"}, probed);

    SetCurrentDirectoryW(saved_cwd_);
    fault_scope again;
    got = search(L"name", (L"zz;" + value).c_str(), &index);
    EXPECT_EQ(tree_.path(L"name"), got);
    EXPECT_EQ(4, index);
    expected.push_back(tree_.root() + L"\\name");
    EXPECT_EQ(expected, again.counts().found_names);
}

TEST_F(SearchDirList, NeverReportsACutName)
{
    tree_.file(L"tool.exe");
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\abcdefgh.com");
    int index;

    // Found unchanged: the name (editions 1, 2) or the stored name
    // (edition 3) must fit whole.
    EXPECT_EQ(L"", search(L"tool.exe", nullptr, &index, 8));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(L"tool.exe", search(L"tool.exe", nullptr, &index, 9));
    EXPECT_EQ(edition == 3 ? L"" : L"t*", search(L"t*", nullptr, &index, 3));

    // A list hit: the full path must fit, and in edition 3 so must the
    // stored final component in its place.
    std::wstring pattern_path = d1 + L"\\a*.com";
    unsigned exact = (unsigned)pattern_path.size() + 1;
    EXPECT_EQ(edition == 3 ? L"" : pattern_path, search(L"a*.com", d1.c_str(), &index, exact));
    EXPECT_EQ(1, index);
    EXPECT_EQ(L"", search(L"a*.com", d1.c_str(), &index, exact - 1));
    EXPECT_EQ(1, index);
    std::wstring full = d1 + L"\\abcdefgh.com";
    EXPECT_EQ(edition == 3 ? full : pattern_path,
              search(L"a*.com", d1.c_str(), &index, (unsigned)full.size() + 1));
}

TEST_F(SearchDirList, AFullPathThatDoesNotFitEndsTheSearch)
{
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\tool.exe");
    tree_.file(L"d2\\tool.exe");
    std::wstring d2 = tree_.path(L"d2");
    unsigned exact = (unsigned)(d1.size() + 10);  // d1 + "\tool.exe" and the terminator
    fault_scope scope;
    int index;
    EXPECT_EQ(L"", search(L"tool.exe", (L"d1;" + d2).c_str(), &index, exact - 1));
    EXPECT_EQ(1, index);
    EXPECT_EQ(2, scope.counts().finds) << "the later element is never probed";
}

TEST_F(SearchDirList, StoredNamesInEditionThree)
{
    std::wstring d1 = tree_.dir(L"Sub");
    tree_.file(L"Sub\\Tool.Exe");
    tree_.file(L"Sub\\nomatch.bin");
    int index;
    std::wstring upper = d1 + L"\\TOOL.EXE";
    EXPECT_EQ(edition == 3 ? d1 + L"\\Tool.Exe" : upper, search(L"TOOL.EXE", d1.c_str(), &index));
    EXPECT_EQ(edition == 3 ? L"sub/Tool.Exe" : L"sub/tool.EXE",
              search(L"sub/tool.EXE", nullptr, &index));
    EXPECT_EQ(edition == 3 ? d1 + L"\\Tool.Exe" : d1 + L"\\to*.exe",
              search(L"to*.exe", d1.c_str(), &index));
}

// "." and ".." are resolved by the system before it searches, so the
// record holds the name of the folder they reach, which does not stand
// where the name points: found unchanged, such a name is reported as
// typed in every edition. Through the list the full path resolves them,
// and edition 3 puts the stored name of the folder reached in its place.
TEST_F(SearchDirList, ReportsDotAndDotDotAsTyped)
{
    tree_.dir(L"Sub\\Inner");
    std::wstring sub = tree_.path(L"Sub");
    SetCurrentDirectoryW(sub.c_str());
    struct row {
        std::wstring name;
        const wchar_t *list;
        std::wstring found, ed3;
    } rows[] = {
        {L".", nullptr, L".", L"."},
        {L"..", nullptr, L"..", L".."},
        {L"inner\\.", nullptr, L"inner\\.", L"inner\\."},
        {L"inner\\..", nullptr, L"inner\\..", L"inner\\.."},
        {sub + L"\\..", nullptr, sub + L"\\..", sub + L"\\.."},
        {L"inner", nullptr, L"inner", L"Inner"},
        {L"sub\\inner\\..", tree_.root().c_str(), tree_.path(L"sub"), tree_.path(L"Sub")},
    };
    for (const row &r : rows) {
        int index;
        std::string where(r.name.begin(), r.name.end());
        EXPECT_EQ(edition == 3 ? r.ed3 : r.found, search(r.name, r.list, &index)) << where;
        EXPECT_EQ(r.list ? 1 : -1, index) << where;
    }
}

// Windows strips trailing dots and blanks from a final component before
// it searches (its documented path normalisation), so "Inner\\...",
// "Inner\\. " and ".. " reach a folder whose record holds that folder's
// own name, and "C:" reaches the drive's current folder. Found unchanged,
// every such name is reported as typed. Wine finds none of them (measured,
// Wine 8.0 and 10.0), so the search follows Windows' rule through the import table
// on both systems.
TEST_F(SearchDirList, ReportsAFinalComponentOfDotsAndBlanksAsTyped)
{
    tree_.dir(L"Sub\\Inner");
    std::wstring sub = tree_.path(L"Sub");
    SetCurrentDirectoryW(sub.c_str());
    std::wstring drive = tree_.root().substr(0, 2);
    struct row {
        std::wstring name, ed3;
    } rows[] = {
        {L"inner\\...", L"inner\\..."},
        {L"inner\\. ", L"inner\\. "},
        {L"inner\\. .", L"inner\\. ."},
        {L"inner/.. ", L"inner/.. "},
        {L".. ", L".. "},
        {L"...", L"..."},
        {drive, drive},
        // The control: a name of the folder itself gets its stored name.
        {L"inner", L"Inner"},
    };
    for (const row &r : rows) {
        fault_plan plan;
        plan.windows_trailing_strip = true;
        fault_scope scope(plan);
        int index;
        std::string where(r.name.begin(), r.name.end());
        EXPECT_EQ(edition == 3 ? r.ed3 : r.name, search(r.name, nullptr, &index)) << where;
        EXPECT_EQ(-1, index) << where;
        EXPECT_EQ(1, scope.counts().finds_matched) << where << ": the fake search found nothing";
    }
}

// A name whose only separator is its first unit (or a drive's ":") keeps
// it exactly as typed before the stored name. On Windows a leading "\" or
// "/" names the root of the current drive (documented); under Wine a
// leading "/" names the root of the Unix file system instead (measured).
// Each folder is made through the very name that is searched, so it stands
// where that name points on either, under a name that no other run makes.
TEST_F(SearchDirList, KeepsALeadingSeparatorAsTyped)
{
    tree_.file(L"Here.Exe");
    std::wstring drive = tree_.root().substr(0, 2);
    std::wstring part = unshared_part();
    ASSERT_FALSE(part.empty()) << "the system gave no random bytes";
    std::wstring stored = L"PsUnit" + part + L".Dir";
    std::wstring typed = L"psunit" + part + L".dir";
    struct row {
        std::wstring name, ed3, made;
    } rows[] = {
        {L"\\" + typed, L"\\" + stored, L"\\" + stored},
        {L"/" + typed, L"/" + stored, L"/" + stored},
        {drive + L"here.exe", drive + L"Here.Exe", L""},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        const row &row = rows[r];
        if (!row.made.empty() && !CreateDirectoryW(row.made.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            std::cout << "[ SKIPPED  ] row " << r << ": cannot create a folder at the root (error "
                      << GetLastError() << "), so no name there can be found\n";
            continue;
        }
        int index;
        EXPECT_EQ(edition == 3 ? row.ed3 : row.name, search(row.name, nullptr, &index))
            << "row " << r;
        EXPECT_EQ(-1, index) << "row " << r;
        if (!row.made.empty())
            RemoveDirectoryW(row.made.c_str());
    }
}

TEST_F(SearchDirList, ACapacityOfZeroWritesNothing)
{
    int index = 5;
    EXPECT_EQ(L"<unwritten>", search(L"tool.exe", L"x", &index, 0));
    EXPECT_EQ(-1, index);
}

// A refused block, the path block or either value block of a value that
// grew in between, stops the search: it says it could not run, leaves the
// result empty, and gives back what it took.
TEST_F(SearchDirList, ARefusedBlockStopsTheSearchAndNothingLeaks)
{
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\tool.exe");
    std::wstring grown = L"x;" + d1;
    for (int fail_at : {1, 2, 3}) {
        fault_plan plan;
        plan.heap_fail_at = fail_at;
        // The value grows after its first size query, so a third block is
        // taken for the read that fits.
        plan.before_env_read = [&](const wchar_t *, int read) {
            if (read == 1)
                SetEnvironmentVariableW(LIST, grown.c_str());
        };
        SetEnvironmentVariableW(LIST, L"x");
        std::vector<wchar_t> result(RESULT_CAPACITY, MARKER);
        int index = 7;
        fault_scope scope(plan);
        bool searched = search_dir_list(L"tool.exe", LIST, result.data(), RESULT_CAPACITY, &index);
        EXPECT_FALSE(searched) << "allocation " << fail_at;
        EXPECT_EQ(0, result[0]) << "allocation " << fail_at;
        EXPECT_EQ(-1, index) << "allocation " << fail_at;
        EXPECT_EQ(0, scope.outstanding_blocks()) << "allocation " << fail_at;
        EXPECT_EQ(0, scope.counts().stray_frees) << "allocation " << fail_at;
        EXPECT_EQ(1, scope.counts().finds) << "allocation " << fail_at << ": only the direct try";
    }
    // Undisturbed, the same search runs, also without the variable.
    int index;
    EXPECT_EQ(L"", search(L"tool.exe", nullptr, &index));
    std::vector<wchar_t> result(RESULT_CAPACITY);
    SetEnvironmentVariableW(LIST, d1.c_str());
    EXPECT_TRUE(search_dir_list(L"tool.exe", LIST, result.data(), RESULT_CAPACITY, &index));
    EXPECT_TRUE(search_dir_list(L"tool.exe", L"PATHSEEK_UNDEFINED_VARIABLE", result.data(),
                                RESULT_CAPACITY, &index));
}

// A path block of the capacity and a value block of exactly the value and
// its terminator, both taken with flags 0 and each given back once.
TEST_F(SearchDirList, TakesItsBlocksAtExactlyTheirSizes)
{
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\tool.exe");
    struct row {
        unsigned capacity;
        std::wstring value;
        std::wstring found;
    } rows[] = {
        {RESULT_CAPACITY, d1, d1 + L"\\tool.exe"},
        {RESULT_CAPACITY, L";;x;" + d1 + L";y", d1 + L"\\tool.exe"},
        {100, L"x;y", L""},
        {37, L";", L""},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        fault_scope scope;
        int index;
        EXPECT_EQ(rows[r].found, search(L"tool.exe", rows[r].value.c_str(), &index, rows[r].capacity))
            << "row " << r;
        const fault_counts &c = scope.counts();
        std::vector<unsigned long> sizes = {2 * rows[r].capacity,
                                            2 * ((unsigned long)rows[r].value.size() + 1)};
        EXPECT_EQ(sizes, c.heap_sizes) << "row " << r;
        EXPECT_EQ(2, c.heap_frees) << "row " << r;
        EXPECT_EQ(0, c.stray_frees) << "row " << r;
        EXPECT_EQ(0, c.flagged_calls) << "row " << r;
        EXPECT_EQ(0, scope.outstanding_blocks()) << "row " << r;
    }
}

// Found unchanged, found in the list, not found: each handle that a probe
// opened is closed, once, before the search returns.
TEST_F(SearchDirList, ClosesEverySearchHandleOnce)
{
    std::wstring d1 = tree_.dir(L"d1");
    tree_.file(L"d1\\tool.exe");
    tree_.file(L"here.exe");
    struct row {
        const wchar_t *name;
        int matched;
    } rows[] = {{L"here.exe", 1}, {L"tool.exe", 1}, {L"t*.exe", 1}, {L"none.exe", 0}};
    for (const row &r : rows) {
        fault_scope scope;
        int index;
        search(r.name, (L"x;" + d1).c_str(), &index);
        std::string name(r.name, r.name + wcslen(r.name));
        EXPECT_EQ(r.matched, scope.counts().finds_matched) << name;
        EXPECT_EQ(r.matched, scope.counts().find_closes) << name;
        EXPECT_EQ(0, scope.counts().stray_closes) << name;
        EXPECT_EQ(0, scope.open_find_handles()) << name;
    }
}

TEST_F(SearchDirList, ReadsAValueThatGrewAgain)
{
    std::wstring d2 = tree_.dir(L"d2");
    tree_.file(L"d2\\tool.exe");
    std::wstring grown = L"x;" + d2;
    fault_plan plan;
    plan.before_env_read = [&](const wchar_t *, int read) {
        if (read == 1)
            SetEnvironmentVariableW(LIST, grown.c_str());
    };
    SetEnvironmentVariableW(LIST, L"x");
    int index;
    std::vector<wchar_t> result(RESULT_CAPACITY);
    fault_scope scope(plan);
    search_dir_list(L"tool.exe", LIST, result.data(), RESULT_CAPACITY, &index);
    EXPECT_EQ(d2 + L"\\tool.exe", std::wstring(result.data()));
    EXPECT_EQ(2, index);
    EXPECT_EQ(2, scope.counts().env_queries);
    // The block that proved too small is given back before the larger one
    // is taken.
    std::vector<unsigned long> sizes = {2 * RESULT_CAPACITY, 4,
                                        2 * ((unsigned long)grown.size() + 1)};
    EXPECT_EQ(sizes, scope.counts().heap_sizes);
    EXPECT_EQ(0, scope.counts().stray_frees);
    EXPECT_EQ(0, scope.counts().flagged_calls);
    EXPECT_EQ(0, scope.outstanding_blocks());
}

TEST_F(SearchDirList, AValueRemovedBeforeTheReadCountsAsEmpty)
{
    fault_plan plan;
    plan.before_env_read = [&](const wchar_t *, int) { SetEnvironmentVariableW(LIST, nullptr); };
    SetEnvironmentVariableW(LIST, L"some;dirs;here");
    int index;
    std::vector<wchar_t> result(RESULT_CAPACITY);
    fault_scope scope(plan);
    search_dir_list(L"tool.exe", LIST, result.data(), RESULT_CAPACITY, &index);
    EXPECT_EQ(0, result[0]);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, scope.outstanding_blocks());
}

}  // namespace
