#include "procedure_division/procedure_scan.h"

#include <cstring>

#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/extended_lines.h"
#include "procedure_division/procedure_context.h"
#include "procedure_division/work_record.h"

namespace {

// The SECTION word of a section header is looked for no further right.
constexpr int kSectionSearchEnd = 57;

// An EJECT line as the reader recognises it: the word at column 8 or 12 of the
// line as it stands in the source, so never a line the reader has moved left.
bool isEjectLine(const ProcedureContext& ctx) {
  const CardImage& card = ctx.currentCard;
  return !isCommentLine(card) && ctx.shiftedColumns == 0 && (card.has(8, "EJECT ") || card.has(12, "EJECT "));
}

// The first non-blank character at or after column 8 begins "NOTE".
bool passesNoteTest(const CardImage& card) {
  for (int column = 8; column <= kLastTextColumn; ++column)
    if (card.at(column) != ' ') return card.has(column, "NOTE");
  return false;
}

bool holdsPeriod(const CardImage& card) {
  for (int column = 8; column <= kLastTextColumn; ++column)
    if (card.at(column) == '.') return true;
  return false;
}

void putRecord(ProcedureContext& ctx) {
  putWorkRecord(ctx);
  std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
}

// Columns first..72 of the line into the text field from text offset `at`.
void copyColumns(ProcedureContext& ctx, int first, int at) {
  std::memcpy(ctx.workRecord.text + kRecordText + at, &ctx.currentCard.at(first), kLastTextColumn - first + 1);
}

// Type 3 or 4: columns 12-72, then the end marks. The columns that the
// reader's move to column 8 emptied at the line's end are no text of the
// line either: they are end marks too, so that a literal running to the
// line's end joins its continuation without them.
void putStatementRecord(ProcedureContext& ctx, char type, char indicator, int firstColumn = 12) {
  ctx.workRecord.text[kRecordType] = type;
  ctx.workRecord.text[kRecordIndicator] = indicator;
  copyColumns(ctx, firstColumn, 0);
  const int width = kLastTextColumn - firstColumn + 1;
  const int emptied = ctx.shiftedColumns < width ? ctx.shiftedColumns : width;
  std::memset(ctx.workRecord.text + kRecordText + width - emptied, kEndMark, kTextFieldLength - width + emptied);
  putRecord(ctx);
}

// The statement text left on a header line once its name is blanked starts
// in column 12, or in column 9 when text follows a short name in columns
// 9-11: that text is a statement of the paragraph too.
int statementStart(const CardImage& card) { return card.blank(9, 11) ? 12 : 9; }

// Type 5 or 6 with columns 8-72.
void putLineRecord(ProcedureContext& ctx, char type, char indicator) {
  ctx.workRecord.text[kRecordType] = type;
  ctx.workRecord.text[kRecordIndicator] = indicator;
  copyColumns(ctx, 8, 0);
  putRecord(ctx);
}

void noteHandling(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  const CardImage& card = ctx.currentCard;
  if (card.blank(7, kLastTextColumn)) return;
  putLineRecord(ctx, kCommentRecord, card.at(7));
  if (isCommentLine(card)) return;
  if (ps.headerSeen) {
    ps.noteParagraph = true;  // the NOTE opens the paragraph: it runs to the next area-A text
    return;
  }
  if (holdsPeriod(card)) ps.noteMode = false;
}

void areaBHandling(ProcedureContext& ctx) {
  if (passesNoteTest(ctx.currentCard)) {
    ctx.procedure.noteMode = true;
    noteHandling(ctx);
    return;
  }
  ctx.procedure.headerSeen = false;
  putStatementRecord(ctx, kStatementRecord, ctx.currentCard.at(7));
}

// A header that keeps its name: its first `count` characters from column 8 as
// a type 2 record, then what is left in area B as statement text.
void keepHeaderName(ProcedureContext& ctx, int count) {
  CardImage& card = ctx.currentCard;
  if (count > kTextFieldLength) count = kTextFieldLength;
  ctx.workRecord.text[kRecordType] = kHeaderRecord;
  std::memcpy(ctx.workRecord.text + kRecordText, &card.at(8), count);
  putRecord(ctx);
  ctx.procedure.headerSeen = true;
  std::memset(&card.at(8), ' ', count);
  const int first = statementStart(card);
  if (!card.blank(first, kLastTextColumn)) putStatementRecord(ctx, kStatementRecord, card.at(7), first);
}

// END DECLARATIVES., END PROGRAM X.: "END " and a further word. Such a line
// ends a part of the program; END is no paragraph name.
bool isEndHeader(const CardImage& card) { return card.has(8, "END ") && !card.blank(12, kLastTextColumn); }

// Characters of an END line through its first period (or its last word).
int endHeaderLength(const CardImage& card) {
  int last = 8;
  for (int column = 8; column <= kLastTextColumn; ++column) {
    if (card.at(column) == '.') return column - 7;
    if (card.at(column) != ' ') last = column;
  }
  return last - 7;
}

bool mayRegister(const ProcedureContext& ctx) {
  const ParagraphTable& table = ctx.paragraphs;
  if (table.used >= registerLimit(ctx)) return false;
  // A name beginning with byte 0xFF would read as a free entry.
  if (static_cast<unsigned char>(ctx.currentCard.at(8)) == kFreeByte) return false;
  if (ctx.is612()) {
    // The labels file gave no code for this name: it keeps its name.
    const ParagraphEntry& next = table.entries[table.used];
    if (next.bytes[8] == kFreeByte && next.bytes[9] == kFreeByte) return false;
  }
  return true;
}

void registerName(ProcedureContext& ctx, int nameLength) {
  ProcedureState& ps = ctx.procedure;
  CardImage& card = ctx.currentCard;
  ParagraphTable& table = ctx.paragraphs;
  ps.headerSeen = true;

  ParagraphEntry& entry = table.entries[table.used];
  ++table.used;
  if (nameLength > kParagraphNameLength) nameLength = kParagraphNameLength;
  std::memset(entry.bytes, ' ', kParagraphNameLength);
  std::memcpy(entry.bytes, &card.at(8), nameLength);
  if (!ctx.is612()) {
    int number = table.used;  // the counter's value: 1 for the first name
    int digits[6];
    for (int i = 5; i >= 0; --i, number /= 10) digits[i] = number % 10;
    for (int i = 0; i < 3; ++i)
      entry.bytes[kParagraphNameLength + i] = static_cast<std::uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]);
  }

  for (int column = 8; column <= kLastTextColumn && card.at(column) != ' '; ++column) card.at(column) = ' ';

  char label[6];
  labelText(ctx, entry, label);
  if (isExtended(ctx.options)) {
    char name[kParagraphNameLength];
    std::memcpy(name, entry.bytes, sizeof name);
    rememberRegistration(ps.references, name, label);
  }
  char* field = ctx.workRecord.text + kRecordLabel;
  int length = labelLength(ctx);
  std::memcpy(field, label, length);
  field[length] = '.';
  putStatementRecord(ctx, kLabelledRecord, ' ', statementStart(card));

  if (passesNoteTest(card)) {
    ps.noteMode = true;
    ps.noteParagraph = true;
  }
}

