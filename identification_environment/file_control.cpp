/*
 * Rebuilds the FILE-CONTROL paragraph in two phases. While lines are read, their text gathers in
 * ctx.identEnv.fileControl, and each finished sentence is parsed and packed into selectEntries.
 * Once the ending line is in hand, the entries are unpacked in source order and laid out.
 */
#include "identification_environment/file_control.h"

#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/extended_lines.h"
#include "identification_environment/ident_env_context.h"
#include "identification_environment/paragraph_text.h"
#include "identification_environment/select_entry.h"

namespace {

bool endsParagraph(const CardImage& card) {
  return card.has(8, "I-O-CONTROL.") || card.has(8, "DATA DIVISION.") || card.has(8, "PROCEDURE DIVISION");
}

// Parses the sentences completed so far, packs their entries and lets their
// text go, so that the paragraph is never held as text.
void packCompletedSentences(FileControlText& text, SelectEntry& entry, PackedEntries& packed, char quote,
                            bool extended) {
  if (text.sentenceEnds.empty()) return;
  SentenceText sentence{text.text.data(), 0, 0, text.literals.data(), static_cast<int>(text.literals.size()), quote,
                        extended};
  for (int end : text.sentenceEnds) {
    sentence.end = end;
    parseSelectSentence(sentence, entry);
    packSelectEntry(entry, packed);
    // Sentence ends at 40 and 95 give one sentence from 0 to 40 and the next from 41 to 95.
    sentence.first = end + 1;
  }
  // Must follow the loop, since sentence points into the text and literals that are taken away
  // here.
  dropTakenSentences(text);
}

}  // namespace

void fileControlParagraph(IdentEnvContext& ctx) {
  ctx.outputLine.clear();
  ctx.outputLine.put(8, "FILE-CONTROL.");
  writeLine(ctx);
  writeLine(ctx);

  FileControlText& text = ctx.identEnv.fileControl;
  PackedEntries& packed = ctx.identEnv.selectEntries;
  const char quote = ctx.options.quoteChar;
  SelectEntry entry;
  startParagraphText(text);
  packed.reset();
  for (;;) {
    readRequiredCard(ctx);
    const CardImage& card = ctx.currentCard;
    // Comment and COPY lines come out before all the rebuilt entries.
    if (isExtended(ctx.options) && beginsCopyStatement(card)) {
      copyStatementThrough(ctx);
      continue;
    }
    if (isPassThroughLine(card)) {
      copyCard(ctx);
      continue;
    }
    if (endsParagraph(card)) break;
    addParagraphLine(text, card, quote, isExtended(ctx.options));
    packCompletedSentences(text, entry, packed, quote, isExtended(ctx.options));
  }
  // Compacting runs one character behind the input, so the last period may still be pending; the
  // packing call below then takes the sentence it ends.
  finishParagraphText(text);
  packCompletedSentences(text, entry, packed, quote, isExtended(ctx.options));

  // Counts by used because reset keeps emptied chunks. append never splits an entry between
  // chunks, so unpacking ends exactly at each chunk's end.
  for (std::size_t c = 0; c < packed.used; ++c) {
    const std::vector<char>& chunk = packed.chunks[c];
    const char* at = chunk.data();
    const char* end = at + chunk.size();
    while (at < end) {
      at = unpackSelectEntry(at, entry);
      layOutSelectEntry(ctx, entry);
    }
  }
}
