// Statement layout: what each keyword class does to the line and the level,
// and the word-copy steps that place a keyword's words without looking them
// up.

#include "procedure_division/procedure_context.h"
#include "procedure_division/statement_layout_engine.h"

StatementLayout::Step StatementLayout::classAction(char code) {
  switch (code) {
    case '2': return class2();
    case '3': return class3();
    case '4': return class4();
    case '5': return class5();
    case '6': return class6();
    case '7': return class7();
    case '8': return class8();
    case '9': return class9();
    default: return class1();
  }
}

// A statement: a new line, one level deeper after anything but a statement.
StatementLayout::Step StatementLayout::class1() {
  if (!s_.sentenceStart && s_.lastClass != '2') {
    flush();
    if (s_.lastClass != '1') deeper();
  } else {
    // Text standing on the line (a word after a class 2 keyword, or the rest
    // of a sentence that a class 9 keyword ended) is written, not overwritten.
    flushIfText();
  }
  s_.position = indentation();
  s_.lastClass = '1';
  skipABlank();
  return Step::CopyCharacter;
}

// An alternative (ELSE): its word alone on a line, 2 further in; the second
// in a row takes the level one step out.
StatementLayout::Step StatementLayout::class2() {
  s_.lastClass = '2';
  flush();
  s_.position = indentation() + 2;
  skipABlank();
  copyWord();
  flush();
  if (s_.alternativeSeen) {
    shallower();
    savedShallower();
  }
  s_.alternativeSeen = true;
  s_.position = indentation();
  skipBlanks();
  return Step::Next;
}

// Opens the auxiliary table (EXEC SQL): its three words on a line of their
// own, under a condition one level below the condition's level.
StatementLayout::Step StatementLayout::class3() {
  s_.auxiliaryActive = true;
  if (s_.conditionSeen) {
    flush();
    s_.nestingLevel = s_.savedLevel;
    deeper();
    s_.position = indentation();
  }
  skipABlank();
  copyThreeWords();
  flush();
  s_.lastClass = '4';
  skipBlanks();
  return Step::Next;
}

// A phrase on a new line 4 further in; the level does not change.
StatementLayout::Step StatementLayout::class4() {
  flush();
  s_.position = indentation() + 4;
  skipABlank();
  return Step::CopyCharacter;
}

// Closes the auxiliary table (END-EXEC): its word on a line 4 further in,
// then one level out.
StatementLayout::Step StatementLayout::class5() {
  s_.auxiliaryActive = false;
  flush();
  s_.position = indentation() + 4;
  skipABlank();
  copyWord();
  if (s_.sentenceEnded) return Step::EndSentence;
  flush();
  shallower();
  s_.position = indentation();
  if (!atEnd()) ++pos_;
  if (atEnd()) {
    writeStatementLine();
    return Step::Done;
  }
  return Step::Next;
}

// A condition (IF): a new line at the level; one level deeper directly after
// another condition, one level out after an alternative.
StatementLayout::Step StatementLayout::class6() {
  s_.alternativeSeen = false;
  if (s_.sentenceStart) {
    flushIfText();
    s_.savedLevel = s_.nestingLevel;
  } else if (s_.lastClass == '2') {
    flushIfText();
    shallower();
    savedShallower();
  } else if (s_.lastClass == '6') {
    flush();
    deeper();
    s_.savedLevel = s_.nestingLevel;
  } else {
    flush();
    s_.savedLevel = s_.nestingLevel;
  }
  s_.position = indentation();
  s_.lastClass = '6';
  s_.conditionSeen = true;
  skipABlank();
  return Step::CopyCharacter;
}

// A scope terminator (END-IF): its word alone on a line 2 further in, then
// one level out.
StatementLayout::Step StatementLayout::class7() {
  flush();
  s_.position = indentation() + 2;
  skipABlank();
  copyWord();
  if (s_.sentenceEnded) return Step::EndSentence;
  flush();
  shallower();
  savedShallower();
  s_.position = indentation();
  skipBlanks();
  return Step::Next;
}

// A line at the level that acts as a condition for what follows.
StatementLayout::Step StatementLayout::class8() {
  flush();
  s_.position = indentation();
  skipABlank();
  s_.lastClass = '6';
  return Step::CopyCharacter;
}

// A conditional phrase (AT END): one level deeper, its three words copied as
// they stand, the text after them on the same line. The blank stepped over
// after the words is not placed, so it is no break point: a later overflow
// on the line goes back to the last blank the copy steps placed.
StatementLayout::Step StatementLayout::class9() {
  flush();
  deeper();
  s_.position = indentation();
  skipABlank();
  copyTwoWords();
  copyWord();
  if (!atEnd()) {
    ++pos_;
    ++s_.position;
  }
  return Step::Next;
}

// zr611: the first word after a pending label moves 4 right, clear of the
// label's columns.
void StatementLayout::labelShift() {
  if (!zr612_ && s_.labelPending) {
    s_.position += 4;
    s_.labelPending = false;
  }
}

void StatementLayout::copyWord() {
  s_.sentenceEnded = false;
  labelShift();
  placeWord(true);
}

void StatementLayout::copyTwoWords() {
  s_.sentenceEnded = false;
  labelShift();
  placeWord(false);
  placeWord(false);
}

void StatementLayout::copyThreeWords() {
  s_.sentenceEnded = false;
  placeWord(false);
  placeWord(false);
  placeWord(false);
}

bool StatementLayout::placeWord(bool periodRule) {
  if (atEnd()) return true;
  // A word outside a literal that would cross the right limit goes whole to
  // a new line; one too long for any line moves left as far as it must.
  if (!s_.inLiteralLayout) {
    const int lead = current() == ' ' ? 1 : 0;
    int width = 0;
    for (int i = pos_ + lead; i < length_ && text_[i] != ' '; ++i) ++width;
    if (s_.position - s_.lineShift + lead + width > s_.rightLimit) {
      if (lineHoldsText()) {
        writeStatementLine();
        startLine(indentation());
      }
      pos_ += lead;
      if (s_.position + width > s_.rightLimit) {
        int target = s_.rightLimit - width;
        if (target < minimumPosition()) target = minimumPosition();
        if (target < s_.position) {
          // The line is empty here: left of position 0 it moves as a whole.
          s_.lineShift = target < 0 ? -target : 0;
          s_.position = target + s_.lineShift;
        }
      }
    }
  }
  bool first = true;
  while (!atEnd()) {
    const char c = current();
    if (!first && c == ' ') break;
    first = false;
    const int limit = (s_.inLiteralLayout ? literalLimit() : s_.rightLimit) + s_.lineShift;
    if (s_.position >= limit) breakInsideWord();
    s_.line[s_.position] = c;
    if (togglesLiteral(c)) {
      s_.inLiteralLayout = !s_.inLiteralLayout;
    } else if (c == ' ') {
      if (!s_.inLiteralLayout) recordBreak();
    } else if (periodRule && c == '.' && !s_.inLiteralLayout && periodEndsHere()) {
      resetSentenceState();
      s_.sentenceEnded = true;
      return false;
    }
    ++pos_;
    ++s_.position;
  }
  return true;
}

// A word that reaches the end of the line inside a literal continues it on
// the next line; outside one it is cut there.
void StatementLayout::breakInsideWord() {
  if (s_.inLiteralLayout) {
    continueLiteral();
  } else {
    writeStatementLine();
    startLine(indentation());
  }
}
