// Identification Division: collects the known paragraphs into the paragraph
// store and writes the rebuilt division (writeIdentificationBlock).
//
// Entered with the division header in currentCard; never returns. Hands over
// to environmentDivision with the ENVIRONMENT DIVISION header in currentCard,
// to dataDivision with the DATA DIVISION header, or ends through fatalError.
#pragma once

struct RunContext;

[[noreturn]] void identificationDivision(RunContext& ctx);
// Writes the rebuilt Identification Division once; sets identificationWritten.
void writeIdentificationBlock(RunContext& ctx);
