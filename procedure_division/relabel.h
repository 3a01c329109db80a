// Preparation of Procedure Division statement text for the layout: blank
// normalisation and the replacement of registered paragraph names by their
// labels. Pure functions over caller-owned areas; nothing is allocated.
#pragma once

struct ProcedureContext;

// Drops leading blanks and end marks, leaves out every end mark and, outside
// literals (delimited by quoteChar), every blank that follows a blank.
// Returns the length written to out (at most length).
// eitherQuote (extended dialect): a literal opens at either quote character
// and closes at the one that opened it.
int normaliseStatementText(const char* text, int length, char quoteChar, char* out, bool eitherQuote = false);

// Copies text to out, replacing every word of 1 to 7 characters that starts
// after a blank, "(", "," or ";" (or at the start) and is a registered
// paragraph name by its label; literals are copied unchanged. A word ends at a
// blank, ",", ".", ";", ")" or the end of the text. Returns the length
// written; out needs room for 3.5 times length (1-character names become
// 6-character labels); nothing is written beyond capacity.
int relabelStatementText(const ProcedureContext& ctx, const char* text, int length, char* out, int capacity);
