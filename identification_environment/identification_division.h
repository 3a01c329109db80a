// Identification Division: collects the known paragraphs into the paragraph
// store and writes the rebuilt division (writeIdentificationBlock).
//
// Entered with the division header in currentCard; never returns. Hands over
// to environmentDivision with the ENVIRONMENT DIVISION header in currentCard,
// to dataDivision with the DATA DIVISION header, or ends through fatalError.
// A comment line (zr611 also: a COPY or "++" line) or the REMARKS paragraph
// turns the rest of the division into remarks, copied through up to the
// ENVIRONMENT DIVISION header.
#pragma once

struct RunContext;

[[noreturn]] void identificationDivision(RunContext& ctx);
// Writes the rebuilt Identification Division once: does nothing when
// identificationWritten is already set, otherwise sets it and writes the
// block (no blank line after it; the caller decides what follows).
void writeIdentificationBlock(RunContext& ctx);
