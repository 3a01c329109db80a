/*
 * Turns a sentence of compacted text into a SelectEntry and writes it out again in a fixed clause
 * order, whatever order the source had. Parsing runs a Scan that tries the forms of kForms along
 * the sentence and stores each value as the form's Take says; layout goes through the Clause
 * values and lets writeClause rebuild the wording. In between, an entry can be packed into bytes
 * and unpacked again. The extended dialect has its own path in both halves, which also carries the
 * text that no form took.
 */
#include "identification_environment/select_entry.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "files/card_io.h"
#include "files/clause_lines.h"
#include "files/extended_lines.h"
#include "files/fixed_field.h"
#include "identification_environment/ident_env_context.h"

namespace {

// The values double as slots of SelectEntry::tails, and from Organization on each is the matching
// Clause value plus 2 (RecordKey is 7, kRecordKey is 5). Reordering one enum means reordering the
// other.
enum class Field {
  FileName,
  Assignment,
  Organization,
  FileStatus,
  Multiple,
  Access,
  Processing,
  RecordKey,
  NominalKey,
  ActualKey,
  Reserve,
  FileLimit,
  TrackArea,
  TrackLimit,
};

enum class Take {
  Word,            // the word after the form's text
  OptionalName,    // SELECT OPTIONAL: the word, and the entry marked optional
  Letter,          // first character right after the form's text
  LetterAfterOne,  // the character two positions after the form's text
  Mark,            // store `mark`; scanning goes on at the next position
  MarkPastNext,    // store `mark`; scanning goes on after the next character
  FileLimits,      // the word, then "THRU" and an upper word
};

// What happens to an unquoted word longer than its field. Stop keeps the leading characters and
// scanning goes on inside the word; Last keeps one character less, puts the word's last character
// in the final place and goes on after the word.
enum class Fit { Stop, Last };

struct Form {
  std::string_view text;
  Field field;
  Take take;
  // When set, the first value found wins and later occurrences are not taken. SELECT and ASSIGN
  // leave it unset, so a later one writes over the earlier.
  bool onlyWhileBlank;
  Fit fit = Fit::Stop;
  char mark = ' ';
};

// Tried in this order at every position; the first that applies is taken.
constexpr Form kForms[] = {
    {"SELECT OPTIONAL ", Field::FileName, Take::OptionalName, false, Fit::Last},
    {"SELECT ", Field::FileName, Take::Word, false, Fit::Last},
    {"ASSIGN TO ", Field::Assignment, Take::Word, false},
    {"ASSIGN ", Field::Assignment, Take::Word, false},
    {"ORGANIZATION IS ", Field::Organization, Take::Letter, true},
    {"ORGANIZATION ", Field::Organization, Take::Letter, true},
    {"FILE STATUS IS ", Field::FileStatus, Take::Word, true},
    {"FILE STATUS ", Field::FileStatus, Take::Word, true},
    {"FOR MULTIPLE REEL", Field::Multiple, Take::Mark, true, Fit::Stop, 'R'},
    {"MULTIPLE REEL", Field::Multiple, Take::Mark, true, Fit::Stop, 'R'},
    {"FOR MULTIPLE UNIT", Field::Multiple, Take::Mark, true, Fit::Stop, 'U'},
    {"MULTIPLE UNIT", Field::Multiple, Take::Mark, true, Fit::Stop, 'U'},
    {"ACCESS MODE IS", Field::Access, Take::LetterAfterOne, true},
    {"ACCESS MODE ", Field::Access, Take::Letter, true},
    {"ACCESS IS", Field::Access, Take::LetterAfterOne, true},
    {"ACCESS", Field::Access, Take::LetterAfterOne, true},
    {"PROCESSING MODE IS SEQUENTIAL", Field::Processing, Take::MarkPastNext, true, Fit::Stop, 'X'},
    {"PROCESSING MODE SEQUENTIAL", Field::Processing, Take::MarkPastNext, true, Fit::Stop, 'X'},
    {"PROCESSING IS SEQUENTIAL", Field::Processing, Take::MarkPastNext, true, Fit::Stop, 'X'},
    {"PROCESSING SEQUENTIAL", Field::Processing, Take::MarkPastNext, true, Fit::Stop, 'X'},
    {"RECORD KEY IS ", Field::RecordKey, Take::Word, true},
    {"RECORD KEY ", Field::RecordKey, Take::Word, true},
    {"RECORD ", Field::RecordKey, Take::Word, true},
    {"SYMBOLIC KEY IS ", Field::NominalKey, Take::Word, true},
    {"NOMINAL KEY IS ", Field::NominalKey, Take::Word, true},
    {"SYMBOLIC KEY ", Field::NominalKey, Take::Word, true},
    {"NOMINAL KEY ", Field::NominalKey, Take::Word, true},
    {"SYMBOLIC IS ", Field::NominalKey, Take::Word, true},
    {"NOMINAL IS ", Field::NominalKey, Take::Word, true},
    {"SYMBOLIC ", Field::NominalKey, Take::Word, true},
    {"NOMINAL ", Field::NominalKey, Take::Word, true},
    {"ACTUAL KEY IS ", Field::ActualKey, Take::Word, true},
    {"ACTUAL KEY ", Field::ActualKey, Take::Word, true},
    {"ACTUAL IS ", Field::ActualKey, Take::Word, true},
    {"ACTUAL ", Field::ActualKey, Take::Word, true},
    {"RESERVE ", Field::Reserve, Take::Letter, true},
    {"FILE-LIMITS ARE ", Field::FileLimit, Take::FileLimits, true, Fit::Last},
    {"FILE-LIMITS ", Field::FileLimit, Take::FileLimits, true, Fit::Last},
    {"FILE-LIMIT IS ", Field::FileLimit, Take::Word, true, Fit::Last},
    {"FILE-LIMIT ", Field::FileLimit, Take::Word, true, Fit::Last},
    {"TRACK-AREA IS ", Field::TrackArea, Take::Word, true, Fit::Last},
    {"TRACK-AREA ", Field::TrackArea, Take::Word, true, Fit::Last},
    {"TRACK-LIMIT IS ", Field::TrackLimit, Take::Word, true, Fit::Last},
    {"TRACK-LIMIT ", Field::TrackLimit, Take::Word, true, Fit::Last},
};

// Extended dialect: words that begin a clause without a rebuilt form; the
// clause is kept as it stands, with the words that follow it up to the next
// clause.
constexpr std::string_view kExtraStarts[] = {
    "RELATIVE KEY ", "ALTERNATE RECORD ", "ALTERNATE KEY ", "RECORD DELIMITER ", "PADDING CHARACTER ",
    "PADDING ",      "LOCK MODE ",        "LOCK ",          "SHARING ",          "COLLATING SEQUENCE ",
    "RESERVE ",
};

// The width limits unquoted words only; a literal may use the whole room of the SelectWord. Fields
// held as a single letter give a null pointer, which fieldPresent uses to tell the two kinds
// apart.
SelectWord* wordField(SelectEntry& e, Field f, int& width) {
  switch (f) {
    case Field::FileName: width = 30; return &e.fileName;
    case Field::Assignment: width = 25; return &e.assignment;
    case Field::FileStatus: width = 30; return &e.fileStatus;
    case Field::RecordKey: width = 30; return &e.recordKey;
    case Field::NominalKey: width = 30; return &e.nominalKey;
    case Field::ActualKey: width = 30; return &e.actualKey;
    case Field::FileLimit: width = 30; return &e.fileLimit;
    case Field::TrackArea: width = 30; return &e.trackArea;
    case Field::TrackLimit: width = 5; return &e.trackLimit;
    default: width = 0; return nullptr;
  }
}

char* letterField(SelectEntry& e, Field f) {
  switch (f) {
    case Field::Organization: return &e.organization;
    case Field::Multiple: return &e.multiple;
    case Field::Access: return &e.access;
    case Field::Processing: return &e.processing;
    case Field::Reserve: return &e.reserve;
    default: return nullptr;
  }
}

// Each Field belongs to exactly one of wordField and letterField. One that is in neither would
// make the last line here dereference null.
bool fieldPresent(SelectEntry& e, Field f) {
  int width = 0;
  if (SelectWord* w = wordField(e, f, width)) return w->present();
  return *letterField(e, f) != ' ';
}

// One sentence being scanned; positions past its period read as blanks.
class Scan {
 public:
  Scan(const SentenceText& s, SelectEntry& e) : s_(s), e_(e) {}

