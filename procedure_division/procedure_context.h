// The Procedure Division's part of a run, on top of the divisions before
// it: the work record and its transfer state, the keyword tables, the
// paragraph table, the two passes' and the statement layout's state, and
// whether an error block was written.
#pragma once

#include "data_division/data_context.h"
#include "files/indent_table.h"
#include "procedure_division/paragraph_table.h"
#include "procedure_division/procedure_state.h"
#include "procedure_division/statement_layout.h"
#include "procedure_division/work_record.h"

struct ProcedureContext : DataContext {
  using DataContext::DataContext;

  // Work file transfer.
  WorkRecord workRecord{};
  bool endOfWork = false;
  RecordStatus workStatus = RecordStatus::Ready;

  // Keyword tables and paragraph labels.
  IndentTable primaryTable{};
  IndentTable auxiliaryTable{};
  IndentLookup lookup;
  ParagraphTable paragraphs{};

  ProcedureState procedure;
  LayoutState layout;
  // Set by pass 2 when it writes an error block; decides the final message,
  // the XREF report and whether the work file is erased.
  bool errorsFlagged = false;
};
