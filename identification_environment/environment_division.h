// Environment Division: fixed headers, the computer paragraphs, SPECIAL-NAMES
// and I-O-CONTROL copied, FILE-CONTROL rebuilt by fileControlParagraph.
//
// Entered with the ENVIRONMENT DIVISION header in currentCard; never returns.
// Writes the Identification Division block first if it has not been written
// (then one blank line). Hands over to dataDivision (DATA DIVISION header in
// currentCard), to scanProcedureDivision (PROCEDURE DIVISION header, only
// after FILE-CONTROL or in I-O-CONTROL) or ends through fatalError: "E" at
// division level, "G" in the CONFIGURATION SECTION, "F" and "C" in the
// INPUT-OUTPUT SECTION before FILE-CONTROL, "K" at end of input.
#pragma once

struct RunContext;

[[noreturn]] void environmentDivision(RunContext& ctx);
