// Data Division sections: the division header, the section headers in fixed
// form, WORKING-STORAGE and LINKAGE entries through the gatherer and the data
// entry layout, REPORT and COMMUNICATION sections copied.
//
// dataDivision is entered with the DATA DIVISION header in currentCard;
// dataDivisionSection with a WORKING-STORAGE, LINKAGE, REPORT or
// COMMUNICATION SECTION header (from the FILE SECTION). Neither returns: they
// hand over to fileSection, to scanProcedureDivision (PROCEDURE DIVISION
// header in currentCard) or end through fatalError.
#pragma once

struct RunContext;

[[noreturn]] void dataDivision(RunContext& ctx);
[[noreturn]] void dataDivisionSection(RunContext& ctx);
