// Unified diff of two texts, line by line, as `diff -u` and `patch` know it:
// "--- " / "+++ " headers, "@@ -a,b +c,d @@" hunks with three lines of
// context, and "\ No newline at end of file" after a last line without one.
//
// The shortest edit script comes from the dtl library (Myers' O(ND)
// algorithm). Lines that occur in only one of the texts cannot be common
// and are taken out before the search (they are deletions or insertions
// whatever the rest), which keeps a diff in which nearly every line
// changes, as on a first reformatting, linear instead of quadratic.
//
// Promise to callers: "" when the texts are equal; otherwise applying the
// diff with patch turns `before` into `after` exactly.
#pragma once

#include <string>
#include <string_view>

namespace zrfmt {

std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view fromName,
                        std::string_view toName, int context = 3);

}  // namespace zrfmt
