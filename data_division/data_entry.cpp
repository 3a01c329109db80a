// Parsing of one gathered data description entry into the DataEntry record.
//
// The scan walks the entry text character by character. At every position it
// tries, in order, the level number, the data-name and the clause forms; a
// form is recognised wherever its characters begin, also inside a word that
// is itself not recognised, and every character no step takes is dropped.
#include "data_division/data_entry.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/extended_lines.h"
#include "files/fixed_field.h"

#include "data_division/data_context.h"

namespace {

constexpr int kLiteralLimit = 120;  // characters kept between a literal's quotes

// Read-only view of the entry text; every position outside it reads as blank.
class EntryText {
 public:
  EntryText(const EntryBuffer& entry, char quote) : text_(entry.text), end_(clampEnd(entry.end)), quote_(quote) {}

  int end() const { return end_; }
  char quote() const { return quote_; }
  const char* text() const { return text_; }
  char at(int i) const { return i >= 0 && i < end_ ? text_[i] : ' '; }

  bool matches(int p, std::string_view form) const {
    // Most tries fail on the first character.
    if (form.empty()) return true;
    if (at(p) != form[0]) return false;
    if (p >= 0 && static_cast<std::size_t>(end_ - p) >= form.size())
      return std::memcmp(text_ + p + 1, form.data() + 1, form.size() - 1) == 0;
    for (std::size_t i = 1; i < form.size(); ++i)
      if (at(p + static_cast<int>(i)) != form[i]) return false;
    return true;
  }

  // First position at or after q that holds no blank (end() when none).
  int wordStart(int q) const {
    while (q < end_ && at(q) == ' ') ++q;
    return q;
  }

  // Position of the blank that ends the word beginning at q.
  int wordEnd(int q) const {
    while (q < end_ && at(q) != ' ') ++q;
    return q;
  }

  // Stores the word beginning at q into a blank field of the given width; a
  // longer word keeps the first width-1 characters and its last one.
  // Returns the position after the word.
  int storeWord(int q, char* field, int width) const {
    int n = 0;
    for (; q < end_ && at(q) != ' '; ++q, ++n) field[n < width ? n : width - 1] = at(q);
    return q;
  }

