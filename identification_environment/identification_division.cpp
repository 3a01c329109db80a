#include "identification_environment/identification_division.h"

#include <string>
#include <string_view>

#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/extended_lines.h"
#include "files/fixed_field.h"
#include "identification_environment/ident_env_context.h"

namespace {

// Where a known paragraph's value is kept and how it is collected.
struct ValueRule {
  const char* name;   // paragraph name with its period, from column 8
  int valueColumn;    // first column after the name's period
  bool fromNextLine;  // a line without a value takes it from the next line
  bool periodEnds;    // a period after the first character ends the value
};

// Collects the value of the paragraph whose name begins the line in hand.
// Returns true when a further line has been read that must go through the
// paragraph rules (the value's next line was not a value line).
bool collectValue(IdentEnvContext& ctx, const ValueRule& rule, char* field, int size) {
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
Stage remarks(IdentEnvContext& ctx, bool remarksParagraph) {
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
void writeParagraph(IdentEnvContext& ctx, const char* name, const char* field, int width, bool keepPeriod) {
  OutputLine& out = ctx.outputLine;
  out.clear();
  out.put(8, name);
  for (int i = 0; i < width; ++i) out.at(27 + i) = field[i];
  int last = 71;
  while (last >= 27 && out.at(last) == ' ') --last;
  if (!(keepPeriod && out.at(last) == '.')) out.at(last + 1) = '.';
  writeLine(ctx);
}

// The extended dialect's Identification Division. Nothing of it is dropped:
// the program keeps its own PROGRAM-ID (a nested or following program, and
// its END PROGRAM line, need it), each known paragraph keeps its whole
// value, and every other line (comment lines, COPY statements, paragraphs
// without a rebuilt form) is copied through after the part of the block it
// followed. No line starts remarks.

constexpr std::string_view kKnownNames[5] = {"AUTHOR.", "INSTALLATION.", "DATE-WRITTEN.", "DATE-COMPILED.",
                                             "SECURITY."};
// Output order of the known paragraphs (indexes into kKnownNames).
constexpr int kBlockOrder[5] = {0, 2, 3, 1, 4};

// Columns first..72 of the card with runs of blanks made one and the ends
// trimmed, appended to `to` after one blank.
void appendWords(std::string& to, const CardImage& card, int first) {
  for (int column = first; column <= 72; ++column) {
    char c = card.at(column);
    if (c == ' ') {
      if (!to.empty() && to.back() != ' ') to.push_back(' ');
      continue;
    }
    to.push_back(c);
  }
  while (!to.empty() && to.back() == ' ') to.pop_back();
  if (!to.empty()) to.push_back(' ');
}

void trimEnd(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

bool endsIdentification(const CardImage& card) {
  return card.has(8, "ENVIRONMENT DIVISION") || card.has(8, "DATA DIVISION") || card.has(8, "PROCEDURE DIVISION");
}

// The paragraph name and its value from column 27; a value that does not fit
// goes on at column 27 of further lines, broken at its blanks.
void writeValue(IdentEnvContext& ctx, std::string_view name, std::string_view value) {
  OutputLine& out = ctx.outputLine;
  out.clear();
  out.put(8, name);
  int column = 27;
  std::size_t at = 0;
  while (at < value.size()) {
    std::size_t end = value.find(' ', at);
    if (end == std::string_view::npos) end = value.size();
    std::string_view word = value.substr(at, end - at);
    int length = static_cast<int>(word.size());
    if (column > 27 && column + length - 1 > 72) {
      writeLine(ctx);
      column = 27;
    }
    if (column + length - 1 > 72) {
      // A word longer than the room: cut into pieces of the room's width.
      while (length > 0) {
        int piece = length < 46 ? length : 46;
        out.put(column, word.substr(0, static_cast<std::size_t>(piece)));
        word.remove_prefix(static_cast<std::size_t>(piece));
        length -= piece;
        column += piece;
        if (length > 0) {
          writeLine(ctx);
          column = 27;
        }
      }
    } else {
      out.put(column, word);
      column += length;
    }
    ++column;
    at = end + 1;
  }
  writeLine(ctx);
}

void writeHeld(IdentEnvContext& ctx, int slot) {
  for (const CardImage& card : ctx.identEnv.extendedIdentification.held[slot]) {
    std::memcpy(ctx.outputLine.text, card.text, kCardColumns);
    writeLine(ctx);
  }
}

// The block's first two lines: the division header and a blank line.
void openIdentificationBlock(IdentEnvContext& ctx) {
  ctx.identificationWritten = true;
  OutputLine& out = ctx.outputLine;
  out.clear();
  out.put(8, "IDENTIFICATION DIVISION.");
  writeLine(ctx);
  writeLine(ctx);
}

void writeExtendedBlock(IdentEnvContext& ctx) {
  const ExtendedIdentification& id = ctx.identEnv.extendedIdentification;
  openIdentificationBlock(ctx);
  writeHeld(ctx, 0);

  // The program's own name between quote characters, then what followed it
  // (IS COMMON PROGRAM and the like); the run's name when the source has none.
  std::string name, rest;
  std::string_view words = id.programId;
  std::size_t blank = words.find(' ');
  name = std::string(words.substr(0, blank));
  if (blank != std::string_view::npos) rest = std::string(words.substr(blank + 1));
  if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  if (name.empty()) {
    name.assign(ctx.options.programName, sizeof ctx.options.programName);
    trimEnd(name);
  }
  const char quote = ctx.options.quoteChar;
  std::string value = std::string(1, quote) + name + std::string(1, quote);
  if (!rest.empty()) value += " " + rest;
  value += ".";
  writeValue(ctx, "PROGRAM-ID.", value);
  writeLine(ctx);
  writeHeld(ctx, 1);

  for (int k : kBlockOrder) {
    std::string text = id.values[k];
    trimEnd(text);
    if (!text.empty()) {
      if (text.back() != '.') text.push_back('.');
      writeValue(ctx, kKnownNames[k], text);
    }
    writeHeld(ctx, 2 + k);
  }
}

Stage extendedIdentificationDivision(IdentEnvContext& ctx) {
  ExtendedIdentification& id = ctx.identEnv.extendedIdentification;
  id.clear();
  int slot = 0;
  // Where the area-B lines of the paragraph in hand go: into a value (its
  // index), into PROGRAM-ID (-2), or copied through as held lines (-1).
  int value = -1;
  bool inProgramId = false;
  readRequiredCard(ctx);
  for (;;) {
    const CardImage& card = ctx.currentCard;
    if (beginsCopyStatement(card)) {
      // Held line for line up to its period.
      CopyStatementScan scan;
      scan.line(card);
      id.held[slot].push_back(card);
      while (!scan.ended) {
        readRequiredCard(ctx);
        scan.line(card);
        id.held[slot].push_back(card);
      }
    } else if (isCommentLine(card) || isCopyLine(card)) {
      id.held[slot].push_back(card);
    } else if (endsIdentification(card)) {
      break;
    } else if (card.at(8) == ' ') {
      if (inProgramId)
        appendWords(id.programId, ctx.sourceCard, 8);
      else if (value >= 0)
        appendWords(id.values[value], ctx.sourceCard, 8);
      else
        id.held[slot].push_back(ctx.sourceCard);
    } else if (card.has(8, "IDENTIFICATION DIVISION") || card.has(8, "ID DIVISION")) {
      // the header is rebuilt
    } else if (card.has(8, "PROGRAM-ID.")) {
      slot = 1;
      value = -1;
      inProgramId = true;
      id.programId.clear();
      appendWords(id.programId, ctx.sourceCard, 19);
    } else {
      inProgramId = false;
      value = -1;
      for (int k = 0; k < 5; ++k) {
        if (!card.has(8, kKnownNames[k])) continue;
        value = k;
        slot = 2 + k;
        appendWords(id.values[k], ctx.sourceCard, 8 + static_cast<int>(kKnownNames[k].size()));
        break;
      }
      if (value < 0) id.held[slot].push_back(ctx.sourceCard);
    }
    readRequiredCard(ctx);
  }
  trimEnd(id.programId);
  if (!id.programId.empty() && id.programId.back() == '.') id.programId.pop_back();
  trimEnd(id.programId);

  writeExtendedBlock(ctx);
  const CardImage& card = ctx.currentCard;
  if (card.has(8, "ENVIRONMENT DIVISION")) {
    writeLine(ctx);
    return Stage::Environment;
  }
  if (card.has(8, "DATA DIVISION")) return Stage::DataDivision;
  return Stage::ProcedureScan;
}

}  // namespace

void writeIdentificationBlock(IdentEnvContext& ctx) {
  if (ctx.identificationWritten) return;
  const IdentificationStore& store = ctx.identEnv.identification;
  OutputLine& out = ctx.outputLine;
  openIdentificationBlock(ctx);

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
    if (!fieldBlank(s.field, static_cast<std::size_t>(s.size)))
      writeParagraph(ctx, s.name, s.field, s.width, s.field == store.author);
}

Stage identificationDivision(IdentEnvContext& ctx) {
  if (isExtended(ctx.options)) return extendedIdentificationDivision(ctx);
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
      {&kAuthor, store.author, 44},           {&kInstallation, store.installation, 40},
      {&kDateWritten, store.dateWritten, 44}, {&kDateCompiled, store.dateCompiled, 20},
      {&kSecurity, store.security, 20},
  };

  bool lineInHand = false;
  for (;;) {
    if (!lineInHand) readRequiredCard(ctx);
    lineInHand = false;
    const CardImage& card = ctx.currentCard;

    // zr612 turns only comment lines into remarks; its COPY and "++" lines
    // here are dropped like unknown lines.
    if (ctx.is612() ? isCommentLine(card) : isPassThroughLine(card)) return remarks(ctx, false);
    if (card.has(8, "IDENTIFICATION DIVISION") || card.has(8, "ID DIVISION") || card.has(8, "PROGRAM-ID.")) continue;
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
