#include "case_table.h"

#include <map>

#include "../support/reference_models.h"
#include "answers.h"

namespace {

// A choice whose ways cannot differ for the case is left out, so that the
// combinations stay few.
bool can_differ(choice which, const truth_case &c)
{
    switch (which) {
    case choice::dotted:
        return last_part(c.typed).find(L'.') != std::wstring::npos;
    case choice::relative:
        return c.typed.find_first_of(L"\\/") != std::wstring::npos &&
               !says_where_it_stands(c.typed);
    case choice::empty_element: {
        std::vector<std::wstring> pieces = reference_tokens(c.path);
        for (size_t k = 0; k + 1 < pieces.size(); k++)
            if (pieces[k].empty())
                return true;
        return false;
    }
    case choice::letter:
        return c.letter_in_other_case;
    case choice::own_compare:
        return c.own != own_name::no && !c.own_in_locale;
    case choice::own_command:
        return c.own != own_name::no;
    default:
        return true;
    }
}

}  // namespace

size_t combination(const case_table &t, const std::vector<size_t> &places)
{
    size_t position = 0, stride = 1;
    for (size_t k = 0; k < t.in_play.size(); k++) {
        position += places[k] * stride;
        stride *= t.ways[k].size();
    }
    return position;
}

std::vector<size_t> places_of(const case_table &t, size_t position)
{
    std::vector<size_t> places(t.in_play.size());
    for (size_t k = 0; k < t.in_play.size(); k++) {
        places[k] = position % t.ways[k].size();
        position /= t.ways[k].size();
    }
    return places;
}

case_table tabulate(shell_kind shell, const truth_case &c, const std::wstring &cwd,
                    const file_probe &probe, const path_spelling &spell)
{
    case_table t;
    size_t count = 1;
    for (int k = 0; k < CHOICE_COUNT; k++) {
        std::vector<way> ways = ways_offered(shell, (choice)k, c.own);
        if (ways.size() < 2 || !can_differ((choice)k, c))
            continue;
        t.in_play.push_back((choice)k);
        t.ways.push_back(ways);
        count *= ways.size();
    }
    file_probe seen = remembering(probe);
    std::map<std::wstring, std::wstring> spelled;
    for (size_t position = 0; position < count; position++) {
        std::vector<size_t> places = places_of(t, position);
        rule_ways ways;
        for (size_t k = 0; k < t.in_play.size(); k++)
            ways[t.in_play[k]] = t.ways[k][places[k]];
        rule_answer answer = search_rule(c, cwd, ways, seen);
        if (!answer.file.empty()) {
            auto known = spelled.find(answer.file);
            if (known == spelled.end())
                known = spelled
                            .insert({answer.file, spell ? spell(answer.file)
                                                        : canonical(answer.file)})
                            .first;
            answer.file = known->second;
        }
        t.answers.push_back(answer);
    }
    return t;
}

bool same_answer(const rule_answer &a, const rule_answer &b)
{
    return a.own_command == b.own_command && same_file(a.file, b.file);
}
