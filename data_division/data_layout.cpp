// The data description entry layout: level number at its level column, the
// data-name three columns to its right, then the clauses in their fixed order
// and spelling, aligned at the picture clause margin, a comma and a blank
// between two clauses and the period after the last.
#include <string_view>

#include "data_division/data_context.h"
#include "data_division/data_layout.h"
#include "data_division/level_scheme.h"
#include "files/extended_lines.h"

namespace {

bool isSet(const char* field) { return field[0] != ' '; }

int wordLength(const char* field, int width) {
  int n = 0;
  while (n < width && field[n] != ' ') ++n;
  return n;
}

enum class Clause {
  Object,
  Picture,
  BlankWhenZero,
  Justified,
  Occurs,
  Depending,
  Key,
  Indexed,
  Usage,
  Sync,
  Sign,
  Value,
};

constexpr int kMaxClauses = 12;

bool signWritten(const DataEntry& d) {
  char code = d.signCode[0];
  return d.signWordKnown && (code == 'L' || code == 'T' || code == 'X' || code == 'Y');
}

// The clauses to write, in their output order. The OCCURS clause carries its
// DEPENDING ON, KEY and INDEXED BY phrases with it; an entry with DEPENDING
// ON writes no VALUE clause.
int clauseOrder(const DataEntry& d, Clause (&order)[kMaxClauses], bool extended) {
  int n = 0;
  bool occurs = isSet(d.occursCount);
  if (isSet(d.objectName)) order[n++] = Clause::Object;
  if (isSet(d.pictureString)) order[n++] = Clause::Picture;
  if (isSet(d.blankWhenZero)) order[n++] = Clause::BlankWhenZero;
  if (isSet(d.justifiedRight)) order[n++] = Clause::Justified;
  if (occurs) {
    order[n++] = Clause::Occurs;
    if (isSet(d.dependingName)) order[n++] = Clause::Depending;
    if (isSet(d.keyOrder)) order[n++] = Clause::Key;
    if (isSet(d.indexName)) order[n++] = Clause::Indexed;
  }
  if (isSet(d.usageCode)) order[n++] = Clause::Usage;
  if (isSet(d.syncCode)) order[n++] = Clause::Sync;
  if (signWritten(d)) order[n++] = Clause::Sign;
  if (!occurs) {
    if (isSet(d.keyOrder)) order[n++] = Clause::Key;
    if (isSet(d.indexName)) order[n++] = Clause::Indexed;
    if (isSet(d.dependingName)) order[n++] = Clause::Depending;
  }
  // The extended dialect drops no VALUE clause.
  if (isSet(d.valueKind) && (extended || !isSet(d.dependingName))) order[n++] = Clause::Value;
  return n;
}

// Extended dialect: the tail slot (DataEntryRest) of each clause.
int tailSlot(Clause clause) {
  switch (clause) {
    case Clause::Object: return 1;
    case Clause::Picture: return 2;
    case Clause::BlankWhenZero: return 3;
    case Clause::Justified: return 4;
    case Clause::Occurs: return 5;
    case Clause::Usage: return 6;
    case Clause::Value: return 7;
    case Clause::Sync: return 8;
    case Clause::Sign: return 9;
    case Clause::Key: return 10;
    case Clause::Indexed: return 11;
    case Clause::Depending: return 12;
  }
  return 0;
}

// Text that no clause form took, after one blank, by the value-text rules
// (literals kept whole or continued, words never split).
void putTail(DataLayout& out, const std::string& tail) {
  if (tail.empty()) return;
  if (out.column() >= kLastTextColumn - 1)
    out.startClauseLine();
  else
    out.skip();
  out.putValueText(tail.data(), static_cast<int>(tail.size()));
}

// Starts a new line when c is at or beyond the threshold.
void lineAt(DataLayout& out, int threshold) {
  if (out.column() >= threshold) out.startClauseLine();
}

class EntryWriter {
 public:
  EntryWriter(DataContext& ctx, DataLayout& out, bool hasLevel, int nameEnd)
      : ctx_(ctx), d_(ctx.dataEntry), out_(out), hasLevel_(hasLevel), nameEnd_(nameEnd) {}