 private:
  static int clampEnd(int end) {
    if (end < 0) return 0;
    int size = static_cast<int>(sizeof(EntryBuffer::text));
    return end > size ? size : end;
  }
  const char* text_;
  int end_;
  char quote_;
};

struct Form {
  std::string_view text;
  char code;
};

constexpr Form kUsageWords[] = {
    {"COMPUTATIONAL ", 'C'},   {"COMPUTATIONAL-1 ", '1'}, {"COMPUTATIONAL-2 ", '2'},
    {"COMPUTATIONAL-3 ", '3'}, {"COMPUTATIONAL-4 ", '4'}, {"DISPLAY ", 'D'},
    {"DISPLAY-ST ", 'S'},      {"INDEX ", 'I'},           {"COMP ", 'C'},
    {"COMP-1 ", '1'},          {"COMP-2 ", '2'},          {"COMP-3 ", '3'},
    {"COMP-4 ", '4'},
};

constexpr Form kKeyForms[] = {
    {"DESCENDING KEY IS ", 'D'}, {"DESCENDING KEY ", 'D'}, {"DESCENDING IS ", 'D'}, {"DESCENDING ", 'D'},
    {"ASCENDING KEY IS ", 'A'},  {"ASCENDING KEY ", 'A'},  {"ASCENDING IS ", 'A'},  {"ASCENDING ", 'A'},
};

// Texts that begin a clause; a data-name position holding one of them means
// the entry has no data-name in the source.
constexpr std::string_view kClauseStarts[] = {
    "REDEFINES ", "RENAMES ",    "PICTURE ",   "PIC ",       "BLANK WHEN ZERO ", "JUSTIFIED RIGHT ",
    "OCCURS ",    "USAGE ",      "VALUE ",     "VALUES ",    "SYNCHRONIZED ",    "SYNC ",
    "SIGN ",      "DESCENDING ", "ASCENDING ", "INDEXED BY", "INDEXED ",         "DEPENDING ",
};

bool clauseBeginsAt(const EntryText& t, int p);

bool clauseBeginsAtAll(const EntryText& t, int p) {
  for (std::string_view form : kClauseStarts)
    if (t.matches(p, form)) return true;
  for (const Form& usage : kUsageWords)
    if (t.matches(p, usage.text)) return true;
  return false;
}

int length(std::string_view form) { return static_cast<int>(form.size()); }

// For each first letter of a clause form or usage word, the letters its
// second character can be (bit 0 'A' ... bit 25 'Z'): every form the scan
// tries begins with one of the texts above.
constexpr std::array<std::uint32_t, 26> kSecondLetters = [] {
  std::array<std::uint32_t, 26> letters{};
  auto add = [&](std::string_view form) { letters[form[0] - 'A'] |= 1u << (form[1] - 'A'); };
  for (std::string_view form : kClauseStarts) add(form);
  for (const Form& usage : kUsageWords) add(usage.text);
  return letters;
}();

// False when no clause form or usage word can begin with the characters a, b.
bool mayBeginForm(char a, char b) {
  const unsigned first = static_cast<unsigned char>(a) - 'A';
  const unsigned second = static_cast<unsigned char>(b) - 'A';
  return first < 26 && second < 26 && (kSecondLetters[first] >> second & 1) != 0;
}

// The first position from p on where a clause form or usage word can begin,
// or the end of the text.
int nextFormStart(const EntryText& t, int p) {
  const char* text = t.text();
  const int end = t.end();
  for (; p < end; ++p)
    if (mayBeginForm(text[p], t.at(p + 1))) return p;
  return end;
}

bool clauseBeginsAt(const EntryText& t, int p) { return mayBeginForm(t.at(p), t.at(p + 1)) && clauseBeginsAtAll(t, p); }

// The clause scanner for one entry: each try* returns the position after
// what it took, or -1 when its forms do not match at p.
class ClauseScan {
 public:
  // With `rest` (the extended dialect) a clause takes all of its own words
  // and a VALUE literal is kept whole in rest->literal.
  ClauseScan(DataEntry& d, const EntryText& t, DataEntryRest* rest = nullptr) : d_(d), t_(t), rest_(rest) {}

  bool stopped() const { return stopped_; }
  // The tail slot of the clause the last call of at() took (DataEntryRest).
  int taken() const { return taken_; }

  // Tries the clause rows in order at p.
  int at(int p) {
    taken_ = -1;
    if (!mayBeginForm(t_.at(p), t_.at(p + 1))) return -1;
    int q;
    if ((q = tryObject(p)) >= 0) return took(1, q);
    if ((q = tryWordForms(p, d_.pictureString, 20, {"PICTURE IS ", "PICTURE ", "PIC IS ", "PIC "})) >= 0)
      return took(2, q);
    if ((q = tryFlag(p, d_.blankWhenZero, "BLANK WHEN ZERO ")) >= 0) return took(3, q);
    if ((q = tryFlag(p, d_.justifiedRight, "JUSTIFIED RIGHT ")) >= 0) return took(4, q);
    if ((q = tryOccurs(p)) >= 0) return took(5, q);
    int valueAt = p;
    if ((q = tryUsage(p, valueAt)) >= 0) return took(6, q);
    int r = fromValueOn(valueAt);
    if (r >= 0) return r;
    // A USAGE form without a usage word: the later rows were tried after it,
    // and the scan goes on from there.
    return valueAt != p ? valueAt + 1 : -1;
  }

 private:
  int took(int slot, int q) {
    taken_ = slot;
    return q;
  }

  int fromValueOn(int p) {
    int q;
    if ((q = tryValue(p)) >= 0 || stopped_) return took(7, q);
    if ((q = trySync(p)) >= 0) return took(8, q);
    if ((q = trySign(p)) >= 0) return took(9, q);
    if ((q = tryKey(p)) >= 0) return took(10, q);
    if ((q = tryWordForms(p, d_.indexName, 30, {"INDEXED BY", "INDEXED "})) >= 0) return took(11, q);
    if ((q = tryWordForms(p, d_.dependingName, 30, {"DEPENDING ON ", "DEPENDING "})) >= 0) return took(12, q);
    return -1;
  }