void headerHandling(ProcedureContext& ctx) {
  const CardImage& card = ctx.currentCard;
  if (isEndHeader(card)) {
    keepHeaderName(ctx, endHeaderLength(card));
    return;
  }
  int column = 8;
  while (column <= kLastTextColumn && card.at(column) != '.' && card.at(column) != ' ') ++column;
  int nameLength = column - 8;
  int length = nameLength;
  if (column > kLastTextColumn || card.at(column) == ' ') {
    int word = column;
    while (word <= kSectionSearchEnd && card.at(word) == ' ') ++word;
    if (word <= kSectionSearchEnd && card.has(word, "SECTION")) length = word - 8 + 7;
  }
  if (isExtended(ctx.options)) {
    // A section header counts here and in pass 2 alike (END lines, handled
    // above, count in neither).
    int section = sectionHeaderNameLength(card.text + 7, kLastTextColumn - 8 + 1);
    if (section > 0) rememberSection(ctx.procedure.references, card.text + 7, section);
  }
  if (length < 8 && mayRegister(ctx))
    registerName(ctx, nameLength);
  else
    keepHeaderName(ctx, length + 1);
}

// Rules 3-7: comment lines, area-B lines, the dropped end line, "+" lines and
// headers.
void handleOrdinaryLine(ProcedureContext& ctx) {
  const CardImage& card = ctx.currentCard;
  if (isCommentLine(card)) {
    noteHandling(ctx);
  } else if (card.blank(8, 11)) {
    areaBHandling(ctx);
  } else if (card.has(8, "END-OF-SOURCE-LISTING.")) {
    // dropped: pass 2 writes its own end line
  } else if (card.at(8) == '+') {
    putLineRecord(ctx, kCopiedRecord, ' ');
  } else {
    headerHandling(ctx);
  }
}

