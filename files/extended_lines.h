// Source lines that the extended dialect treats apart from the classic rules,
// shared by every division: COPY statements that begin anywhere in area A or
// B (copied through line for line up to their period, REPLACING phrases over
// several lines included), and level numbers that begin in area A.
//
// Promise to callers: these are pure tests on a card, except
// copyStatementThrough, which copies the line in hand and, when the
// statement does not end on it, the lines that follow up to the one that
// holds its period (or to the end of the input, which the caller then meets).
// In the classic dialect none of these is used.
#pragma once

#include <string>

#include "files/card_image.h"
#include "files/run_options.h"

struct SourceContext;

inline bool isExtended(const RunOptions& options) { return options.dialect == Dialect::Extended; }

// A line whose first word (columns 8-72) is COPY followed by a blank, on a
// line that is neither a comment nor a continuation line.
bool beginsCopyStatement(const CardImage& card);

// Follows a COPY statement line by line to its period; literals and
// ==pseudo-text== may hold periods that end nothing. Comment lines are
// passed over.
struct CopyStatementScan {
  char quote = ' ';
  bool pseudoText = false;
  bool ended = false;
  void line(const CardImage& card);
};

// Copies the COPY statement that begins on currentCard through, line for
// line, with copyCard. Literals and ==pseudo-text== may hold periods.
void copyStatementThrough(SourceContext& ctx);

// The level number at column 8 (one or two digits followed by a blank), or
// 0 when the line does not begin with one.
int levelNumberAt8(const CardImage& card);

// A level number that describes data below a record (02-49, 66, 88).
inline bool isSubordinateLevel(int level) { return (level >= 2 && level <= 49) || level == 66 || level == 88; }

// Writes one clause line of a rebuilt entry from `column`, ended by
// `separator`; a text too long for the line is broken at a blank outside
// literals and goes on four columns further right (a word longer than the
// room starts as far left as it must, never left of column 12), so that
// nothing passes column 72. Whatever stands in the OutputLine left of
// `column` goes out with the first line.
void writeWrappedClause(SourceContext& ctx, int column, const std::string& text, char separator);
