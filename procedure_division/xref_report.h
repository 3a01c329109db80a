// Statement cross-reference report: asked for at the end of a normal run; pairs
// every registered paragraph name with its label through the work file.
//
// On return the report file (FILE1) is closed and the work file (FILE2)
// closed and erased.
#pragma once

struct ProcedureContext;

void writeXrefReport(ProcedureContext& ctx);