// Extended dialect: a COPY statement is copied through line for line, as
// copied lines (type 5), up to its period.
void copyStatementRecords(ProcedureContext& ctx) {
  CopyStatementScan scan;
  for (;;) {
    scan.line(ctx.currentCard);
    // Copied as the source has it: a library name keeps its case.
    ctx.currentCard = ctx.sourceCard;
    putLineRecord(ctx, kCopiedRecord, ' ');
    if (scan.ended) return;
    readCard(ctx, ReadMode::DeliverEjectLines);
    if (ctx.endOfInput) return;
  }
}

bool isProgramStart(const CardImage& card) {
  return card.at(7) == ' ' && (card.has(8, "IDENTIFICATION DIVISION") || card.has(8, "ID DIVISION"));
}

bool isEndProgram(const CardImage& card) { return card.at(7) == ' ' && card.has(8, "END PROGRAM "); }

}  // namespace

void scanProcedureLine(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  const CardImage& card = ctx.currentCard;
  if (isEjectLine(ctx)) {
    // Written by pass 2 where it stands, as the reader writes it elsewhere.
    putLineRecord(ctx, kCopiedRecord, ' ');
    return;
  }
  if (ps.noteMode) {
    if (!ps.noteParagraph) {
      noteHandling(ctx);
      return;
    }
    if (card.at(8) == ' ') {
      ctx.workRecord.text[kRecordType] = kCommentRecord;
      copyColumns(ctx, 12, 4);
      putRecord(ctx);
      return;
    }
    ps.noteMode = false;
    ps.noteParagraph = false;
  }
  handleOrdinaryLine(ctx);
}

Stage scanProcedureDivision(ProcedureContext& ctx) {
  ProcedureState& ps = ctx.procedure;
  ctx.outputLine.clear();
  writeLine(ctx);
  ctx.outputLine.put(12, "EJECT");
  writeLine(ctx);
  writeLine(ctx);
  copyCard(ctx);

  // A further program of the source: the work file of the one before is
  // erased, to be created anew.
  if (isExtended(ctx.options) && ctx.procedure.programs.programsScanned > 0) ctx.files.DELETE(kWorkFile);
  ctx.files.OPEN(kWorkFile, 'N');
  if (isExtended(ctx.options)) beginProgramLabels(ctx);
  if (!ctx.is612()) clearParagraphTable611(ctx.paragraphs);
  ctx.paragraphs.used = 0;
  ctx.paragraphs.nameSetBuilt = false;  // names are registered again
  std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
  ps.headerSeen = false;
  ps.noteMode = false;
  ps.noteParagraph = false;
  if (isExtended(ctx.options)) resetParagraphReferences(ps.references);

  // In the extended dialect the division of one program ends at the next
  // program's Identification Division header (kept in hand) or at its END
  // PROGRAM line (kept as a header); the next program is reformatted after
  // pass 2 as a program of its own.
  const bool extended = isExtended(ctx.options);
  for (;;) {
    // EJECT lines become copied lines, so that they keep their place.
    readCard(ctx, ReadMode::DeliverEjectLines);
    if (ctx.endOfInput) break;
    if (extended && !ps.noteMode) {
      const CardImage& card = ctx.currentCard;
      if (beginsCopyStatement(card)) {
        copyStatementRecords(ctx);
        if (ctx.endOfInput) break;
        continue;
      }
      if (isProgramStart(card)) break;
      if (isEndProgram(card)) {
        scanProcedureLine(ctx);
        break;
      }
    }
    scanProcedureLine(ctx);
  }
  ctx.workRecord.text[kRecordType] = kEndRecord;
  putRecord(ctx);
  ctx.files.CLOSE(kWorkFile);
  sortParagraphsByName(ctx);
  return Stage::ProcedureLayout;
}
