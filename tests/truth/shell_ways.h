// The shells that decide the truth test's cases, and the ways each may
// take on every choice of the search rule: the rule's own, the way
// measured of that shell where one was, and the rule's other ways by
// which pathseek differs from any cmd by design.
#pragma once

#include <string>
#include <vector>

#include "search_rule.h"

// Windows' own cmd, or Wine's, of a version whose cmd was measured or of
// another.
enum class shell_kind { windows, wine_8_0, wine_10_0, other_wine };

// From Wine's version ("8.0", "10.0.1"), empty on Windows.
shell_kind shell_of(const std::string &wine_version);

// The ways that shell may take on a choice, in the order that a run tries
// them (promise 1). form: how an own name is typed, for that choice.
std::vector<way> ways_offered(shell_kind shell, choice which, own_name form = own_name::no);

// Whether a way is one that a Wine version alone is offered (promise 11):
// that version's cmd was measured to take it, and Microsoft documents no
// such way of Windows' cmd, which is never offered it.
bool measured_of_wine(way w);

// The choice, and a way on it, as the run's lines write them.
const char *choice_text(choice which);
const char *way_text(choice which, way w);
