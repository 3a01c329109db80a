#include "procedure_division/procedure_pass2.h"

#include <cstring>

#include "files/extended_lines.h"

#include "files/card_io.h"
#include "procedure_division/procedure_context.h"
#include "procedure_division/program_labels.h"
#include "procedure_division/relabel.h"
#include "procedure_division/statement_layout.h"
#include "procedure_division/work_record.h"

namespace {

// The statement text is blank-normalised as it is collected; the limit
// counts the characters collected.
void appendText(ProcedureContext& ctx, const char* text, int length) {
  ProcedureState& ps = ctx.procedure;
  normaliseAppend(text, length, ctx.options.quoteChar, ps.normalised, ps.normalisedLength, ps.literalOpen,
                  isExtended(ctx.options) ? &ps.literalQuote : nullptr);
  ps.statementLength += length;
  ps.lastCharacter = text[length - 1];
}

void appendCharacter(ProcedureContext& ctx, char c) {
  appendText(ctx, &c, 1);
  if (ctx.procedure.statementLength >= kStatementLimit) raiseSourceError(ctx, 'M');
}

void clearStatementText(ProcedureState& ps) {
  ps.statementLength = 0;
  ps.normalisedLength = 0;
}

// A continuation line without a quote: the seven-line error block, written
// around whatever the OutputLine holds (a pending label).
void writeErrorBlock(ProcedureContext& ctx) {
  OutputLine kept = ctx.outputLine;
  ctx.outputLine.clear();
  auto star = [&] {
    ctx.outputLine.at(7) = '*';
    writeLine(ctx);
  };
  star();
  ctx.outputLine.put(7, "*** ERROR ***");
  writeLine(ctx);
  star();
  std::memcpy(&ctx.outputLine.at(12), ctx.workRecord.text + kRecordText, 61);
  writeLine(ctx);
  star();
  ctx.outputLine.put(7, "*************");
  writeLine(ctx);
  star();
  ctx.outputLine = kept;
  ctx.errorsFlagged = true;
}

void addRecordText(ProcedureContext& ctx) {
  const char* record = ctx.workRecord.text;
  int start = kRecordText;
  ProcedureState& ps = ctx.procedure;
  if (ps.statementLength == 0) ps.literalOpen = false;
  if (record[kRecordIndicator] == '-') {
    const char* quote =
        static_cast<const char*>(std::memchr(record + kRecordText, ctx.options.quoteChar, kTextFieldLength));
    if (!quote && isExtended(ctx.options)) {
      const char other = ctx.options.quoteChar == '"' ? '\'' : '"';
      quote = static_cast<const char*>(std::memchr(record + kRecordText, other, kTextFieldLength));
    }
    if (!quote) {
      writeErrorBlock(ctx);
      return;
    }
    start = static_cast<int>(quote - record) + 1;  // the continued literal joins without a gap
  } else if (ps.statementLength > 0 && ps.lastCharacter != ' ' && !ps.literalOpen) {
    // The end of a line separates words: a word that ends in column 72 does
    // not run into the first word of the next line.
    appendCharacter(ctx, ' ');
  }
  // The end marks that fill the field after the line's text are no text;
  // a 0xFC byte among the text is a character of the line like any other.
  int end = kRecordText + kTextFieldLength;
  while (end > start && record[end - 1] == kEndMark) --end;
  const int run = end - start;
  char last = 0;
  if (run > 0) {
    // The text goes in at once when it leaves the buffer below its limit,
    // else one by one, so that the limit is met exactly where it is reached.
    if (ps.statementLength + run < kStatementLimit) {
      appendText(ctx, record + start, run);
    } else {
      for (int k = start; k < end; ++k) appendCharacter(ctx, record[k]);
    }
    last = record[end - 1];
  }
  ps.textPending = true;
  // A period in column 72 still ends its sentence; inside a literal it is a
  // character of the literal, which the next line may continue.
  if (last == '.' && !ps.literalOpen) appendCharacter(ctx, ' ');
}

void putTextField(ProcedureContext& ctx, int length) {
  std::memcpy(&ctx.outputLine.at(8), ctx.workRecord.text + kRecordText, length);
}

}  // namespace

void layOutStatements(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  if (!ps.textPending) return;
  const int length = ps.normalisedLength;
  if (length == 0) {
    if (ctx.layout.labelPending) {
      writeLine(ctx);
      ctx.layout.labelPending = false;
    }
  } else {
    // Two blanks stand before the text: the layout looks one position back.
    ps.prepared[0] = ' ';
    ps.prepared[1] = ' ';
    int prepared = relabelStatementText(ctx, ps.normalised, length, ps.prepared + 2, kPreparedSize - 2);
    layOutStatementText(ctx, ps.prepared + 1, prepared + 1);
  }
  clearStatementText(ps);
  ps.textPending = false;
}

bool layOutWorkRecord(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  const unsigned char type = static_cast<unsigned char>(ctx.workRecord.text[kRecordType]);
  if (type > static_cast<unsigned char>(kCommentRecord)) return false;
  switch (type) {
    case kHeaderRecord:
      layOutStatements(ctx);
      if (isExtended(ctx.options))
        enterHeaderRecord(ps.references, ctx.workRecord.text + kRecordText, kTextFieldLength);
      for (int column = 8; column <= 72; ++column) ctx.outputLine.at(column) = ' ';
      writeLine(ctx);
      putTextField(ctx, 45);
      writeLine(ctx);
      clearStatementText(ps);
      break;
    case kLabelledRecord:
      layOutStatements(ctx);
      std::memcpy(&ctx.outputLine.at(8), ctx.workRecord.text + kRecordLabel, kLabelFieldLength);
      ctx.layout.labelPending = true;
      clearStatementText(ps);
      addRecordText(ctx);
      break;
    case kCopiedRecord:
      layOutStatements(ctx);
      putTextField(ctx, kTextFieldLength);
      writeLine(ctx);
      break;
    case kCommentRecord:
      layOutStatements(ctx);
      ctx.outputLine.at(7) = ctx.workRecord.text[kRecordIndicator];
      putTextField(ctx, kTextFieldLength);
      writeLine(ctx);
      break;
    default:  // statement text, and any other type below "6"
      addRecordText(ctx);
      break;
  }
  return true;
}

Stage layoutProcedureDivision(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  ctx.files.OPEN(kWorkFile, 'O');
  ctx.workStatus = RecordStatus::Ready;
  ctx.endOfWork = false;
  clearStatementText(ps);
  ps.textPending = false;
  ctx.layout.labelPending = false;
  if (isExtended(ctx.options)) beginReferenceLayout(ps.references);
  for (;;) {
    getWorkRecord(ctx);
    if (ctx.endOfWork || !layOutWorkRecord(ctx)) break;
  }
  layOutStatements(ctx);
  // The extended dialect's pass 1 stops before the end of the input where
  // a further program begins.
  if (isExtended(ctx.options) && !ctx.endOfInput) {
    ctx.files.CLOSE(kWorkFile);
    keepProgramLabels(ctx);
    return Stage::NextProgram;
  }
  return Stage::End;
}
