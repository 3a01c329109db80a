// Environment Division: fixed headers, the computer paragraphs, SPECIAL-NAMES
// and I-O-CONTROL copied, FILE-CONTROL rebuilt by fileControlParagraph.
//
// Entered with the ENVIRONMENT DIVISION header in currentCard; never returns.
// Hands over to dataDivision (DATA DIVISION header in currentCard), to
// scanProcedureDivision (PROCEDURE DIVISION header) or ends through fatalError.
#pragma once

struct RunContext;

[[noreturn]] void environmentDivision(RunContext& ctx);
