/*
 * Finds and reads the TOML settings file. findConfig climbs from a folder to the nearest
 * candidate; readConfig parses one file and hands its keys one by one to readKey, which passes
 * most text values on to the parse functions of the settings code. Success is an empty string
 * throughout, from those parsers up to ConfigFile::error, and the first refusal ends the reading.
 */
#include "zrfmt/config_file.h"

#include <sys/stat.h>

#include <toml++/toml.h>
#include <filesystem>

namespace zrfmt {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder or a device of
// that name does not.
bool isRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat accepts any kind of entry, so a .git that is a plain file or a dangling link still marks a
// repository root.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A value as text: strings as they are, integers in decimal; anything else
// is refused.
std::optional<std::string> textOf(const toml::node& node) {
  // Integers become text so that variant = 611 and variant = "611" both reach parseVariant as
  // "611".
  if (auto s = node.value<std::string>(); s && node.is_string()) return *s;
  if (node.is_integer()) return std::to_string(*node.value<std::int64_t>());
  return std::nullopt;
}

// With folder "/p/cfg", "../t/A" becomes "/p/t/A". An empty path stays empty, because joining it
// would turn it into the folder itself.
std::string relativeTo(const std::string& folder, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return (std::filesystem::path(folder) / path).lexically_normal().string();
}

// Reads one key into the settings; "" or the reason it is refused.
std::string readKey(const std::string& key, const toml::node& node, const std::string& folder, Settings& s) {
  auto text = [&]() -> std::optional<std::string> { return textOf(node); };
  auto flag = [&](std::optional<bool>& into) -> std::string {
    if (!node.is_boolean()) return "must be true or false";
    into = *node.value<bool>();
    return "";
  };
  auto parsed = [&](auto parse, auto& into) -> std::string {
    auto t = text();
    if (!t) return "must be a string or a number";
    // The parser fills a local value, so a refused one leaves the setting unset.
    std::remove_reference_t<decltype(*into)> value{};
    std::string error = parse(*t, value);
    if (error.empty()) into = value;
    return error;
  };
  if (key == "variant") return parsed(parseVariant, s.variant);
  if (key == "quote") return parsed(parseQuote, s.quote);
  if (key == "levels") return parsed(parseLevels, s.levels);
  if (key == "margin") return parsed(parseMargin, s.margin);
  if (key == "b-margin") return parsed(parseBMargin, s.bMargin);
  if (key == "dialect") return parsed(parseDialect, s.dialect);
  if (key == "program-name") return parsed(parseProgramName, s.programName);
  if (key == "procedure-only") return flag(s.procedureOnly);
  if (key == "short-filler") return flag(s.shortFiller);
  if (key == "short-picture") return flag(s.shortPicture);
  if (key == "dos") return flag(s.dos);
  if (key == "verify") return flag(s.verify);
  if (key == "allow-loss") return flag(s.allowLoss);
  if (key == "labels") {
    if (!node.is_string()) return "must be a string (a file name)";
    s.labels = relativeTo(folder, *node.value<std::string>());
    return "";
  }
  if (key == "tables") {
    const toml::array* array = node.as_array();
    if (!array || array->size() != 2 || !(*array)[0].is_string() || !(*array)[1].is_string())
      return "must be two file names: [\"PRIMARY\", \"AUXILIARY\"]";
    s.tables = std::array<std::string, 2>{relativeTo(folder, *(*array)[0].value<std::string>()),
                                          relativeTo(folder, *(*array)[1].value<std::string>())};
    return "";
  }
  return "unknown setting";
}

}  // namespace

ConfigFile readConfig(const std::string& path) {
  ConfigFile config;
  config.path = path;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent path; "." stands in for it, so relative names then resolve
  // against the current folder.
  const std::string folder = parent.empty() ? std::string(1, '.') : parent.string();
  if (!isRegular(path)) {
    config.error = "cannot read the configuration file";
    return config;
  }
  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    config.error = "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return config;
  }
  Settings settings;
  // The table is walked in key order, not file order, so with several bad keys the one reported
  // need not be the first in the file.
  for (const auto& [key, node] : table) {
    std::string name(key.str());
    std::string error = readKey(name, node, folder, settings);
    if (!error.empty()) {
      config.error = "line " + std::to_string(node.source().begin.line) + ": " + name + ": " + error;
      return config;
    }
  }
  // Settings are handed over only here, after the last key has passed; the error returns above
  // leave config.settings at its defaults.
  config.settings = settings;
  return config;
}

std::optional<std::string> findConfig(const std::string& folder) {
  std::filesystem::path dir = std::filesystem::path(folder).lexically_normal();
  for (;;) {
    std::string candidate = (dir / kConfigName).string();
    // The candidate is tested before the repository markers, so a configuration file in the root
    // folder itself is still found.
    if (isRegular(candidate)) return candidate;
    if (exists((dir / ".git").string()) || exists((dir / ".hg").string()) || exists((dir / ".svn").string()))
      return std::nullopt;
    // The parent of "/" is "/" again, which ends the climb; without this test the loop would never
    // stop there.
    if (!dir.has_parent_path() || dir.parent_path() == dir) return std::nullopt;
    dir = dir.parent_path();
  }
}

}  // namespace zrfmt
