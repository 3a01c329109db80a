// FILE SECTION: the section loop around the FD and SD entries.
#include "data_division/file_section.h"

#include "data_division/data_context.h"
#include "data_division/data_division.h"
#include "data_division/file_entry.h"
#include "data_division/section_lines.h"
#include "files/card_io.h"
#include "files/extended_lines.h"

namespace {

bool isEntryStart(const CardImage& card) { return card.has(8, "FD ") || card.has(8, "SD "); }

void writePendingEntry(DataContext& ctx) {
  if (ctx.fileSection.entry.pending()) writeFileEntry(ctx);
}

// A blank line, then the FD or SD line starts the entry text.
void startEntry(DataContext& ctx) {
  FileSectionState& fs = ctx.fileSection;
  fs.entry.clear();
  fs.entry.levelIndicator[0] = ctx.currentCard.at(8);
  fs.entry.levelIndicator[1] = ctx.currentCard.at(9);
  fs.phase = FileSectionPhase::Gathering;
  writeLine(ctx);
  fs.entryText.clear();
  fs.heldComments.clear();
  ctx.currentCard.put(8, "   ");
  addEntryLine(fs.entryText, ctx.currentCard);
}

// A line of a record description goes to the data entry gatherer.
void gatherRecordLine(DataContext& ctx) {
  ctx.fileSection.justWritten = false;
  ctx.fileSection.phase = FileSectionPhase::RecordDescription;
  gatherDataLine(ctx);
}

// Leaves the section; the entry in hand is written first so that no FD or
// SD entry is lost at the hand-over.
Stage leaveSection(DataContext& ctx, bool toProcedure) {
  writePendingEntry(ctx);
  if (toProcedure) return Stage::ProcedureScan;
  return sectionAfterFileSection(ctx);
}

// An area-A line: Stage::FileSection while the section goes on, else the
// stage that its header begins.
Stage dispatchAreaA(DataContext& ctx) {
  const CardImage& card = ctx.currentCard;
  const int level = isExtended(ctx.options) ? levelNumberAt8(card) : 0;
  if (isSubordinateLevel(level)) {
    // A level number below 01 written in area A: part of the record.
    gatherRecordLine(ctx);
  } else if (isEntryStart(card)) {
    writePendingEntry(ctx);
    startEntry(ctx);
  } else if (card.has(8, "01 ") || level == 1) {
    // A record right after its entry follows it directly; a comment line
    // written after the entry stands between them, so a blank line follows it.
    bool direct = ctx.fileSection.entry.pending() && ctx.fileSection.heldComments.empty();
    writePendingEntry(ctx);
    if (!direct) writeLine(ctx);
    gatherRecordLine(ctx);
  } else if (card.has(8, "WORKING-STORAGE SECTION.") || card.has(8, "LINKAGE SECTION.") ||
             card.has(8, "REPORT SECTION.") || card.has(8, "COMMUNICATION SECTION.")) {
    return leaveSection(ctx, false);
  } else if (card.has(8, "PROCEDURE DIVISION")) {
    return leaveSection(ctx, true);
  } else {
    raiseSourceError(ctx, 'J');
  }
  return Stage::FileSection;
}

bool endsSection(const CardImage& card) {
  return card.has(8, "WORKING-STORAGE SECTION.") || card.has(8, "LINKAGE SECTION.") || card.has(8, "REPORT SECTION.") ||
         card.has(8, "COMMUNICATION SECTION.") || card.has(8, "PROCEDURE DIVISION");
}

// Lines before the first FD or SD entry. Returns false when, in the
// extended dialect, the section ends before it has any entry (the header
// that ends it in hand).
bool readToFirstEntry(DataContext& ctx) {
  for (;;) {
    readRequiredCard(ctx);
    const CardImage& card = ctx.currentCard;
    if (isExtended(ctx.options)) {
      if (beginsCopyStatement(card)) {
        copyStatementThrough(ctx);
        continue;
      }
      if (endsSection(card)) return false;
    }
    if (ctx.is612()) {
      if (isEntryStart(card)) return true;
      if (!isPassThroughLine(card)) raiseSourceError(ctx, 'I');
    } else {
      if (!isPassThroughLine(card) && card.at(8) != '+') {
        if (isEntryStart(card)) return true;
        raiseSourceError(ctx, 'I');
      }
    }
    copyCard(ctx);
  }
}

}  // namespace

Stage fileSection(DataContext& ctx) {
  FileSectionState& fs = ctx.fileSection;
  fs.entry.clear();
  fs.phase = FileSectionPhase::NoEntry;
  fs.justWritten = false;
  fs.heldComments.clear();
  ctx.outputLine.put(8, "FILE SECTION.");
  writeLine(ctx);

  if (!readToFirstEntry(ctx)) return leaveSection(ctx, ctx.currentCard.has(8, "PROCEDURE DIVISION"));
  startEntry(ctx);
  const bool extended = isExtended(ctx.options);
  for (;;) {
    readRequiredCard(ctx);
    const CardImage& card = ctx.currentCard;
    if (extended && beginsCopyStatement(card)) {
      writePendingEntry(ctx);
      copyStatementThrough(ctx);
    } else if (fs.phase == FileSectionPhase::Gathering && isCommentLine(card)) {
      // A comment inside the entry waits until the entry is written.
      fs.heldComments.push_back(card);
    } else if (isPassThroughLine(card) || card.at(8) == '+') {
      writePendingEntry(ctx);
      copyCard(ctx);
    } else if (card.at(8) != ' ') {
      const Stage next = dispatchAreaA(ctx);
      if (next != Stage::FileSection) return next;
    } else if (fs.phase == FileSectionPhase::Gathering) {
      addEntryLine(fs.entryText, card);
    } else {
      gatherRecordLine(ctx);
    }
  }
}
