// Working state of the Procedure Division passes: the scan's flags and
// paragraph counter, and pass 2's statement text areas.
//
// The areas are fixed for the run. statementText collects up to 9999
// characters of statement text (10000 ends the run); normalised holds the
// blank-normalised copy; prepared holds the relabelled text, which can grow
// past 10000 (each 1-character name becomes a 6-character label), with two
// blanks before it for the layout's look-behind.
#pragma once

#include <string>
#include <vector>

#include "procedure_division/paragraph_table.h"

constexpr int kStatementLimit = 10000;
// Worst case of relabelling: "A A A ..." grows 7/2; plus the leading blanks.
constexpr int kPreparedSize = kStatementLimit / 2 * 7 + 16;

// Extended dialect: a registered paragraph name with the section it stands
// in and its table entry (the label), so that a name defined in several
// sections is relabelled by the section named (NAME IN/OF SECTION) or, if
// none is named, by the section the reference stands in.
struct SectionedName {
  char name[7];
  std::string section;
  ParagraphEntry entry;
};

struct ProcedureState {
  // Extended dialect: the sections of the registered names (pass 1), and the
  // section the statements in hand stand in (pass 1 while scanning, pass 2
  // while laying out). `repeatedNames` tells whether a name was registered
  // more than once; only then is the list searched.
  std::vector<SectionedName> sectionedNames;
  std::string section;
  bool repeatedNames = false;

  // Pass 1.
  bool headerSeen = false;
  bool noteMode = false;       // lines are copied as NOTE text
  bool noteParagraph = false;  // ... up to the next line with text in column 8

  // Pass 2.
  bool textPending = false;
  int statementLength = 0;
  bool literalOpen = false;  // the collected text ends inside a literal
  char statementText[kStatementLimit];
  char normalised[kStatementLimit];
  char prepared[kPreparedSize];
};
