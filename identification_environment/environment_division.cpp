/*
 * Writes the Environment Division in its fixed form and returns the stage for the header at which
 * it stopped. environmentDivision hands over to configurationSection or inputOutputSection, which
 * may go on to ioControlParagraph, and the stage found there is passed straight back up. The steps
 * share ctx.currentCard: the header that ends one step is still in it when the next step starts,
 * so nothing may read past it. Section headers are written from constants, computer paragraphs
 * keep their operand, and other accepted lines are copied.
 */
#include "identification_environment/environment_division.h"

#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/extended_lines.h"
#include "identification_environment/file_control.h"
#include "identification_environment/ident_env_context.h"
#include "identification_environment/identification_division.h"

namespace {

void writeHeader(IdentEnvContext& ctx, const char* text) {
  ctx.outputLine.clear();
  ctx.outputLine.put(8, text);
  writeLine(ctx);
}

// Reads the next line, copying pass-through lines on the way; raises "K" at
// the end of the input.
void readSignificant(IdentEnvContext& ctx) {
  const bool extended = isExtended(ctx.options);
  for (;;) {
    readRequiredCard(ctx);
    // Tested before the pass-through check because a COPY statement can run over several lines,
    // while copyCard takes only the line in hand.
    if (extended && beginsCopyStatement(ctx.currentCard)) {
      copyStatementThrough(ctx);
      continue;
    }
    if (!isPassThroughLine(ctx.currentCard)) return;
    copyCard(ctx);
  }
}

// SOURCE-COMPUTER or OBJECT-COMPUTER: the header, and its operand from the
// same line (columns 24-66, up to its period) from column 28 with a period.
void computerParagraph(IdentEnvContext& ctx) {
  const CardImage& card = ctx.currentCard;
  OutputLine& out = ctx.outputLine;
  out.clear();
  for (int c = 8; c <= 23; ++c) out.at(c) = card.at(c);
  int first = 24;
  while (first <= 66 && card.at(first) == ' ') ++first;
  // An operand that starts at column 24 and has no period up to column 66 is 43 characters long:
  // it fills columns 28-70 and the period goes in 71. Without an operand the header is written
  // alone.
  if (first <= 66) {
    int to = 28;
    for (int c = first; c <= 66 && card.at(c) != '.'; ++c) out.at(to++) = card.at(c);
    out.at(to) = '.';
  }
  writeLine(ctx);
}

Stage ioControlParagraph(IdentEnvContext& ctx) {
  writeHeader(ctx, "I-O-CONTROL.");
  writeLine(ctx);
  // Blanks the twelve characters of the header, so that an entry on the same line is still copied
  // but the header does not appear twice.
  for (int c = 8; c <= 19; ++c) ctx.currentCard.at(c) = ' ';
  if (!ctx.currentCard.blank(8, 72)) copyCard(ctx);
  for (;;) {
    readSignificant(ctx);
    const CardImage& card = ctx.currentCard;
    if (card.has(8, "DATA DIVISION")) return Stage::DataDivision;
    if (card.has(8, "PROCEDURE DIVISION")) return Stage::ProcedureScan;
    if (!card.blank(8, 72)) copyCard(ctx);
  }
}

Stage inputOutputSection(IdentEnvContext& ctx) {
  writeHeader(ctx, "INPUT-OUTPUT SECTION.");
  readSignificant(ctx);
  if (isExtended(ctx.options)) {
    // FILE-CONTROL may be left out.
    if (ctx.currentCard.has(8, "I-O-CONTROL.")) return ioControlParagraph(ctx);
    if (ctx.currentCard.has(8, "DATA DIVISION")) return Stage::DataDivision;
    if (ctx.currentCard.has(8, "PROCEDURE DIVISION")) return Stage::ProcedureScan;
  }
  // Must come before the FILE-CONTROL. test, which would also catch this line and report it as C.
  if (ctx.currentCard.has(8, "I-O-CONTROL.")) raiseSourceError(ctx, 'F');
  if (!ctx.currentCard.has(8, "FILE-CONTROL.")) raiseSourceError(ctx, 'C');

  fileControlParagraph(ctx);
  writeLine(ctx);
  if (ctx.currentCard.has(8, "I-O-CONTROL.")) return ioControlParagraph(ctx);
  if (ctx.currentCard.has(8, "DATA DIVISION.")) return Stage::DataDivision;
  // fileControlParagraph stops only at I-O-CONTROL., DATA DIVISION. or PROCEDURE DIVISION, so the
  // last is what remains here.
  return Stage::ProcedureScan;
}

Stage configurationSection(IdentEnvContext& ctx) {
  writeHeader(ctx, "CONFIGURATION SECTION.");
  for (;;) {
    readSignificant(ctx);
    const CardImage& card = ctx.currentCard;
    if (card.has(8, "SOURCE-COMPUTER.") || card.has(8, "OBJECT-COMPUTER.")) {
      computerParagraph(ctx);
      continue;
    }
    if (card.has(8, "INPUT-OUTPUT SECTION.")) return inputOutputSection(ctx);
    if (card.has(8, "DATA DIVISION.")) return Stage::DataDivision;
    if (card.has(8, "PROCEDURE DIVISION")) {
      // The Data Division may be left out.
      if (isExtended(ctx.options)) return Stage::ProcedureScan;
      raiseSourceError(ctx, 'G');
    }
    // SPECIAL-NAMES with its entries, and any other line, stands as it is.
    copyCard(ctx);
  }
}

}  // namespace

Stage environmentDivision(IdentEnvContext& ctx) {
  // The block is still unwritten when the paragraphs led straight to this header. After remarks it
  // is already out, and the blank line before this header has been written there.
  if (!ctx.identificationWritten) {
    writeIdentificationBlock(ctx);
    ctx.identificationWritten = true;
    ctx.outputLine.clear();
    writeLine(ctx);
  }
  writeHeader(ctx, "ENVIRONMENT DIVISION.");
  for (;;) {
    readSignificant(ctx);
    const CardImage& card = ctx.currentCard;
    if (card.has(8, "ENVIRONMENT DIVISION.")) continue;
    if (card.has(8, "CONFIGURATION SECTION")) return configurationSection(ctx);
    if (card.has(8, "INPUT-OUTPUT SECTION")) return inputOutputSection(ctx);
    if (card.has(8, "DATA DIVISION")) return Stage::DataDivision;
    if (isExtended(ctx.options) && card.has(8, "PROCEDURE DIVISION")) return Stage::ProcedureScan;
    raiseSourceError(ctx, 'E');
  }
}
