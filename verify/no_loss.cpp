#include "verify/no_loss.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "verify/sequence_diff.h"
#include "verify/tokens.h"

namespace verify {

namespace {

// Element i of a vector, for the signed indexes of the alignment.
template <typename Vector>
decltype(auto) nth(Vector& v, long i) {
  return v[static_cast<std::size_t>(i)];
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The text a token is compared by: literals exactly, everything else
// without regard to case.
std::string keyOf(const Token& t) { return t.kind == TokenKind::Literal ? t.text : upper(t.text); }

bool isKeyword(const Token& t, std::string_view word) { return t.kind == TokenKind::Word && upper(t.text) == word; }

// One token as compared. `token` is null for a word the comparison supplies
// itself (an implied FILLER), which is never reported.
// Optional words of a rebuilt entry are compared with a mark in their key:
// `kept` where the layout always writes them (it may add them, but losing
// one is a loss), `droppable` where it leaves them out.
enum class Optional { No, Kept, Droppable };

struct Item {
  std::string key;
  const Token* token = nullptr;
  Optional optional = Optional::No;
};

class Findings {
 public:
  void lost(const Item& item) {
    if (item.token && item.optional != Optional::Droppable)
      list_.push_back({Finding::Kind::Lost, item.token->text, item.token->line, 0});
  }
  void added(const Item& item, long anchorLine) {
    if (item.token && item.optional == Optional::No)
      list_.push_back({Finding::Kind::Added, item.token->text, anchorLine, item.token->line});
  }
  std::vector<Finding> take() {
    std::stable_sort(list_.begin(), list_.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(list_);
  }

 private:
  std::vector<Finding> list_;
};

// Interns keys as small integers for the sequence alignment.
class Interner {
 public:
  int id(const std::string& key) {
    auto [it, inserted] = ids_.emplace(key, static_cast<int>(ids_.size()));
    return it->second;
  }

 private:
  std::unordered_map<std::string, int> ids_;
};

// Reports the difference of two token multisets. The tokens that stay in
// the same order are matched first, the rest by key, so that what is
// reported as lost or added is the occurrence out of its place.
void multisetDiff(const std::vector<Item>& a, const std::vector<Item>& b, long anchorLine, Findings& out) {
  Interner interner;
  std::vector<int> ia, ib;
  for (const Item& item : a) ia.push_back(interner.id(item.key));
  for (const Item& item : b) ib.push_back(interner.id(item.key));
  std::vector<bool> matchedA(a.size(), false), matchedB(b.size(), false);
  for (const auto& [i, j] : matchSequences(ia, ib, 200)) nth(matchedA, i) = nth(matchedB, j) = true;
  std::map<std::string, std::deque<std::size_t>> waiting;
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!matchedB[j]) waiting[b[j].key].push_back(j);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (matchedA[i]) continue;
    auto it = waiting.find(a[i].key);
    if (it != waiting.end() && !it->second.empty()) {
      matchedB[it->second.front()] = true;
      it->second.pop_front();
    } else {
      out.lost(a[i]);
    }
  }
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!matchedB[j]) out.added(b[j], anchorLine);
}

// Reports the difference of two sequences; an added token is placed at the
// line of the original token before it. Returns the pairs that matched.
std::vector<std::pair<int, int>> sequenceDiff(const std::vector<Item>& a, const std::vector<Item>& b, long anchorLine,
                                              Interner& interner, Findings& out) {
  std::vector<int> ia, ib;
  for (const Item& item : a) ia.push_back(interner.id(item.key));
  for (const Item& item : b) ib.push_back(interner.id(item.key));
  std::vector<std::pair<int, int>> pairs = matchSequences(ia, ib);
  pairs.emplace_back(static_cast<int>(a.size()), static_cast<int>(b.size()));
  int i = 0, j = 0;
  for (const auto& [pi, pj] : pairs) {
    for (; i < pi; ++i) out.lost(nth(a, i));
    long anchor = anchorLine;
    for (int back = pi - 1; back >= 0; --back)
      if (nth(a, back).token) {
        anchor = nth(a, back).token->line;
        break;
      }
    if (pi == 0)
      for (const Item& item : a)
        if (item.token) {
          anchor = item.token->line;
          break;
        }
    for (; j < pj; ++j) out.added(nth(b, j), anchor);
    i = pi + 1;
    j = pj + 1;
  }
  pairs.pop_back();
  return pairs;
}

// ---- Program structure --------------------------------------------------

enum class Part { Lead, Identification, Environment, Data, Procedure };

struct Section {
  Part part = Part::Lead;
  int program = 0;  // counts Identification Division headers
  int ordinal = 0;  // how many sections of this part and program came before
  std::vector<const Token*> tokens;
};

std::vector<Section> splitSections(const std::vector<Token>& tokens) {
  std::vector<Section> sections(1);
  int program = 0;
  std::map<std::pair<Part, int>, int> seen;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    bool firstOnLine = i == 0 || tokens[i - 1].line != t.line;
    if (firstOnLine && t.kind == TokenKind::Word && i + 1 < tokens.size() && isKeyword(tokens[i + 1], "DIVISION")) {
      std::string word = upper(t.text);
      std::optional<Part> part;
      if (word == "IDENTIFICATION" || word == "ID") {
        part = Part::Identification;
        ++program;
      } else if (word == "ENVIRONMENT") {
        part = Part::Environment;
      } else if (word == "DATA") {
        part = Part::Data;
      } else if (word == "PROCEDURE") {
        part = Part::Procedure;
      }
      if (part) {
        Section s;
        s.part = *part;
        s.program = program;
        s.ordinal = seen[{*part, program}]++;
        sections.push_back(std::move(s));
      }
    }
    sections.back().tokens.push_back(&t);
  }
  return sections;
}

