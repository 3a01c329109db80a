// Procedure Division pass 2: reads the work file back, writes headers,
// comments and copied lines, replaces paragraph names by their labels and has
// the statement layout write the statements.
//
// layoutProcedureDivision never returns: at the end of the work records it
// calls finishRun. layOutStatements lays out whatever statement text is
// pending and does nothing when none is (finishRun calls it once more);
// afterwards nothing is pending. A type 3 record puts its label into columns
// 8-15 of the OutputLine and sets ctx.layout.labelPending; the label goes out
// with the paragraph's first line (or alone when the paragraph has no text).
#pragma once

#include "procedure_division/paragraph_table.h"

struct RunContext;

[[noreturn]] void layoutProcedureDivision(RunContext& ctx);
void layOutStatements(RunContext& ctx);

// One work record in ctx.workRecord, handled as pass 2 handles it. Returns
// false for the end-of-work record (type 7 or above).
bool layOutWorkRecord(RunContext& ctx);
