// Procedure Division pass 2: reads the work file back, writes headers,
// comments and copied lines, replaces paragraph names by their labels and has
// the statement layout write the statements.
//
// layoutProcedureDivision never returns: at the end of the work records it
// calls finishRun. layOutStatements lays out whatever statement text is
// pending (finishRun calls it once more).
#pragma once

struct RunContext;
struct ParagraphEntry;

[[noreturn]] void layoutProcedureDivision(RunContext& ctx);
void layOutStatements(RunContext& ctx);
// Looks up a 7-character blank-padded name in the sorted table.
const ParagraphEntry* findParagraph(const RunContext& ctx, const char (&name)[7]);
