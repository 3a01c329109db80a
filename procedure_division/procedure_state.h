// Working state of the Procedure Division passes: the scan's flags and
// paragraph counter, and pass 2's statement text areas.
//
// The areas are fixed for the run. Up to 9999 characters of statement text
// are collected (10000 end the run), blank-normalised as they come in
// (normalised, normalisedLength); prepared holds the relabelled text, which can grow
// past 10000 (each 1-character name becomes a 6-character label), with two
// blanks before it for the layout's look-behind.
#pragma once

#include "procedure_division/paragraph_references.h"
#include "procedure_division/program_labels.h"

constexpr int kStatementLimit = 10000;
// Worst case of relabelling: "A A A ..." grows 7/2; plus the leading blanks.
constexpr int kPreparedSize = kStatementLimit / 2 * 7 + 16;

struct ProcedureState {
  // Pass 1.
  bool headerSeen = false;
  bool noteMode = false;       // lines are copied as NOTE text
  bool noteParagraph = false;  // ... up to the next line with text in column 8
  // Extended dialect: sections and registrations, for the references.
  ParagraphReferences references;
  // Extended dialect: the labels of the programs of one source file.
  ProgramLabels programs;

  // Pass 2.
  bool textPending = false;
  int statementLength = 0;   // characters collected, blanks included
  char lastCharacter = ' ';  // the last of them
  bool literalOpen = false;
  char literalQuote = ' ';  // extended dialect: the quote that opened it  // the collected text ends inside a literal
  int normalisedLength = 0;
  char normalised[kStatementLimit];
  char prepared[kPreparedSize];
};
