// Several programs in one source file (extended dialect): every program's
// Procedure Division registers its paragraph names afresh, so that each
// program has labels of its own (TAG001 on in zr611; in zr612 the codes of
// the labels file from its first on). The XREF report of such a file is the
// reports of its programs one after another, in source order: each block
// pairs the names of one program in name order with its labels in label
// order, as the report of that program alone would.
//
// Promise to callers: with one program (and in the classic dialect, which
// never calls this) the paragraph table is left exactly as the classic
// rules leave it. The finished programs' entries, kept only when the report
// is due, are the one store of a run that grows with its input (ten bytes
// per registered name).
#pragma once

#include <cstdint>
#include <vector>

#include "procedure_division/paragraph_table.h"

struct ProcedureContext;

struct ProgramLabels {
  int programsScanned = 0;
  // zr612: the table as the labels file filled it, for the later programs.
  ParagraphEntry codes612[kParagraphEntries612];
  // The registered entries of the programs whose pass 2 is over (sorted by
  // name), one program after the other, and how many each program has.
  std::vector<ParagraphEntry> finished;
  std::vector<int> finishedCounts;
  bool lastKept = false;  // the table's own entries are kept already
  // The source's last program ended with END PROGRAM: the end line of the
  // output is a comment line, since no paragraph may follow it.
  bool endedByEndProgram = false;
};

// At the start of a program's scan: the paragraph table as a first program
// finds it (zr612: the codes reloaded as the labels file gave them).
void beginProgramLabels(ProcedureContext& ctx);
// At the end of a program's pass 2, when a further program follows and the
// report is due: its entries are kept for the report.
void keepProgramLabels(ProcedureContext& ctx);

// For the report: the number of programs whose labels it lists (1 unless
// entries were kept), and the table loaded with program `index`'s entries
// (sorted by name). The last program's entries are the table's own; unless
// its pass 2 kept them, they are kept before the first program is loaded.
int reportPrograms(const ProcedureContext& ctx);
void loadProgramLabels(ProcedureContext& ctx, int index);
