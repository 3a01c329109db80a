/*
 * Builds a two-column listing of the paragraphs, one column in table order and one sorted by
 * label, joined row by row. The first column waits in the work file as short records, because the
 * sort reorders the one paragraph table that both passes use. The second pass reads a record back
 * for each sorted entry, so both passes must visit the same programs and entry counts.
 */
#include "procedure_division/xref_report.h"

#include <cstring>

#include "procedure_division/paragraph_table.h"
#include "procedure_division/procedure_context.h"
#include "procedure_division/program_labels.h"

namespace {

constexpr int kXrefEntryLength = 14;
// The sorted half ends the line: label in 18-23, a blank, then the name from 25.
constexpr int kReportLineLength = 32;

}  // namespace

void writeXrefReport(ProcedureContext& ctx) {
  RecordFiles& files = ctx.files;
  char area[80];
  char label[6];
  // One block per program of the source (several only in the extended
  // dialect), each as the report of that program alone.
  const int programs = reportPrograms(ctx);

  // The name-ordered half goes over the work file, from its start.
  files.OPEN(kWorkFile, 'O');
  std::memset(area, ' ', sizeof area);
  for (int program = 0; program < programs; ++program) {
    loadProgramLabels(ctx, program);
    const int used = usedParagraphs(ctx);
    for (int i = 0; i < used; ++i) {
      const ParagraphEntry& entry = ctx.paragraphs.entries[i];
      std::memcpy(area, entry.bytes, kParagraphNameLength);
      area[7] = ' ';
      labelText(ctx, entry, label);
      std::memcpy(area + 8, label, 6);
      files.PUT(kWorkFile, area, kXrefEntryLength);
    }
  }
  files.CLOSE(kWorkFile);
  files.OPEN(kWorkFile, 'O');

  char answer[30];
  std::memset(answer, ' ', sizeof answer);
  ctx.console.showMessage("Specify XREF File DSNAME:");
  // A failed entry counts as "#": the report is skipped, but the work file is still closed and
  // deleted below.
  if (!ctx.console.acceptField(answer, 23, 26, 15)) answer[0] = '#';

  if (answer[0] != '#') {
    files.DSNAME(FileNumber::File1, std::string_view(answer, 15));
    files.OPEN(FileNumber::File1, 'N');
    RecordStatus status = RecordStatus::Ready;
    for (int program = 0; program < programs; ++program) {
      loadProgramLabels(ctx, program);
      const int used = usedParagraphs(ctx);
      sortParagraphsByLabel(ctx);
      for (int i = 0; i < used; ++i) {
        const ParagraphEntry& entry = ctx.paragraphs.entries[i];
        std::memset(area, ' ', sizeof area);
        if (status != RecordStatus::EndOfData) {
          files.GET(kWorkFile, area, kXrefEntryLength, status);
          // The left half goes blank when the records run out, and the sorted half is still
          // written.
          if (status == RecordStatus::EndOfData) std::memset(area, ' ', kXrefEntryLength);
        }
        labelText(ctx, entry, label);
        std::memcpy(area + 18, label, 6);
        std::memcpy(area + 25, entry.bytes, kParagraphNameLength);
        files.PUT(FileNumber::File1, area, kReportLineLength);
      }
    }
    files.CLOSE(FileNumber::File1);
  }
  files.CLOSE(kWorkFile);
  files.DELETE(kWorkFile);
}
