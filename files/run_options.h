// Run options: the answers of the start-up dialog, shared read-only by every
// module once the dialog has filled them, and the variant of the program.
//
// Every character field is fixed-width and blank-padded, as the dialog stores
// it. The defaults below are those of a run in which every question that has
// a default is answered with Enter.
#pragma once

#include <cstring>

enum class Variant { Zr611, Zr612 };

// Which source rules a run applies. Classic: the rules of the dialog
// programs, exactly. Extended: the batch command's default, which also takes
// what COBOL-85 allows and the classic rules refuse or drop (level numbers
// and COPY in area A, omitted divisions, clauses without a classic form).
enum class Dialect { Classic, Extended };

struct RunOptions {
  char programName[8];    // as typed, blank-padded
  char quoteChar = '\'';  // apostrophe or quotation mark
  bool procedureDivisionOnly = false;
  char levelTable[6][2];      // six 2-character level numbers, as typed
  char fillerWord[7];         // "FILLER " or "FIL    "
  char pictureWord[8];        // "PICTURE " or "PIC     "
  int pictureMargin = 0;      // 25..45, or 0 for no margin
  int clauseColumn = 1;       // pictureMargin + 1 (1 when no margin)
  int procedureBMargin = 12;  // 12 or 16
  char primaryTableName[15];  // file names as answered (up to first blank)
  char auxiliaryTableName[15];
  char labelsFileName[15];  // zr612 only
  char inputFileName[15];
  char workFileName[15];
  char outputFileName[15];
  char xrefAnswer = ' ';
  Dialect dialect = Dialect::Classic;  // the dialog programs always run Classic

  RunOptions() {
    std::memset(programName, ' ', sizeof programName);
    std::memcpy(levelTable, "030507091113", 12);
    std::memcpy(fillerWord, "FILLER ", 7);
    std::memcpy(pictureWord, "PICTURE ", 8);
    setName(primaryTableName, "C:INDENT1.VRT");
    setName(auxiliaryTableName, "C:INDENT2.VRT");
    setName(labelsFileName, "C:LABELS.VRT");
    setName(inputFileName, "");
    setName(workFileName, "C:REWRITE.WRK");
    setName(outputFileName, "");
  }

  static void setName(char (&field)[15], const char* text) {
    std::memset(field, ' ', sizeof field);
    std::size_t n = std::strlen(text);
    std::memcpy(field, text, n < sizeof field ? n : sizeof field);
  }
};