  void run() {
    // Each step returns a position beyond the one it got, which is what ends the loop. The index
    // of the period is visited too and reads as a blank.
    int pos = s_.first;
    while (pos <= s_.end) pos = s_.extended ? stepExtended(pos) : step(pos);
    if (!s_.extended) return;
    for (std::string& t : e_.tails) trimEnd(t);
    for (std::string& t : e_.extras) trimEnd(t);
  }

 private:
  static void trimEnd(std::string& t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
  }

  // Text that no form takes goes after the clause it follows.
  void addTail(char c) {
    // current_ is set to -1 only right after a clause was added to extras, so back() has an
    // element here.
    std::string& to = current_ >= 0 ? e_.tails[current_] : e_.extras.back();
    // A tail never begins with a blank; withTail puts in the separating one when the line is
    // built.
    if (c == ' ' && (to.empty() || to.back() == ' ')) return;
    to.push_back(c);
  }

  // Extended dialect: forms are recognised only where a word begins, a take
  // covers the whole of the word it ends in, and every word that no form
  // takes is kept.
  int stepExtended(int pos) {
    const char c = at(pos);
    if (c == ' ') {
      addTail(' ');
      return pos + 1;
    }
    // Keeps a form from being recognised in the middle of a longer word, as "RECORD " would be in
    // "MYRECORD ".
    const bool wordStart = pos == s_.first || at(pos - 1) == ' ';
    if (wordStart) {
      if (isQuote(c)) {
        // The literal is copied in one go, so clause words inside it are not mistaken for clauses.
        if (const LiteralSpan* lit = literalAt(pos)) {
          for (int k = pos; k <= lit->last; ++k) addTail(at(k));
          return lit->last + 1;
        }
      }
      // These are tried before kForms because some would match there with another meaning: "RECORD
      // DELIMITER IS X" would be taken by "RECORD " with DELIMITER as the record key.
      for (std::string_view start : kExtraStarts) {
        if (!matches(pos, start)) continue;
        e_.extras.emplace_back(start.substr(0, start.size() - 1));
        current_ = -1;
        // Scanning goes on at the blank that ends the start text, so that blank is appended as the
        // separator before the clause's next word.
        return pos + static_cast<int>(start.size()) - 1;
      }
      // Reset so that the value after step tells whether a form was taken; without one, the
      // position that step returned is ignored and the word is kept below.
      taken_ = -1;
      int next = step(pos);
      if (taken_ >= 0) {
        current_ = taken_;
        // A take may stop inside a word: "ORGANIZATION IS INDEXED" stops after the I, and the
        // remaining NDEXED must not become tail text. If the take already went past the blank
        // after its word, the character before next is a blank and the following word is left
        // alone.
        if (next > pos && at(next - 1) != ' ')
          while (next <= s_.end && at(next) != ' ') ++next;
        return next;
      }
    }
    // The word goes to the tail of the clause last taken, or to the last extra clause.
    int end = pos;
    for (; end <= s_.end && at(end) != ' '; ++end) addTail(at(end));
    return end;
  }

