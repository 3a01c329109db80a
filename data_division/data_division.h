// Data Division sections: the division header, the section headers in fixed
// form, WORKING-STORAGE and LINKAGE entries through the gatherer and the data
// entry layout, REPORT and COMMUNICATION sections copied.
//
// Each function is entered with its header in currentCard (dataDivision with
// DATA DIVISION, the section functions with their section's header) and
// returns the stage whose header ends it, that header still in currentCard:
// a section that may follow, or Stage::ProcedureScan at the PROCEDURE
// DIVISION header. Source errors: "H" at division level, "J" in a section,
// "K" at the end of the input.
#pragma once

#include "files/run_flow.h"

struct DataContext;

Stage dataDivision(DataContext& ctx);
Stage workingStorageSection(DataContext& ctx);
Stage linkageSection(DataContext& ctx);
Stage reportSection(DataContext& ctx);
Stage communicationSection(DataContext& ctx);
// The section whose header ends the FILE SECTION (WORKING-STORAGE, LINKAGE,
// REPORT or COMMUNICATION); any other line raises "J".
Stage sectionAfterFileSection(const DataContext& ctx);
