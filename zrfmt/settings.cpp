/*
 * Turns settings text into the options of an engine run. The parse functions check single values,
 * overlay merges two layers of optional settings, resolve lays the result over a JobSettings and
 * checks the one rule that spans two settings, and runOptionsFor fills the fixed-width fields the
 * engine reads. Parsers and resolve return an empty string on success or the reason for refusal.
 */
#include "zrfmt/settings.h"

#include <cstring>

#include "zrfmt/source_text.h"

namespace zrfmt {
namespace {

template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  // Tests whether a value is present, not whether it is true, so an explicit false in the upper
  // layer overrides a true below it.
  if (from) into = from;
}

constexpr std::size_t kLevelField = 17;  // the dialog's level-number field

}  // namespace

Settings overlay(const Settings& base, const Settings& top) {
  // The copy of base supplies whatever top leaves unset. A field added to Settings needs a line
  // here and in resolve, or its upper value is silently ignored.
  Settings s = base;
  take(s.variant, top.variant);
  take(s.labels, top.labels);
  take(s.programName, top.programName);
  take(s.quote, top.quote);
  take(s.procedureOnly, top.procedureOnly);
  take(s.levels, top.levels);
  take(s.shortFiller, top.shortFiller);
  take(s.shortPicture, top.shortPicture);
  take(s.margin, top.margin);
  take(s.bMargin, top.bMargin);
  take(s.tables, top.tables);
  take(s.dialect, top.dialect);
  take(s.dos, top.dos);
  take(s.verify, top.verify);
  take(s.allowLoss, top.allowLoss);
  return s;
}

std::string parseVariant(std::string_view text, Variant& value) {
  if (text == "611")
    value = Variant::Zr611;
  else if (text == "612")
    value = Variant::Zr612;
  else
    return "variant must be 611 or 612";
  return "";
}

std::string parseQuote(std::string_view text, QuoteMode& value) {
  if (text == "apostrophe")
    value = QuoteMode::Apostrophe;
  else if (text == "quote")
    value = QuoteMode::Quote;
  else if (text == "auto")
    value = QuoteMode::Auto;
  else
    return "quote must be apostrophe, quote or auto";
  return "";
}

std::string parseLevels(std::string_view text, std::string& value) {
  // Only the length is checked here; runOptionsFor later takes the characters by position. Six
  // two-character numbers and five separators make 17.
  if (text.size() > kLevelField) return "levels: at most 17 characters (six level numbers, e.g. 03,05,07,09,11,13)";
  value = std::string(text);
  return "";
}

// As the dialog checks its two-position answer: blank for none, else a
// whole number from 25 to 45.
std::string parseMargin(std::string_view text, int& value) {
  if (text == "none" || text.empty()) {
    // 0 stands for no margin and cannot clash with a real one, as accepted numbers start at 25.
    value = 0;
    return "";
  }
  // Exactly two digits are required: "30" gives 3 * 10 + 0 = 30, while "030" fails on length and
  // "24" on range.
  if (text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9') {
    int n = (text[0] - '0') * 10 + (text[1] - '0');
    if (n >= 25 && n <= 45) {
      value = n;
      return "";
    }
  }
  return "Error in Margin Specification: margin must be a number from 25 to 45, or none";
}

std::string parseBMargin(std::string_view text, int& value) {
  if (text == "12")
    value = 12;
  else if (text == "16")
    value = 16;
  else
    return "b-margin must be 12 or 16";
  return "";
}

std::string parseDialect(std::string_view text, Dialect& value) {
  if (text == "extended")
    value = Dialect::Extended;
  else if (text == "classic")
    value = Dialect::Classic;
  else
    return "dialect must be extended or classic";
  return "";
}

std::string parseProgramName(std::string_view text, std::string& value) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return "program-name holds a control character";
  // The whole text is checked before the cut, so a control character in the ninth place is refused
  // too. "PAYROLL01" is kept as "PAYROLL0".
  value = std::string(text.substr(0, 8));
  return "";
}