  // The blanks outside the sentence also end the loops that look for the end of a word, and let a
  // form with a trailing blank match a word that stands right before the period.
  char at(int k) const { return (k >= s_.first && k <= s_.end) ? s_.text[k] : ' '; }
  // The extended dialect's literals open at either quote character.
  bool isQuote(char c) const { return c == s_.quoteChar || (s_.extended && (c == '\'' || c == '"')); }

  bool matches(int pos, std::string_view form) const {
    for (std::size_t i = 0; i < form.size(); ++i)
      if (at(pos + static_cast<int>(i)) != form[i]) return false;
    return true;
  }

  // The literal whose opening quote stands at `pos`, if any.
  const LiteralSpan* literalAt(int pos) const {
    // Binary search for the first span that begins at or after pos; it depends on the spans being
    // in ascending order.
    int lo = 0, hi = s_.literalCount;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (s_.literals[mid].first < pos)
        lo = mid + 1;
      else
        hi = mid;
    }
    // A span that reaches past this sentence is not used; the quote then counts as an ordinary
    // character of a word.
    if (lo < s_.literalCount && s_.literals[lo].first == pos && s_.literals[lo].last <= s_.end) return &s_.literals[lo];
    return nullptr;
  }

  // Both positions are needed because resume may lie past the blank after the word, or inside a
  // word that was cut, while the search for THRU has to start from the word's real end.
  struct Taken {
    int resume;  // where scanning goes on
    int after;   // index right after the word's last character
  };