  // Extended dialect: the word at q when it is `word` (a noise word of the
  // clause just taken), taken with it.
  int alsoTake(int q, std::string_view word) const {
    if (!rest_) return q;
    int w = t_.wordStart(q);
    if (t_.matches(w, word) && (w + length(word) >= t_.end() || t_.at(w + length(word)) == ' '))
      return w + length(word);
    return q;
  }

  // A form followed by one word stored in the field.
  int tryWordForms(int p, char* field, int width, std::initializer_list<std::string_view> forms) {
    if (!fieldUnset(field)) return -1;
    for (std::string_view form : forms) {
      if (!t_.matches(p, form)) continue;
      int w = t_.wordStart(p + length(form));
      return t_.storeWord(w, field, width);
    }
    return -1;
  }

  int tryFlag(int p, char* field, std::string_view form) {
    if (!fieldUnset(field) || !t_.matches(p, form)) return -1;
    field[0] = 'X';
    return p + length(form);
  }

  int tryObject(int p) {
    if (!fieldUnset(d_.objectName)) return -1;
    if (t_.matches(p, "REDEFINES ")) return t_.storeWord(t_.wordStart(p + 10), d_.objectName, 30);
    if (!t_.matches(p, "RENAMES ")) return -1;
    int w = t_.wordStart(p + 8);
    if (w >= t_.end()) return w;
    int q = t_.storeWord(w, d_.objectName, 30);
    d_.copyName[1] = 'R';
    int thru = t_.wordStart(q);
    if (!t_.matches(thru, "THRU ")) return q;
    // THRU at the very end of the entry still sets the marker; its name
    // stays blank.
    int name = t_.wordStart(thru + 5);
    if (rest_ && name >= t_.end()) return thru + 5;
    d_.copyName[2] = 'T';
    return t_.storeWord(name, d_.keyName, 30);
  }

  int tryOccurs(int p) {
    if (!fieldUnset(d_.occursCount) || !t_.matches(p, "OCCURS ")) return -1;
    int q = t_.storeWord(t_.wordStart(p + 7), d_.occursCount, 5);
    if (t_.matches(q, " TO ")) q = t_.storeWord(t_.wordStart(q + 4), d_.occursToCount, 5);
    return alsoTake(q, "TIMES");
  }

  // valueAt receives the position after a USAGE form that has no usage word.
  int tryUsage(int p, int& valueAt) {
    if (!fieldUnset(d_.usageCode)) return -1;
    int q = p;
    if (t_.matches(p, "USAGE IS "))
      q = p + 9;
    else if (t_.matches(p, "USAGE "))
      q = p + 6;
    for (const Form& usage : kUsageWords) {
      if (!t_.matches(q, usage.text)) continue;
      d_.usageCode[0] = usage.code;
      return q + length(usage.text);
    }
    // Extended dialect: a USAGE word without a rebuilt form keeps its USAGE.
    if (rest_) return -1;
    valueAt = q;
    return -1;
  }

  int tryValue(int p) {
    if (!fieldUnset(d_.valueKind) || !fieldUnset(d_.valueText)) return -1;
    static constexpr std::string_view kAllForms[] = {"VALUE IS ALL ", "VALUE ALL "};
    static constexpr std::string_view kForms[] = {"VALUE IS ", "VALUE ", "VALUES ARE ", "VALUES "};
    for (std::string_view form : kAllForms)
      if (t_.matches(p, form)) return takeValue(p + length(form), true);
    for (std::string_view form : kForms) {
      if (!t_.matches(p, form)) continue;
      int v = p + length(form);
      if (d_.levelNumber[0] == '8' && d_.levelNumber[1] == '8') {
        d_.valueFlag[0] = '8';
        d_.valuesStart = v;
        stopped_ = true;
        return v;
      }
      return takeValue(v, false);
    }
    return -1;
  }