std::vector<Item> plainItems(const std::vector<const Token*>& tokens) {
  std::vector<Item> items;
  for (const Token* t : tokens) items.push_back({keyOf(*t), t});
  return items;
}

long firstLine(const std::vector<const Token*>& tokens, long otherwise) {
  return tokens.empty() ? otherwise : tokens.front()->line;
}

// ---- Identification Division ---------------------------------------------

std::vector<Item> identificationItems(const std::vector<const Token*>& tokens) {
  std::vector<Item> items = plainItems(tokens);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].key == "ID" && i + 1 < items.size() && items[i + 1].key == "DIVISION") items[i].key = "IDENTIFICATION";
    // The program name may be written as a word or as a literal.
    if (items[i].key == "PROGRAM-ID" && i + 2 < items.size() && items[i + 1].key == ".") {
      std::string& name = items[i + 2].key;
      if (!name.empty() && (name.front() == '\'' || name.front() == '"')) name.erase(0, 1);
      if (!name.empty() && (name.back() == '\'' || name.back() == '"')) name.pop_back();
    }
  }
  return items;
}

// The paragraphs of the division, the header first: each begins at a word
// in area A, first on its line, that is followed by a period.
std::vector<std::vector<Item>> identificationParagraphs(const std::vector<const Token*>& tokens) {
  std::vector<Item> items = identificationItems(tokens);
  std::vector<std::vector<Item>> paragraphs(1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Token& t = *items[i].token;
    bool firstOnLine = i == 0 || items[i - 1].token->line != t.line;
    if (i > 0 && firstOnLine && t.kind == TokenKind::Word && t.column >= 8 && t.column <= 11 && i + 1 < items.size() &&
        items[i + 1].token->kind == TokenKind::Period)
      paragraphs.emplace_back();
    paragraphs.back().push_back(items[i]);
  }
  return paragraphs;
}

// The paragraphs whose value the layout rebuilds.
bool valueParagraph(const std::string& name) {
  return name == "AUTHOR" || name == "INSTALLATION" || name == "DATE-WRITTEN" || name == "DATE-COMPILED" ||
         name == "SECURITY";
}

