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