  int takeValue(int v, bool all) {
    // A form at the very end of the entry takes an empty value word.
    if (all) d_.valueFlag[0] = 'A';
    const char open = t_.at(v);
    if (rest_ && (open == '\'' || open == '"')) {
      // Extended dialect: the whole literal; a doubled quote stands for one
      // and the literal goes on.
      int k = v + 1;
      while (k < t_.end()) {
        if (t_.at(k) == open) {
          if (t_.at(k + 1) == open) {
            k += 2;
            continue;
          }
          break;
        }
        ++k;
      }
      int last = k < t_.end() ? k : t_.end() - 1;
      rest_->literal.assign(t_.text() + v, static_cast<std::size_t>(last - v + 1));
      if (k >= t_.end()) rest_->literal.push_back(open);
      d_.valueKind[0] = 'L';
      d_.valueText[0] = open;
      return last + 1;
    }
    if (t_.at(v) != t_.quote()) {
      d_.valueKind[0] = 'N';
      return t_.storeWord(v, d_.valueText, 122);
    }
    d_.valueKind[0] = 'L';
    d_.valueText[0] = t_.quote();
    int n = 0;
    while (v + 1 + n < t_.end() && t_.at(v + 1 + n) != t_.quote()) ++n;
    bool cut = n > kLiteralLimit;
    int kept = cut ? kLiteralLimit : n;
    for (int i = 0; i < kept; ++i) d_.valueText[1 + i] = t_.at(v + 1 + i);
    d_.valueText[1 + kept] = t_.quote();
    if (cut) return v + kLiteralLimit + 1;  // the literal's 122nd character
    return v + 1 + n + 1;                   // after the closing quote
  }

  int trySync(int p) {
    if (!fieldUnset(d_.syncCode)) return -1;
    for (std::string_view form : {std::string_view("SYNCHRONIZED "), std::string_view("SYNC ")}) {
      if (!t_.matches(p, form)) continue;
      int w = t_.wordStart(p + length(form));
      char first = t_.at(w);
      d_.syncCode[0] = first == 'L' ? 'L' : first == 'R' ? 'R' : 'S';
      // LEFT or RIGHT belongs to the clause; any other word is left to the scan.
      return d_.syncCode[0] == 'S' ? p + length(form) : t_.wordEnd(w);
    }
    return -1;
  }

  int trySign(int p) {
    if (!fieldUnset(d_.signCode)) return -1;
    for (std::string_view form : {std::string_view("SIGN IS "), std::string_view("SIGN ")}) {
      if (!t_.matches(p, form)) continue;
      int w = t_.wordStart(p + length(form));
      if (w >= t_.end()) return w;
      d_.signCode[0] = t_.at(w);
      if (t_.matches(w, "LEADING SEPARATE"))
        d_.signCode[0] = 'X';
      else if (t_.matches(w, "TRAILING SEPARATE"))
        d_.signCode[0] = 'Y';
      d_.signWordKnown = t_.matches(w, "LEADING ") || t_.matches(w, "TRAILING ");
      if (rest_) {
        // Extended dialect: SEPARATE [CHARACTER] belong to the clause; a
        // SIGN clause without a rebuilt form stays as it is.
        if (!d_.signWordKnown) {
          d_.signCode[0] = ' ';
          return -1;
        }
        return alsoTake(alsoTake(t_.wordEnd(w), "SEPARATE"), "CHARACTER");
      }
      // Only LEADING or TRAILING is taken with the clause; another word is
      // left to the scan, so that a clause behind it is still found.
      return d_.signWordKnown ? t_.wordEnd(w) : p + length(form);
    }
    return -1;
  }

  int tryKey(int p) {
    if (!fieldUnset(d_.keyOrder)) return -1;
    for (const Form& form : kKeyForms) {
      if (!t_.matches(p, form.text)) continue;
      // A KEY form at the very end of the entry keeps its order code with
      // an empty key name.
      int w = t_.wordStart(p + length(form.text));
      if (rest_ && w >= t_.end()) return w;
      d_.keyOrder[0] = form.code;
      return t_.storeWord(w, d_.keyName, 30);
    }
    return -1;
  }

