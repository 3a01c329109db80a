// The clause-per-line writer of rebuilt entries (SELECT, FD and SD): after
// the entry's first line, each clause stands on a line of its own, two
// columns to the right of the line before it, followed by a comma when
// another clause follows and by a period after the last.
//
// Usage: the caller writes the first line itself; for each further clause it
// takes the clause's column from nextLine(), puts the clause's text in the
// OutputLine and ends the line with endLine(column after the text, more).
#pragma once

#include "files/card_io.h"
#include "files/source_context.h"

class ClauseLines {
 public:
  // `firstColumn`: the column of the first line's text.
  ClauseLines(SourceContext& ctx, int firstColumn) : ctx_(ctx), column_(firstColumn) {}

  // The column of the next clause line.
  int nextLine() { return column_ += 2; }
  // Puts the separator at `end` (a comma when `more` clauses follow, else a
  // period) and writes the line.
  void endLine(int end, bool more) {
    ctx_.outputLine.putChar(end, more ? ',' : '.');
    writeLine(ctx_);
  }

 private:
  SourceContext& ctx_;
  int column_;
};
