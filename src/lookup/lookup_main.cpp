#include "../edition.h"
#include "../kernel32.h"
#include "../output/output.h"
#include "../startup/startup.h"
#include "ext_list.h"
#include "fs_redirection.h"
#include "lookup.h"

static const wchar_t *const FIXED_EXTENSIONS[] = {L".com", L".exe", L".bat", L".cmd"};
constexpr int FIXED_EXTENSION_COUNT = 4;

// The candidate found earliest so far: a hit found unchanged (-1) beats
// every list hit, an earlier element beats a later one, and ties keep the
// earlier position.
struct best_match {
    int position;
    int dir_index;
};

static void weigh_candidate(best_match *best, int position, const wchar_t *result,
                            int dir_index)
{
    if (result[0] != 0 && (best->position == -1 || dir_index < best->dir_index)) {
        best->position = position;
        best->dir_index = dir_index;
    }
}

// Searches target_name followed by extension; false when the search could
// not run. A candidate that does not fit its buffer whole is not searched:
// the cut text could name a file that no candidate names. Fitting is a
// matter of length alone, so a full name followed by an empty extension
// is still searched.
static bool search_candidate(const wchar_t *extension, wchar_t *candidate, wchar_t *result,
                             int *dir_index)
{
    if (wide_length(target_name) + wide_length(extension) >= RESULT_CAPACITY) {
        result[0] = 0;
        return true;
    }
    text_format_unbounded(candidate, L"%s%s", target_name, extension);
    return search_dir_list(candidate, search_var, result, RESULT_CAPACITY, dir_index);
}

// Each edition uses only one of the two candidate sources. Both return
// false as soon as one search could not run: a candidate that was never
// searched may be the one that should have won.
[[maybe_unused]] static bool search_fixed_extensions(wchar_t *candidate, wchar_t *result,
                                                     int *dir_index)
{
    best_match best = {-1, 0};
    for (int k = 0; k < FIXED_EXTENSION_COUNT; k++) {
        if (!search_candidate(FIXED_EXTENSIONS[k], candidate, result, dir_index))
            return false;
        weigh_candidate(&best, k, result, *dir_index);
    }
    // The result buffer holds the last candidate's outcome, so the winner
    // is searched again, whichever it was.
    if (best.position == -1)
        return true;
    return search_candidate(FIXED_EXTENSIONS[best.position], candidate, result, dir_index);
}

// Also false when the list buffer cannot be had.
[[maybe_unused]] static bool search_ext_list(wchar_t *candidate, wchar_t *result, int *dir_index)
{
    ext_list list;
    if (!alloc_ext_list(&list))
        return false;
    load_ext_list(&list);

    best_match best = {-1, 0};
    int k = 0;
    for (wchar_t *token = next_token(list.buffer, L";", &list.cursor); token;
         token = next_token(nullptr, L";", &list.cursor), k++) {
        if (!search_candidate(token, candidate, result, dir_index))
            return false;
        weigh_candidate(&best, k, result, *dir_index);
    }
    if (best.position == -1)
        return true;

    // Splitting overwrote every ";", so the list is filled again and
    // walked up to the winning position.
    load_ext_list(&list);
    wchar_t *token = next_token(list.buffer, L";", &list.cursor);
    for (int j = 0; j < best.position && token; j++)
        token = next_token(nullptr, L";", &list.cursor);
    if (token)
        return search_candidate(token, candidate, result, dir_index);
    result[0] = 0;
    return true;
}

int lookup_main(int argc, wchar_t **argv)
{
    PROC_ADDRESS redirection_fn = nullptr;
    if constexpr (edition >= 2)
        redirection_fn = find_redirection_switch();

    if (!parse_options(argc, argv)) {
        print_usage(argc > 0 ? argv[0] : PROGRAM_NAME);
        return 1;
    }
    if constexpr (edition >= 2)
        disable_fs_redirection(redirection_fn);

    wchar_t result[RESULT_CAPACITY];
    wchar_t candidate[RESULT_CAPACITY];
    int dir_index;

    // A "." in the final component means the name is searched as given
    // and never gets an extension; one in a folder's name (..\bin\tool or
    // C:\tools.d\tool) does not count, as for the command processor.
    bool searched;
    if (find_wchar(final_component(target_name), L'.'))
        searched = search_dir_list(target_name, search_var, result, RESULT_CAPACITY, &dir_index);
    else if constexpr (edition == 1)
        searched = search_fixed_extensions(candidate, result, &dir_index);
    else
        searched = search_ext_list(candidate, result, &dir_index);

    // A search that could not run is no miss: a later candidate, or "Not
    // found", could be the wrong answer. Edition 1 has one failure text.
    if (!searched) {
        console_print(edition == 1 ? L"Not found\n" : L"Out of memory\n");
        return 1;
    }

    // A hit that could not be printed exactly must not end as a success:
    // a script would take a lost or altered name for the answer.
    if (result[0] != 0)
        return console_print(L"%s\n", result) > 0 ? 0 : 1;
    console_print(L"Not found\n");
    return 1;
}