  DataEntry& d_;
  const EntryText& t_;
  DataEntryRest* rest_;
  bool stopped_ = false;
  int taken_ = -1;
};

// The data-name step at p: COPY, a missing data-name, or the name itself.
// Returns false when the scan ends (COPY).
bool takeDataName(DataContext& ctx, const EntryText& t, int& p) {
  DataEntry& d = ctx.dataEntry;
  if (t.matches(p, "COPY ")) {
    t.storeWord(t.wordStart(p + 5), d.copyName, 10);
    return false;
  }
  const char* filler = ctx.options.fillerWord;
  if (clauseBeginsAt(t, p)) {
    std::memcpy(d.dataName, filler, sizeof ctx.options.fillerWord);
    return true;
  }
  p = t.storeWord(p, d.dataName, 30);
  if (std::memcmp(d.dataName, "FILLER ", 7) == 0 || std::memcmp(d.dataName, "FIL ", 4) == 0) {
    std::memset(d.dataName, ' ', sizeof d.dataName);
    std::memcpy(d.dataName, filler, sizeof ctx.options.fillerWord);
  }
  return true;
}

}  // namespace

void formatDataEntry(DataContext& ctx) {
  parseDataEntry(ctx);
  writeDataEntry(ctx);
}

// Extended dialect: clauses are recognised only where a word begins, a
// clause takes all of its own words, and every word that no clause takes is
// kept after the clause it followed.
void parseRestExtended(DataContext& ctx, const EntryText& t, int p) {
  DataEntry& d = ctx.dataEntry;
  DataEntryRest& rest = ctx.dataRest;
  ClauseScan clauses(d, t, &rest);
  int slot = 0;
  auto keepWord = [&](int from, int to) {
    std::string& tail = rest.tails[slot];
    if (!tail.empty()) tail.push_back(' ');
    tail.append(t.text() + from, static_cast<std::size_t>(to - from));
  };
  while (p < t.end()) {
    const char c = t.at(p);
    if (c == ' ') {
      ++p;
      continue;
    }
    if (fieldUnset(d.dataName)) {
      if (!takeDataName(ctx, t, p)) return;
      continue;
    }
    if (c == '\'' || c == '"') {
      // A literal word: through its closing quote (doubled quotes inside).
      int k = p + 1;
      while (k < t.end() && !(t.at(k) == c && t.at(k + 1) != c)) k += t.at(k) == c ? 2 : 1;
      int end = k < t.end() ? k + 1 : t.end();
      keepWord(p, end);
      p = end;
      continue;
    }
    int q = clauses.at(p);
    if (clauses.stopped()) return;
    if (q > p && clauses.taken() >= 0) {
      slot = clauses.taken();
      // A clause that ends inside a word takes the rest of it.
      if (t.at(q - 1) != ' ') q = t.wordEnd(q);
      p = q;
      continue;
    }
    int end = t.wordEnd(p);
    keepWord(p, end);
    p = end;
  }
}

void parseDataEntry(DataContext& ctx) {
  DataEntry& d = ctx.dataEntry;
  EntryText t(ctx.entry, ctx.options.quoteChar);
  ClauseScan clauses(d, t);
  const bool extended = isExtended(ctx.options);
  if (extended) ctx.dataRest.clear();
  int p = 0;
  // The level number is taken only from the start of the entry: an entry that
  // does not begin with one has none.
  if (static_cast<unsigned char>(t.at(0)) <= '9') {
    bool oneDigit = t.at(0) >= '0' && t.at(0) <= '9' && t.at(1) == ' ';
    d.levelNumber[0] = oneDigit ? '0' : t.at(0);
    d.levelNumber[1] = oneDigit ? t.at(0) : t.at(1);
    p = oneDigit ? 2 : 3;
  }
  if (extended) return parseRestExtended(ctx, t, p);
  do {
    bool moved = false;
    if (fieldUnset(d.dataName) && !takeDataName(ctx, t, p)) return;
    if (!fieldUnset(d.dataName)) {
      int q = clauses.at(p);
      if (clauses.stopped()) return;
      if (q > p) {
        p = q;
        moved = true;
      }
    }
    // Where no form can begin, the scan would only step on: it goes on at
    // the next place where one can.
    if (!moved) p = fieldUnset(d.dataName) ? p + 1 : nextFormStart(t, p + 1);
  } while (p < t.end());
}
