// Data Division sections: the division header and the section walk.
#include "data_division/data_division.h"

#include <string_view>

#include "data_division/file_section.h"
#include "data_division/section_lines.h"
#include "files/card_io.h"
#include "identification_environment/identification_division.h"
#include "procedure_division/procedure_scan.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace {

enum class Section { WorkingStorage, Linkage, Report, Communication };

constexpr std::string_view kFileHeader = "FILE SECTION.";
constexpr std::string_view kWorkingStorageHeader = "WORKING-STORAGE SECTION.";
constexpr std::string_view kLinkageHeader = "LINKAGE SECTION.";
constexpr std::string_view kReportHeader = "REPORT SECTION.";
constexpr std::string_view kCommunicationHeader = "COMMUNICATION SECTION.";
constexpr std::string_view kProcedureHeader = "PROCEDURE DIVISION";

bool headerIs(const RunContext& ctx, std::string_view header) { return ctx.currentCard.has(8, header); }

// A blank line, the header from column 8, and for the sections that are
// copied a blank line after it.
void writeHeader(RunContext& ctx, std::string_view header, bool blankAfter) {
  writeLine(ctx);
  ctx.outputLine.put(8, header);
  writeLine(ctx);
  if (blankAfter) writeLine(ctx);
}

// The WORKING-STORAGE and LINKAGE SECTIONs: entries through the gatherer.
Section dataEntrySection(RunContext& ctx, Section section) {
  const bool workingStorage = section == Section::WorkingStorage;
  writeHeader(ctx, workingStorage ? kWorkingStorageHeader : kLinkageHeader, false);
  for (;;) {
    readSectionLine(ctx);
    const CardImage& card = ctx.currentCard;
    if (isPassThroughLine(card) || (workingStorage && card.at(8) == '+')) {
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
    if (isPassThroughLine(ctx.currentCard)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kProcedureHeader)) {
      scanProcedureDivision(ctx);
    } else if (headerIs(ctx, nextHeader)) {
      return next;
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

// Walks the sections from `section` on; each loop names the one that
// follows it, so alternating headers never deepen the call stack.
[[noreturn]] void walkSections(RunContext& ctx, Section section) {
  for (;;) {
    switch (section) {
      case Section::WorkingStorage:
      case Section::Linkage:
        section = dataEntrySection(ctx, section);
        break;
      case Section::Report:
        section = reportSection(ctx);
        break;
      case Section::Communication:
        section = communicationSection(ctx);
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
    if (isPassThroughLine(ctx.currentCard)) {
      copyCard(ctx);
    } else if (headerIs(ctx, kFileHeader)) {
      fileSection(ctx);
    } else if (headerIs(ctx, kWorkingStorageHeader)) {
      walkSections(ctx, Section::WorkingStorage);
    } else if (headerIs(ctx, kLinkageHeader)) {
      walkSections(ctx, Section::Linkage);
    } else if (headerIs(ctx, kReportHeader)) {
      walkSections(ctx, Section::Report);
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
  fatalError(ctx, 'J');
}
