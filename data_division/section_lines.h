// The step shared by the Data Division section loops that gather entries.
//
// gatherDataLine gives currentCard to the entry gatherer (a new entry first
// blanks the parsed DataEntry) and, when the entry is complete, has it
// parsed and written (formatDataEntry). The loops recognise comment and
// pass-through lines through files/card_kinds.h.
#pragma once

#include "files/card_kinds.h"

struct DataContext;

void gatherDataLine(DataContext& ctx);
