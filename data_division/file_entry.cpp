// FD and SD entries: compacting, clause recognition and the rebuilt entry.
#include "data_division/file_entry.h"

#include <string>
#include <string_view>
#include <vector>

#include "data_division/data_context.h"
#include "files/card_io.h"
#include "files/clause_lines.h"
#include "files/extended_lines.h"
#include "files/fixed_field.h"

namespace {

// Joins the cards of a file entry into one run of text, picks its clauses out into fixed fields,
// and writes the entry anew with those clauses in a fixed order. addEntryLine has to take in the
// entry's cards before writeFileEntry runs, because recognition closes the text with blanks. The
// extended dialect takes its own path, which keeps unrecognised words as tails or extra clauses;
// the other path passes over them. Both work on the state in ctx.fileSection and finish by
// entering the record description phase and writing the held comments.
bool isQuote(char c) { return c == '\'' || c == '"'; }

// The compacted text with the reads past its end giving blanks.
class Scan {
 public:
  // The view does not own its characters, so the text must not grow while a Scan on it is in use;
  // both recognisers append their closing blanks first.
  explicit Scan(std::string_view text) : text_(text) {}
  std::size_t size() const { return text_.size(); }
  char at(std::size_t i) const { return i < text_.size() ? text_[i] : ' '; }
  bool stands(std::size_t i, std::string_view form) const {
    // substr throws beyond the size, and copyWord can return size + 1: when RECORD is the last
    // word, the copy starts at the end of the text and the test for TO one past it.
    return i <= text_.size() && text_.substr(i).starts_with(form);
  }
  // Index of the blank that ends the word beginning at i.
  std::size_t wordEnd(std::size_t i) const {
    while (i < text_.size() && text_[i] != ' ') ++i;
    return i;
  }
  // Copies the word at i into the field (the first N characters; with
  // keepLast, a longer word ends with its last character in the last
  // position). Returns the position after the blank that ends the word.
  template <std::size_t N>
  std::size_t copyWord(std::size_t i, char (&field)[N], bool keepLast = false) const {
    std::size_t end = wordEnd(i);
    for (std::size_t k = i; k < end; ++k) {
      std::size_t slot = k - i;
      // With N = 8, INVENTORY1 gives INVENTO1 under keepLast and INVENTOR without it. A shorter
      // word leaves the rest of the field untouched, so the field must be blank beforehand.
      if (slot < N)
        field[slot] = text_[k];
      else if (keepLast)
        field[N - 1] = text_[k];
      else
        break;
    }
    return end + 1;
  }