  // Copies the word that begins at `v` into the field. A quoted word runs
  // through its literal and is kept whole; any other word runs to the next
  // blank and is fitted to the field's width.
  Taken word(int v, SelectWord& field, int width, Fit fit) {
    if (isQuote(at(v))) {
      if (const LiteralSpan* lit = literalAt(v)) {
        int len = lit->last - v + 1;
        // Limits only what is stored; scanning still goes on after the whole literal.
        if (len > kSelectWordRoom) len = kSelectWordRoom;
        for (int i = 0; i < len; ++i) field.text[i] = at(v + i);
        int after = lit->last + 1;
        return {at(after) == ' ' ? after + 1 : after, after};
      }
    }
    int len = 0;
    while (at(v + len) != ' ') ++len;
    const int after = v + len;
    // A word of no length, when v stands on a blank, also ends here and leaves the field as it
    // was.
    if (len <= width) {
      for (int i = 0; i < len; ++i) field.text[i] = at(v + i);
      return {after + 1, after};
    }
    // With the assignment's width of 25, a word of 28 characters keeps its first 25, and scanning
    // goes on at the remaining three.
    if (fit == Fit::Stop) {
      for (int i = 0; i < width; ++i) field.text[i] = at(v + i);
      return {v + width, after};
    }
    // With the track limit's width of 5, "1234567" is stored as "12347": four leading characters
    // and the last one.
    for (int i = 0; i < width - 1; ++i) field.text[i] = at(v + i);
    field.text[width - 1] = at(v + len - 1);
    return {after + 1, after};
  }

  // Without a matching form the scan moves on one character and stores nothing. In the basic
  // dialect that is how the rest of a word is passed over after its first letter was taken.
  int step(int pos) {
    const char c = at(pos);
    // Longer forms stand before the shorter ones they begin with. If "RECORD " came first, "RECORD
    // KEY IS X" would give KEY as the record key.
    for (const Form& form : kForms) {
      if (form.text[0] != c) continue;
      if (form.onlyWhileBlank && fieldPresent(e_, form.field)) continue;
      if (!matches(pos, form.text)) continue;
      return take(form, pos, pos + static_cast<int>(form.text.size()));
    }
    return pos + 1;
  }

