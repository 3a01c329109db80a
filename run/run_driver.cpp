// Run driver: main pass, the three ends of a run and the closing sequence.
#include "run/run_driver.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "files/extended_lines.h"
#include "identification_environment/identification_division.h"
#include "procedure_division/procedure_pass2.h"
#include "procedure_division/procedure_scan.h"
#include "procedure_division/xref_report.h"
#include "run/dialog.h"
#include "run/run_context.h"

namespace {

constexpr int kInputFile = 1;
constexpr int kWorkFile = 2;
constexpr int kOutputFile = 3;

bool isCommentLine(const CardImage& card) { return card.at(7) == '*' || card.at(7) == '/'; }

bool isPassThroughLine(const CardImage& card) {
  return isCommentLine(card) || card.has(12, "COPY ") || card.has(16, "COPY ") ||
         card.has(12, "++") || card.has(16, "++");
}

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
  ctx.inputStatus = ' ';
  ctx.sequenceCounter = decimalZero();
  ctx.procedure.paragraphCounter = decimalZero();
}

// Writes the OutputLine as it stands without polling the keyboard: the
// lines of a fatal error are written whole, whatever key is pressed.
void putUnnumbered(RunContext& ctx) {
  ctx.files.PUT(kOutputFile, ctx.outputLine.text, kCardColumns);
  ctx.outputLine.clear();
}

void showEnd(RunContext& ctx, std::string_view text) {
  std::string message = ctx.programTitle();
  message += ' ';
  message += text;
  ctx.console.showMessage(message);
}

[[noreturn]] void procedureDivisionOnlyPass(RunContext& ctx) {
  if (!ctx.is612()) ctx.keepBlankLines = true;
  for (;;) {
    readCard(ctx);
    if (ctx.endOfInput) fatalError(ctx, 'K');
    if (ctx.currentCard.has(8, "PROCEDURE DIVISION")) scanProcedureDivision(ctx);
    copyCard(ctx);
  }
}

[[noreturn]] void preIdentificationPass(RunContext& ctx) {
  for (;;) {
    readCard(ctx);
    if (ctx.endOfInput) fatalError(ctx, 'K');
    const CardImage& card = ctx.currentCard;
    if (ctx.is612()) {
      // Only comment lines may stand before the header; they are copied even
      // when they hold the header text.
      if (isCommentLine(card)) {
        copyCard(ctx);
        continue;
      }
      if (isIdentificationHeader(card)) identificationDivision(ctx);
      fatalError(ctx, 'A');
    }
    if (isIdentificationHeader(card)) identificationDivision(ctx);
    if (isExtended(ctx.options) && beginsCopyStatement(card)) {
      copyStatementThrough(ctx);
      continue;
    }
    if (!isPassThroughLine(card)) fatalError(ctx, 'A');
    copyCard(ctx);
  }
}

}  // namespace

void fatalError(RunContext& ctx, char code) {
  ctx.fatalCode = code;
  std::memcpy(ctx.outputLine.text, ctx.currentCard.text, kCardColumns);
  putUnnumbered(ctx);
  ctx.outputLine.put(1, "TERMINATING WITH ERROR ");
  ctx.outputLine.at(24) = code;
  putUnnumbered(ctx);
  throw RunEnded{RunEnded::Fatal};
}

void cancelRun(RunContext&) { throw RunEnded{RunEnded::Cancelled}; }

void finishRun(RunContext& ctx) {
  layOutStatements(ctx);
  writeLine(ctx);
  ctx.outputLine.put(8, "END-OF-SOURCE-LISTING.");
  writeLine(ctx);
  if (ctx.files.isOpen(kWorkFile)) ctx.files.CLOSE(kWorkFile);
  if (ctx.errorsFlagged || ctx.options.xrefAnswer != 'Y') ctx.files.DELETE(kWorkFile);
  throw RunEnded{RunEnded::Finished};
}

void nextProgram(RunContext& ctx) {
  layOutStatements(ctx);
  if (!ctx.outputLine.blank(1, kOutputColumns)) writeLine(ctx);
  if (ctx.files.isOpen(kWorkFile)) ctx.files.CLOSE(kWorkFile);
  bool inHand = isIdentificationHeader(ctx.currentCard);
  for (;;) {
    if (!inHand) {
      readCard(ctx);
      if (ctx.endOfInput) finishRun(ctx);
    }
    inHand = false;
    const CardImage& card = ctx.currentCard;
    if (card.at(7) == ' ' && isIdentificationHeader(card)) {
      writeLine(ctx);
      ctx.identificationWritten = false;
      ctx.identEnv.identification.clear();
      std::memcpy(ctx.identEnv.identification.programId, ctx.options.programName,
                  sizeof ctx.identEnv.identification.programId);
      identificationDivision(ctx);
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

int closeRun(RunContext& ctx, RunEnded::How how) {
  if (ctx.files.isOpen(kInputFile)) ctx.files.CLOSE(kInputFile);
  if (ctx.files.isOpen(kOutputFile)) ctx.files.CLOSE(kOutputFile);
  if (ctx.errorsFlagged || how == RunEnded::Fatal) {
    showEnd(ctx, "Terminating With Error(s).");
    return how == RunEnded::Cancelled ? 2 : 1;
  }
  // The report needs the complete work file: only a run that reached its
  // normal end offers it.
  if (how == RunEnded::Finished && ctx.options.xrefAnswer == 'Y') {
    try {
      writeXrefReport(ctx);
    } catch (const RunEnded&) {
      // A cancel at the report's question only skips the report.
    }
  }
  showEnd(ctx, "Finished.");
  return how == RunEnded::Cancelled ? 2 : 0;
}

void mainPass(RunContext& ctx) {
  resetRun(ctx);
  if (ctx.options.procedureDivisionOnly) procedureDivisionOnlyPass(ctx);
  preIdentificationPass(ctx);
}

int runReformatter(RunContext& ctx) {
  try {
    try {
      runDialog(ctx);
      mainPass(ctx);
    } catch (const RunEnded& ended) {
      return closeRun(ctx, ended.how);
    }
  } catch (const RecordFileFailure& failure) {
    ctx.console.showFailure(failure.what());
    return 1;
  }
}

int runProgram(Variant variant) {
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
