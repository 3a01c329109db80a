// zrfmt's settings: every answer of the dialog as an option value, in
// layers (shipped defaults, a configuration file, the command line), and
// the RunOptions one run is given.
//
// Promise to callers: one parser per setting, used for command-line values
// and configuration values alike, so both accept and refuse the same text
// with the same message. runOptionsFor fills RunOptions exactly as the
// dialog does for the same answers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "run/run_options.h"

namespace zrfmt {

enum class QuoteMode { Apostrophe, Quote, Auto };

// One layer of settings: what it leaves unset the layer below gives.
struct Settings {
  std::optional<Variant> variant;
  std::optional<std::string> labels;       // labels file (612), host path
  std::optional<std::string> programName;  // as typed; unset: from PROGRAM-ID
  std::optional<QuoteMode> quote;
  std::optional<bool> procedureOnly;
  std::optional<std::string> levels;  // as typed over 03,05,07,09,11,13
  std::optional<bool> shortFiller;
  std::optional<bool> shortPicture;
  std::optional<int> margin;                         // 25..45, 0 for none
  std::optional<int> bMargin;                        // 12 or 16
  std::optional<std::array<std::string, 2>> tables;  // primary, auxiliary
  std::optional<Dialect> dialect;
  std::optional<bool> dos;
  std::optional<bool> verify;
  std::optional<bool> allowLoss;
};

// `top` where it sets a value, `base` elsewhere.
Settings overlay(const Settings& base, const Settings& top);

// Parsers of setting values; each returns "" or the reason the text is
// refused.
std::string parseVariant(std::string_view text, Variant& value);
std::string parseQuote(std::string_view text, QuoteMode& value);
std::string parseLevels(std::string_view text, std::string& value);
std::string parseMargin(std::string_view text, int& value);
std::string parseBMargin(std::string_view text, int& value);
std::string parseDialect(std::string_view text, Dialect& value);
std::string parseProgramName(std::string_view text, std::string& value);

// The settings of one run, every layer applied.
struct JobSettings {
  Variant variant = Variant::Zr611;
  std::string labels = "LABELS.VRT";
  std::optional<std::string> programName;
  QuoteMode quote = QuoteMode::Auto;
  bool procedureOnly = false;
  std::string levels = "03,05,07,09,11,13";
  bool shortFiller = false;
  bool shortPicture = false;
  int margin = 0;
  int bMargin = 12;
  std::array<std::string, 2> tables;  // "" until the shipped tables fill them
  Dialect dialect = Dialect::Extended;
  bool dos = false;
  bool verify = true;
  bool allowLoss = false;
};

// Applies a resolved layer; checks what only the whole set can tell
// (returns "" or the reason: a B margin of 16 with variant 612).
std::string resolve(const Settings& layers, JobSettings& job);

// The short DSNAMEs one run uses in its own file system.
namespace names {
inline constexpr const char* kInput = "INPUT";
inline constexpr const char* kWork = "WORK";
inline constexpr const char* kOutput = "OUTPUT";
inline constexpr const char* kPrimary = "TABLE1";
inline constexpr const char* kAuxiliary = "TABLE2";
inline constexpr const char* kLabels = "LABELS";
inline constexpr const char* kXref = "XREF";
}  // namespace names

// The RunOptions of a run over a program whose text (as the engine reads
// it) is `engineBytes`: the answers the dialog would store for the same
// choices, the file names those of `names`.
RunOptions runOptionsFor(const JobSettings& job, std::string_view engineBytes, bool xref);

}  // namespace zrfmt