  int take(const Form& form, int pos, int v) {
    int width = 0;
    taken_ = static_cast<int>(form.field);
    // The basic dialect goes on one position into the form's own text, where "MULTIPLE REEL"
    // inside "FOR MULTIPLE REEL" is passed over because the field is already set. Here the
    // leftover words would be kept as a tail, so the whole form is skipped.
    if (s_.extended && form.take == Take::Mark) {
      *letterField(e_, form.field) = form.mark;
      return v;
    }
    // Taking only the letter would store the same L but leave SEQUENTIAL behind as tail text, and
    // the clause would be written with that word twice. The 15 is the length of the two words with
    // their blank.
    if (s_.extended && form.field == Field::Organization && matches(v, "LINE SEQUENTIAL")) {
      e_.organization = 'L';
      return v + 15;
    }
    switch (form.take) {
      case Take::OptionalName: e_.optional = true; [[fallthrough]];
      case Take::Word: {
        SelectWord* field = wordField(e_, form.field, width);
        return word(v, *field, width, form.fit).resume;
      }
      case Take::Letter: *letterField(e_, form.field) = at(v); return v + 1;
      // These forms end without a blank, so v is the blank and the letter follows it: "ACCESS MODE
      // IS RANDOM" gives R.
      case Take::LetterAfterOne: *letterField(e_, form.field) = at(v + 1); return v + 2;
      case Take::Mark: *letterField(e_, form.field) = form.mark; return pos + 1;
      case Take::MarkPastNext: *letterField(e_, form.field) = form.mark; return v + 1;
      case Take::FileLimits: {
        Taken limit = word(v, e_.fileLimit, 30, Fit::Last);
        // The 6 covers the blank after the lower limit and the five characters of "THRU ". In "A
        // THRU B" with A at 0, after is 1 and the upper word begins at 7.
        if (at(limit.after) == ' ' && matches(limit.after + 1, "THRU "))
          return word(limit.after + 6, e_.upperFileLimit, 30, Fit::Stop).resume;
        return limit.resume;
      }
    }
    return pos + 1;
  }

  const SentenceText& s_;
  SelectEntry& e_;
  int taken_ = -1;   // the field of the form last taken
  // Starting at 0 sends text that comes before any clause to the file name's tail.
  int current_ = 0;  // tail slot that unrecognised text goes to; -1: the last extra clause
};

// Writes text into the output line from a column on, never past its end.
// The SELECT layout writes through a ColumnCursor, words by their length.
void putWord(ColumnCursor& to, const SelectWord& w, int n) {
  to.text(std::string_view(w.text, static_cast<std::size_t>(n)));
}
void putWord(ColumnCursor& to, const SelectWord& w) { putWord(to, w, w.length()); }

// How much of a word the first line writes: a quoted word ends at its
// closing quote. (A shorter literal that a second SELECT or ASSIGN of the
// sentence wrote over a longer one leaves the rest of the longer one in the
// field, after that quote.)
int firstLineLength(const SelectWord& w, char quote) {
  const int n = w.length();
  if (w.text[0] != quote) return n;
  // Starts past the opening quote, which would otherwise be found as the closing one.
  for (int i = 1; i < n; ++i)
    if (w.text[i] == quote) return i + 1;
  return n;
}

// Where the separator after a word of the first line goes: after the closing
// quote of a quoted word, else at the first blank after its first column.
int separatorColumn(const OutputLine& out, int column, const SelectWord& w, char quote) {
  // The column is computed rather than searched for, since a literal may contain blanks.
  if (w.text[0] == quote) return column + firstLineLength(w, quote);
  // Reads the line itself, so the word must already be written. A name of five characters at
  // column 19 ends at 23 and gives 24; a blank name gives 20.
  int c = column + 1;
  while (c <= kOutputColumns && out.at(c) != ' ') ++c;
  return c;
}

// This is the order in which clauses are written and the index into present and laterFrom. The
// tail of clause i is in slot 2 + i.
enum Clause {
  kOrganization,
  kFileStatus,
  kMultiple,
  kAccess,
  kProcessing,
  kRecordKey,
  kNominalKey,
  kActualKey,
  kReserve,
  kFileLimit,
  kTrackArea,
  kTrackLimit,
  kClauses,
};