 private:
  std::string_view text_;
};

// Returns the length of the first form standing at i, or 0.
std::size_t formAt(const Scan& s, std::size_t i, std::initializer_list<std::string_view> forms) {
  // The first match wins, so callers list longer forms first: with "DATA RECORD " ahead of "DATA
  // RECORD IS ", the word IS would be taken as the record name.
  for (std::string_view form : forms)
    if (s.stands(i, form)) return form.size();
  return 0;
}

// Each group tries its forms at i; on a match it fills its fields and
// returns where scanning goes on, otherwise 0.
std::size_t recordNameGroup(const Scan& s, std::size_t i, FileEntry& e) {
  if (std::size_t n = formAt(s, i, {"DATA RECORDS ARE ", "DATA RECORD IS ", "DATA RECORDS ", "DATA RECORD "})) {
    // Data record and report names share recordName, so an entry keeps whichever clause comes
    // first, and recordKind tells the writers which wording to use.
    e.recordKind[0] = ' ';
    return s.copyWord(i + n, e.recordName);
  }
  if (std::size_t n = formAt(s, i, {"REPORT IS ", "REPORTS ARE "})) {
    e.recordKind[0] = 'R';
    return s.copyWord(i + n, e.recordName);
  }
  return 0;
}

// For RECORD CONTAINS 80 TO 120 the minimum is 80 and the maximum 120; with a single size the
// maximum stays unset. The word CHARACTERS is left for the caller to pass over.
std::size_t recordContainsGroup(const Scan& s, std::size_t i, FileEntry& e) {
  std::size_t n = formAt(s, i, {"RECORD CONTAINS ", "RECORD "});
  if (n == 0) return 0;
  std::size_t next = s.copyWord(i + n, e.minimumSize);
  // The word has ended at the blank before `next`; TO may follow it.
  if (s.stands(next, "TO ")) next = s.copyWord(next + 3, e.maximumSize);
  return next;
}

std::size_t blockGroup(const Scan& s, std::size_t i, FileEntry& e) {
  std::size_t n = formAt(s, i, {"BLOCK CONTAINS ", "BLOCK "});
  if (n == 0) return 0;
  std::size_t q = i + n;
  // The unit is known only after the number, so the number goes into blockRecords first.
  for (std::size_t copied = 0; s.at(q) != ' ';) {
    e.blockRecords[copied++] = s.at(q);
    if (copied == sizeof e.blockRecords) break;  // q stays on the fourth character
    ++q;
  }
  while (q < s.size() && s.at(q) == ' ') ++q;
  // In BLOCK CONTAINS 800 CHARACTERS the next word starts with C, so 800 moves to blockCharacters
  // and blockRecords is blanked again. Only one of the two stays filled, which is how the writers
  // choose the unit.
  if (s.at(q) != 'R') {
    std::memcpy(e.blockCharacters, e.blockRecords, sizeof e.blockCharacters);
    std::memset(e.blockRecords, ' ', sizeof e.blockRecords);
  }
  return q + 1;
}

// Takes a single letter, S for STANDARD, and returns the position of the T; the caller has to pass
// over the rest of the word.
std::size_t letterAfter(const Scan& s, std::size_t at, char& field) {
  field = s.at(at);
  return at + 1;
}

std::size_t labelGroup(const Scan& s, std::size_t i, FileEntry& e) {
  // ARE must be tested before the plain LABEL RECORDS form, or its A would be stored as the label
  // value.
  if (s.stands(i, "LABEL RECORDS ARE ")) return letterAfter(s, i + 18, e.label[0]);
  if (s.stands(i, "LABEL RECORD IS")) return letterAfter(s, i + 16, e.label[0]);
  if (s.stands(i, "LABEL RECORDS ")) return letterAfter(s, i + 14, e.label[0]);
  // LABEL RECORD with its value directly after it.
  if (s.stands(i, "LABEL RECORD STANDARD ") || s.stands(i, "LABEL RECORD OMITTED "))
    return letterAfter(s, i + 13, e.label[0]);
  return 0;
}

std::size_t recordingModeGroup(const Scan& s, std::size_t i, FileEntry& e) {
  std::size_t n = formAt(s, i, {"RECORDING MODE IS ", "RECORDING MODE "});
  if (n == 0) return 0;
  return letterAfter(s, i + n, e.recordingMode[0]);
}

// Must run after the entry's last line has been written, since each comment is copied over the
// start of the output line. Clearing the list keeps the comments from being written again.
void writeHeldComments(DataContext& ctx) {
  for (const CardImage& comment : ctx.fileSection.heldComments) {
    std::memcpy(ctx.outputLine.text, comment.text, kCardColumns);
    writeLine(ctx);
  }
  ctx.fileSection.heldComments.clear();
}

}  // namespace

// Quote, blank and end states live in t, so literals and gaps carry over from card to card. The
// first word collected becomes the file name, so FD or SD must not stand in columns 8 to 72 of the
// card.
void addEntryLine(CompactedText& t, const CardImage& card) {
  // On a continuation line inside a literal the first quote resumes it.
  bool resuming = card.at(7) == '-' && t.literalQuote != ' ';
  for (int column = 8; column <= 72 && !t.ended; ++column) {
    char c = card.at(column);
    if (c != ' ') {
      if (isQuote(c)) {
        // Treated as a closing quote, it would let a period later in the literal end the entry.
        if (resuming && c == t.literalQuote) {
          // stays inside the literal
        } else if (t.literalQuote == ' ') {
          t.literalQuote = c;
        } else if (c == t.literalQuote) {
          t.literalQuote = ' ';
        }
      }
      resuming = false;
    }
    if (!t.started) {
      if (c == ' ') continue;
      t.started = true;
    }
    // A period inside a literal is ordinary text; outside one it ends the entry, and later calls
    // add nothing.
    if (c == '.' && t.literalQuote == ' ') {
      t.ended = true;
      break;
    }
    if (c == ' ') {
      t.pendingBlank = true;  // of a run of blanks only the last is kept
      continue;
    }
    if (t.pendingBlank) {
      t.text.push_back(' ');
      t.pendingBlank = false;
    }
    // Dropped only after a pending blank has been written, so "A, B" becomes "A B" while "A , B"
    // keeps two blanks.
    if (c == ',' || c == ';') continue;
    t.text.push_back(c);
  }
}