  void write(Clause clause) {
    switch (clause) {
      case Clause::Object: return object();
      case Clause::Picture:
        lineAt(out_, 60);
        out_.putText(
            std::string_view(ctx_.options.pictureWord, static_cast<std::size_t>(pictureWordLength(ctx_.options))));
        out_.skip();
        return out_.putName(d_.pictureString, 20);
      case Clause::BlankWhenZero: lineAt(out_, 57); return out_.putText("BLANK WHEN ZERO");
      case Clause::Justified: lineAt(out_, 57); return out_.putText("JUSTIFIED RIGHT");
      case Clause::Occurs: return occurs();
      case Clause::Depending:
        out_.startClauseLine();
        out_.putText("DEPENDING ON");
        out_.skip();
        return out_.putNameAfterKeyword(d_.dependingName, 30);
      case Clause::Key:
        out_.startClauseLine();
        out_.putText(d_.keyOrder[0] == 'D' ? "DESCENDING KEY IS" : "ASCENDING KEY IS");
        out_.skip();
        return out_.putNameAfterKeyword(d_.keyName, 30);
      case Clause::Indexed:
        out_.startClauseLine();
        out_.putText("INDEXED BY");
        out_.skip();
        return out_.putNameAfterKeyword(d_.indexName, 30);
      case Clause::Usage: return usage();
      case Clause::Sync: return sync();
      case Clause::Sign: return sign();
      case Clause::Value: return value();
    }
  }

 private:
  void object() {
    // Right after the data-name, one blank between, whatever the margin.
    if (hasLevel_) {
      if (out_.at(nameEnd_ + 1) == ',') out_.blankAt(nameEnd_ + 1);
      out_.setColumn(nameEnd_ + 2);
    }
    bool renames = d_.copyName[1] == 'R';
    out_.putText(renames ? "RENAMES" : "REDEFINES");
    out_.skip();
    out_.putName(d_.objectName, 30);
    if (d_.copyName[2] != 'T') return;
    lineAt(out_, 68);
    out_.skip();
    out_.putText("THRU");
    out_.skip();
    out_.putName(d_.keyName, 30);
  }

  void occurs() {
    lineAt(out_, 60);
    out_.putText("OCCURS");
    out_.skip();
    out_.putName(d_.occursCount, 5);
    if (isSet(d_.occursToCount)) {
      lineAt(out_, 57);
      out_.skip();
      out_.putText("TO");
      out_.skip();
      out_.putText(std::string_view(d_.occursToCount, static_cast<std::size_t>(wordLength(d_.occursToCount, 5))));
    }
    out_.skip();
    lineAt(out_, 66);
    out_.putText("TIMES");
  }

  void usage() {
    char code = d_.usageCode[0];
    if (code == 'I') {
      lineAt(out_, 57);
      return out_.putText("USAGE IS INDEX");
    }
    if (!isSet(d_.pictureString)) {
      out_.putText("USAGE IS");
      out_.skip();
    }
    if (code == 'C') {
      lineAt(out_, 58);
      out_.putText("COMP");
    } else if (code >= '1' && code <= '4') {
      lineAt(out_, 66);
      char word[] = {'C', 'O', 'M', 'P', '-', code};
      out_.putText(std::string_view(word, sizeof word));
    } else {
      lineAt(out_, 64);
      out_.putText("DISPLAY");
    }
  }

  void sync() {
    switch (d_.syncCode[0]) {
      case 'L': lineAt(out_, 62); return out_.putText("SYNC LEFT");
      case 'R': lineAt(out_, 61); return out_.putText("SYNC RIGHT");
      default: lineAt(out_, 66); return out_.putText("SYNC");
    }
  }

  void sign() {
    out_.startClauseLine();
    switch (d_.signCode[0]) {
      case 'L': return out_.putText("SIGN IS LEADING");
      case 'T': return out_.putText("SIGN IS TRAILING");
      case 'X': return out_.putText("SIGN IS LEADING SEPARATE CHARACTER");
      default: return out_.putText("SIGN IS TRAILING SEPARATE CHARACTER");
    }
  }

