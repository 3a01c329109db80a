// Line reader, line writer, work-record transfer and entry gatherer.
#include "files/card_io.h"
#include "files/card_kinds.h"

#include <array>
#include <cstring>

#include "files/source_context.h"

namespace {

// "EJECT " or one of the SKIP words at column 8 or column 12.
bool hasWordAt8or12(const CardImage& card, const char (&word)[7]) {
  std::string_view w(word, 6);
  return card.has(8, w) || card.has(12, w);
}

// Writes columns 1-80 of the OutputLine and blanks it; no keyboard poll.
void putOutputLine(SourceContext& ctx) {
  ctx.files.PUT(kOutputFile, ctx.outputLine.text, kCardColumns);
  ctx.outputLine.clear();
}

}  // namespace

void pollKeyboard(SourceContext& ctx) {
  if (!ctx.console.keyWaiting()) return;
  Key key = ctx.console.readKey();
  if (key.kind == Key::Escape) throw RunCancelled{};
}

namespace {

// Extended dialect: writes the EJECT line held back, unless the line now
// delivered is the Procedure Division header.
void settleHeldEject(SourceContext& ctx, bool delivered) {
  if (!ctx.ejectHeld) return;
  ctx.ejectHeld = false;
  const CardImage& card = ctx.currentCard;
  if (delivered && card.at(7) == ' ' && card.has(8, "PROCEDURE DIVISION")) return;
  std::memcpy(ctx.outputLine.text + 7, ctx.heldEject.text + 7, 65);
  writeLine(ctx);
}

}  // namespace

