// Line tests and steps shared by the Data Division section loops.
//
// readSectionLine reads the next line into currentCard and ends the run with
// fatal error "K" at the end of the input. gatherDataLine gives currentCard to
// the entry gatherer and, when the entry is complete, has it parsed and
// written (formatDataEntry).
#pragma once

#include "files/card_image.h"

struct DataContext;

// A comment line ("*" or "/" in column 7).
bool isCommentLine(const CardImage& card);
// A comment line, or "COPY " in columns 12-16 or 16-20, or "++" in columns
// 12-13 or 16-17: copied through wherever the section loops meet it.
bool isPassThroughLine(const CardImage& card);
void readSectionLine(DataContext& ctx);
void gatherDataLine(DataContext& ctx);