void recogniseFileEntry(CompactedText& t, FileEntry& e) {
  if (t.pendingBlank) t.text.push_back(' ');
  t.pendingBlank = false;
  // Most forms end in a blank, so LABEL RECORD OMITTED at the very end matches only with this one
  // added.
  t.text.push_back(' ');
  Scan s(t.text);
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = 0;
    // Until a name is found nothing else is tried; on a leading blank copyWord copies nothing and
    // moves on by one.
    if (fieldUnset(e.fileName)) next = s.copyWord(i, e.fileName, true);
    if (next == 0 && fieldUnset(e.recordName)) next = recordNameGroup(s, i, e);
    if (next == 0 && fieldUnset(e.minimumSize)) next = recordContainsGroup(s, i, e);
    if (next == 0 && fieldUnset(e.blockRecords) && fieldUnset(e.blockCharacters)) next = blockGroup(s, i, e);
    if (next == 0 && fieldUnset(e.label)) next = labelGroup(s, i, e);
    if (next == 0 && fieldUnset(e.recordingMode)) next = recordingModeGroup(s, i, e);
    // Zero means no group matched. The step is one character, not one word, which also walks over
    // the remains of words taken by their first letter.
    i = next != 0 ? next : i + 1;
  }
}

namespace {

// Clauses the extended dialect keeps as they stand.
constexpr std::string_view kExtraStarts[] = {"RECORD IS VARYING ", "RECORD VARYING ", "LINAGE ", "CODE-SET ",
                                             "VALUE OF "};

std::string fieldString(std::string_view text) { return std::string(text); }

void withTail(std::string& text, const std::string& tail) {
  if (!tail.empty()) text += " " + tail;
}

// Each clause is built as a whole string with its tail, so that the writing loop can tell which
// one is last. The extra clauses follow the recognised ones, wherever they stood in the entry.
void writeExtendedEntry(DataContext& ctx) {
  FileSectionState& fs = ctx.fileSection;
  FileEntry& e = fs.entry;
  FileEntryRest& rest = fs.rest;
  std::vector<std::string> lines;
  std::string first = fieldString(fieldText(e.fileName));
  withTail(first, rest.tails[0]);
  if (!fieldUnset(e.recordName)) {
    // A tail here holds further record names: DATA RECORDS ARE A B leaves A in recordName and B in
    // the tail, which calls for the plural wording.
    first += e.recordKind[0] == 'R' ? " REPORT IS " : rest.tails[1].empty() ? " DATA RECORD IS " : " DATA RECORDS ARE ";
    first += fieldText(e.recordName);
    withTail(first, rest.tails[1]);
  }
  lines.push_back(first);
  if (!fieldUnset(e.minimumSize)) {
    std::string text = "RECORD CONTAINS " + fieldString(fieldText(e.minimumSize));
    if (!fieldUnset(e.maximumSize)) text += " TO " + fieldString(fieldText(e.maximumSize));
    text += " CHARACTERS";
    withTail(text, rest.tails[2]);
    lines.push_back(text);
  }
  if (!fieldUnset(e.blockRecords) || !fieldUnset(e.blockCharacters)) {
    const bool inRecords = !fieldUnset(e.blockRecords);
    std::string text = "BLOCK CONTAINS " +
                       fieldString(inRecords ? fieldText(e.blockRecords) : fieldText(e.blockCharacters)) +
                       (inRecords ? " RECORDS" : " CHARACTERS");
    withTail(text, rest.tails[3]);
    lines.push_back(text);
  }
  if (!fieldUnset(e.label)) {
    std::string text = std::string("LABEL RECORDS ARE ") + (e.label[0] == 'S' ? "STANDARD" : "OMITTED");
    withTail(text, rest.tails[4]);
    lines.push_back(text);
  }
  if (!fieldUnset(e.recordingMode)) {
    std::string text = std::string("RECORDING MODE IS ") + e.recordingMode[0];
    withTail(text, rest.tails[5]);
    lines.push_back(text);
  }
  for (const std::string& extra : rest.extras) lines.push_back(extra);
  ctx.outputLine.put(8, std::string_view(e.levelIndicator, 2));
  int column = 12;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    writeWrappedClause(ctx, column, lines[i], i + 1 < lines.size() ? ',' : '.');
    column += 2;
  }
  // The other fields keep their values. As recognition fills mostly unset fields, they must be
  // blanked before the next entry is recognised.
  e.levelIndicator[0] = e.levelIndicator[1] = ' ';
  fs.justWritten = true;
  fs.phase = FileSectionPhase::RecordDescription;
  writeHeldComments(ctx);
}

}  // namespace