namespace {

// Extended dialect: COBOL words in lower case are the same words in upper
// case, so every letter outside literals (and outside comment lines) is
// read in upper case and the divisions recognise their headers and clauses
// whatever the case; literals keep theirs. A literal left open at column 72
// goes on after the first quote of the continuation line that follows.
void upperOutsideLiterals(SourceContext& ctx, CardImage& card) {
  char open = ' ';
  int column = 8;
  if (card.at(7) == '-' && ctx.readerLiteral != ' ') {
    while (column <= 72 && card.at(column) != ctx.readerLiteral) ++column;
    if (column <= 72) {
      open = ctx.readerLiteral;
      ++column;
    }
  }
  for (; column <= 72; ++column) {
    const char c = card.at(column);
    if (open != ' ') {
      if (c == open) {
        if (column < 72 && card.at(column + 1) == open)
          ++column;  // a doubled quote
        else
          open = ' ';
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      open = c;
    } else if (c >= 'a' && c <= 'z') {
      card.at(column) = static_cast<char>(c - 'a' + 'A');
    }
  }
  ctx.readerLiteral = open;
}

}  // namespace

void readCard(SourceContext& ctx, ReadMode mode) {
  const bool keepBlank = mode == ReadMode::KeepBlankLines || (ctx.is612() && ctx.options.procedureDivisionOnly);
  const bool holdEject = ctx.options.dialect == Dialect::Extended;
  char record[kCardColumns];
  for (;;) {
    if (ctx.endOfInput) return;
    ctx.files.GET(kInputFile, record, kCardColumns, ctx.inputStatus);
    if (ctx.inputStatus == RecordStatus::EndOfData) {
      ctx.endOfInput = true;
      settleHeldEject(ctx, false);
      return;
    }
    ++ctx.inputLineNumber;
    pollKeyboard(ctx);
    CardImage& card = ctx.currentCard;
    std::memcpy(card.text, record, kCardColumns);
    ctx.shiftedColumns = 0;
    if (holdEject) ctx.sourceCard = card;

    if (isCommentIndicator(card.at(7))) break;
    if (!keepBlank && card.blank(8, 72)) continue;
    std::memset(card.text + 72, ' ', 8);
    if (holdEject) {
      ctx.sourceCard = card;
      upperOutsideLiterals(ctx, card);
    }

    if (hasWordAt8or12(card, "EJECT ")) {
      // The Procedure Division scan places EJECT lines among its statements.
      if (mode == ReadMode::DeliverEjectLines) break;
      if (holdEject) {
        settleHeldEject(ctx, false);
        ctx.heldEject = card;
        ctx.ejectHeld = true;
        continue;
      }
      std::memcpy(ctx.outputLine.text + 7, card.text + 7, 65);
      writeLine(ctx);
      continue;
    }
    if (hasWordAt8or12(card, "SKIP1 ") || hasWordAt8or12(card, "SKIP2 ") || hasWordAt8or12(card, "SKIP3 ")) continue;

    if (card.at(7) != ' ') break;
    if (card.blank(8, 11)) break;
    while (card.at(8) == ' ') {
      std::memmove(card.text + 7, card.text + 8, 64);
      card.at(72) = ' ';
      ++ctx.shiftedColumns;
    }
    if (holdEject && ctx.shiftedColumns > 0) {
      CardImage& source = ctx.sourceCard;
      std::memmove(source.text + 7, source.text + 7 + ctx.shiftedColumns,
                   static_cast<std::size_t>(65 - ctx.shiftedColumns));
      std::memset(source.text + 72 - ctx.shiftedColumns, ' ', static_cast<std::size_t>(ctx.shiftedColumns));
    }
    break;
  }
  settleHeldEject(ctx, true);
}

void putSequenceField(std::uint64_t count, char (&field)[6]) {
  // The first five digits: all of them below 100000.
  std::uint64_t head = count;
  while (head >= 100000) head /= 10;
  for (int i = 4; i >= 0; --i) {
    field[i] = static_cast<char>('0' + head % 10);
    head /= 10;
  }
  field[5] = '0';
}

void readRequiredCard(SourceContext& ctx, ReadMode mode) {
  readCard(ctx, mode);
  if (ctx.endOfInput) raiseSourceError(ctx, 'K');
}

void raiseSourceError(const SourceContext& ctx, char letter) { throw SourceError{letter, ctx.inputLineNumber}; }

void writeLine(SourceContext& ctx) {
  // The count has sixteen digits, as every counter of the run; past them it
  // starts again from zero (no run writes that many lines).
  if (++ctx.sequenceCounter == kSequenceWrap) ctx.sequenceCounter = 0;
  char field[6];
  putSequenceField(ctx.sequenceCounter, field);
  std::memcpy(ctx.outputLine.text, field, 6);
  ctx.outputLine.put(73, std::string_view(ctx.options.programName, 8));
  writeUnnumbered(ctx);
}

void writeUnnumbered(SourceContext& ctx) {
  putOutputLine(ctx);
  pollKeyboard(ctx);
}

void copyCard(SourceContext& ctx) {
  std::memcpy(ctx.outputLine.text, ctx.currentCard.text, kCardColumns);
  writeLine(ctx);
}

int textEnd(const SourceContext& ctx) {
  for (int column = 81; column >= 1; --column)
    if (ctx.outputLine.at(column) != ' ') return column + 1;
  return 1;
}

void gatherEntryText(SourceContext& ctx) {
  EntryBuffer& entry = ctx.entry;
  const CardImage& card = ctx.currentCard;
  const char quote = ctx.options.quoteChar;
  // The extended dialect opens a literal at either quote character; it
  // closes at the one that opened it.
  const bool eitherQuote = ctx.options.dialect == Dialect::Extended;

  if (entry.complete) {
    entry.complete = false;
    // Only the previous entry's text needs blanking: the rest of the buffer
    // is still blank from the last time it was blanked whole. Its last byte
    // lies beyond any text and tells whether that has happened yet.
    const bool blankBeyond = entry.text[sizeof entry.text - 1] == ' ';
    const std::size_t used = static_cast<std::size_t>(entry.position < 0 ? 0 : entry.position);
    std::memset(entry.text, ' ', blankBeyond && used < sizeof entry.text ? used : sizeof entry.text);
    entry.position = 0;
    entry.inLiteral = false;
  } else {
    if (entry.position >= kEntryBufferSize) raiseSourceError(ctx, 'L');
    if (!entry.inLiteral) ++entry.position;
  }

  // The columns that the reader's shift to column 8 emptied at the end of
  // the line lie past the line's text, as column 73 does: a literal that
  // runs to the line's end continues on the next line without them.
  const int last = 72 - ctx.shiftedColumns;
  int column = 8;
  while (column <= last && card.at(column) == ' ') ++column;
  if (column <= last && card.at(7) == '-' && entry.inLiteral) ++column;

  // Below kEntryBufferSize on entry to the loop, and at most 65 characters
  // are stored per line: the buffer's spare room holds them. The loop keeps
  // the entry's state in locals, which the stores into the text cannot
  // touch, and stores a character that no rule looks at (neither quote
  // character, nor a comma, semicolon, period or blank) at once.
  static constexpr auto kLooked = [] {
    std::array<bool, 256> looked{};
    for (unsigned char c : {'\'', '"', ',', ';', '.', ' '}) looked[c] = true;
    return looked;
  }();
  char* const out = entry.text;
  int position = entry.position;
  bool inLiteral = entry.inLiteral;
  char literalQuote = entry.literalQuote;
  for (; column <= last; ++column) {
    const char c = card.at(column);
    if (!kLooked[static_cast<unsigned char>(c)] && c != quote) {
      out[position++] = c;
      continue;
    }
    const char next = column < last ? card.at(column + 1) : ' ';
    if (c == (inLiteral ? literalQuote : quote) || (eitherQuote && !inLiteral && (c == '\'' || c == '"'))) {
      literalQuote = c;
      inLiteral = !inLiteral;
    } else if (!inLiteral) {
      if ((c == ',' || c == ';') && next == ' ') continue;
      if (c == '.' && (next == ' ' || column == last)) {
        entry.position = position;
        entry.inLiteral = inLiteral;
        entry.literalQuote = literalQuote;
        entry.end = position;
        entry.complete = true;
        return;
      }
      if (c == ' ' && next == ' ') continue;
    }
    out[position++] = c;
  }
  entry.position = position;
  entry.inLiteral = inLiteral;
  entry.literalQuote = literalQuote;
}