  void value() {
    if (d_.valueFlag[0] == 'A') {
      lineAt(out_, 59);
      out_.putKeywordBeforeText("VALUE ALL");
    } else {
      lineAt(out_, 60);
      out_.putKeywordBeforeText("VALUE");
    }
    const std::string& literal = ctx_.dataRest.literal;
    if (isExtended(ctx_.options) && !literal.empty())
      out_.putValueText(literal.data(), static_cast<int>(literal.size()));
    else
      out_.putValueText(d_.valueText, sizeof d_.valueText);
  }

  DataContext& ctx_;
  const DataEntry& d_;
  DataLayout& out_;
  bool hasLevel_;
  int nameEnd_;
};

}  // namespace

void writeDataEntry(DataContext& ctx) {
  const DataEntry& d = ctx.dataEntry;
  const RunOptions& options = ctx.options;
  OutputLine& line = ctx.outputLine;
  bool hasLevel = isSet(d.levelNumber);

  // Level number and data-name. An entry without a level number writes
  // neither; its clauses begin at column 9 and its further lines in area B.
  int c = 9;
  int clauseColumn = options.pictureMargin > 0 ? options.pictureMargin + 1 : 12;
  int nameEnd = 0;
  if (hasLevel) {
    int level = levelColumn(ctx, d.levelNumber);
    bool conditionName = d.levelNumber[0] == '8' && d.levelNumber[1] == '8';
    if (!conditionName) ctx.data.parentLevelColumn = level;
    line.at(level) = d.levelNumber[0];
    line.at(level + 1) = d.levelNumber[1];
    int n = wordLength(d.dataName, 30);
    line.put(level + 3, std::string_view(d.dataName, static_cast<std::size_t>(n)));
    c = level + 3 + n;
    nameEnd = c - 1;
    clauseColumn = entryClauseColumn(options, level);
  }
  DataLayout out(ctx, c, clauseColumn);

  // Where the clauses begin: after the data-name and a comma when it reaches
  // the margin, otherwise at the margin.
  auto clausesBegin = [&] {
    if (!hasLevel) return;
    if (out.column() >= options.pictureMargin) {
      out.putSeparator();
    } else {
      out.setColumn(clauseColumn);
    }
  };

  // Condition-name entry: the condition values as they stand.
  if (d.valueFlag[0] == '8') {
    clausesBegin();
    out.putKeywordBeforeText("VALUES");
    const int size = static_cast<int>(sizeof ctx.entry.text);
    int end = ctx.entry.end < size ? ctx.entry.end : size;
    int start = d.valuesStart < 0 ? 0 : d.valuesStart < end ? d.valuesStart : end;
    out.putValueText(ctx.entry.text + start, end - start);
    out.putPeriodAndWrite();
    return;
  }

  const bool extended = isExtended(options);
  Clause order[kMaxClauses];
  int clauses = clauseOrder(d, order, extended);
  bool copy = isSet(d.copyName);
  const DataEntryRest& rest = ctx.dataRest;

  // Extended dialect: what followed the data-name (EXTERNAL, GLOBAL, ...)
  // stays right after it; REDEFINES and RENAMES come first when present.
  const bool objectFirst = isSet(d.objectName);
  if (extended && !objectFirst && !copy) putTail(out, rest.tails[0]);

  // Nothing after the data-name: the period follows it.
  if (clauses == 0 && !copy) {
    out.putPeriodAndWrite();
    return;
  }

  clausesBegin();

  // COPY: the line is written as it stands and the library name follows
  // on the next line, four columns further right.
  if (copy) {
    out.writeLineAsItStands();
    out.setColumn(out.column() + 4);
    out.putText("COPY");
    out.skip();
    out.putText(std::string_view(d.copyName, static_cast<std::size_t>(wordLength(d.copyName, 10))));
    out.putPeriodAndWrite();
    return;
  }

  EntryWriter writer(ctx, out, hasLevel, nameEnd);
  for (int i = 0; i < clauses; ++i) {
    if (i > 0) out.putSeparator();
    writer.write(order[i]);
    if (!extended) continue;
    if (order[i] == Clause::Object) putTail(out, rest.tails[0]);
    putTail(out, rest.tails[tailSlot(order[i])]);
  }
  out.putPeriodAndWrite();
}
