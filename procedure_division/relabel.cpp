#include "procedure_division/relabel.h"

#include <cstring>

#include "files/extended_lines.h"
#include "procedure_division/paragraph_references.h"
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

}  // namespace

int relabelStatementText(const ProcedureContext& ctx, const char* text, int length, char* out, int capacity) {
  const char quoteChar = ctx.options.quoteChar;
  const int replacement = labelLength(ctx);
  const bool extended = isExtended(ctx.options);
  ReferenceScanner scanner(text, length, quoteChar);
  int written = 0;
  char previous = ' ';  // the start of the text counts as after a blank
  auto emit = [&](char c) {
    if (written < capacity) out[written++] = c;
    previous = c;
  };
  int i = 0;
  while (i < length) {
    char c = text[i];
    // The extended dialect opens a literal at either quote character.
    if (c == quoteChar || (extended && (c == '\'' || c == '"'))) {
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
        if (const ParagraphEntry* entry = findParagraph(ctx, key)) {
          char label[6];
          int resume = end;
          if (!extended) {
            labelText(ctx, *entry, label);
          } else if (!resolveParagraphReference(ctx, scanner, text, length, i, end, *entry, label, resume)) {
            while (i < end) emit(text[i++]);  // digits where a number stands
            continue;
          }
          for (int k = 0; k < replacement; ++k) emit(label[k]);
          // A qualifier's section name is written as it stands.
          for (i = end; i < resume; ++i) emit(text[i]);
          continue;
        }
      }
    }
    emit(c);
    ++i;
  }
  return written;
}