void writeClause(ColumnCursor& to, const SelectEntry& e, int clause) {
  switch (clause) {
    case kOrganization:
      to.text("ORGANIZATION IS ");
      // Only the first letter was stored, so the word is rebuilt from it; any letter other than I,
      // R or L gives SEQUENTIAL.
      to.text(e.organization == 'I'   ? "INDEXED"
              : e.organization == 'R' ? "RELATIVE"
              : e.organization == 'L' ? "LINE SEQUENTIAL"
                                      : "SEQUENTIAL");
      break;
    case kFileStatus:
      to.text("FILE STATUS IS ");
      putWord(to, e.fileStatus);
      break;
    case kMultiple: to.text(e.multiple == 'R' ? "FOR MULTIPLE REEL" : "FOR MULTIPLE UNIT"); break;
    case kAccess:
      to.text("ACCESS MODE IS ");
      // Any letter other than S or D gives RANDOM.
      to.text(e.access == 'S' ? "SEQUENTIAL" : e.access == 'D' ? "DYNAMIC" : "RANDOM");
      break;
    case kProcessing: to.text("PROCESSING MODE IS SEQUENTIAL"); break;
    case kRecordKey:
      to.text("RECORD KEY IS ");
      putWord(to, e.recordKey);
      break;
    case kNominalKey:
      to.text("NOMINAL KEY IS ");
      putWord(to, e.nominalKey);
      break;
    case kActualKey:
      to.text("ACTUAL KEY IS ");
      putWord(to, e.actualKey);
      break;
    case kReserve:
      to.text("RESERVE ");
      if (e.reserve == 'N') {
        to.text("NO ALTERNATE AREAS");
      } else {
        to.put(e.reserve);
        // Compares the digit as a character: 0 and 1 take the singular, 2 to 9 the plural.
        to.text(static_cast<unsigned char>(e.reserve) <= '1' ? " ALTERNATE AREA" : " ALTERNATE AREAS");
      }
      break;
    case kFileLimit:
      if (e.upperFileLimit.present()) {
        to.text("FILE-LIMITS ARE ");
        putWord(to, e.fileLimit);
        to.text(" THRU ");
        putWord(to, e.upperFileLimit);
      } else {
        to.text("FILE-LIMIT IS ");
        putWord(to, e.fileLimit);
      }
      break;
    case kTrackArea:
      to.text("TRACK-AREA IS ");
      putWord(to, e.trackArea);
      to.text(" CHARACTERS");
      break;
    case kTrackLimit:
      to.text("TRACK-LIMIT IS ");
      putWord(to, e.trackLimit);
      // The length is tested as well, so that 10 or 15 is not written with the singular.
      to.text(e.trackLimit.length() == 1 && e.trackLimit.text[0] == '1' ? " TRACK" : " TRACKS");
      break;
    default: break;
  }
}

}  // namespace

int SelectWord::length() const { return fieldLength(text); }

// A blank means "not given" throughout: present(), fieldPresent and the layout all test for it.
// Words carry no terminator, so the whole room is filled with blanks and length() finds the end.
void SelectEntry::clear() {
  for (SelectWord* w : {&fileName, &assignment, &fileStatus, &recordKey, &nominalKey, &actualKey, &fileLimit,
                        &upperFileLimit, &trackArea, &trackLimit})
    std::memset(w->text, ' ', sizeof w->text);
  optional = false;
  organization = multiple = access = processing = reserve = ' ';
  for (std::string& t : tails) t.clear();
  extras.clear();
}

namespace {

// The optional mark and the five single-letter fields.
constexpr int kPackedLetters = 6;
constexpr int kPackedWords = 10;

// Packing and unpacking both go through this list, so its order is the order of the words in the
// packed bytes.
const SelectWord* packedWord(const SelectEntry& e, int i) {
  const SelectWord* words[kPackedWords] = {&e.fileName,  &e.assignment, &e.fileStatus,     &e.recordKey, &e.nominalKey,
                                           &e.actualKey, &e.fileLimit,  &e.upperFileLimit, &e.trackArea, &e.trackLimit};
  return words[i];
}

// A text of the extended dialect: two length bytes, then its characters.
std::size_t packedTextSize(const std::string& t) { return 2 + std::min<std::size_t>(t.size(), 65535); }

// The length goes high byte first, so 300 characters are stored as 1 and 44. The cut at 65535 is
// what two bytes can hold and has to agree with packedTextSize, which reserved the room.
char* packText(char* at, const std::string& t) {
  const std::size_t n = std::min<std::size_t>(t.size(), 65535);
  *at++ = static_cast<char>(n >> 8);
  *at++ = static_cast<char>(n & 0xFF);
  std::memcpy(at, t.data(), n);
  return at + n;
}

const char* unpackText(const char* from, std::string& t) {
  // The bytes are read as unsigned, since a plain char may be negative from 128 on and would spoil
  // the length.
  const std::size_t n =
      static_cast<std::size_t>(static_cast<unsigned char>(from[0])) << 8 | static_cast<unsigned char>(from[1]);
  t.assign(from + 2, n);
  return from + 2 + n;
}

}  // namespace