void compareIdentification(const Section& a, const Section& b, Findings& out) {
  // Paragraphs are paired by name, the n-th of a name with the n-th.
  std::map<std::string, std::vector<std::vector<Item>>> byName;
  for (auto& paragraph : identificationParagraphs(b.tokens))
    byName[paragraph.front().key].push_back(std::move(paragraph));
  std::map<std::string, std::size_t> used;
  long anchor = firstLine(a.tokens, 1);
  for (const auto& paragraph : identificationParagraphs(a.tokens)) {
    const std::string& name = paragraph.front().key;
    std::size_t n = used[name]++;
    auto it = byName.find(name);
    long line = paragraph.front().token->line;
    if (it != byName.end() && n < it->second.size()) {
      // The layout ends every paragraph with a period.
      std::vector<Item> written = it->second[n];
      if (paragraph.back().key != "." && written.size() > 1 && written.back().key == ".") written.pop_back();
      multisetDiff(paragraph, written, line, out);
    } else if (!(paragraph.size() == 2 && paragraph[1].key == "." && valueParagraph(name))) {
      // (The layout writes a known paragraph only when it has a value.)
      for (const Item& item : paragraph) out.lost(item);
    }
  }
  for (const auto& [name, paragraphs] : byName) {
    for (std::size_t n = used[name]; n < paragraphs.size(); ++n) {
      const std::vector<Item>& paragraph = paragraphs[n];
      std::size_t skip = 0;
      // The layout writes a REMARKS. header before remarks it copies; one
      // the original did not have is not counted.
      if (name == "REMARKS" && paragraph.size() >= 2 && paragraph[1].key == ".") skip = 2;
      for (std::size_t i = skip; i < paragraph.size(); ++i) out.added(paragraph[i], anchor);
    }
  }
}

// ---- Environment and Data Divisions: entries ----------------------------

