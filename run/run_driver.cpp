// Run driver: the stage loop, the ends of a run and the closing sequence.
#include "run/run_driver.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data_division/data_division.h"
#include "data_division/file_section.h"
#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/extended_lines.h"
#include "identification_environment/environment_division.h"
#include "identification_environment/identification_division.h"
#include "procedure_division/procedure_pass2.h"
#include "procedure_division/procedure_scan.h"
#include "procedure_division/xref_report.h"
#include "run/dialog.h"
#include "run/run_context.h"

namespace {

bool isIdentificationHeader(const CardImage& card) {
  return card.has(8, "ID DIVISION") || card.has(8, "IDENTIFICATION DIVISION");
}

// Working areas as they stand at the start of a run.
void resetRun(RunContext& ctx) {
  ctx.identEnv.identification.clear();
  std::memcpy(ctx.identEnv.identification.programId, ctx.options.programName,
              sizeof ctx.identEnv.identification.programId);
  ctx.identEnv.fileControl.reset();
  std::memset(ctx.workRecord.text, ' ', sizeof ctx.workRecord.text);
  ctx.outputLine.clear();
  ctx.endOfInput = false;
  ctx.inputStatus = RecordStatus::Ready;
  ctx.sequenceCounter = 0;
}

// Writes the OutputLine as it stands without polling the keyboard: the
// lines of a fatal error are written whole, whatever key is pressed.
void putUnnumbered(RunContext& ctx) {
  ctx.files.PUT(kOutputFile, ctx.outputLine.text, kCardColumns);
  ctx.outputLine.clear();
}

// The line in hand (after an early end of the input, the last line read),
// then "TERMINATING WITH ERROR " with the letter in column 24.
void writeFatalLines(RunContext& ctx, char letter) {
  std::memcpy(ctx.outputLine.text, ctx.currentCard.text, kCardColumns);
  putUnnumbered(ctx);
  ctx.outputLine.put(1, "TERMINATING WITH ERROR ");
  ctx.outputLine.at(24) = letter;
  putUnnumbered(ctx);
}

void showEnd(RunContext& ctx, std::string_view text) {
  std::string message = ctx.programTitle();
  message += ' ';
  message += text;
  ctx.console.showMessage(message);
}

// Procedure-Division-only mode: every line is copied up to the header.
// zr611 copies blank lines too (zr612's reader keeps them in this mode for
// the whole run).
Stage beforeProcedure(RunContext& ctx) {
  const ReadMode mode = ctx.is612() ? ReadMode::Normal : ReadMode::KeepBlankLines;
  for (;;) {
    readRequiredCard(ctx, mode);
    if (ctx.currentCard.has(8, "PROCEDURE DIVISION")) return Stage::ProcedureScan;
    copyCard(ctx);
  }
}

// Only comment lines (zr611: also COPY and "++" lines) stand before the
// header; anything else is source error "A".
Stage beforeIdentification(RunContext& ctx) {
  for (;;) {
    readRequiredCard(ctx);
    const CardImage& card = ctx.currentCard;
    if (ctx.is612()) {
      // Comment lines are copied even when they hold the header text.
      if (isCommentLine(card)) {
        copyCard(ctx);
        continue;
      }
      if (isIdentificationHeader(card)) return Stage::Identification;
      raiseSourceError(ctx, 'A');
    }
    if (isIdentificationHeader(card)) return Stage::Identification;
    if (isExtended(ctx.options) && beginsCopyStatement(card)) {
      copyStatementThrough(ctx);
      continue;
    }
    if (!isPassThroughLine(card)) raiseSourceError(ctx, 'A');
    copyCard(ctx);
  }
}

// Extended dialect: after one program's pass 2, the line left in hand is
// written, END PROGRAM and comment lines are copied, and the next program
// starts with run state of its own (its Identification block, its labels).
Stage nextProgram(RunContext& ctx) {
  if (!ctx.outputLine.blank(1, kOutputColumns)) writeLine(ctx);
  if (ctx.files.isOpen(kWorkFile)) ctx.files.CLOSE(kWorkFile);
  bool inHand = isIdentificationHeader(ctx.currentCard);
  for (;;) {
    if (!inHand) {
      readCard(ctx);
      if (ctx.endOfInput) {
        ctx.procedure.programs.endedByEndProgram = true;
        return Stage::End;
      }
    }
    inHand = false;
    const CardImage& card = ctx.currentCard;
    // The end line of an earlier run, wherever it stands, as pass 1 drops it.
    if (card.has(8, "END-OF-SOURCE-LISTING.")) continue;
    if (card.at(7) == ' ' && isIdentificationHeader(card)) {
      if (ctx.options.procedureDivisionOnly) {
        // Its divisions are copied as the first program's were.
        copyCard(ctx);
        return Stage::BeforeProcedure;
      }
      writeLine(ctx);
      ctx.identificationWritten = false;
      ctx.data = DataDivisionState{};
      ctx.identEnv.identification.clear();
      std::memcpy(ctx.identEnv.identification.programId, ctx.options.programName,
                  sizeof ctx.identEnv.identification.programId);
      return Stage::Identification;
    }
    if (isCommentLine(card)) {
      copyCard(ctx);
      continue;
    }
    // END PROGRAM of an enclosing program, or any other line: as it stands,
    // after a blank line as a header.
    writeLine(ctx);
    copyCard(ctx);
  }
}

}  // namespace

