#include "zrfmt/unified_diff.h"

#include <dtl/dtl.hpp>

#include <unordered_map>
#include <vector>

namespace zrfmt {
namespace {

// Lines with their "\n" (a last line without one differs from the same
// text with one).
struct Lines {
  std::vector<std::string_view> text;
};

Lines splitLines(std::string_view s) {
  Lines lines;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find('\n', start);
    end = end == std::string_view::npos ? s.size() : end + 1;
    lines.text.push_back(s.substr(start, end - start));
    start = end;
  }
  return lines;
}

enum class Op { Keep, Delete, Insert };
struct Edit {
  Op op;
  std::size_t a;  // line of `before` (Keep, Delete)
  std::size_t b;  // line of `after` (Keep, Insert)
};

// The common lines of a and b, as pairs of indexes in increasing order,
// forming a longest common subsequence.
std::vector<std::pair<std::size_t, std::size_t>> commonLines(const Lines& a, const Lines& b) {
  std::unordered_map<std::string_view, int> ids;
  std::vector<int> idA(a.text.size()), idB(b.text.size());
  std::unordered_map<int, int> inA, inB;
  for (std::size_t i = 0; i < a.text.size(); ++i) {
    idA[i] = ids.emplace(a.text[i], static_cast<int>(ids.size())).first->second;
    ++inA[idA[i]];
  }
  for (std::size_t i = 0; i < b.text.size(); ++i) {
    idB[i] = ids.emplace(b.text[i], static_cast<int>(ids.size())).first->second;
    ++inB[idB[i]];
  }
  std::vector<int> fa, fb;
  std::vector<std::size_t> mapA, mapB;
  for (std::size_t i = 0; i < idA.size(); ++i)
    if (inB.count(idA[i])) {
      fa.push_back(idA[i]);
      mapA.push_back(i);
    }
  for (std::size_t i = 0; i < idB.size(); ++i)
    if (inA.count(idB[i])) {
      fb.push_back(idB[i]);
      mapB.push_back(i);
    }
  std::vector<std::pair<std::size_t, std::size_t>> common;
  if (fa.empty() || fb.empty()) return common;
  dtl::Diff<int, std::vector<int>> diff(fa, fb);
  if (fa.size() + fb.size() > 100000) diff.onHuge();
  diff.compose();
  for (const auto& element : diff.getSes().getSequence()) {
    if (element.second.type != dtl::SES_COMMON) continue;
    // dtl counts from 1.
    std::size_t x = static_cast<std::size_t>(element.second.beforeIdx - 1);
    std::size_t y = static_cast<std::size_t>(element.second.afterIdx - 1);
    common.emplace_back(mapA[x], mapB[y]);
  }
  return common;
}

std::vector<Edit> editScript(const Lines& a, const Lines& b) {
  std::vector<Edit> edits;
  std::size_t i = 0, j = 0;
  auto gap = [&](std::size_t toA, std::size_t toB) {
    for (; i < toA; ++i) edits.push_back({Op::Delete, i, j});
    for (; j < toB; ++j) edits.push_back({Op::Insert, i, j});
  };
  for (auto [x, y] : commonLines(a, b)) {
    gap(x, y);
    edits.push_back({Op::Keep, i++, j++});
  }
  gap(a.text.size(), b.text.size());
  return edits;
}

void appendRange(std::string& out, std::size_t start, std::size_t count) {
  // An empty range names the line before it, as diff does.
  out += std::to_string(count == 0 ? start : start + 1);
  if (count != 1) {
    out += ',';
    out += std::to_string(count);
  }
}

}  // namespace

std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view fromName,
                        std::string_view toName, int context) {
  if (before == after) return "";
  Lines a = splitLines(before), b = splitLines(after);
  std::vector<Edit> edits = editScript(a, b);
  std::string out;
  out.append("--- ").append(fromName).append("\n+++ ").append(toName).append("\n");
  const std::size_t n = edits.size();
  const std::size_t ctx = static_cast<std::size_t>(context < 0 ? 0 : context);
  std::size_t k = 0;
  while (k < n) {
    while (k < n && edits[k].op == Op::Keep) ++k;
    if (k == n) break;
    // A hunk: from ctx lines before the first change to ctx lines after the
    // last change that is followed by no more than 2*ctx unchanged lines.
    std::size_t first = k >= ctx ? k - ctx : 0;
    std::size_t last = k;  // one past the last change
    std::size_t scan = k;
    while (scan < n) {
      if (edits[scan].op != Op::Keep) {
        last = ++scan;
        continue;
      }
      std::size_t run = scan;
      while (run < n && edits[run].op == Op::Keep) ++run;
      if (run == n || run - scan > 2 * ctx) break;
      scan = run;
    }
    std::size_t end = last + ctx < n ? last + ctx : n;
    std::size_t startA = edits[first].a, startB = edits[first].b, countA = 0, countB = 0;
    for (std::size_t e = first; e < end; ++e) {
      if (edits[e].op != Op::Insert) ++countA;
      if (edits[e].op != Op::Delete) ++countB;
    }
    out += "@@ -";
    appendRange(out, startA, countA);
    out += " +";
    appendRange(out, startB, countB);
    out += " @@\n";
    for (std::size_t e = first; e < end; ++e) {
      const Edit& edit = edits[e];
      bool fromA = edit.op != Op::Insert;
      std::string_view line = fromA ? a.text[edit.a] : b.text[edit.b];
      out += edit.op == Op::Keep ? ' ' : edit.op == Op::Delete ? '-' : '+';
      out.append(line);
      if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
    }
    k = end;
  }
  return out;
}

}  // namespace zrfmt