bool isLevelNumber(const Item& item) {
  if (!item.token || item.token->kind != TokenKind::Word) return false;
  const std::string& k = item.key;
  return !k.empty() && k.size() <= 2 && std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Spellings the layout writes in one form: each maps to the form compared.
std::string spelling(const std::string& key) {
  static const std::map<std::string, std::string> forms = {
      {"PICTURE", "PIC"},    {"VALUES", "VALUE"},     {"COMPUTATIONAL", "COMP"},     {"SYNCHRONIZED", "SYNC"},
      {"JUSTIFIED", "JUST"}, {"SYMBOLIC", "NOMINAL"}, {"FILE-LIMITS", "FILE-LIMIT"}, {"AREAS", "AREA"},
      {"TRACKS", "TRACK"},   {"RECORDS", "RECORD"},   {"REPORTS", "REPORT"},         {"ARE", "IS"},
  };
  auto it = forms.find(key);
  if (it != forms.end()) return it->second;
  if (key.rfind("COMPUTATIONAL-", 0) == 0) return "COMP-" + key.substr(14);
  return key;
}

// Words an entry may hold or leave out without changing its meaning, where
// the layout adds or drops them: `previous` and `beforePrevious` are the
// compared keys kept before this one, `next` the spelling of the next one.
bool optionalWord(const std::string& key, const std::string& previous, const std::string& beforePrevious,
                  const std::string& next) {
  static const std::set<std::string> anywhere = {"IS", "CONTAINS", "CHARACTERS", "TIMES", "USAGE"};
  if (anywhere.count(key)) return true;
  if (key == "TO") return previous == "ASSIGN";
  if (key == "MODE") return previous == "ACCESS" || previous == "RECORDING" || previous == "PROCESSING";
  if (key == "KEY")
    return previous == "RECORD" || previous == "NOMINAL" || previous == "ACTUAL" || previous == "ASCENDING" ||
           previous == "DESCENDING";
  if (key == "ON") return previous == "DEPENDING";
  if (key == "WHEN") return previous == "BLANK";
  if (key == "RIGHT") return previous == "JUST";
  if (key == "CHARACTER") return previous == "SEPARATE";
  if (key == "ALTERNATE") return beforePrevious == "RESERVE";
  if (key == "TRACK") return beforePrevious == "TRACK-LIMIT";
  if (key == "FOR") return next == "MULTIPLE";
  return false;
}

bool startsClause(const std::string& key) {
  static const std::set<std::string> words = {
      "PIC",           "PICTURE", "VALUE",          "VALUES",   "REDEFINES", "OCCURS",  "USAGE",        "COMP",
      "COMPUTATIONAL", "BINARY",  "PACKED-DECIMAL", "DISPLAY",  "INDEX",     "SYNC",    "SYNCHRONIZED", "JUST",
      "JUSTIFIED",     "BLANK",   "SIGN",           "EXTERNAL", "GLOBAL",    "POINTER", "LEADING",      "TRAILING"};
  return words.count(key) > 0 || key.rfind("COMP-", 0) == 0 || key.rfind("COMPUTATIONAL-", 0) == 0;
}

struct Block {
  std::vector<Item> items;
  bool dataEntry = false;  // items[0] is the level number
  int level = 0;
  std::string signature;  // sorted keys; the level of a data entry left out
  std::string key;        // what identifies the entry: its first words
  long line = 0;
};

bool isHeaderBlock(const Block& b) {
  std::size_t n = b.items.size();
  if (n < 2 || b.items[n - 1].key != ".") return false;
  const std::string& last = b.items[n - 2].key;
  return (n == 3 && (last == "SECTION" || last == "DIVISION")) ||
         (n == 2 && (b.items[0].key == "I-O-CONTROL" || b.items[0].key == "FILE-CONTROL"));
}

// `original`: the block is the original's, where an entry without a
// data-name counts as a FILLER entry.
Block makeBlock(std::vector<const Token*> tokens, Part part, bool original) {
  Block block;
  block.line = tokens.front()->line;
  std::vector<Item> raw = plainItems(tokens);
  const std::string& first = raw.front().key;
  bool levelFirst = part == Part::Data && isLevelNumber(raw.front());
  bool rebuilt = (part == Part::Environment && first == "SELECT") ||
                 (part == Part::Data && (first == "FD" || first == "SD" || levelFirst));
  if (!rebuilt) {
    block.items = std::move(raw);
  } else {
    for (Item& item : raw)
      if (item.token->kind == TokenKind::Word) item.key = spelling(item.key);
    std::vector<std::string> significant;
    std::string word;  // the key right before, optional or not
    for (std::size_t i = 0; i < raw.size(); ++i) {
      Item& item = raw[i];
      const std::string before = word;
      word = item.key;
      if (item.token->kind == TokenKind::Word && i > 0) {
        std::size_t n = significant.size();
        const std::string previous = n > 0 ? significant[n - 1] : "";
        const std::string beforePrevious = n > 1 ? significant[n - 2] : "";
        const std::string next = i + 1 < raw.size() ? raw[i + 1].key : "";
        if (optionalWord(item.key, previous, beforePrevious, next)) {
          bool droppable =
              item.key == "USAGE" || (item.key == "IS" && (before == "PIC" || before == "VALUE" || before == "USAGE"));
          item.optional = droppable ? Optional::Droppable : Optional::Kept;
          item.key = (droppable ? "~" : "?") + item.key;
          block.items.push_back(std::move(item));
          continue;
        }
      }
      significant.push_back(item.key);
      block.items.push_back(std::move(item));
    }
  }
  if (levelFirst && !block.items.empty()) {
    block.dataEntry = true;
    block.level = std::stoi(block.items[0].key);
    if (block.items.size() > 1) {
      Item& name = block.items[1];
      if (name.key == "FIL") name.key = "FILLER";
      // An entry without a data-name is a FILLER entry.
      bool unnamed =
          name.token->kind == TokenKind::Period || (name.token->kind == TokenKind::Word && startsClause(name.key));
      if (original && unnamed && block.level != 88 && block.level != 66)
        block.items.insert(block.items.begin() + 1, Item{"FILLER", nullptr});
    }
  }
  std::vector<std::string> keys;
  for (std::size_t i = block.dataEntry ? 1 : 0; i < block.items.size(); ++i)
    if (block.items[i].optional == Optional::No) keys.push_back(block.items[i].key);
  std::sort(keys.begin(), keys.end());
  if (block.dataEntry) block.signature = "#level";
  for (const std::string& k : keys) block.signature += '\x1f' + k;
  if (block.dataEntry)
    block.key = "#level " + (block.items.size() > 1 ? block.items[1].key : "");
  else
    block.key = block.items[0].key + " " + (block.items.size() > 1 ? block.items[1].key : "");
  return block;
}

std::vector<Block> splitBlocks(const Section& section, bool original) {
  std::vector<Block> blocks;
  std::vector<const Token*> sentence;
  for (const Token* t : section.tokens) {
    sentence.push_back(t);
    if (t->kind == TokenKind::Period) {
      blocks.push_back(makeBlock(std::move(sentence), section.part, original));
      sentence.clear();
    }
  }
  if (!sentence.empty()) blocks.push_back(makeBlock(std::move(sentence), section.part, original));
  // The SELECT entries of FILE-CONTROL, and the COPY statements among them,
  // may come in any order.
  if (section.part == Part::Environment) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (!(blocks[i].items.size() == 2 && blocks[i].items[0].key == "FILE-CONTROL")) continue;
      std::size_t end = i + 1;
      while (end < blocks.size() && !isHeaderBlock(blocks[end])) ++end;
      std::stable_sort(blocks.begin() + static_cast<long>(i) + 1, blocks.begin() + static_cast<long>(end),
                       [](const Block& x, const Block& y) { return x.signature < y.signature; });
      i = end - 1;
    }
  }
  return blocks;
}

