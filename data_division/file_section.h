// FILE SECTION: FD and SD entries rebuilt one clause per line, and their
// record descriptions through the data entry gatherer and layout.
//
// Entered with "FILE SECTION." in currentCard; never returns. Hands over to
// dataDivisionSection (a WORKING-STORAGE, LINKAGE, REPORT or COMMUNICATION
// SECTION header in currentCard), to scanProcedureDivision (PROCEDURE
// DIVISION header in currentCard) or ends through fatalError ("I", "J",
// "K"). An FD or SD entry still pending at a hand-over is written first.
#pragma once

struct RunContext;

[[noreturn]] void fileSection(RunContext& ctx);
