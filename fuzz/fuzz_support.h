// Shared parts of the fuzz targets: a console that answers the dialog from a
// fixed list, the private folder every run works in, the dialog answers that
// an option byte selects, and the checks made after each run.
//
// Promise to the targets: runInFolder() runs one whole reformatting run in
// the private folder and comes back to the caller's directory; it aborts
// (which the fuzzer reports as a crash) when the exit status is not 0, 1 or
// 2, when a file of the run grows past 16 MB (a runaway layout), when a
// closed output is not whole 80-column lines ending in its Ctrl-Z, or when
// the input source was changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/console.h"
#include "run/run_options.h"

namespace fuzz {

// Bit 0 zr612; bit 1 Procedure Division only; bit 2 quotation mark; bit 3
// picture margin 40; bit 4 short FILLER and PICTURE; bit 5 level numbers
// 02-07; bit 6 B margin 16 (zr611); bit 7 XREF report asked for.
std::vector<std::string> optionAnswers(std::uint8_t options);

struct Files {
  std::string primaryTable;
  std::string auxiliaryTable;
  std::string labels;
  std::string source;
};

// The small fixed tables and labels of the whole-run target.
Files fixedTables();

// What the record layer reported, if anything.
struct FailureNote {
  bool failed = false;
  bool outOfSpace = false;
  void note(std::string_view message);
};

// Goes into the private folder, empties it and writes the files of the run
// there (INDENT1.VRT, INDENT2.VRT, LABELS.VRT, INPUT.CBL); leaveFolder goes
// back to the caller's directory.
void enterFolder(const Files& files);
void leaveFolder();

// One whole run with the console given, in the current directory; aborts on
// an exit status other than 0, 1 or 2 and on a file grown past 16 MB.
int runChecked(Variant variant, Console& console, const FailureNote& note);

// Writes the files into the private folder (INDENT1.VRT, INDENT2.VRT,
// LABELS.VRT, INPUT.CBL), runs the variant that the options pick with their
// answers, checks the end and returns to the caller's directory.
void runInFolder(std::uint8_t options, const Files& files);

}  // namespace fuzz
