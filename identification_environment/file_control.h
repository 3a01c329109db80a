// FILE-CONTROL paragraph: gathers the paragraph and rebuilds every SELECT
// entry one clause per line in the house order.
//
// Entered with "FILE-CONTROL." in currentCard; writes the header and a blank
// line, copies the paragraph's comment and COPY lines at once (so they come
// before the entries), then writes one entry per sentence. Returns with
// currentCard holding the line that ended the paragraph: I-O-CONTROL.,
// DATA DIVISION. or PROCEDURE DIVISION. End of input ends the run with fatal
// error "K". A paragraph of any length is rebuilt whole.
#pragma once

struct IdentEnvContext;

void fileControlParagraph(IdentEnvContext& ctx);
