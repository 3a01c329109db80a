// Environment Division: fixed headers, the computer paragraphs, SPECIAL-NAMES
// and I-O-CONTROL copied, FILE-CONTROL rebuilt by fileControlParagraph.
//
// Entered with the ENVIRONMENT DIVISION header in currentCard. Writes the
// Identification Division block first if it has not been written (then one
// blank line). Returns Stage::DataDivision (DATA DIVISION header in
// currentCard) or Stage::ProcedureScan (PROCEDURE DIVISION header, only after
// FILE-CONTROL or in I-O-CONTROL). Source errors: "E" at division level, "G"
// in the CONFIGURATION SECTION, "F" and "C" in the INPUT-OUTPUT SECTION
// before FILE-CONTROL, "K" at end of input.
#pragma once

#include "files/run_flow.h"

struct IdentEnvContext;

Stage environmentDivision(IdentEnvContext& ctx);
