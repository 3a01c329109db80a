// Procedure Division pass 1: writes one work record per line to the work
// file (FILE2) and registers the short paragraph names.
//
// Entered with the PROCEDURE DIVISION header in currentCard; never returns.
// On leaving, the work file is complete and closed, the ParagraphTable sorted,
// and control is in layoutProcedureDivision.
#pragma once

struct RunContext;

[[noreturn]] void scanProcedureDivision(RunContext& ctx);
// The label that replaces a registered name (TAG001.., TG1000.., or the code).
// Writes 6 characters (zr612: the 2-character code and 4 blanks).
void labelText(const RunContext& ctx, const struct ParagraphEntry& entry, char (&label)[6]);
