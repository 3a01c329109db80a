// Internal to the statement layout: the engine that walks one batch of
// statement text. statement_layout.cpp holds the character loop, overflow and
// line placing; statement_layout_classes.cpp the keyword class actions and
// the word-copy steps. Not for use outside these two files.
#pragma once

#include "procedure_division/statement_layout.h"

struct ProcedureContext;
struct IndentTable;

class StatementLayout {
 public:
  StatementLayout(ProcedureContext& ctx, const char* text, int length);
  void run();

 private:
  // Where the character loop goes next.
  enum class Step { Next, CopyCharacter, EndSentence, Done };

  // Character loop.
  void startSentence();
  Step lookAtCharacter();
  Step copyCharacter();
  void copyPlainRun();
  Step overflow();
  Step moveWordLeft();
  Step endSentence();
  void finish();

  // Keyword class actions.
  Step classAction(char code);
  Step class1();
  Step class2();
  Step class3();
  Step class4();
  Step class5();
  Step class6();
  Step class7();
  Step class8();
  Step class9();

  // Copy steps.
  void copyWord();
  void copyTwoWords();
  void copyThreeWords();
  void labelShift();
  // Places one word (an optional leading blank, then the characters up to the
  // next blank); with periodRule a period followed by a blank ends it and the
  // sentence. Returns false when the sentence ended.
  bool placeWord(bool periodRule);
  void breakInsideWord();

  // Line handling.
  int indentation() const;
  void startLine(int position);
  bool lineHoldsText() const;
  void flush();
  void flushIfText();
  void writeStatementLine();
  void placeLine();
  void resetSentenceState();
  int literalLimit() const;
  int minimumPosition() const;
  void recordBreak();
  void continueLiteral();

  // Text handling.
  bool atEnd() const { return pos_ >= length_; }
  char current() const { return pos_ < length_ ? text_[pos_] : ' '; }
  bool periodEndsHere() const;
  void skipABlank();
  void skipBlanks();
  bool lookUp();
  const IndentTable& activeTable() const;
  void deeper();
  void shallower();
  void savedShallower();

  ProcedureContext& ctx_;
  LayoutState& s_;
  const char* text_;
  int length_;
  int pos_ = 0;
  char quote_;
  bool zr612_;
  // Extended dialect: a literal opens at either quote character and closes
  // at the one that opened it (literalQuote_).
  bool eitherQuote_ = false;
  char literalQuote_ = '\'';
  // Whether c opens or closes a literal where it stands; an opening quote
  // becomes literalQuote_.
  bool togglesLiteral(char c) {
    if (s_.inLiteralLayout) return c == literalQuote_;
    if (c == quote_ || (eitherQuote_ && (c == '\'' || c == '"'))) {
      literalQuote_ = c;
      return true;
    }
    return false;
  }
  bool isQuote(char c) const { return c == quote_ || (eitherQuote_ && (c == '\'' || c == '"')); }
};
