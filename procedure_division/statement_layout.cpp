// Statement layout: the character loop over one batch of statement text,
// sentence handling, overflow at the right limit and the placing of a
// finished StatementLine into the OutputLine.
#include "procedure_division/statement_layout.h"

#include <array>
#include <cstring>

#include "files/card_io.h"
#include "files/indent_table.h"
#include "procedure_division/procedure_context.h"
#include "procedure_division/statement_layout_engine.h"

namespace {

constexpr int kNarrowLimit = 57;  // positions that fit in columns 16-72
constexpr int kWideLimit = 61;    // positions that fit in columns 12-72

}  // namespace

void layOutStatementText(ProcedureContext& ctx, const char* text, int length) {
  if (text == nullptr || length < 0) length = 0;
  StatementLayout layout(ctx, text, length);
  layout.run();
}

StatementLayout::StatementLayout(ProcedureContext& ctx, const char* text, int length)
    : ctx_(ctx),
      s_(ctx.layout),
      text_(text),
      length_(length),
      quote_(ctx.options.quoteChar),
      zr612_(ctx.is612()),
      eitherQuote_(ctx.options.dialect == Dialect::Extended),
      literalQuote_(ctx.options.quoteChar) {}

void StatementLayout::run() {
  s_.inLiteralLayout = false;
  pos_ = 0;
  startSentence();
  Step step = Step::Next;
  while (step != Step::Done) {
    switch (step) {
      case Step::Next: step = atEnd() ? Step::Done : lookAtCharacter(); break;
      case Step::CopyCharacter: step = atEnd() ? Step::Done : copyCharacter(); break;
      case Step::EndSentence: step = endSentence(); break;
      case Step::Done: break;
    }
  }
  finish();
}

// Step 1: a new sentence on a new line at level 0.
void StatementLayout::startSentence() {
  startLine(0);
  resetSentenceState();
  if (zr612_)
    s_.rightLimit = kWideLimit;
  else
    s_.rightLimit = (ctx_.options.procedureBMargin == 16 || s_.labelPending) ? kNarrowLimit : kWideLimit;
  skipBlanks();
}

// Step 2: inside a literal every character is copied; outside, a keyword
// acts by its class.
StatementLayout::Step StatementLayout::lookAtCharacter() {
  if (s_.inLiteralLayout) return Step::CopyCharacter;
  if (!lookUp()) return Step::CopyCharacter;
  s_.continuationIndent = false;
  const int before = pos_;
  const Step next = classAction(ctx_.lookup.code);
  // A class 2 keyword whose word is the period that ends the sentence leaves
  // the text on that period. The period is copied on the next line, where it
  // ends the sentence; were it looked up again, a key that matches the blank
  // before it (a table line without its key length compares one character)
  // would start the class over and over, writing lines without end.
  if (next == Step::Next && pos_ == before) return Step::CopyCharacter;
  return next;
}

// Step 3: the character at hand goes to the current position.
StatementLayout::Step StatementLayout::copyCharacter() {
  s_.sentenceStart = false;
  const char c = current();
  s_.line[s_.position] = c;
  const int limit = (s_.inLiteralLayout ? literalLimit() : s_.rightLimit) + s_.lineShift;
  if (s_.position >= limit) return overflow();
  if (c == '.' && periodEndsHere()) {
    if (!s_.inLiteralLayout) {
      resetSentenceState();
      return Step::EndSentence;
    }
  } else {
    if (togglesLiteral(c)) s_.inLiteralLayout = !s_.inLiteralLayout;
    if (!s_.inLiteralLayout && c == ' ') recordBreak();
  }
  ++pos_;
  ++s_.position;
  copyPlainRun();
  return atEnd() ? Step::Done : Step::Next;
}

// The characters that would each only be copied by step 3 go in at once: in
// a literal those up to its closing quote, outside one those up to the next
// blank, period or quote, or up to where a key of the table in use could
// begin (the lookup would fail everywhere else); and always only those
// that stay below the limit, which the step itself deals with.
void StatementLayout::copyPlainRun() {
  int p = pos_;
  int at = s_.position;
  if (s_.inLiteralLayout) {
    const int limit = literalLimit() + s_.lineShift;
    while (p < length_ && at < limit && text_[p] != literalQuote_) s_.line[at++] = text_[p++];
  } else {
    const IndentTable& table = activeTable();
    const int limit = s_.rightLimit + s_.lineShift;
    if (!mayBeginKey(table, text_[p - 1])) {
      while (p < length_ && at < limit) {
        const char c = text_[p];
        if (c == ' ' || c == '.' || isQuote(c)) break;
        s_.line[at++] = c;
        ++p;
        if (mayBeginKey(table, c)) break;  // a key can begin after it
      }
    }
  }
  pos_ = p;
  s_.position = at;
}

