// Sequence alignment for the no-loss check: which elements of two sequences
// of keys stay matched, in order (a shortest edit script).
//
// Promise to callers: the pairs are strictly increasing on both sides and
// pair equal keys only. Work and memory stay bounded: past `maxEdits`
// differences (fewer for very long sequences) the middle part (after the common start and end) is matched
// greedily, each key with the next same key on the other side, which may
// leave more elements unmatched than a shortest script would.
#pragma once

#include <utility>
#include <vector>

namespace verify {

// Matched index pairs (i in a, j in b), ascending.
std::vector<std::pair<int, int>> matchSequences(const std::vector<int>& a, const std::vector<int>& b,
                                                int maxEdits = 2000);

}  // namespace verify
