#include "identification_environment/identification_division.h"

#include "files/card_io.h"
#include "identification_environment/pass_through.h"
#include "run/run_context.h"

namespace {

// Where a known paragraph's value is kept and how it is collected.
struct ValueRule {
  const char* name;     // paragraph name with its period, from column 8
  int valueColumn;      // first column after the name's period
  bool fromNextLine;    // a line without a value takes it from the next line
  bool periodEnds;      // a period after the first character ends the value
};

// Collects the value of the paragraph whose name begins the line in hand.
// Returns true when a further line has been read that must go through the
// paragraph rules (the value's next line was not a value line).
bool collectValue(RunContext& ctx, const ValueRule& rule, char* field, int size) {
  const CardImage& card = ctx.currentCard;
  int column = rule.valueColumn;
  while (column <= 72 && card.at(column) == ' ') ++column;
  if (column > 72) {
    if (!rule.fromNextLine) return false;
    readRequiredCard(ctx);
    if (!card.blank(8, 11)) return true;
    column = 12;
    while (column <= 72 && card.at(column) == ' ') ++column;
  }
  for (int n = 0; column <= 72 && n < size; ++column, ++n) {
    char c = card.at(column);
    if (rule.periodEnds && n > 0 && c == '.') break;
    field[n] = c;
  }
  return false;
}

// The rest of the division as remarks, up to the ENVIRONMENT DIVISION header.
Stage remarks(RunContext& ctx, bool remarksParagraph) {
  writeIdentificationBlock(ctx);
  ctx.outputLine.clear();
  ctx.outputLine.put(8, "REMARKS.");
  writeLine(ctx);
  if (remarksParagraph)
    for (int c = 8; c <= 15; ++c) ctx.currentCard.at(c) = ' ';
  for (;;) {
    const CardImage& card = ctx.currentCard;
    // A comment line is always remarks, even one that reads like a header.
    if (isCommentLine(card)) {
      copyCard(ctx);
    } else if (card.blank(8, 71)) {
      // nothing to keep
    } else if (card.has(8, "ENVIRONMENT DIVISION.")) {
      writeLine(ctx);
      return Stage::Environment;
    } else {
      copyCard(ctx);
    }
    readRequiredCard(ctx);
  }
}

// Puts the paragraph name at column 8 and the value from column 27, with a
// period after the value's last character (AUTHOR: unless it is one).
void writeParagraph(RunContext& ctx, const char* name, const char* field, int width, bool keepPeriod) {
  OutputLine& out = ctx.outputLine;
  out.clear();
  out.put(8, name);
  for (int i = 0; i < width; ++i) out.at(27 + i) = field[i];
  int last = 71;
  while (last >= 27 && out.at(last) == ' ') --last;
  if (!(keepPeriod && out.at(last) == '.')) out.at(last + 1) = '.';
  writeLine(ctx);
}

bool blankField(const char* field, int size) {
  for (int i = 0; i < size; ++i)
    if (field[i] != ' ') return false;
  return true;
}

}  // namespace

void writeIdentificationBlock(RunContext& ctx) {
  if (ctx.identificationWritten) return;
  ctx.identificationWritten = true;
  const IdentificationStore& store = ctx.identEnv.identification;
  OutputLine& out = ctx.outputLine;

  out.clear();
  out.put(8, "IDENTIFICATION DIVISION.");
  writeLine(ctx);
  writeLine(ctx);

  // The name is not checked: the closing quote goes on the first blank after
  // its first position, over the rest of a name with an embedded blank.
  out.put(8, "PROGRAM-ID.");
  out.at(27) = ctx.options.quoteChar;
  for (int i = 0; i < 8; ++i) out.at(28 + i) = ctx.options.programName[i];
  int close = 29;
  while (out.at(close) != ' ') ++close;
  out.at(close) = ctx.options.quoteChar;
  out.at(close + 1) = '.';
  writeLine(ctx);
  writeLine(ctx);

  struct Shown {
    const char* name;
    const char* field;
    int size;
    int width;
  };
  const Shown shown[] = {
      {"AUTHOR.", store.author, 44, 44},
      {"DATE-WRITTEN.", store.dateWritten, 44, 44},
      {"DATE-COMPILED.", store.dateCompiled, 20, 20},
      {"INSTALLATION.", store.installation, 40, 37},
      {"SECURITY.", store.security, 20, 20},
  };
  for (const Shown& s : shown)
    if (!blankField(s.field, s.size)) writeParagraph(ctx, s.name, s.field, s.width, s.field == store.author);
}

Stage identificationDivision(RunContext& ctx) {
  IdentificationStore& store = ctx.identEnv.identification;
  for (int i = 0; i < 8; ++i) store.programId[i] = ctx.options.programName[i];

  static constexpr ValueRule kAuthor{"AUTHOR.", 15, true, false};
  static constexpr ValueRule kInstallation{"INSTALLATION.", 21, false, true};
  static constexpr ValueRule kDateWritten{"DATE-WRITTEN.", 21, true, true};
  static constexpr ValueRule kDateCompiled{"DATE-COMPILED.", 22, false, true};
  static constexpr ValueRule kSecurity{"SECURITY.", 17, false, true};
  struct Known {
    const ValueRule* rule;
    char* field;
    int size;
  };
  const Known known[] = {
      {&kAuthor, store.author, 44},
      {&kInstallation, store.installation, 40},
      {&kDateWritten, store.dateWritten, 44},
      {&kDateCompiled, store.dateCompiled, 20},
      {&kSecurity, store.security, 20},
  };

  bool lineInHand = false;
  for (;;) {
    if (!lineInHand) readRequiredCard(ctx);
    lineInHand = false;
    const CardImage& card = ctx.currentCard;

    // zr612 turns only comment lines into remarks; its COPY and "++" lines
    // here are dropped like unknown lines.
    if (ctx.is612() ? isCommentLine(card) : isPassThrough(card)) return remarks(ctx, false);
    if (card.has(8, "IDENTIFICATION DIVISION") || card.has(8, "ID DIVISION") || card.has(8, "PROGRAM-ID."))
      continue;
    bool collected = false;
    for (const Known& k : known) {
      if (card.has(8, k.rule->name)) {
        lineInHand = collectValue(ctx, *k.rule, k.field, k.size);
        collected = true;
        break;
      }
    }
    if (collected) continue;
    if (card.has(8, "REMARKS.")) return remarks(ctx, true);
    if (card.has(8, "ENVIRONMENT DIVISION.")) return Stage::Environment;
    if (card.has(8, "DATA DIVISION.")) return Stage::DataDivision;
  }
}
