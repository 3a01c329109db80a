/*
 * Compacts source lines into one running text, a character at a time with one character held back,
 * because whether a blank is kept depends on the character after it. addParagraphLine classifies a
 * whole line first, then passes it through feed, settle and keep, which share the held character
 * in FileControlText. startParagraphText comes first and finishParagraphText last;
 * dropTakenSentences may be called between lines.
 */
#include "identification_environment/paragraph_text.h"

#include "identification_environment/ident_env_state.h"

namespace {

constexpr unsigned char kInLiteral = 1;
constexpr unsigned char kLiteralFirst = 2;
constexpr unsigned char kLiteralLast = 4;
constexpr int kLineText = 65;  // columns 8-72

void keep(FileControlText& t, char c, unsigned char flags) {
  const int index = static_cast<int>(t.text.size());
  // Only the paragraph's very first character is exempt. Adding dropped keeps it that way after
  // sentences were taken from the front: a period that then lands on index 0 still ends a
  // sentence.
  if (!(flags & kInLiteral) && c == '.' && t.dropped + index >= 1) {
    t.sentenceEnds.push_back(index);
    t.text.push_back(' ');
    return;
  }
  if (flags & kLiteralFirst) t.literals.push_back({index, index});
  if ((flags & kLiteralLast) && !t.literals.empty()) t.literals.back().last = index;
  t.text.push_back(c);
}

// Decides the held-back character now that the one after it is known.
void settle(FileControlText& t, char next) {
  const char c = t.pending;
  const unsigned char flags = t.pendingFlags;
  t.havePending = false;
  if (!(flags & kInLiteral)) {
    if (c == ',' || c == ';') return;
    // The test looks at the source, not at the kept text: in "A , B" the first blank is followed
    // by the comma and stays, so two blanks end up between A and B.
    if (c == ' ' && next == ' ') return;
  }
  keep(t, c, flags);
}

void feed(FileControlText& t, char c, unsigned char flags) {
  if (!t.started) {
    if (c == ' ') return;
    t.started = true;
  }
  if (t.havePending) settle(t, c);
  t.pending = c;
  t.pendingFlags = flags;
  t.havePending = true;
}

}  // namespace

void startParagraphText(FileControlText& text) { text.reset(); }

void addParagraphLine(FileControlText& t, const CardImage& card, char quoteChar, bool eitherQuote) {
  unsigned char flags[kLineText];
  bool open = false;
  char quote = quoteChar;
  int openedAt = 0;
  for (int i = 0; i < kLineText; ++i) {
    const char c = card.at(8 + i);
    if (open) {
      flags[i] = kInLiteral;
      if (c == quote) {
        flags[i] |= kLiteralLast;
        open = false;
      }
    } else if (c == quoteChar || (eitherQuote && (c == '\'' || c == '"'))) {
      flags[i] = kInLiteral | kLiteralFirst;
      open = true;
      quote = c;
      openedAt = i;
    } else {
      flags[i] = 0;
    }
  }
  if (open) {
    // The line ends inside the literal: it ends with the line's text.
    int last = kLineText - 1;
    while (last > openedAt && card.at(8 + last) == ' ') flags[last--] = 0;
    flags[last] |= kLiteralLast;
  }
  // Feeding waits until the whole line is classified, since the trailing blanks of an unclosed
  // literal lose their literal flag only above.
  for (int i = 0; i < kLineText; ++i) feed(t, card.at(8 + i), flags[i]);
  feed(t, ' ', 0);
}

void finishParagraphText(FileControlText& t) {
  if (t.havePending) settle(t, '\0');
}

void dropTakenSentences(FileControlText& t) {
  if (t.sentenceEnds.empty()) return;
  const int taken = t.sentenceEnds.back() + 1;
  t.text.erase(t.text.begin(), t.text.begin() + taken);
  t.dropped += taken;
  t.sentenceEnds.clear();
  // Spans of the taken sentences end before their period; the others begin
  // after it.
  std::size_t kept = 0;
  for (const LiteralSpan& span : t.literals) {
    if (span.first < taken) continue;
    t.literals[kept++] = {span.first - taken, span.last - taken};
  }
  t.literals.resize(kept);
}