std::string resolve(const Settings& s, JobSettings& job) {
  // Unset settings leave the value that job already holds, so the caller's defaults survive.
  if (s.variant) job.variant = *s.variant;
  if (s.labels) job.labels = *s.labels;
  if (s.programName) job.programName = *s.programName;
  if (s.quote) job.quote = *s.quote;
  if (s.procedureOnly) job.procedureOnly = *s.procedureOnly;
  if (s.levels) job.levels = *s.levels;
  if (s.shortFiller) job.shortFiller = *s.shortFiller;
  if (s.shortPicture) job.shortPicture = *s.shortPicture;
  if (s.margin) job.margin = *s.margin;
  if (s.bMargin) job.bMargin = *s.bMargin;
  if (s.tables) job.tables = *s.tables;
  if (s.dialect) job.dialect = *s.dialect;
  if (s.dos) job.dos = *s.dos;
  if (s.verify) job.verify = *s.verify;
  if (s.allowLoss) job.allowLoss = *s.allowLoss;
  // Checked last, on the merged values, because variant and b-margin may come from different
  // layers. The job is already filled in when this refuses, so the caller must look at the result.
  if (job.variant == Variant::Zr612 && job.bMargin != 12)
    return "b-margin 16 needs variant 611 (variant 612 always uses 12)";
  return "";
}

RunOptions runOptionsFor(const JobSettings& job, std::string_view engineBytes, bool xref) {
  RunOptions o;
  // A given name wins even when it is empty, which leaves the field blank; the program's own name
  // is looked up only when none was set.
  std::string name = job.programName ? *job.programName : programIdName(engineBytes).value_or("");
  // The field is blank-padded, without a terminator: "PAY" becomes "PAY" and five blanks.
  std::memset(o.programName, ' ', sizeof o.programName);
  std::memcpy(o.programName, name.data(), name.size() < 8 ? name.size() : 8);
  switch (job.quote) {
    case QuoteMode::Apostrophe: o.quoteChar = '\''; break;
    case QuoteMode::Quote: o.quoteChar = '"'; break;
    // Auto is settled per program, from its own text, so two files in one command can get
    // different quote characters.
    case QuoteMode::Auto: o.quoteChar = dominantQuote(engineBytes); break;
  }
  o.procedureDivisionOnly = job.procedureOnly;
  // The dialog skips the Data Division questions in Procedure-Division-only
  // mode; their answers keep the defaults.
  if (!job.procedureOnly) {
    char field[kLevelField];
    std::memcpy(field, "03,05,07,09,11,13", kLevelField);
    // A short answer overwrites only the start of the defaults: "01,02" gives "01,02,07,09,11,13".
    std::memcpy(field, job.levels.data(), job.levels.size() < kLevelField ? job.levels.size() : kLevelField);
    // Entry i is the two characters at 3 * i, so the last one takes positions 15 and 16; the
    // separators are not looked at.
    for (int i = 0; i < 6; ++i) std::memcpy(o.levelTable[i], field + 3 * i, 2);
    // The blanks belong to the value: the copy covers the whole field, so nothing of its former
    // content remains.
    if (job.shortFiller) std::memcpy(o.fillerWord, "FIL    ", sizeof o.fillerWord);
    if (job.shortPicture) std::memcpy(o.pictureWord, "PIC     ", sizeof o.pictureWord);
    // A margin of 30 puts the clause column at 31; 0 leaves both fields at their defaults.
    if (job.margin != 0) {
      o.pictureMargin = job.margin;
      o.clauseColumn = job.margin + 1;
    }
  }
  // Set outside the block above, so it also applies when only the Procedure Division is formatted.
  o.procedureBMargin = job.variant == Variant::Zr612 ? 12 : job.bMargin;
  // These names must match the ones runJob uses to store the tables and input and to fetch the
  // output.
  RunOptions::setName(o.primaryTableName, names::kPrimary);
  RunOptions::setName(o.auxiliaryTableName, names::kAuxiliary);
  RunOptions::setName(o.labelsFileName, names::kLabels);
  RunOptions::setName(o.inputFileName, names::kInput);
  RunOptions::setName(o.workFileName, names::kWork);
  RunOptions::setName(o.outputFileName, names::kOutput);
  o.xrefAnswer = xref ? 'Y' : ' ';
  o.dialect = job.dialect;
  return o;
}

}  // namespace zrfmt