// Goes word by word, so a form can match only at the start of a word. A word that starts no clause
// joins the tail of the clause begun last, or of the file name if none has begun.
void recogniseFileEntryExtended(CompactedText& t, FileEntry& e, FileEntryRest& rest) {
  if (t.pendingBlank) t.text.push_back(' ');
  t.pendingBlank = false;
  t.text.push_back(' ');
  rest.clear();
  Scan s(t.text);
  int current = 0;
  auto addWord = [&](std::size_t from, std::size_t to) {
    // A negative current means the newest extra clause; it is set only right after one has been
    // added, so back() has an element.
    std::string& tail = current >= 0 ? rest.tails[current] : rest.extras.back();
    if (!tail.empty()) tail.push_back(' ');
    tail.append(t.text, from, to - from);
  };
  std::size_t i = 0;
  while (i < s.size() && s.at(i) == ' ') ++i;
  if (i < s.size()) i = s.copyWord(i, e.fileName, true);
  while (i < s.size()) {
    // Blanks can stand in pairs where a comma had one on either side, and at the end of the text.
    if (s.at(i) == ' ') {
      ++i;
      continue;
    }
    bool started = false;
    // Tried before the field groups, because RECORD IS VARYING also begins with "RECORD " and
    // would give IS as the minimum size.
    for (std::string_view start : kExtraStarts) {
      if (!s.stands(i, start)) continue;
      rest.extras.emplace_back(start.substr(0, start.size() - 1));
      current = -1;
      i += start.size();
      started = true;
      break;
    }
    if (started) continue;
    // BLOCK CONTAINS n TO m: kept as it stands.
    if (std::size_t n = formAt(s, i, {"BLOCK CONTAINS ", "BLOCK "})) {
      // For BLOCK CONTAINS 5 TO 10 RECORDS this is the position of TO. The block fields hold one
      // number, so the range becomes an extra clause, and the scan resumes at 5 to collect its
      // words.
      std::size_t after = s.wordEnd(i + n) + 1;
      if (s.stands(after, "TO ")) {
        rest.extras.emplace_back(t.text.substr(i, n - 1));
        current = -1;
        i += n;
        continue;
      }
    }
    std::size_t next = 0;
    // Group numbers are the indexes into rest.tails that writeExtendedEntry reads, so the two must
    // change together.
    int group = -1;
    if (fieldUnset(e.recordName) && (next = recordNameGroup(s, i, e)) != 0)
      group = 1;
    else if (fieldUnset(e.minimumSize) && (next = recordContainsGroup(s, i, e)) != 0)
      group = 2;
    else if (fieldUnset(e.blockRecords) && fieldUnset(e.blockCharacters) && (next = blockGroup(s, i, e)) != 0)
      group = 3;
    else if (fieldUnset(e.label) && (next = labelGroup(s, i, e)) != 0)
      group = 4;
    else if (fieldUnset(e.recordingMode) && (next = recordingModeGroup(s, i, e)) != 0)
      group = 5;
    if (group >= 0) {
      current = group;
      // A take that ends inside a word covers the rest of it.
      if (next > 0 && next - 1 < s.size() && s.at(next - 1) != ' ') next = s.wordEnd(next) + 1;
      // The writer adds CHARACTERS itself; left in the text, the word would become a tail and
      // appear twice.
      if (group == 2 && s.stands(next, "CHARACTERS ")) next += 11;
      i = next;
      continue;
    }
    std::size_t end = s.wordEnd(i);
    addWord(i, end);
    i = end + 1;
  }
}