// Step 4: the character just placed does not fit; it is taken off the line
// and laid out again on the next one.
StatementLayout::Step StatementLayout::overflow() {
  s_.line[s_.position] = ' ';
  if (s_.inLiteralLayout) {
    continueLiteral();
    return Step::Next;
  }
  if (current() == ' ') {
    writeStatementLine();
    startLine(indentation());
    skipBlanks();
    return Step::Next;
  }
  bool breakUsable = s_.breakLine == s_.lineSerial;
  if (breakUsable) {
    breakUsable = false;
    for (int p = 0; p < s_.breakPosition; ++p)
      if (s_.line[p] != ' ') breakUsable = true;
  }
  if (!breakUsable) return moveWordLeft();
  pos_ = s_.breakText;
  std::memset(s_.line + s_.breakPosition, ' ', kStatementLinePositions - s_.breakPosition);
  writeStatementLine();
  s_.continuationIndent = true;
  startLine(indentation());
  skipBlanks();
  return Step::Next;
}

// Overflow of a word that stands alone on its line (no blank to break at):
// the word moves left only as far as it must to end at the right limit; a
// word longer than the whole line is cut at the limit.
StatementLayout::Step StatementLayout::moveWordLeft() {
  int first = 0;
  while (first < s_.position && s_.line[first] == ' ') ++first;
  const int placed = s_.position - first;
  int ahead = 1;
  while (pos_ + ahead < length_ && text_[pos_ + ahead] != ' ' && !isQuote(text_[pos_ + ahead])) ++ahead;
  const int firstAt = first - s_.lineShift;  // where the word now begins
  int target = s_.rightLimit - (placed + ahead);
  if (target > firstAt) target = firstAt;
  if (target < minimumPosition()) target = minimumPosition();
  s_.breakLine = -1;
  if (target < firstAt) {
    const int shift = target < 0 ? -target : 0;
    const int to = target + shift;
    std::memmove(s_.line + to, s_.line + first, static_cast<std::size_t>(placed));
    std::memset(s_.line + to + placed, ' ', static_cast<std::size_t>(first - to));
    s_.lineShift = shift;
    s_.position = to + placed;
    return Step::CopyCharacter;
  }
  writeStatementLine();
  startLine(indentation());
  return Step::CopyCharacter;
}

// Step 5: the text stands on the period that ended the sentence.
StatementLayout::Step StatementLayout::endSentence() {
  pos_ += 2;
  if (pos_ > length_) pos_ = length_;
  placeLine();
  if (!ctx_.outputLine.blank(8, 72)) writeLine(ctx_);
  startLine(0);
  while (pos_ < length_ && text_[pos_] == ' ') ++pos_;
  if (atEnd()) return Step::Done;
  startSentence();
  return Step::Next;
}

// End of the text: the line under construction and a label still waiting
// are written; nothing of the layout state matters for the next batch.
void StatementLayout::finish() {
  if (lineHoldsText()) {
    writeStatementLine();
  } else if (s_.labelPending) {
    placeLine();
    writeLine(ctx_);
  }
  startLine(0);
  s_.continuationIndent = false;
}

int StatementLayout::indentation() const { return 4 * s_.nestingLevel + (s_.continuationIndent ? 8 : 0); }

void StatementLayout::startLine(int position) {
  std::memset(s_.line, ' ', kStatementLinePositions);
  s_.position = position;
  s_.lineShift = 0;
  ++s_.lineSerial;
}

bool StatementLayout::lineHoldsText() const {
  static constexpr auto kBlankLine = [] {
    std::array<char, kStatementLinePositions> line{};
    line.fill(' ');
    return line;
  }();
  return std::memcmp(s_.line, kBlankLine.data(), kStatementLinePositions) != 0;
}

void StatementLayout::flush() {
  if (lineHoldsText()) writeStatementLine();
  startLine(indentation() + (zr612_ ? 4 : 0));
  s_.sentenceStart = false;
}

