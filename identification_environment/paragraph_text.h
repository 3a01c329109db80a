// Gathering and compacting the FILE-CONTROL paragraph into FileControlText.
//
// Each source line adds its columns 8-72 and one blank. Outside literals the
// text is compacted as it comes: blanks at the start are skipped, commas and
// semicolons dropped, a blank followed by another blank (as the source stands)
// dropped, and every period from the second character on ends a sentence
// (its index is recorded and it becomes a blank). A literal runs from a quote
// character to the next one on the same source line, or to the end of the
// line's text when it is left open; inside it every character is kept and a
// period ends nothing.
#pragma once

#include "files/card_image.h"

struct FileControlText;

// Empties the text for a new paragraph (the reserved room is kept).
void startParagraphText(FileControlText& text);
// Adds one source line of the paragraph.
// eitherQuote (extended dialect): a literal opens at either quote character
// and closes at the one that opened it.
void addParagraphLine(FileControlText& text, const CardImage& card, char quoteChar, bool eitherQuote = false);
// Settles the last character held back; call once after the last line.
void finishParagraphText(FileControlText& text);
// Takes the text of the sentences recorded so far (through the last period
// in sentenceEnds) away from the front of the text, with their literal
// spans; what follows the last period stays, its indexes moved down. The
// caller has parsed those sentences. Compacting goes on as before.
void dropTakenSentences(FileControlText& text);
