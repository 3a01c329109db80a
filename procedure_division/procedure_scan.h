// Procedure Division pass 1: writes one work record per line to the work
// file (FILE2) and registers the short paragraph names.
//
// Entered with the PROCEDURE DIVISION header in currentCard.
// It writes the division's opening lines (blank, EJECT, blank, the header),
// creates the work file and, in zr611, empties the ParagraphTable (zr612's
// table arrives holding the labels file's codes). While it reads, the line
// reader hands EJECT lines over (ReadMode::DeliverEjectLines); they become copied
// lines, so they keep their place. Pass 1 reads to the end of the input: on
// leaving, endOfInput is set and currentCard holds the last line read, the
// work file is complete (ending with a type 7 record) and closed, the
// ParagraphTable sorted by name; it returns Stage::ProcedureLayout.
#pragma once

#include "files/run_flow.h"
#include "procedure_division/paragraph_table.h"

struct ProcedureContext;

Stage scanProcedureDivision(ProcedureContext& ctx);

// One line of the division in ctx.currentCard, handled as the scan handles
// it: zero, one or two work records written, names registered, the NOTE
// state updated.
void scanProcedureLine(ProcedureContext& ctx);
