// Labels table (zr612): the paragraph label codes read from the labels file
// into the ParagraphTable, the n-th code for the n-th registered name.
//
// loadLabelCodes is called with FILE1 named and opened old on the labels
// file; it fills the table and closes FILE1.
#pragma once

struct RunContext;

void loadLabelCodes(RunContext& ctx);