void packSelectEntry(const SelectEntry& e, PackedEntries& to) {
  int lengths[kPackedWords];
  // The room is computed in full before the single append; the extra byte holds the number of
  // extra clauses.
  std::size_t size = kPackedLetters + 1;
  for (const std::string& t : e.tails) size += packedTextSize(t);
  for (const std::string& t : e.extras) size += packedTextSize(t);
  for (int i = 0; i < kPackedWords; ++i) {
    lengths[i] = packedWord(e, i)->length();
    // One byte is enough for the length, since a word has at most kSelectWordRoom (72) characters.
    size += 1 + static_cast<std::size_t>(lengths[i]);
  }
  char* at = to.append(size);
  *at++ = e.optional ? 'X' : ' ';
  *at++ = e.organization;
  *at++ = e.multiple;
  *at++ = e.access;
  *at++ = e.processing;
  *at++ = e.reserve;
  for (int i = 0; i < kPackedWords; ++i) {
    *at++ = static_cast<char>(lengths[i]);
    std::memcpy(at, packedWord(e, i)->text, static_cast<std::size_t>(lengths[i]));
    at += lengths[i];
  }
  for (const std::string& t : e.tails) at = packText(at, t);
  *at++ = static_cast<char>(e.extras.size() < 255 ? e.extras.size() : 255);
  for (std::size_t i = 0; i < e.extras.size() && i < 255; ++i) at = packText(at, e.extras[i]);
}

const char* unpackSelectEntry(const char* from, SelectEntry& e) {
  // Needed before the copying below: only the characters up to each word's length were packed, and
  // the rest of the field has to be blank.
  e.clear();
  e.optional = *from++ == 'X';
  e.organization = *from++;
  e.multiple = *from++;
  e.access = *from++;
  e.processing = *from++;
  e.reserve = *from++;
  for (int i = 0; i < kPackedWords; ++i) {
    const int length = static_cast<unsigned char>(*from++);
    // Casting away const is allowed because e itself is not const; packedWord merely returns its
    // words that way for the packing side.
    std::memcpy(const_cast<SelectWord*>(packedWord(e, i))->text, from, static_cast<std::size_t>(length));
    from += length;
  }
  for (std::string& t : e.tails) from = unpackText(from, t);
  const int extras = static_cast<unsigned char>(*from++);
  e.extras.resize(static_cast<std::size_t>(extras));
  for (std::string& t : e.extras) from = unpackText(from, t);
  return from;
}

void parseSelectSentence(const SentenceText& sentence, SelectEntry& entry) {
  // Besides removing old values, this lets the forms that are taken only while their field is
  // blank match again.
  entry.clear();
  Scan(sentence, entry).run();
}

