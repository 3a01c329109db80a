// Data Division sections: the division header and the section walk.
#include "data_division/data_division.h"

#include <string_view>

#include "data_division/data_context.h"
#include "data_division/section_lines.h"
#include "files/card_io.h"
#include "files/extended_lines.h"
#include "identification_environment/identification_division.h"

namespace {

constexpr std::string_view kFileHeader = "FILE SECTION.";
constexpr std::string_view kWorkingStorageHeader = "WORKING-STORAGE SECTION.";
constexpr std::string_view kLinkageHeader = "LINKAGE SECTION.";
constexpr std::string_view kReportHeader = "REPORT SECTION.";
constexpr std::string_view kCommunicationHeader = "COMMUNICATION SECTION.";
constexpr std::string_view kProcedureHeader = "PROCEDURE DIVISION";

bool headerIs(const DataContext& ctx, std::string_view header) { return ctx.currentCard.has(8, header); }

// The extended dialect takes a section header wherever it stands; false
// when the line is none.
bool anySectionHeader(const DataContext& ctx, Stage& section) {
  if (headerIs(ctx, kWorkingStorageHeader))
    section = Stage::WorkingStorage;
  else if (headerIs(ctx, kLinkageHeader))
    section = Stage::Linkage;
  else if (headerIs(ctx, kReportHeader))
    section = Stage::ReportSection;
  else if (headerIs(ctx, kCommunicationHeader))
    section = Stage::CommunicationSection;
  else
    return false;
  return true;
}

// A blank line, the header from column 8, and for the sections that are
// copied a blank line after it.
void writeHeader(DataContext& ctx, std::string_view header, bool blankAfter) {
  writeLine(ctx);
  ctx.outputLine.put(8, header);
  writeLine(ctx);
  if (blankAfter) writeLine(ctx);
}

// The WORKING-STORAGE and LINKAGE SECTIONs: entries through the gatherer.
Stage dataEntrySection(DataContext& ctx, bool workingStorage) {
  writeHeader(ctx, workingStorage ? kWorkingStorageHeader : kLinkageHeader, false);
  const bool extended = isExtended(ctx.options);
  for (;;) {
    readRequiredCard(ctx);
    const CardImage& card = ctx.currentCard;
    Stage next;
    if (extended && beginsCopyStatement(card)) {
      copyStatementThrough(ctx);
    } else if (extended && levelNumberAt8(card) == 1) {
      writeLine(ctx);
      gatherDataLine(ctx);
    } else if (extended && isSubordinateLevel(levelNumberAt8(card))) {
      // A level number below 01 written in area A.
      gatherDataLine(ctx);
    } else if (extended && anySectionHeader(ctx, next)) {
      return next;
    } else if (isPassThroughLine(card) || (workingStorage && card.at(8) == '+')) {
      copyCard(ctx);
    } else if (card.at(8) == ' ' || card.has(8, "77 ")) {
      gatherDataLine(ctx);
    } else if (card.has(8, "01 ")) {
      writeLine(ctx);
      gatherDataLine(ctx);
    } else if (workingStorage && headerIs(ctx, kLinkageHeader)) {
      return Stage::Linkage;
    } else if (headerIs(ctx, kReportHeader)) {
      return Stage::ReportSection;
    } else if (headerIs(ctx, kProcedureHeader)) {
      return Stage::ProcedureScan;
    } else {
      raiseSourceError(ctx, 'J');
    }
  }
}

// Whether a copied section's line gets a blank line written before it.
using BlankBefore = bool (*)(const CardImage& card);

// A section whose lines are all copied through: its header, then every line
// up to the Procedure Division header or the header of the section that may
// follow it, which is returned.
Stage copiedSection(DataContext& ctx, std::string_view header, std::string_view nextHeader, Stage next,
                    BlankBefore blankBefore) {
  writeHeader(ctx, header, true);
  for (;;) {
    readRequiredCard(ctx);
    Stage following;
    if (isPassThroughLine(ctx.currentCard)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kProcedureHeader)) {
      return Stage::ProcedureScan;
    } else if (headerIs(ctx, nextHeader)) {
      return next;
    } else if (isExtended(ctx.options) && anySectionHeader(ctx, following)) {
      return following;
    } else {
      if (blankBefore(ctx.currentCard)) writeLine(ctx);
      copyCard(ctx);
    }
  }
}

}  // namespace

Stage workingStorageSection(DataContext& ctx) { return dataEntrySection(ctx, true); }

Stage linkageSection(DataContext& ctx) { return dataEntrySection(ctx, false); }

// The REPORT SECTION: a blank line before each 01.
Stage reportSection(DataContext& ctx) {
  return copiedSection(ctx, kReportHeader, kCommunicationHeader, Stage::CommunicationSection,
                       [](const CardImage& card) { return card.has(8, "01 "); });
}

// The COMMUNICATION SECTION: a blank line before each line that begins in
// area B.
Stage communicationSection(DataContext& ctx) {
  return copiedSection(ctx, kCommunicationHeader, kReportHeader, Stage::ReportSection,
                       [](const CardImage& card) { return card.blank(8, 10); });
}

Stage dataDivision(DataContext& ctx) {
  if (!ctx.identificationWritten) writeIdentificationBlock(ctx);
  ctx.outputLine.put(8, "DATA DIVISION.");
  writeLine(ctx);
  const bool extended = isExtended(ctx.options);
  for (;;) {
    readRequiredCard(ctx);
    if (extended && beginsCopyStatement(ctx.currentCard)) {
      copyStatementThrough(ctx);
    } else if (isPassThroughLine(ctx.currentCard)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kFileHeader)) {
      return Stage::FileSection;
    } else if (headerIs(ctx, kWorkingStorageHeader)) {
      return Stage::WorkingStorage;
    } else if (headerIs(ctx, kLinkageHeader)) {
      return Stage::Linkage;
    } else if (headerIs(ctx, kReportHeader)) {
      return Stage::ReportSection;
    } else if (extended && headerIs(ctx, kCommunicationHeader)) {
      return Stage::CommunicationSection;
    } else if (extended && headerIs(ctx, kProcedureHeader)) {
      // A Data Division without sections.
      return Stage::ProcedureScan;
    } else {
      raiseSourceError(ctx, 'H');
    }
  }
}

Stage sectionAfterFileSection(const DataContext& ctx) {
  if (headerIs(ctx, kWorkingStorageHeader)) return Stage::WorkingStorage;
  if (headerIs(ctx, kLinkageHeader)) return Stage::Linkage;
  if (headerIs(ctx, kReportHeader)) return Stage::ReportSection;
  if (headerIs(ctx, kCommunicationHeader)) return Stage::CommunicationSection;
  raiseSourceError(ctx, 'J');
}
