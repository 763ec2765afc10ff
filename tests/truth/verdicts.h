// The truth test's verdicts. A case agrees when every program names the
// file that cmd ran, or none when none ran. Any other answer of a program
// must be the search rule's, and is excused only where the rule, changed
// in the one choice that a reason names to the shell's way, names exactly
// the file that cmd ran, or nothing where cmd ran nothing. Anything else
// differs.
#pragma once

#include <string>
#include <vector>

#include "answers.h"
#include "search_rule.h"
#include "truth_case.h"

enum class verdict { agreed, differed, by_design, beyond };

// "agreed", "differed", "by design", "beyond this cmd".
const char *verdict_name(verdict v);

// The shell that decides a case: Windows' own cmd, or Wine's, of a
// version whose cmd was measured or of another.
enum class shell_kind { windows, wine_8_0, wine_10_0, other_wine };

// From Wine's version ("8.0", "10.0.1"), empty on Windows.
shell_kind shell_of(const std::string &wine_version);

// One reason by which pathseek's answer may differ from the file that cmd
// runs: by design (a rule of pathseek's own) or beyond this cmd (a limit
// of Wine's that Windows does not document). Each change is one way the
// shell may go; the reason explains a difference where any one of them
// names cmd's answer.
struct reason {
    verdict outcome;
    const wchar_t *why;
    std::vector<rule_change> changes;
};

// The reasons that may explain a difference in case c where shell decides
// it: by design first, then beyond this cmd.
std::vector<reason> reasons_for(shell_kind shell, const truth_case &c);

// What the changed rules of one reason name: full paths, empty for none.
struct changed_answer {
    const reason *from;
    std::vector<std::wstring> files;
};

// What each reason's changed rules name for case c, searched from cwd
// through probe.
std::vector<changed_answer> changed_answers(const std::vector<reason> &reasons,
                                            const truth_case &c, const std::wstring &cwd,
                                            const file_probe &probe = system_probe);

struct judgement {
    verdict outcome = verdict::agreed;
    const wchar_t *why = nullptr;  // the reason, for by design and beyond
};

// rule_file: the rule's answer as a full path (empty for none);
// rule_from_list: found under a list element, which the programs print as
// a full path.
judgement judge(const answer &cmd, const std::vector<const answer *> &programs,
                const std::wstring &rule_file, bool rule_from_list,
                const std::vector<changed_answer> &changed);
