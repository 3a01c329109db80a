#include "procedure_division/relabel.h"

#include <cstring>
#include <string_view>

#include "files/extended_lines.h"
#include "procedure_division/paragraph_table.h"
#include "procedure_division/work_record.h"
#include "procedure_division/procedure_context.h"

int normaliseStatementText(const char* text, int length, char quoteChar, char* out, bool eitherQuote) {
  int i = 0;
  while (i < length && (text[i] == ' ' || text[i] == kEndMark)) ++i;
  int written = 0;
  bool inLiteral = false;
  char open = quoteChar;
  for (; i < length; ++i) {
    char c = text[i];
    if (c == kEndMark) continue;
    if (c == ' ' && !inLiteral && written > 0 && out[written - 1] == ' ') continue;
    out[written++] = c;
    if (!inLiteral && eitherQuote && (c == '\'' || c == '"')) open = c;
    if (c == open) {
      inLiteral = !inLiteral;
    } else if (c == ' ' && !inLiteral) {
      // The blanks and end marks that follow are all left out.
      while (i + 1 < length && (text[i + 1] == ' ' || text[i + 1] == kEndMark)) ++i;
    }
  }
  return written;
}

namespace {

bool endsWord(char c) { return c == ' ' || c == ',' || c == '.' || c == ';' || c == ')'; }

bool opensWord(char previous) { return previous == ' ' || previous == '(' || previous == ',' || previous == ';'; }

bool mayStartWord(char c, char quoteChar) {
  return !(c == ' ' || c == '.' || c == '(' || c == ',' || c == ';' || c == quoteChar);
}

// The word that ends right before `at` (blanks skipped), or "".
std::string_view wordBefore(const char* text, int at) {
  int end = at;
  while (end > 0 && text[end - 1] == ' ') --end;
  int start = end;
  while (start > 0 && !endsWord(text[start - 1]) && text[start - 1] != '(') --start;
  return std::string_view(text + start, static_cast<std::size_t>(end - start));
}

// The word that begins after `at` (blanks skipped), or "".
std::string_view wordAfter(const char* text, int length, int at) {
  int start = at;
  while (start < length && text[start] == ' ') ++start;
  int end = start;
  while (end < length && !endsWord(text[end])) ++end;
  return std::string_view(text + start, static_cast<std::size_t>(end - start));
}

bool allDigits(const char* word, int n) {
  for (int k = 0; k < n; ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  return true;
}

// Extended dialect: a name made of digits only is a paragraph reference only
// after PERFORM, GO (TO), THRU or THROUGH, and not as a count (PERFORM 3
// TIMES); elsewhere the digits are a number.
bool digitsNameIsReference(const char* text, int length, int i, int end) {
  std::string_view before = wordBefore(text, i);
  if (before != "PERFORM" && before != "TO" && before != "GO" && before != "THRU" && before != "THROUGH")
    return false;
  return wordAfter(text, length, end) != "TIMES";
}

// Extended dialect: the entry of a name defined in several sections, by
// the section named after it (IN or OF) or else by the section the
// statement stands in; null when the name is not among them.
const ParagraphEntry* sectionedEntry(const ProcedureContext& ctx, const char (&key)[kParagraphNameLength],
                                     const char* text, int length, int end) {
  const ProcedureState& ps = ctx.procedure;
  std::string_view section = ps.section;
  std::string_view qualifier = wordAfter(text, length, end);
  if (qualifier == "IN" || qualifier == "OF") {
    int at = end;
    while (at < length && text[at] == ' ') ++at;
    section = wordAfter(text, length, at + 2);
  }
  const ParagraphEntry* any = nullptr;
  for (const SectionedName& known : ps.sectionedNames) {
    if (std::memcmp(known.name, key, sizeof key) != 0) continue;
    if (known.section == section) return &known.entry;
    if (!any) any = &known.entry;
  }
  return any;
}

}  // namespace

int relabelStatementText(const ProcedureContext& ctx, const char* text, int length, char* out, int capacity) {
  const char quoteChar = ctx.options.quoteChar;
  const int replacement = labelLength(ctx);
  int written = 0;
  char previous = ' ';  // the start of the text counts as after a blank
  auto emit = [&](char c) {
    if (written < capacity) out[written++] = c;
    previous = c;
  };
  const bool eitherQuote = isExtended(ctx.options);
  int i = 0;
  while (i < length) {
    char c = text[i];
    if (c == quoteChar || (eitherQuote && (c == '\'' || c == '"'))) {
      const char open = c;
      emit(c);
      for (++i; i < length; ++i) {
        emit(text[i]);
        if (text[i] == open) {
          ++i;
          break;
        }
      }
      continue;
    }
    if (opensWord(previous) && mayStartWord(c, quoteChar)) {
      // Look ahead at most 8 characters for the word's end.
      int end = i;
      while (end < length && end - i <= kParagraphNameLength && !endsWord(text[end])) ++end;
      int wordLength = end - i;
      if (wordLength >= 1 && wordLength <= kParagraphNameLength) {
        char key[kParagraphNameLength];
        std::memset(key, ' ', sizeof key);
        std::memcpy(key, text + i, wordLength);
        const bool extended = isExtended(ctx.options);
        const ParagraphEntry* entry = nullptr;
        if (extended && allDigits(text + i, wordLength) && !digitsNameIsReference(text, length, i, end)) {
          // a number
        } else if (extended && ctx.procedure.repeatedNames) {
          entry = sectionedEntry(ctx, key, text, length, end);
          if (!entry) entry = findParagraph(ctx, key);
        } else {
          entry = findParagraph(ctx, key);
        }
        if (entry) {
          char label[6];
          labelText(ctx, *entry, label);
          for (int k = 0; k < replacement; ++k) emit(label[k]);
          i = end;
          continue;
        }
      }
    }
    emit(c);
    ++i;
  }
  return written;
}
