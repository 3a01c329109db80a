// Data Division sections: the division header and the section walk.
#include "data_division/data_division.h"

#include <string_view>

#include "data_division/file_section.h"
#include "data_division/section_lines.h"
#include "files/card_io.h"
#include "files/extended_lines.h"
#include "identification_environment/identification_division.h"
#include "procedure_division/procedure_scan.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace {

enum class Section { WorkingStorage, Linkage, Report, Communication, LocalStorage, Screen };

constexpr std::string_view kFileHeader = "FILE SECTION.";
constexpr std::string_view kWorkingStorageHeader = "WORKING-STORAGE SECTION.";
constexpr std::string_view kLinkageHeader = "LINKAGE SECTION.";
constexpr std::string_view kReportHeader = "REPORT SECTION.";
constexpr std::string_view kCommunicationHeader = "COMMUNICATION SECTION.";
constexpr std::string_view kProcedureHeader = "PROCEDURE DIVISION";
constexpr std::string_view kLocalStorageHeader = "LOCAL-STORAGE SECTION.";
constexpr std::string_view kScreenHeader = "SCREEN SECTION.";

bool headerIs(const RunContext& ctx, std::string_view header) { return ctx.currentCard.has(8, header); }

// The extended dialect takes every section header wherever it stands, also
// the LOCAL-STORAGE and SCREEN SECTIONs; false when the line is none.
bool anySectionHeader(const RunContext& ctx, Section& section) {
  if (headerIs(ctx, kWorkingStorageHeader)) section = Section::WorkingStorage;
  else if (headerIs(ctx, kLinkageHeader)) section = Section::Linkage;
  else if (headerIs(ctx, kLocalStorageHeader)) section = Section::LocalStorage;
  else if (headerIs(ctx, kReportHeader)) section = Section::Report;
  else if (headerIs(ctx, kCommunicationHeader)) section = Section::Communication;
  else if (headerIs(ctx, kScreenHeader)) section = Section::Screen;
  else return false;
  return true;
}

// A blank line, the header from column 8, and for the sections that are
// copied a blank line after it.
void writeHeader(RunContext& ctx, std::string_view header, bool blankAfter) {
  writeLine(ctx);
  ctx.outputLine.put(8, header);
  writeLine(ctx);
  if (blankAfter) writeLine(ctx);
}

// The WORKING-STORAGE and LINKAGE SECTIONs (and in the extended dialect
// LOCAL-STORAGE): entries through the gatherer.
Section dataEntrySection(RunContext& ctx, Section section) {
  const bool workingStorage = section != Section::Linkage;
  const bool extended = isExtended(ctx.options);
  writeHeader(ctx,
              section == Section::WorkingStorage ? kWorkingStorageHeader
              : section == Section::Linkage      ? kLinkageHeader
                                                 : kLocalStorageHeader,
              false);
  for (;;) {
    readSectionLine(ctx);
    const CardImage& card = ctx.currentCard;
    Section next;
    if (extended && beginsCopyStatement(card)) {
      copyStatementThrough(ctx);
    } else if (extended && levelNumberAt8(card) == 1) {
      writeLine(ctx);
      gatherDataLine(ctx);
    } else if (extended && isSubordinateLevel(levelNumberAt8(card))) {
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
      return Section::Linkage;
    } else if (headerIs(ctx, kReportHeader)) {
      return Section::Report;
    } else if (headerIs(ctx, kProcedureHeader)) {
      scanProcedureDivision(ctx);
    } else {
      fatalError(ctx, 'J');
    }
  }
}

// Whether a copied section's line gets a blank line written before it.
using BlankBefore = bool (*)(const CardImage& card);