// A data entry of the original paired with one of the reformatted program:
// their level numbers, checked together once all pairs are known.
struct LevelPair {
  int from, to;
  Item original;
  Item reformatted;
  long anchor;
};

void compareBlocks(const Block& a, const Block& b, std::vector<LevelPair>& levels, Findings& out) {
  if (a.dataEntry && b.dataEntry) {
    levels.push_back({a.level, b.level, a.items[0], b.items[0], a.line});
    std::vector<Item> ra(a.items.begin() + 1, a.items.end()), rb(b.items.begin() + 1, b.items.end());
    multisetDiff(ra, rb, a.line, out);
  } else {
    multisetDiff(a.items, b.items, a.line, out);
  }
}

void compareEntries(const Section& sa, const Section& sb, Interner& interner, std::vector<LevelPair>& levels,
                    Findings& out) {
  std::vector<Block> a = splitBlocks(sa, true), b = splitBlocks(sb, false);
  std::vector<int> ia, ib;
  for (const Block& x : a) ia.push_back(interner.id(x.signature));
  for (const Block& x : b) ib.push_back(interner.id(x.signature));
  std::vector<std::pair<int, int>> pairs = matchSequences(ia, ib, 500);
  pairs.emplace_back(static_cast<int>(a.size()), static_cast<int>(b.size()));
  int i = 0, j = 0;
  long anchor = firstLine(sa.tokens, 1);
  for (const auto& [pi, pj] : pairs) {
    // The gap before this pair: entries paired by their first words, the
    // rest compared together.
    std::vector<bool> usedB(static_cast<std::size_t>(pj - j), false);
    std::vector<Item> restA, restB;
    long gapAnchor = i < pi ? nth(a, i).line : anchor;
    std::map<std::string, std::deque<int>> byKey;
    for (int y = j; y < pj; ++y) byKey[nth(b, y).key].push_back(y);
    int from = j;
    for (int x = i; x < pi; ++x) {
      int found = -1;
      auto it = byKey.find(nth(a, x).key);
      if (it != byKey.end()) {
        while (!it->second.empty() && it->second.front() < from) it->second.pop_front();
        if (!it->second.empty()) {
          found = it->second.front();
          it->second.pop_front();
        }
      }
      if (found >= 0) {
        nth(usedB, found - j) = true;
        from = found + 1;
        compareBlocks(nth(a, x), nth(b, found), levels, out);
      } else {
        restA.insert(restA.end(), nth(a, x).items.begin(), nth(a, x).items.end());
      }
    }
    for (int y = j; y < pj; ++y)
      if (!nth(usedB, y - j)) restB.insert(restB.end(), nth(b, y).items.begin(), nth(b, y).items.end());
    multisetDiff(restA, restB, gapAnchor, out);
    if (pi < static_cast<int>(a.size())) {
      compareBlocks(nth(a, pi), nth(b, pj), levels, out);
      anchor = nth(a, pi).line;
    }
    i = pi + 1;
    j = pj + 1;
  }
}