void writeFileEntry(DataContext& ctx) {
  FileSectionState& fs = ctx.fileSection;
  FileEntry& e = fs.entry;
  if (isExtended(ctx.options)) {
    recogniseFileEntryExtended(fs.entryText, e, fs.rest);
    return writeExtendedEntry(ctx);
  }
  recogniseFileEntry(fs.entryText, e);

  const bool recordNamed = !fieldUnset(e.recordName);
  const bool contains = !fieldUnset(e.minimumSize);
  const bool block = !fieldUnset(e.blockRecords) || !fieldUnset(e.blockCharacters);
  const bool label = !fieldUnset(e.label);
  const bool mode = !fieldUnset(e.recordingMode);
  // These flags tell endLine whether another clause follows, so they must list the clauses in the
  // order written below.
  const bool afterContains = block || label || mode;
  const bool afterName = contains || afterContains;

  OutputLine& out = ctx.outputLine;
  out.put(8, std::string_view(e.levelIndicator, 2));
  int end = out.put(12, fieldText(e.fileName));
  ClauseLines lines(ctx, 12);
  if (recordNamed) {
    std::string_view words = e.recordKind[0] == 'R' ? "REPORT IS " : "DATA RECORD IS ";
    // The extra 1 is room for the mark after the name. Starting in column 33, a 24-character data
    // record name ends the clause exactly in column 72, while one of 30 would need column 78.
    int length = static_cast<int>(words.size()) + fieldLength(e.recordName) + 1;
    int start = end + 1;
    if (start + length - 1 > 72) {
      // Too long for the first line: the clause takes a line of its own.
      writeLine(ctx);
      start = lines.nextLine();
    }
    end = out.put(start, words);
    end = out.put(end, fieldText(e.recordName));
    lines.endLine(end, afterName);
  } else if (!afterName) {
    lines.endLine(end, false);
  } else {
    writeLine(ctx);
  }

  if (contains) {
    end = out.put(lines.nextLine(), "RECORD CONTAINS ");
    end = out.put(end, fieldText(e.minimumSize));
    if (!fieldUnset(e.maximumSize)) {
      end = out.put(end, " TO ");
      end = out.put(end, fieldText(e.maximumSize));
    }
    // Written even if the entry left the word out, since recognition does not record its presence.
    end = out.put(end, " CHARACTERS");
    lines.endLine(end, afterContains);
  }
  if (block) {
    const bool inRecords = !fieldUnset(e.blockRecords);
    end = out.put(lines.nextLine(), "BLOCK CONTAINS ");
    end = out.put(end, inRecords ? fieldText(e.blockRecords) : fieldText(e.blockCharacters));
    end = out.put(end, inRecords ? " RECORDS" : " CHARACTERS");
    lines.endLine(end, label || mode);
  }
  if (label) {
    end = out.put(lines.nextLine(), "LABEL RECORDS ARE ");
    // Only the first letter was kept, so whatever does not start with S is written as OMITTED.
    end = out.put(end, e.label[0] == 'S' ? "STANDARD" : "OMITTED");
    lines.endLine(end, mode);
  }
  if (mode) {
    end = out.put(lines.nextLine(), "RECORDING MODE IS ");
    out.putChar(end, e.recordingMode[0]);
    lines.endLine(end + 1, false);
  }

  e.levelIndicator[0] = e.levelIndicator[1] = ' ';
  fs.justWritten = true;
  fs.phase = FileSectionPhase::RecordDescription;
  writeHeldComments(ctx);
}
