// FILE SECTION: FD and SD entries rebuilt one clause per line, and their
// record descriptions through the data entry layout.
//
// Entered with "FILE SECTION." in currentCard; never returns. Hands over to
// dataDivisionSection (a later section header in currentCard), to
// scanProcedureDivision (PROCEDURE DIVISION header) or ends through fatalError.
#pragma once

struct RunContext;

[[noreturn]] void fileSection(RunContext& ctx);
