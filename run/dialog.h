// Start-up dialog: the questions of a run in their fixed order, filling
// ctx.options, loading the indent tables (and in zr612 the labels table),
// opening the input (FILE1, old) and output (FILE3, new) and naming the work
// file (FILE2). Returns to the driver; a "#" answer or a closed keyboard
// cancels the run (RunCancelled), a file failure ends it in the record layer.
//
// On return: every question is answered, "<title> Beginning Reiteration
// Run" is the last message, the tables are loaded and FILE1 is closed in
// between; FILE1 (input) and FILE3 (output) are open, FILE2 named only.
// ctx.options.clauseColumn is pictureMargin + 1 when a margin was given.
#pragma once

struct RunContext;

void runDialog(RunContext& ctx);
