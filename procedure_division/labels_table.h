// Labels table (zr612): the paragraph label codes read from the labels file
// into the ParagraphTable, the n-th code for the n-th registered name.
//
// loadLabelCodes is called with FILE1 named and opened old on the labels
// file; it fills the table and closes FILE1. Every byte of the table's
// entries is first set to 0xFF; the n-th code goes into bytes 9-10 of the
// n-th entry, the name bytes stay 0xFF (free). A line gives seven 2-column
// slots (columns 1-14); a slot whose first column is blank is skipped, any
// other is a code as it stands. At most 1024 codes are taken; the rest of
// the file is not read. No name is registered (`used` is 0).
#pragma once

struct ProcedureContext;

void loadLabelCodes(ProcedureContext& ctx);
