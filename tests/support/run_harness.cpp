/*
 * Sets up a real run context in a temporary folder, calls one entry on it and gathers what came
 * out. Both run overloads go through runEntry, which prepares the files and tables, lets the
 * driver's endOf call the entry and turn its end into a value, and then closes the run. A scripted
 * console stands in for screen and keyboard unless the test brings its own. The small factories at
 * the end wrap driver calls as entries.
 */
#include "tests/support/run_harness.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "files/card_io.h"
#include "procedure_division/labels_table.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace harness {

void RecordingConsole::showMessage(std::string_view text) { messages.emplace_back(text); }

void RecordingConsole::writeAt(int, int, std::string_view text) { messages.emplace_back(text); }

// Typed characters go over the start of the answer and the rest of it stays as it was. Those
// beyond length all land on the one position after the field, the last one winning: "ABCDE" with
// length 3 leaves "ABC" and then "E". The caller's buffer therefore needs length + 1 characters.
bool RecordingConsole::acceptField(char* answer, int, int, int length) {
  if (nextAnswer_ >= answers.size()) return false;
  const std::string& typed = answers[nextAnswer_++];
  for (std::size_t i = 0; i < typed.size(); ++i) {
    std::size_t position = i < static_cast<std::size_t>(length) ? i : static_cast<std::size_t>(length);
    answer[position] = typed[i];
  }
  return true;
}

bool RecordingConsole::keyWaiting() {
  ++polls;
  // A key stays waiting until readKey takes it, and polls made meanwhile still count. A key
  // scheduled for one of those polls is not delivered.
  if (keyPending_) return true;
  for (const auto& [poll, key] : keys) {
    if (poll == polls) {
      keyPending_ = true;
      pending_ = key;
      return true;
    }
  }
  return false;
}

Key RecordingConsole::readKey() {
  // Reading with no key waiting tells the end of input instead of blocking the test.
  if (!keyPending_) return Key{Key::EndOfInput, 0};
  keyPending_ = false;
  return pending_;
}

void RecordingConsole::showFailure(std::string_view message) {
  messages.emplace_back(message);
  messages.emplace_back("Program Terminated By WK305 (QSAM)");
}

void RecordingConsole::finish() { finished = true; }

// The field is blank-padded and has no terminating null, hence the explicit size. "C:INDENT1.VRT"
// with two blanks is cut at the first blank, then loses its two drive characters.
std::string hostName(const char (&field)[15]) {
  std::string name(field, sizeof field);
  name = name.substr(0, name.find(' '));
  if (name.size() >= 2 && name[1] == ':') name = name.substr(2);
  return name;
}