// The level numbers of paired entries must follow one mapping: each level
// of the original becomes one level, distinct levels stay distinct and in
// their order, and 01, 66, 77 and 88 (and any other number outside 02-49)
// stay as they are.
void checkLevels(const std::vector<LevelPair>& pairs, Findings& out) {
  std::map<int, std::map<int, int>> counts;
  for (const LevelPair& p : pairs) ++counts[p.from][p.to];
  std::map<int, int> chosen;
  std::map<int, int> weight;
  for (const auto& [from, tos] : counts) {
    int best = -1, bestCount = -1;
    for (const auto& [to, count] : tos)
      if (count > bestCount || (count == bestCount && to == from)) best = to, bestCount = count;
    // 01, 66, 77, 88 and numbers that are no level (00, 50 and up) stay.
    if (from < 2 || from > 49) {
      best = from;
      bestCount = tos.count(from) ? tos.at(from) : 0;
    } else if (best < 2 || best > 49) {
      continue;
    }
    chosen[from] = best;
    weight[from] = bestCount;
  }
  // Ordinary levels: keep the heaviest chain that is increasing in both.
  std::vector<int> froms;
  for (const auto& [from, to] : chosen)
    if (from >= 2 && from <= 49) froms.push_back(from);
  std::vector<long> score(froms.size());
  std::vector<int> previous(froms.size(), -1);
  for (std::size_t x = 0; x < froms.size(); ++x) {
    score[x] = weight[froms[x]];
    for (std::size_t y = 0; y < x; ++y)
      if (chosen[froms[y]] < chosen[froms[x]] && score[y] + weight[froms[x]] > score[x]) {
        score[x] = score[y] + weight[froms[x]];
        previous[x] = static_cast<int>(y);
      }
  }
  std::set<int> keep;
  if (!froms.empty()) {
    int best = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    for (int at = best; at >= 0; at = nth(previous, at)) keep.insert(nth(froms, at));
  }
  for (int from : froms)
    if (!keep.count(from)) chosen.erase(from);
  for (const LevelPair& p : pairs) {
    auto it = chosen.find(p.from);
    if (it != chosen.end() && it->second == p.to) continue;
    out.lost(p.original);
    out.added(p.reformatted, p.anchor);
  }
}

// ---- Procedure Division ---------------------------------------------------

// The longest paragraph name the layout replaces by a label.
constexpr std::size_t kRelabelled = 7;

// Paragraph headers: a word in area A, first on its line, with its period.
std::vector<int> paragraphHeaders(const std::vector<const Token*>& tokens) {
  std::vector<int> at;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& t = *tokens[i];
    bool firstOnLine = i == 0 || tokens[i - 1]->line != t.line;
    if (firstOnLine && t.kind == TokenKind::Word && t.column >= 8 && t.column <= 11 &&
        tokens[i + 1]->kind == TokenKind::Period)
      at.push_back(static_cast<int>(i));
  }
  return at;
}

void compareProcedure(const Section& sa, const Section& sb, Interner& interner, Findings& out) {
  std::vector<Item> a = plainItems(sa.tokens), b = plainItems(sb.tokens);
  // The section each token of the original stands in.
  std::vector<std::string> sectionAt(a.size());
  std::string section;
  for (std::size_t x = 0; x < a.size(); ++x) {
    const Token& t = *a[x].token;
    bool firstOnLine = x == 0 || a[x - 1].token->line != t.line;
    if (firstOnLine && t.kind == TokenKind::Word && t.column >= 8 && t.column <= 11 && x + 1 < a.size() &&
        a[x + 1].key == "SECTION")
      section = a[x].key;
    sectionAt[x] = section;
  }
  // Pair the paragraph headers of both sides in order; where the names
  // differ, the reformatted one is a label that stands for the original
  // name wherever it occurs.
  std::vector<int> ha = paragraphHeaders(sa.tokens), hb = paragraphHeaders(sb.tokens);
  std::vector<int> ka, kb;
  for (int x : ha) ka.push_back(interner.id(nth(a, x).key));
  for (int x : hb) kb.push_back(interner.id(nth(b, x).key));
  std::vector<std::pair<int, int>> pairs = matchSequences(ka, kb, 500);
  pairs.emplace_back(static_cast<int>(ha.size()), static_cast<int>(hb.size()));
  std::map<std::string, std::string> nameOf;
  std::set<std::string> conflicting;
  // A name defined in several sections has a label in each.
  std::map<std::string, std::map<std::string, std::string>> labelIn;
  std::set<int> headers(ha.begin(), ha.end());
  int i = 0, j = 0;
  for (const auto& [pi, pj] : pairs) {
    for (; i < pi && j < pj; ++i, ++j) {
      const std::string& name = nth(a, nth(ha, i)).key;
      const std::string& label = nth(b, nth(hb, j)).key;
      // Only short names are relabelled, and labels are short words.
      if (name.size() > kRelabelled || label.size() > kRelabelled) continue;
      auto [it, inserted] = nameOf.emplace(label, name);
      if (!inserted && it->second != name) conflicting.insert(label);
      labelIn[name][nth(sectionAt, nth(ha, i))] = label;
    }
    i = pi + 1;
    j = pj + 1;
  }
  for (const std::string& label : conflicting) nameOf.erase(label);
  std::vector<std::string> written;
  for (Item& item : b) {
    written.push_back(item.key);
    if (item.token->kind != TokenKind::Word) continue;
    auto it = nameOf.find(item.key);
    if (it != nameOf.end()) item.key = it->second;
  }
  std::vector<std::pair<int, int>> matched = sequenceDiff(a, b, firstLine(sa.tokens, 1), interner, out);
  // A reference to such a name must carry the label of the paragraph it
  // means: the one in the section it names (IN or OF), or else the one in
  // its own section.
  for (const auto& [x, y] : matched) {
    auto named = labelIn.find(nth(a, x).key);
    if (named == labelIn.end() || named->second.size() < 2 || headers.count(x)) continue;
    std::string in = nth(sectionAt, x);
    if (static_cast<std::size_t>(x) + 2 < a.size() && (nth(a, x + 1).key == "IN" || nth(a, x + 1).key == "OF"))
      in = nth(a, x + 2).key;
    auto label = named->second.find(in);
    if (label == named->second.end() || label->second == nth(written, y)) continue;
    out.lost(nth(a, x));
    out.added(nth(b, y), nth(a, x).token->line);
  }
}

