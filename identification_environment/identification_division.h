// Identification Division: collects the known paragraphs into the paragraph
// store and writes the rebuilt division (writeIdentificationBlock).
//
// Entered with the division header in currentCard. Returns Stage::Environment
// with the ENVIRONMENT DIVISION header in currentCard or Stage::DataDivision
// with the DATA DIVISION header; the end of the input raises "K".
// A comment line (zr611 also: a COPY or "++" line) or the REMARKS paragraph
// turns the rest of the division into remarks, copied through up to the
// ENVIRONMENT DIVISION header.
#pragma once

#include "files/run_flow.h"

struct IdentEnvContext;

Stage identificationDivision(IdentEnvContext& ctx);
// Writes the rebuilt Identification Division once: does nothing when
// identificationWritten is already set, otherwise sets it and writes the
// block (no blank line after it; the caller decides what follows).
void writeIdentificationBlock(IdentEnvContext& ctx);
