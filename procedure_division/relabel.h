// Preparation of Procedure Division statement text for the layout: blank
// normalisation and the replacement of registered paragraph names by their
// labels. Pure functions over caller-owned areas; nothing is allocated.
#pragma once

struct ProcedureContext;

// Drops leading blanks and, outside literals (delimited by quoteChar), every
// blank that follows a blank. The text holds no end marks (pass 2 leaves
// them out of the statement text): every other byte is kept, 0xFC included.
// Returns the length written to out (at most length).
int normaliseStatementText(const char* text, int length, char quoteChar, char* out);
// The same normalisation fed piece by piece: out[0..written) and inLiteral
// (false before the first piece) carry it from one piece to the next, and
// after the last piece out holds what normaliseStatementText gives for the
// pieces joined. out needs room for length more characters.
// With openQuote (extended dialect) a literal opens at either quote
// character, which *openQuote carries from piece to piece.
void normaliseAppend(const char* text, int length, char quoteChar, char* out, int& written, bool& inLiteral,
                     char* openQuote = nullptr);

// Copies text to out, replacing every word of 1 to 7 characters that starts
// after a blank, "(", "," or ";" (or at the start) and is a registered
// paragraph name by its label; literals are copied unchanged. A word ends at a
// blank, ",", ".", ";", ")" or the end of the text. Returns the length
// written; out needs room for 3.5 times length (1-character names become
// 6-character labels); nothing is written beyond capacity.
int relabelStatementText(const ProcedureContext& ctx, const char* text, int length, char* out, int capacity);
