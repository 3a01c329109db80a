// .zrfmt.toml: settings by the long option names, found the way other
// formatters find theirs (the file's folder, then each parent, stopping at
// a repository root).
//
// Promise to callers: a configuration file is read and checked as a whole;
// any unknown key, wrong type or refused value makes it an error naming the
// file, the key and the reason, and none of its settings apply. Paths in
// it (tables, labels) are taken relative to the file's folder.
#pragma once

#include <optional>
#include <string>

#include "zrfmt/settings.h"

namespace zrfmt {

inline constexpr const char* kConfigName = ".zrfmt.toml";

struct ConfigFile {
  std::string path;
  Settings settings;
  std::string error;  // "" when the file was read and accepted
};

ConfigFile readConfig(const std::string& path);

// The configuration file that applies to files in `folder` (an absolute
// path): .zrfmt.toml in it or the nearest parent; the search stops after a
// folder that holds .git, .hg or .svn (a repository root) and at "/".
std::optional<std::string> findConfig(const std::string& folder);

}  // namespace zrfmt
