// Statement layout: breaks the prepared Procedure Division text into lines
// and indents them by the keyword classes of the primary and auxiliary
// indent tables, with the B margin and literal continuation.
//
// Promise to callers: every finished line is written through writeLine; a
// pending paragraph label (columns 8-15 of the OutputLine, labelPending) goes
// out on the first line written, and labelPending is off when the call
// returns. Text of any length is laid out in one pass without allocation;
// nothing is written beyond column 72 and no character of the text is lost
// or written twice (the one exception being the period that the word of a
// class 2 keyword carries, which also stands on a line of its own after it).
// Nothing of the layout state carries into the next call except breakPoint.
#pragma once

struct ProcedureContext;

constexpr int kStatementLinePositions = 100;

struct LayoutState {
  bool labelPending = false;  // a label stands in columns 8-15 of the OutputLine

  // The StatementLine under construction; position 0 goes to column 12 or 16.
  char line[kStatementLinePositions]{};
  int position = 0;     // where the next character goes
  long lineSerial = 0;  // counts the lines started, to tell lines apart
  // Columns the line stands left of its place: a word too long for the room
  // after B margin 16 may move into columns 12-15. Position p of the line
  // then lies lineShift columns left of where it would otherwise go.
  int lineShift = 0;

  // Sentence state (reset at every sentence start).
  int nestingLevel = 0;  // 0..5
  int savedLevel = 0;    // 0..5
  char lastClass = ' ';  // ' ' (none), '1', '2', '4' or '6'
  bool sentenceStart = true;
  bool conditionSeen = false;
  bool alternativeSeen = false;
  bool auxiliaryActive = false;
  bool continuationIndent = false;
  bool sentenceEnded = false;

  // Kept across sentences.
  bool inLiteralLayout = false;  // off at the start of every batch
  int rightLimit = 61;           // fixed at each sentence start
  int breakText = -1;            // breakPoint: text index of the last blank...
  int breakPosition = -1;        // ...its line position...
  long breakLine = -1;           // ...and the line it stands on
};

// Lays out text[0..length) (at least one blank before its first character).
void layOutStatementText(ProcedureContext& ctx, const char* text, int length);