bool emptyHeader(const Section& s) {
  return s.tokens.size() <= 3 && (s.tokens.size() < 3 || s.tokens[2]->kind == TokenKind::Period);
}

}  // namespace

std::vector<Finding> compare(std::string_view original, std::string_view reformatted) {
  Findings out;
  if (original == reformatted) return {};
  std::vector<Token> ta = tokenize(original), tb = tokenize(reformatted);
  std::vector<Section> a = splitSections(ta), b = splitSections(tb);
  auto keyOfSection = [](const Section& s) { return std::make_tuple(s.part, s.program, s.ordinal); };
  std::map<std::tuple<Part, int, int>, std::size_t> indexB;
  for (std::size_t x = 0; x < b.size(); ++x) indexB[keyOfSection(b[x])] = x;
  std::vector<long> partnerOfB(b.size(), -1);
  Interner interner;
  std::map<int, std::vector<LevelPair>> levels;  // by program
  for (std::size_t x = 0; x < a.size(); ++x) {
    const Section& s = a[x];
    auto it = indexB.find(keyOfSection(s));
    if (it == indexB.end()) {
      for (const Item& item : plainItems(s.tokens)) out.lost(item);
      continue;
    }
    const Section& r = b[it->second];
    partnerOfB[it->second] = static_cast<long>(x);
    switch (s.part) {
      case Part::Identification: compareIdentification(s, r, out); break;
      case Part::Environment:
      case Part::Data: compareEntries(s, r, interner, levels[s.program], out); break;
      case Part::Procedure: compareProcedure(s, r, interner, out); break;
      case Part::Lead: sequenceDiff(plainItems(s.tokens), plainItems(r.tokens), 1, interner, out); break;
    }
  }
  for (const auto& [program, pairs] : levels) checkLevels(pairs, out);
  for (std::size_t y = 0; y < b.size(); ++y) {
    if (partnerOfB[y] >= 0) continue;
    // A division header the layout writes with nothing under it is no change.
    if (b[y].part != Part::Lead && emptyHeader(b[y])) continue;
    long anchor = 1;
    for (std::size_t back = y; back-- > 0;)
      if (partnerOfB[back] >= 0 && !nth(a, partnerOfB[back]).tokens.empty()) {
        anchor = nth(a, partnerOfB[back]).tokens.back()->line;
        break;
      }
    for (const Item& item : plainItems(b[y].tokens)) out.added(item, anchor);
  }
  return out.take();
}

std::string formatFinding(std::string_view originalName, const Finding& finding) {
  std::string s(originalName);
  s += ':' + std::to_string(finding.line) + ": ";
  s += finding.kind == Finding::Kind::Lost ? "lost" : "added";
  s += " \"" + finding.text + "\"";
  return s;
}

}  // namespace verify
