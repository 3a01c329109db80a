// Line composition for the data description entry layout: the current column
// of the entry being written in the OutputLine, the clause column where its
// further lines begin, and the placing rules for keywords, names, separators
// and value texts.
//
// Promise to callers: nothing is ever put beyond column 72 (column 7 holds
// only the hyphen of a continued literal); no word of the entry is lost or
// repeated; every line goes out through writeLine. An empty line is written
// only where a clause step writes the line as it stands (the first clause
// line or the COPY line of an entry without a level number). A text that does not fit on the current line moves to a
// new line at the clause column; one that does not fit there either is placed as far left as needed, never left of
// column 12.
#pragma once

#include <string_view>

#include "files/card_image.h"

struct DataContext;

constexpr int kLeftmostShift = 12;

class DataLayout {
 public:
  DataLayout(DataContext& ctx, int column, int clauseColumn);

  int column() const { return c_; }
  void setColumn(int column) { c_ = column; }
  int clauseColumn() const { return clauseColumn_; }
  char at(int column) const;
  void blankAt(int column);

  // Writes the line as it stands, even when it is empty, and goes on at the
  // clause column.
  void startClauseLine();
  // Writes the line as it stands, even when it is empty; the column stays.
  void writeLineAsItStands();
  // Takes the word being written off the end of the line (column 72 and, from
  // column 71 leftwards, every character up to the first blank), writes the
  // line and goes on at the clause column.
  void breakLineAtWord();
  // Ends a line inside a literal: the next line resumes it with a hyphen in
  // column 7 and the quote character under the literal's opening quote.
  void continueLiteralLine();

  // Puts a fixed text at the current column (a new line first when it would
  // pass column 72; broken at its blanks when it is longer than a line).
  void putText(std::string_view text);
  // Puts a keyword that a value text follows after one blank, keeping room
  // for the value's first character on the same line.
  void putKeywordBeforeText(std::string_view keyword);
  // Leaves one blank.
  void skip() { ++c_; }
  // A name written character by character: a name that would reach column 71
  // moves whole to a new line, so that it ends by column 70.
  void putName(const char* field, int width);
  // A name after a keyword that stays on its line: moved to a new line only
  // when it would end beyond column 71.
  void putNameAfterKeyword(const char* field, int width);
  // The comma and blank between two clauses.
  void putSeparator();
  // The entry's period; the line is written.
  void putPeriodAndWrite();
  // Writes the value text (a VALUE clause's text, or the condition values
  // of a level-88 entry) by the literal and line-breaking rules.
  void putValueText(const char* text, int length);

 private:
  bool lineEmpty() const;
  void emitLine();
  // Writes the line when it holds text and goes on at the clause column.
  void newLine();
  void placeWord(const char* word, int n, int lastAllowed);

  DataContext& ctx_;
  OutputLine& line_;
  int c_;
  int clauseColumn_;
  int quoteColumn_ = 0;
  char literalQuote_ = ' ';  // the quote character of the literal in progress
  int linesWritten_ = 0;
};
