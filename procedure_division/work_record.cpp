// Work-record transfer to and from the work file.
#include "procedure_division/work_record.h"

#include <cstring>

#include "files/card_io.h"
#include "procedure_division/procedure_context.h"

namespace {}  // namespace

void putWorkRecord(ProcedureContext& ctx) {
  ctx.files.PUT(kWorkFile, ctx.workRecord.text, kWorkRecordLength);
  pollKeyboard(ctx);
}

void getWorkRecord(ProcedureContext& ctx) {
  // ctx.workStatus plays no part in this test: endOfWork alone stops a further GET, so whoever
  // reads the work file again must clear that flag first, or the record stays as it is.
  if (ctx.endOfWork) return;
  ctx.files.GET(kWorkFile, ctx.workRecord.text, kWorkRecordLength, ctx.workStatus);
  if (ctx.workStatus == RecordStatus::EndOfData) {
    ctx.endOfWork = true;
    std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
    return;
  }
  pollKeyboard(ctx);
}
