#include "procedure_division/relabel.h"

#include <cstdint>
#include <cstring>

#include "files/extended_lines.h"
#include "procedure_division/paragraph_references.h"
#include "procedure_division/paragraph_table.h"
#include "procedure_division/procedure_context.h"

void normaliseAppend(const char* text, int length, char quoteChar, char* out, int& written, bool& inLiteral,
                     char* openQuote) {
  // With openQuote (the extended dialect) a literal opens at either quote
  // character, kept in *openQuote, and closes at the same one.
  const char otherQuote = openQuote ? (quoteChar == '"' ? '\'' : '"') : quoteChar;
  int w = written;
  int i = 0;
  while (i < length) {
    const char c = text[i];
    if (inLiteral) {
      // A literal stays as it stands.
      ++i;
      out[w++] = c;
      if (c == (openQuote ? *openQuote : quoteChar)) inLiteral = false;
    } else if (c == ' ') {
      // One blank, and none at the start; the blanks that follow are all
      // left out.
      if (w > 0 && out[w - 1] != ' ') out[w++] = ' ';
      for (++i; length - i >= 8; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, text + i, 8);
        if (eight != 0x2020202020202020ull) break;
      }
      while (i < length && text[i] == ' ') ++i;
    } else {
      out[w++] = c;
      ++i;
      if (c == quoteChar || c == otherQuote) {
        inLiteral = true;
        if (openQuote) *openQuote = c;
      } else {
        // The run of characters that stay as they are.
        while (i < length && text[i] != ' ' && text[i] != quoteChar && text[i] != otherQuote) out[w++] = text[i++];
      }
    }
  }
  written = w;
}

int normaliseStatementText(const char* text, int length, char quoteChar, char* out) {
  int written = 0;
  bool inLiteral = false;
  normaliseAppend(text, length, quoteChar, out, written, inLiteral);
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
  const char otherQuote = quoteChar == '"' ? '\'' : '"';
  ReferenceScanner scanner(text, length, quoteChar);
  int written = 0;
  char previous = ' ';  // the start of the text counts as after a blank
  // Characters [from, to) of the text go out; previous is the last of them.
  auto emitRun = [&](const char* from, int count) {
    const int room = capacity - written;
    const int n = count < room ? count : room;
    if (n > 0) {
      std::memcpy(out + written, from, static_cast<std::size_t>(n));
      written += n;
    }
    if (count > 0) previous = from[count - 1];
  };
  int i = 0;
  while (i < length) {
    const char c = text[i];
    // The extended dialect opens a literal at either quote character.
    if (c == quoteChar || (extended && c == otherQuote)) {
      // The literal through its closing quote, or to the end of the text.
      const void* close =
          i + 1 < length ? std::memchr(text + i + 1, c, static_cast<std::size_t>(length - i - 1)) : nullptr;
      const int end = close ? static_cast<int>(static_cast<const char*>(close) - text) + 1 : length;
      emitRun(text + i, end - i);
      i = end;
      continue;
    }
    if (opensWord(previous) && mayStartWord(c, quoteChar)) {
      // Look ahead at most 8 characters for the word's end.
      int end = i;
      while (end < length && end - i <= kParagraphNameLength && !endsWord(text[end])) ++end;
      int wordLength = end - i;
      if (wordLength >= 1 && wordLength <= kParagraphNameLength && mayBeParagraphName(ctx.paragraphs, c, wordLength)) {
        char key[kParagraphNameLength];
        std::memset(key, ' ', sizeof key);
        std::memcpy(key, text + i, wordLength);
        if (const ParagraphEntry* entry = findParagraph(ctx, key)) {
          char label[6];
          int resume = end;
          if (!extended) {
            labelText(ctx, *entry, label);
          } else if (!resolveParagraphReference(ctx, scanner, text, length, i, end, *entry, label, resume)) {
            emitRun(text + i, end - i);  // digits where a number stands
            i = end;
            continue;
          }
          emitRun(label, replacement);
          // A qualifier's section name is written as it stands.
          emitRun(text + end, resume - end);
          i = resume;
          continue;
        }
      }
    }
    // This character, and those after it up to the next literal or the next
    // one that follows a character opening a word.
    int j = i + 1;
    while (j < length && text[j] != quoteChar && !(extended && text[j] == otherQuote) && !opensWord(text[j - 1])) ++j;
    emitRun(text + i, j - i);
    i = j;
  }
  return written;
}