Stage firstStage(const RunOptions& options) {
  return options.procedureDivisionOnly ? Stage::BeforeProcedure : Stage::BeforeIdentification;
}

Stage runStage(RunContext& ctx, Stage stage) {
  switch (stage) {
    case Stage::BeforeIdentification: return beforeIdentification(ctx);
    case Stage::BeforeProcedure: return beforeProcedure(ctx);
    case Stage::Identification: return identificationDivision(ctx);
    case Stage::Environment: return environmentDivision(ctx);
    case Stage::DataDivision: return dataDivision(ctx);
    case Stage::FileSection: return fileSection(ctx);
    case Stage::WorkingStorage: return workingStorageSection(ctx);
    case Stage::Linkage: return linkageSection(ctx);
    case Stage::ReportSection: return reportSection(ctx);
    case Stage::CommunicationSection: return communicationSection(ctx);
    case Stage::ProcedureScan: return scanProcedureDivision(ctx);
    case Stage::ProcedureLayout: return layoutProcedureDivision(ctx);
    case Stage::NextProgram: return nextProgram(ctx);
    case Stage::End: break;
  }
  return Stage::End;
}

void runStagesFrom(RunContext& ctx, Stage first) {
  for (Stage stage = first; stage != Stage::End;) stage = runStage(ctx, stage);
  finishRun(ctx);
}

void mainPass(RunContext& ctx) {
  resetRun(ctx);
  runStagesFrom(ctx, firstStage(ctx.options));
}

RunEnding endOf(RunContext& ctx, const std::function<void(RunContext&)>& body) {
  RunEnding ending;
  try {
    body(ctx);
  } catch (const SourceError& error) {
    writeFatalLines(ctx, error.letter);
    ending.how = RunEnding::Fatal;
    ending.letter = error.letter;
    ending.line = error.line;
  } catch (const RunCancelled&) {
    ending.how = RunEnding::Cancelled;
  }
  return ending;
}

void finishRun(RunContext& ctx) {
  writeLine(ctx);
  ctx.outputLine.put(8, "END-OF-SOURCE-LISTING.");
  if (ctx.procedure.programs.endedByEndProgram) ctx.outputLine.at(7) = '*';
  writeLine(ctx);
  if (ctx.files.isOpen(kWorkFile)) ctx.files.CLOSE(kWorkFile);
  if (ctx.errorsFlagged || ctx.options.xrefAnswer != 'Y') ctx.files.DELETE(kWorkFile);
}

int closeRun(RunContext& ctx, const RunEnding& ending) {
  if (ctx.files.isOpen(kInputFile)) ctx.files.CLOSE(kInputFile);
  if (ctx.files.isOpen(kOutputFile)) ctx.files.CLOSE(kOutputFile);
  const bool cancelled = ending.how == RunEnding::Cancelled;
  if (ctx.errorsFlagged || ending.how == RunEnding::Fatal) {
    showEnd(ctx, "Terminating With Error(s).");
    return cancelled ? 2 : 1;
  }
  // The report needs the complete work file: only a run that reached its
  // normal end offers it.
  if (ending.how == RunEnding::Finished && ctx.options.xrefAnswer == 'Y') {
    try {
      writeXrefReport(ctx);
    } catch (const RunCancelled&) {
      // A cancel at the report's question only skips the report.
    }
  }
  showEnd(ctx, "Finished.");
  return cancelled ? 2 : 0;
}

RunEnding runWhole(RunContext& ctx, void (*start)(RunContext&)) {
  try {
    RunEnding ending = endOf(ctx, [start](RunContext& c) {
      start(c);
      mainPass(c);
    });
    ending.exitStatus = closeRun(ctx, ending);
    return ending;
  } catch (const RecordFileFailure& failure) {
    ctx.console.showFailure(failure.what());
    RunEnding ending;
    ending.how = RunEnding::FileFailure;
    ending.failure = failure.what();
    ending.exitStatus = 1;
    return ending;
  }
}

int runReformatter(RunContext& ctx) { return runWhole(ctx, runDialog).exitStatus; }

int runProgram(Variant variant) {
  reserveStandardDescriptors();
  ignoreFileSizeSignal();
  std::unique_ptr<Console> console = makeStandardConsole();
  int status;
  {
    auto ctx = std::make_unique<RunContext>(variant, *console, posixFileSystem());
    status = runReformatter(*ctx);
  }
  console->finish();
  return status;
}
