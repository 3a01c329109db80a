// The reformatting engine as a library call: one whole run (tables, input,
// work file, output, XREF report) with every answer already given, for the
// front ends (the dialog programs, the batch command).
//
// Files are named by the DSNAMEs in RunOptions and reached through the
// given HostFileSystem (the real one, or an in-memory one a front end fills
// and reads back). The engine asks no question and shows nothing; it knows
// nothing of screens, dialogs or command lines.
//
// Promise to callers: reformat never throws for bad input or failing files;
// every end of a run comes back as a RunResult. Each call has its own run
// state, so calls on different threads (with their own file systems or
// distinct file names) do not meet.
#pragma once

#include <string>
#include <string_view>

#include "files/host_file_system.h"
#include "run/run_options.h"

namespace engine {

enum class RunEnd {
  Finished,     // END-OF-SOURCE-LISTING. written (an error block may be in it)
  SourceError,  // a fatal source error: the line and the letter were written
  Cancelled,    // the key poll asked to stop
  FileFailure,  // the record layer failed; `failure` holds its message
};

struct RunResult {
  RunEnd end = RunEnd::Finished;
  char errorLetter = ' ';   // SourceError: the one-letter code
  long errorLine = 0;       // SourceError: 1-based input line that ended the run
  bool errorBlock = false;  // an "*** ERROR ***" block was written
  bool xrefWritten = false;
  std::string failure;  // FileFailure: e.g. "FILE1 Dataset Not Found"
  int exitStatus = 0;   // as the dialog programs end: 0, 1 error, 2 cancelled
};

// Asked after every line read or written; true ends the run as a cancel.
class KeyPoll {
 public:
  virtual ~KeyPoll() = default;
  virtual bool cancelRequested() = 0;
};

// Runs one reformatting run. `options` holds every answer of the dialog,
// file names included; when options.xrefAnswer is 'Y', `xrefName` is the
// DSNAME of the report (nothing is written for a blank name). `keys` may be
// null: no cancel.
RunResult reformat(const RunOptions& options, Variant variant, HostFileSystem& fileSystem,
                   std::string_view xrefName = {}, KeyPoll* keys = nullptr);

// The meaning of a fatal error letter in words ("level number out of
// place"), for messages; "" for an unknown letter.
std::string_view sourceErrorText(char letter);

}  // namespace engine
