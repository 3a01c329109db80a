/*
 * Spreads the codes on FILE1, up to seven to a line, over consecutive table entries until the
 * table is full or a read no longer reports Ready.
 */
#include "procedure_division/labels_table.h"

#include <cstring>

#include "procedure_division/procedure_context.h"

namespace {
constexpr int kLabelsRecordLength = 14;
constexpr int kSlotsPerLine = 7;
}  // namespace

void loadLabelCodes(ProcedureContext& ctx) {
  ParagraphTable& table = ctx.paragraphs;
  std::memset(table.entries, 0xFF, sizeof table.entries);
  table.used = 0;
  RecordStatus status = RecordStatus::Ready;
  char record[kLabelsRecordLength];
  int next = 0;
  while (next < kParagraphEntries612) {
    ctx.files.GET(FileNumber::File1, record, kLabelsRecordLength, status);
    if (status != RecordStatus::Ready) break;
    for (int slot = 0; slot < kSlotsPerLine && next < kParagraphEntries612; ++slot) {
      const char* code = record + 2 * slot;
      // A blank slot uses up no entry: a line holding AB, a blank slot and CD fills entries 0 and
      // 1.
      if (code[0] == ' ') continue;
      ParagraphEntry& entry = table.entries[next++];
      entry.bytes[8] = static_cast<unsigned char>(code[0]);
      entry.bytes[9] = static_cast<unsigned char>(code[1]);
    }
  }
  ctx.files.CLOSE(FileNumber::File1);
}