// A section whose lines are all copied through: its header, then every line
// up to the Procedure Division header or the header of the section that may
// follow it, which is returned.
Section copiedSection(RunContext& ctx, std::string_view header, std::string_view nextHeader, Section next,
                      BlankBefore blankBefore) {
  writeHeader(ctx, header, true);
  for (;;) {
    readSectionLine(ctx);
    const CardImage& card = ctx.currentCard;
    Section following;
    if (isPassThroughLine(card)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kProcedureHeader)) {
      scanProcedureDivision(ctx);
    } else if (headerIs(ctx, nextHeader)) {
      return next;
    } else if (isExtended(ctx.options) && card.at(8) != ' ' && anySectionHeader(ctx, following)) {
      return following;
    } else {
      if (blankBefore(ctx.currentCard)) writeLine(ctx);
      copyCard(ctx);
    }
  }
}

// The REPORT SECTION: a blank line before each 01.
Section reportSection(RunContext& ctx) {
  return copiedSection(ctx, kReportHeader, kCommunicationHeader, Section::Communication,
                       [](const CardImage& card) { return card.has(8, "01 "); });
}

// The COMMUNICATION SECTION: a blank line before each line that begins in
// area B.
Section communicationSection(RunContext& ctx) {
  return copiedSection(ctx, kCommunicationHeader, kReportHeader, Section::Report,
                       [](const CardImage& card) { return card.blank(8, 10); });
}

// The SCREEN SECTION: copied as it stands.
Section screenSection(RunContext& ctx) {
  return copiedSection(ctx, kScreenHeader, kReportHeader, Section::Report,
                       [](const CardImage&) { return false; });
}

// Walks the sections from `section` on; each loop names the one that
// follows it, so alternating headers never deepen the call stack.
[[noreturn]] void walkSections(RunContext& ctx, Section section) {
  for (;;) {
    switch (section) {
      case Section::WorkingStorage:
      case Section::Linkage:
      case Section::LocalStorage:
        section = dataEntrySection(ctx, section);
        break;
      case Section::Report:
        section = reportSection(ctx);
        break;
      case Section::Communication:
        section = communicationSection(ctx);
        break;
      case Section::Screen:
        section = screenSection(ctx);
        break;
    }
  }
}

}  // namespace

void dataDivision(RunContext& ctx) {
  if (!ctx.identificationWritten) writeIdentificationBlock(ctx);
  ctx.outputLine.put(8, "DATA DIVISION.");
  writeLine(ctx);
  for (;;) {
    readSectionLine(ctx);
    Section section;
    if (isExtended(ctx.options) && beginsCopyStatement(ctx.currentCard)) {
      copyStatementThrough(ctx);
    } else if (isPassThroughLine(ctx.currentCard)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kFileHeader)) {
      fileSection(ctx);
    } else if (headerIs(ctx, kWorkingStorageHeader)) {
      walkSections(ctx, Section::WorkingStorage);
    } else if (headerIs(ctx, kLinkageHeader)) {
      walkSections(ctx, Section::Linkage);
    } else if (headerIs(ctx, kReportHeader)) {
      walkSections(ctx, Section::Report);
    } else if (isExtended(ctx.options) && anySectionHeader(ctx, section)) {
      walkSections(ctx, section);
    } else if (isExtended(ctx.options) && headerIs(ctx, kProcedureHeader)) {
      // A Data Division without sections.
      scanProcedureDivision(ctx);
    } else {
      fatalError(ctx, 'H');
    }
  }
}

void dataDivisionSection(RunContext& ctx) {
  if (headerIs(ctx, kWorkingStorageHeader)) walkSections(ctx, Section::WorkingStorage);
  if (headerIs(ctx, kLinkageHeader)) walkSections(ctx, Section::Linkage);
  if (headerIs(ctx, kReportHeader)) walkSections(ctx, Section::Report);
  if (headerIs(ctx, kCommunicationHeader)) walkSections(ctx, Section::Communication);
  Section section;
  if (isExtended(ctx.options) && anySectionHeader(ctx, section)) walkSections(ctx, section);
  fatalError(ctx, 'J');
}
