// FILE-CONTROL paragraph: gathers the paragraph and rebuilds every SELECT
// entry one clause per line in the house order.
//
// Entered with "FILE-CONTROL." in currentCard; returns with currentCard
// holding the line that ended the paragraph: I-O-CONTROL., DATA DIVISION. or
// PROCEDURE DIVISION. End of input ends the run with fatal error "K".
#pragma once

struct RunContext;

void fileControlParagraph(RunContext& ctx);