namespace {

std::string wordText(const SelectWord& w) { return std::string(w.text, static_cast<std::size_t>(w.length())); }

void withTail(std::string& text, const std::string& tail) {
  if (!tail.empty()) text += " " + tail;
}

// Gathers all clauses as strings before writing, because a tail can make a clause longer than a
// line and only the last one gets the period.
void layOutExtended(IdentEnvContext& ctx, const SelectEntry& e, const bool (&present)[kClauses]) {
  std::vector<std::string> lines;
  std::string first = e.optional ? "SELECT OPTIONAL " : "SELECT ";
  first += wordText(e.fileName);
  withTail(first, e.tails[0]);
  first += ", ASSIGN TO ";
  first += wordText(e.assignment);
  withTail(first, e.tails[1]);
  lines.push_back(first);
  // writeClause and textEnd are used on ctx.outputLine, so a blank line is swapped in for each
  // clause and the former contents are put back afterwards.
  OutputLine scratch;
  for (int i = 0; i < kClauses; ++i) {
    if (!present[i]) continue;
    scratch.clear();
    OutputLine& out = ctx.outputLine;
    std::swap(out, scratch);
    ColumnCursor to{out, 1};
    writeClause(to, e, i);
    int end = textEnd(ctx);
    // The clause was written from column 1, so the column after its text is one more than its
    // length: "ACCESS MODE IS RANDOM" has 21 characters and ends at 22.
    std::string text(out.text, static_cast<std::size_t>(end - 1));
    std::swap(out, scratch);
    withTail(text, e.tails[2 + i]);
    lines.push_back(text);
  }
  // Extra clauses come after all rebuilt ones, in source order among themselves.
  for (const std::string& extra : e.extras) lines.push_back(extra);
  ctx.outputLine.clear();
  int column = 12;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    writeWrappedClause(ctx, column, lines[i], i + 1 < lines.size() ? ',' : '.');
    column += 2;
  }
}

}  // namespace

void layOutSelectEntry(IdentEnvContext& ctx, const SelectEntry& e) {
  const char quote = ctx.options.quoteChar;
  // The entries must stand in the order of the Clause values, which index this array.
  bool present[kClauses] = {
      e.organization != ' ', e.fileStatus.present(), e.multiple != ' ',      e.access != ' ',
      e.processing != ' ',   e.recordKey.present(),  e.nominalKey.present(), e.actualKey.present(),
      e.reserve != ' ',      e.fileLimit.present(),  e.trackArea.present(),  e.trackLimit.present(),
  };
  // laterFrom[i]: some clause from i on is present.
  bool laterFrom[kClauses + 1];
  // Lets the last clause ask for laterFrom[i + 1] without a special case.
  laterFrom[kClauses] = false;
  // Filled from the back. With only the organization (0) and the record key (5) present, entries 0
  // to 5 are true and the rest false, so the first clause gets a comma and the record key the
  // period.
  for (int i = kClauses - 1; i >= 0; --i) laterFrom[i] = present[i] || laterFrom[i + 1];
  if (isExtended(ctx.options)) return layOutExtended(ctx, e, present);

  OutputLine& out = ctx.outputLine;
  out.clear();
  // Column 12 plus the length of the text put there: 16 for "SELECT OPTIONAL ", 7 for "SELECT ".
  const int nameColumn = e.optional ? 28 : 19;
  out.put(12, e.optional ? "SELECT OPTIONAL " : "SELECT ");
  ColumnCursor name{out, nameColumn};
  putWord(name, e.fileName, firstLineLength(e.fileName, quote));
  const int comma = separatorColumn(out, nameColumn, e.fileName, quote);
  out.putChar(comma, ',');
  ColumnCursor assign{out, comma + 2};
  assign.text("ASSIGN TO ");
  // Saved before the word is written, because the cursor moves on with it and separatorColumn
  // needs the column where the word begins.
  const int assignColumn = assign.column;
  putWord(assign, e.assignment, firstLineLength(e.assignment, quote));
  // Without any clause to follow, the entry ends on this line with a period.
  out.putChar(separatorColumn(out, assignColumn, e.assignment, quote), laterFrom[0] ? ',' : '.');
  writeLine(ctx);

  ClauseLines lines(ctx, 12);
  for (int i = 0; i < kClauses; ++i) {
    if (!present[i]) continue;
    out.clear();
    ColumnCursor to{out, lines.nextLine()};
    writeClause(to, e, i);
    // The separator depends on the clauses after this one, hence i + 1; present[i] itself is
    // already known to be true.
    lines.endLine(textEnd(ctx), laterFrom[i + 1]);
  }
}