void StatementLayout::flushIfText() {
  if (lineHoldsText()) flush();
}

void StatementLayout::writeStatementLine() {
  placeLine();
  writeLine(ctx_);
}

// Copies the StatementLine into the OutputLine: at column 12, or at column
// 16 when a label is pending or the B margin is 16 (zr611), less the columns
// a too long word moved the line left; a label that stands in columns 8-15
// is never overwritten.
void StatementLayout::placeLine() {
  OutputLine& out = ctx_.outputLine;
  if (zr612_) {
    std::memcpy(out.text + 11, s_.line, kWideLimit);
  } else if (s_.labelPending || ctx_.options.procedureBMargin == 16) {
    std::memcpy(out.text + 15 - s_.lineShift, s_.line, static_cast<std::size_t>(kNarrowLimit + s_.lineShift));
  } else {
    const int from = out.blank(8, 11) ? 0 : 4;
    std::memcpy(out.text + 11 + from, s_.line + from, static_cast<std::size_t>(kWideLimit - from));
  }
  s_.labelPending = false;
}

// The leftmost position a too long word may move to: never left of column
// 12, and columns 12-15 of a zr611 line that carries a label belong to the
// label. After B margin 16 (position 0 in column 16) that is -4.
int StatementLayout::minimumPosition() const {
  if (zr612_ || s_.labelPending) return 0;
  if (ctx_.options.procedureBMargin == 16) return ctx_.outputLine.blank(8, 15) ? -4 : 0;
  return ctx_.outputLine.blank(8, 11) ? 0 : 4;
}

// A literal is cut where the line really ends (column 72), so that no blanks
// join it when it is continued.
int StatementLayout::literalLimit() const {
  if (zr612_) return kWideLimit;
  return (s_.labelPending || ctx_.options.procedureBMargin == 16) ? kNarrowLimit : kWideLimit;
}

void StatementLayout::continueLiteral() {
  writeStatementLine();
  startLine(indentation());
  s_.line[s_.position] = literalQuote_;
  ++s_.position;
  ctx_.outputLine.at(7) = '-';
}

void StatementLayout::recordBreak() {
  s_.breakText = pos_;
  s_.breakPosition = s_.position;
  s_.breakLine = s_.lineSerial;
}

void StatementLayout::resetSentenceState() {
  s_.nestingLevel = 0;
  s_.savedLevel = 0;
  s_.lastClass = ' ';
  s_.sentenceStart = true;
  s_.conditionSeen = false;
  s_.continuationIndent = false;
  s_.alternativeSeen = false;
  s_.auxiliaryActive = false;
  s_.sentenceEnded = false;
}

bool StatementLayout::periodEndsHere() const { return pos_ + 1 >= length_ || text_[pos_ + 1] == ' '; }

void StatementLayout::skipABlank() {
  if (!atEnd() && text_[pos_] == ' ') ++pos_;
}

void StatementLayout::skipBlanks() {
  while (!atEnd() && text_[pos_] == ' ') ++pos_;
}

// The lookup starts one position before the character at hand, so that a
// key beginning with a blank matches only where a word begins.
const IndentTable& StatementLayout::activeTable() const {
  return s_.auxiliaryActive ? ctx_.auxiliaryTable : ctx_.primaryTable;
}

bool StatementLayout::lookUp() {
  const IndentTable& table = activeTable();
  if (!mayBeginKey(table, pos_ >= 1 ? text_[pos_ - 1] : ' ')) {
    ctx_.lookup.found = false;
    return false;
  }
  if (pos_ >= 1) {
    findIndentEntry(table, text_ + pos_ - 1, length_ - pos_ + 1, ctx_.lookup);
  } else {
    char window[21];
    window[0] = ' ';
    const int n = length_ < 20 ? length_ : 20;
    std::memcpy(window + 1, text_, static_cast<std::size_t>(n));
    findIndentEntry(table, window, n + 1, ctx_.lookup);
  }
  return ctx_.lookup.found;
}

void StatementLayout::deeper() {
  if (s_.nestingLevel < 5) ++s_.nestingLevel;
}

void StatementLayout::shallower() {
  if (s_.nestingLevel > 0) --s_.nestingLevel;
}

void StatementLayout::savedShallower() {
  if (s_.savedLevel > 0) --s_.savedLevel;
}
