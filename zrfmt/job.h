// One zrfmt job: the engine run over one program in a file system of its
// own, and its outcome as zrfmt reports it.
//
// Promise to callers: runJob touches no file of the host; it is safe to
// call from several threads at once (each call builds its own files and
// run state). The output is either the whole reformatted text or nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/reformat.h"
#include "zrfmt/settings.h"
#include "zrfmt/source_text.h"

namespace zrfmt {

// The bytes of the table files a run reads.
struct TableBytes {
  std::string primary;
  std::string auxiliary;
  std::string labels;  // variant 612 only
};

struct JobOutcome {
  bool ok = false;
  std::string output;  // ok: the program, in the requested line ends
  std::string xref;    // ok and asked for: the XREF report
  // !ok: what went wrong, and the 1-based input line (0: the whole file).
  std::string error;
  long line = 0;
  bool cancelled = false;
};

// Runs the engine over a program's file bytes. `wantXref` asks for the
// report. A fatal source error, an error block, a refused input or a file
// failure of the run give !ok with a message such as
// "line out of place in the DATA DIVISION [J]".
JobOutcome runJob(const JobSettings& settings, std::string_view fileBytes, const TableBytes& tables, bool wantXref,
                  engine::KeyPoll* keys);

}  // namespace zrfmt
