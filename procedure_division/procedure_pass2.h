// Procedure Division pass 2: reads the work file back, writes headers,
// comments and copied lines, replaces paragraph names by their labels and has
// the statement layout write the statements.
//
// layoutProcedureDivision lays out the work records up to the end-of-work
// record (or the file's end), then whatever statement text is still
// pending, and returns Stage::End. layOutStatements lays out whatever
// statement text is pending and does nothing when none is; afterwards
// nothing is pending. A type 3 record puts its label into columns
// 8-15 of the OutputLine and sets ctx.layout.labelPending; the label goes out
// with the paragraph's first line (or alone when the paragraph has no text).
#pragma once

#include "files/run_flow.h"
#include "procedure_division/paragraph_table.h"

struct ProcedureContext;

Stage layoutProcedureDivision(ProcedureContext& ctx);
void layOutStatements(ProcedureContext& ctx);

// One work record in ctx.workRecord, handled as pass 2 handles it. Returns
// false for the end-of-work record (type 7 or above).
bool layOutWorkRecord(ProcedureContext& ctx);
