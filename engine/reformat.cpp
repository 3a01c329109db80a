// The engine call: the file steps the dialog takes after its answers, then
// the driver's whole run, its ending turned into a RunResult.
#include "engine/reformat.h"

#include <cstring>
#include <memory>

#include "files/indent_table.h"
#include "procedure_division/labels_table.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace engine {
namespace {

constexpr int kNameLength = 15;

// The console the engine runs with: shows nothing, answers the XREF
// report's name question with the caller's name, and turns the caller's
// cancel request into an Esc key.
class EngineConsole : public Console {
 public:
  EngineConsole(std::string_view xrefName, KeyPoll* keys) : xrefName_(xrefName), keys_(keys) {}
  void showMessage(std::string_view) override {}
  void writeAt(int, int, std::string_view) override {}
  bool acceptField(char* answer, int, int, int length) override {
    std::memset(answer, ' ', static_cast<std::size_t>(length));
    std::size_t n =
        xrefName_.size() < static_cast<std::size_t>(length) ? xrefName_.size() : static_cast<std::size_t>(length);
    std::memcpy(answer, xrefName_.data(), n);
    if (n == 0) answer[0] = '#';
    return true;
  }
  bool keyWaiting() override { return keys_ != nullptr && keys_->cancelRequested(); }
  Key readKey() override { return Key{Key::Escape}; }
  void showFailure(std::string_view) override {}
  void finish() override {}

 private:
  std::string_view xrefName_;
  KeyPoll* keys_;
};

// The steps the dialog takes after its answers: the labels table (zr612),
// the two indent tables, the input opened old, the work file named, the
// output opened new.
void openGivenFiles(RunContext& ctx) {
  const RunOptions& options = ctx.options;
  RecordFiles& files = ctx.files;
  if (ctx.is612()) {
    files.DSNAME(FileNumber::File1, std::string_view(options.labelsFileName, kNameLength));
    files.OPEN(FileNumber::File1, 'O');
    loadLabelCodes(ctx);
  }
  loadIndentTable(ctx, ctx.primaryTable, options.primaryTableName);
  loadIndentTable(ctx, ctx.auxiliaryTable, options.auxiliaryTableName);
  files.DSNAME(kInputFile, std::string_view(options.inputFileName, kNameLength));
  files.OPEN(kInputFile, 'O');
  files.DSNAME(kWorkFile, std::string_view(options.workFileName, kNameLength));
  files.DSNAME(kOutputFile, std::string_view(options.outputFileName, kNameLength));
  files.OPEN(kOutputFile, 'N');
}

}  // namespace

RunResult reformat(const RunOptions& options, Variant variant, HostFileSystem& fileSystem, std::string_view xrefName,
                   KeyPoll* keys) {
  EngineConsole console(xrefName, keys);
  auto ctx = std::make_unique<RunContext>(variant, console, fileSystem);
  ctx->options = options;
  const RunEnding ending = runWhole(*ctx, openGivenFiles);
  RunResult result;
  result.exitStatus = ending.exitStatus;
  result.errorBlock = ctx->errorsFlagged;
  switch (ending.how) {
    case RunEnding::Finished:
      result.end = RunEnd::Finished;
      result.xrefWritten = !ctx->errorsFlagged && options.xrefAnswer == 'Y' && !xrefName.empty();
      break;
    case RunEnding::Fatal:
      result.end = RunEnd::SourceError;
      result.errorLetter = ending.letter;
      result.errorLine = ending.line;
      break;
    case RunEnding::Cancelled: result.end = RunEnd::Cancelled; break;
    case RunEnding::FileFailure:
      result.end = RunEnd::FileFailure;
      result.failure = ending.failure;
      result.errorBlock = false;
      break;
  }
  return result;
}

std::string_view sourceErrorText(char letter) {
  switch (letter) {
    case 'A': return "line before the IDENTIFICATION DIVISION header is not a comment or COPY line";
    case 'K': return "end of input before the PROCEDURE DIVISION header";
    case 'C':
    case 'E':
    case 'F':
    case 'G': return "line out of place in the ENVIRONMENT DIVISION";
    case 'H':
    case 'I':
    case 'J': return "line out of place in the DATA DIVISION";
    case 'L': return "source entry longer than 10000 characters";
    case 'M': return "statement longer than 10000 characters";
    default: return "";
  }
}

}  // namespace engine
