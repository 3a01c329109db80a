#include "verify/sequence_diff.h"

#include <algorithm>
#include <deque>
#include <map>

namespace verify {

namespace {

// Element i of a vector, for the signed indexes of the alignment.
template <typename Vector>
decltype(auto) nth(Vector& v, long i) {
  return v[static_cast<std::size_t>(i)];
}

constexpr long kSearchWork = 200000000;

// Myers' greedy shortest edit script on a[a0..a1) and b[b0..b1); false when
// more than maxEdits differences are needed.
bool myers(const std::vector<int>& a, int a0, int a1, const std::vector<int>& b, int b0, int b1, int maxEdits,
           std::vector<std::pair<int, int>>& pairs) {
  const int n = a1 - a0, m = b1 - b0;
  const int limit = std::min(n + m, maxEdits);
  const int offset = limit + 1;
  std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= limit && found < 0; ++d) {
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (int k = -d; k <= d; k += 2) {
      int x;
      if (k == -d || (k != d && nth(v, offset + k - 1) < nth(v, offset + k + 1)))
        x = nth(v, offset + k + 1);
      else
        x = nth(v, offset + k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && nth(a, a0 + x) == nth(b, b0 + y)) ++x, ++y;
      nth(v, offset + k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  // Walk back through the saved rows (row d holds v before step d, for
  // k = -d..d, so row d's entry for k is at index k + d).
  std::vector<std::pair<int, int>> reversed;
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& row = nth(trace, d);
    auto at = [&](int k) { return nth(row, k + d); };
    int k = x - y;
    int prevK;
    if (k == -d || (k != d && at(k - 1) < at(k + 1)))
      prevK = k + 1;
    else
      prevK = k - 1;
    int prevX = at(prevK);
    int prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      --x, --y;
      reversed.emplace_back(a0 + x, b0 + y);
    }
    x = prevX;
    y = prevY;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    reversed.emplace_back(a0 + x, b0 + y);
  }
  pairs.insert(pairs.end(), reversed.rbegin(), reversed.rend());
  return true;
}

}  // namespace

std::vector<std::pair<int, int>> matchSequences(const std::vector<int>& a, const std::vector<int>& b, int maxEdits) {
  std::vector<std::pair<int, int>> pairs;
  int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  int head = 0;
  while (head < n && head < m && nth(a, head) == nth(b, head)) {
    pairs.emplace_back(head, head);
    ++head;
  }
  int tail = 0;
  while (tail < n - head && tail < m - head && nth(a, n - 1 - tail) == nth(b, m - 1 - tail)) ++tail;
  std::vector<std::pair<int, int>> middle;
  // The search costs up to (length) x (differences): long sequences get
  // fewer differences before the greedy matching takes over.
  const long length = static_cast<long>(n + m - 2 * head - 2 * tail);
  const int edits = static_cast<int>(std::min<long>(maxEdits, std::max<long>(64, kSearchWork / std::max(1L, length))));
  if (!myers(a, head, n - tail, b, head, m - tail, edits, middle)) {
    // Too different to align: pair equal keys in their order on each side.
    std::map<int, std::deque<int>> waiting;
    for (int j = head; j < m - tail; ++j) waiting[nth(b, j)].push_back(j);
    for (int i = head; i < n - tail; ++i) {
      auto it = waiting.find(nth(a, i));
      if (it == waiting.end() || it->second.empty()) continue;
      middle.emplace_back(i, it->second.front());
      it->second.pop_front();
    }
    // Keep only an increasing chain so that the promise holds: the pairs
    // dropped here come back as differences, which is what they are.
    std::vector<std::pair<int, int>> chain;
    for (const auto& p : middle)
      if (chain.empty() || p.second > chain.back().second) chain.push_back(p);
    middle.swap(chain);
  }
  pairs.insert(pairs.end(), middle.begin(), middle.end());
  for (int t = tail; t > 0; --t) pairs.emplace_back(n - t, m - t);
  return pairs;
}

}  // namespace verify