namespace {

// Runs with the folder as the current directory and goes back afterwards.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    // The error_code form keeps the way back from throwing, which matters when this runs while
    // another exception is passing through.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

bool nameIsBlank(const char (&field)[15]) {
  for (char c : field)
    if (c != ' ') return false;
  return true;
}

// Lines given by the test are written over a shipped table of the same name. With neither lines
// nor shipped tables the table is not loaded at all.
void loadTable(RunContext& ctx, IndentTable& table, const char (&name)[15],
               const std::optional<std::vector<std::string>>& lines, bool shipped, const std::string& folder) {
  if (lines) {
    e2e::writeFile(folder + "/" + hostName(name), e2e::crlfLines(*lines));
  } else if (!shipped) {
    return;
  }
  loadIndentTable(ctx, table, name);
}

RunOutcome runEntry(const RunSetup& setup, const Entry& entry, bool stages) {
  RunOutcome outcome;
  outcome.folder = std::make_shared<e2e::TempDir>();
  const std::string& folder = outcome.folder->path();

  // Works on a copy because the setup is const. The context gets this copy too, so the entry sees
  // the same file names that are used here.
  RunOptions options = setup.options;
  if (nameIsBlank(options.inputFileName)) RunOptions::setName(options.inputFileName, "INPUT.CBL");
  if (nameIsBlank(options.outputFileName)) RunOptions::setName(options.outputFileName, "OUTPUT.CBL");
  e2e::writeFile(folder + "/" + hostName(options.inputFileName), e2e::crlfLines(setup.input));
  if (setup.shippedTables) e2e::copyDefaultTables(folder);

  RecordingConsole recording;
  recording.answers = setup.answers;
  recording.keys = setup.keys;
  // With a console of the test's own the recording one is never called, so the outcome's messages
  // stay empty and its polls 0.
  Console& console = setup.console ? *setup.console : recording;

  auto ctx = std::make_unique<RunContext>(setup.variant, console, posixFileSystem());
  ctx->options = options;
  {
    InFolder inFolder(folder);
    try {
      {
        // FILE1 serves the labels file first and the source input later, so this must come before
        // the input is named and opened.
        if (setup.labels && ctx->is612()) {
          e2e::writeFile(folder + "/" + hostName(options.labelsFileName), e2e::crlfLines(*setup.labels));
          ctx->files.DSNAME(1, std::string_view(options.labelsFileName, 15));
          ctx->files.OPEN(1, 'O');
          loadLabelCodes(*ctx);
        }
        loadTable(*ctx, ctx->primaryTable, options.primaryTableName, setup.primaryTable, setup.shippedTables, folder);
        loadTable(*ctx, ctx->auxiliaryTable, options.auxiliaryTableName, setup.auxiliaryTable, setup.shippedTables,
                  folder);
        ctx->files.DSNAME(1, std::string_view(options.inputFileName, 15));
        ctx->files.OPEN(1, 'O');
        ctx->files.DSNAME(2, std::string_view(options.workFileName, 15));
        ctx->files.DSNAME(3, std::string_view(options.outputFileName, 15));
        ctx->files.OPEN(3, 'N');
        ctx->inputStatus = RecordStatus::Ready;
        ctx->endOfInput = false;
        ctx->workStatus = RecordStatus::Ready;
        ctx->endOfWork = false;
        // card pads short text but keeps longer text whole, so substr cuts it to the 80 columns.
        if (setup.currentCard) ctx->currentCard.put(1, e2e::card(*setup.currentCard).substr(0, 80));

        const RunEnding ending = endOf(*ctx, entry);
        // A plain entry that returns has not ended the run, so exitStatus stays -1 and the files
        // are closed here, if the entry left them open. Other endings, and stages that finish, get
        // their status from closeRun.
        if (ending.how == RunEnding::Finished && !stages) {
          outcome.returned = true;
          if (ctx->files.isOpen(1)) ctx->files.CLOSE(1);
          if (ctx->files.isOpen(3)) ctx->files.CLOSE(3);
        } else {
          outcome.exitStatus = closeRun(*ctx, ending);
        }
      }
    } catch (const RecordFileFailure& failure) {
      outcome.failure = failure.what();
      console.showFailure(failure.what());
      outcome.exitStatus = 1;
    }
    // Called after a record file failure too, and still inside the folder, so relative file names
    // work in it.
    if (setup.inspect) setup.inspect(*ctx);
  }
  ctx.reset();

  // An output file that was never created reads as empty.
  outcome.outputBytes = e2e::readFile(folder + "/" + hostName(options.outputFileName));
  outcome.output = e2e::outputLines(outcome.outputBytes);
  outcome.messages = recording.messages;
  outcome.polls = recording.polls;
  return outcome;
}

}  // namespace

RunOutcome run(const RunSetup& setup, const Entry& entry) { return runEntry(setup, entry, false); }

RunOutcome run(const RunSetup& setup, const Stages& stages) { return runEntry(setup, stages.body, true); }

Stages mainPassEntry() {
  return {[](RunContext& ctx) { mainPass(ctx); }};
}

// The lambda keeps copies of first and before, since it is called only after this function has
// returned.
Stages fromStage(Stage first, Entry before) {
  return {[first, before](RunContext& ctx) {
    if (before) before(ctx);
    runStagesFrom(ctx, first);
  }};
}

// Here before runs after the read, so it can look at or change the card just read ahead of the
// first stage.
Stages afterRead(Stage first, Entry before) {
  return {[first, before](RunContext& ctx) {
    readCard(ctx);
    if (before) before(ctx);
    runStagesFrom(ctx, first);
  }};
}

}  // namespace harness
