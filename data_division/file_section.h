// FILE SECTION: FD and SD entries rebuilt one clause per line, and their
// record descriptions through the data entry gatherer and layout.
//
// Entered with "FILE SECTION." in currentCard. Returns the stage of the
// WORKING-STORAGE, LINKAGE, REPORT or COMMUNICATION SECTION header that ends
// it, or Stage::ProcedureScan at the PROCEDURE DIVISION header, that header
// in currentCard; an FD or SD entry still pending is written first. Source
// errors "I", "J", "K".
#pragma once

#include "files/run_flow.h"

struct DataContext;

Stage fileSection(DataContext& ctx);
