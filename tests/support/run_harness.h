// Run harness: runs one entry of the reformatter (the main pass, the stages
// from a given one, a single writer call) on a real RunContext over the real
// file system, without the start-up dialog, and hands back what it wrote.
//
// For each run it makes a temporary folder, writes the input lines there
// (CR LF), optionally writes and loads the labels and indent tables, names
// and opens FILE1 old on the input, names FILE2 (the work file), opens FILE3
// new for the output, then calls the entry with the folder as the current
// directory. The ends of a run are handled as the programs handle them: a
// source error or a cancel goes through the driver's endOf and closeRun, a
// RecordFileFailure is shown and gives status 1. A plain entry that simply
// returns gets its FILE1/FILE3 closed; a Stages entry that returns has
// reached the normal end and goes through closeRun.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/run_flow.h"
#include "run/console.h"
#include "run/run_options.h"
#include "tests/support/e2e.h"

struct RunContext;

namespace harness {

// A console that records what is shown and answers from a script.
class RecordingConsole : public Console {
 public:
  // Shown texts in order: showMessage texts, and for showFailure the message
  // then "Program Terminated By WK305 (QSAM)".
  std::vector<std::string> messages;
  // Typed at successive acceptField calls over the answer area's first
  // positions, then Enter; when none is left, the keyboard has ended.
  std::vector<std::string> answers;
  // A key that is waiting when keyWaiting is called for the poll-th time
  // (counting from 1), e.g. {40, Key{Key::Escape}}.
  std::vector<std::pair<int, Key>> keys;
  int polls = 0;          // keyWaiting calls so far
  bool finished = false;  // finish() was called

  void showMessage(std::string_view text) override;
  void writeAt(int row, int column, std::string_view text) override;
  bool acceptField(char* answer, int row, int column, int length) override;
  bool keyWaiting() override;
  Key readKey() override;
  void showFailure(std::string_view message) override;
  void finish() override;

 private:
  std::size_t nextAnswer_ = 0;
  bool keyPending_ = false;
  Key pending_{};
};

struct RunSetup {
  Variant variant = Variant::Zr611;
  // Blank input and output names become "INPUT.CBL" and "OUTPUT.CBL".
  RunOptions options;
  // Source lines, written with CR LF after each.
  std::vector<std::string> input;
  // Written under the option's file name and loaded before the input is
  // opened, as the dialog does (labels file: zr612 only).
  std::optional<std::vector<std::string>> labels;
  std::optional<std::vector<std::string>> primaryTable;
  std::optional<std::vector<std::string>> auxiliaryTable;
  // Copies the shipped data/INDENT1.VRT and INDENT2.VRT and loads them
  // (unless primaryTable/auxiliaryTable are given).
  bool shippedTables = false;
  // currentCard before the entry is called (padded to 80 columns).
  std::optional<std::string> currentCard;
  // Answers and keys for the recording console.
  std::vector<std::string> answers;
  std::vector<std::pair<int, Key>> keys;
  // Used instead of the recording console when set.
  Console* console = nullptr;
  // Called after the run with the context still alive.
  std::function<void(RunContext&)> inspect;
};

struct RunOutcome {
  std::vector<std::string> output;       // output file lines, CR LF and Ctrl-Z removed
  std::string outputBytes;               // the output file as written
  int exitStatus = -1;                   // closeRun's status, 1 on a file failure
  bool returned = false;                 // the entry returned without ending the run
  std::string failure;                   // the record layer's message, if any
  std::vector<std::string> messages;     // the recording console's texts
  int polls = 0;                         // keyboard polls seen by the recording console
  std::shared_ptr<e2e::TempDir> folder;  // kept for looking at other files

  std::string file(const std::string& name) const { return e2e::readFile(folder->file(name)); }
  bool exists(const std::string& name) const { return e2e::fileExists(folder->file(name)); }
};

using Entry = std::function<void(RunContext&)>;
// An entry that runs stages: its return is the normal end of the run.
struct Stages {
  Entry body;
};

RunOutcome run(const RunSetup& setup, const Entry& entry);
RunOutcome run(const RunSetup& setup, const Stages& stages);

// Entries for the common cases.
Stages mainPassEntry();  // the main pass from the first line
// `before` (if any), then the stages from `first` with currentCard as it is.
Stages fromStage(Stage first, Entry before = {});
// readCard, `before` (if any), then the stages from `first`.
Stages afterRead(Stage first, Entry before = {});

// Host file name of a data set name ("C:INDENT1.VRT" -> "INDENT1.VRT").
std::string hostName(const char (&field)[15]);

}  // namespace harness
