// Statement layout: breaks the prepared Procedure Division text into lines
// and indents them by the keyword classes of the primary and auxiliary
// indent tables, with the B margin and literal continuation.
//
// Promise to callers: every finished line is written through writeLine; a
// pending paragraph label (columns 8-15 of the OutputLine, labelPending) goes
// out on the first line written.
#pragma once

struct RunContext;

struct LayoutState {
  bool labelPending = false;  // a label stands in columns 8-15 of the OutputLine
};

// Lays out text[0..length) (at least one blank before its first character).
void layOutStatementText(RunContext& ctx, const char* text, int length);
