#include "identification_environment/file_control.h"

#include "files/card_io.h"
#include "identification_environment/paragraph_text.h"
#include "identification_environment/pass_through.h"
#include "identification_environment/select_entry.h"
#include "run/run_context.h"

namespace {

bool endsParagraph(const CardImage& card) {
  return card.has(8, "I-O-CONTROL.") || card.has(8, "DATA DIVISION.") || card.has(8, "PROCEDURE DIVISION");
}

}  // namespace

void fileControlParagraph(RunContext& ctx) {
  ctx.outputLine.clear();
  ctx.outputLine.put(8, "FILE-CONTROL.");
  writeLine(ctx);
  writeLine(ctx);

  FileControlText& text = ctx.identEnv.fileControl;
  startParagraphText(text);
  for (;;) {
    readIdentEnvLine(ctx);
    const CardImage& card = ctx.currentCard;
    // Comment and COPY lines come out before all the rebuilt entries.
    if (isPassThrough(card)) {
      copyCard(ctx);
      continue;
    }
    if (endsParagraph(card)) break;
    addParagraphLine(text, card, ctx.options.quoteChar);
  }
  finishParagraphText(text);

  SelectEntry entry;
  SentenceText sentence{text.text.data(), 0, 0, text.literals.data(),
                        static_cast<int>(text.literals.size()), ctx.options.quoteChar};
  for (int end : text.sentenceEnds) {
    sentence.end = end;
    parseSelectSentence(sentence, entry);
    layOutSelectEntry(ctx, entry);
    sentence.first = end + 1;
  }
}
