// .zrfmt.toml: found in the file's folder or the nearest parent up to a
// repository root, paths in it relative to it, and the command line over it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/zrfmt/zrfmt_run.h"

namespace fs = std::filesystem;
using zrfmt_test::Outcome;
using zrfmt_test::RunSettings;
using zrfmt_test::runZrfmt;

namespace {

const std::string& program() {
  static const std::string text = e2e::readFile(std::string(ZR_SOURCE_DIR) + "/tests/corpus/COND88.CBL");
  return text;
}

// What zrfmt writes for the program with these options and no configuration.
std::string expected(std::vector<std::string> args) {
  e2e::TempDir dir;
  e2e::writeFile(dir.file("P.CBL"), program());
  args.insert(args.end(), {"--no-config", "-o", "OUT.CBL", "P.CBL"});
  RunSettings s;
  s.folder = dir.path();
  Outcome r = runZrfmt(args, s);
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::readFile(dir.file("OUT.CBL"));
}

// A tree:  top/.zrfmt.toml (margin 45, above the repository roots)
//          top/repo/.git, top/repo/.zrfmt.toml (margin 40, short-picture)
//          top/repo/sub/.zrfmt.toml (margin 30, tables relative to it)
//          top/repo/tables/{P,A}.VRT, top/bare/.git (no configuration)
class ZrfmtConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d :
         {"top/repo/.git", "top/repo/sub/deep", "top/repo/other", "top/repo/tables", "top/bare/.git", "top/bare/x"})
      fs::create_directories(dir.file(d));
    e2e::writeFile(dir.file("top/.zrfmt.toml"), "margin = 45\n");
    e2e::writeFile(dir.file("top/repo/.zrfmt.toml"), "margin = 40\nshort-picture = true\n");
    e2e::writeFile(
        dir.file("top/repo/sub/.zrfmt.toml"),
        "# the sub-project's own settings\nmargin = \"30\"\ntables = [\"../tables/P.VRT\", \"../tables/A.VRT\"]\n");
    fs::copy_file(e2e::dataDir() + "/INDENT1.VRT", dir.file("top/repo/tables/P.VRT"));
    fs::copy_file(e2e::dataDir() + "/INDENT2.VRT", dir.file("top/repo/tables/A.VRT"));
    for (const char* f : {"top/repo/sub/deep/P.CBL", "top/repo/other/P.CBL", "top/bare/x/P.CBL"})
      e2e::writeFile(dir.file(f), program());
  }
  Outcome run(std::vector<std::string> args, const std::string& where = "top") {
    RunSettings s;
    s.folder = dir.file(where);
    return runZrfmt(args, s);
  }
  std::string file(const std::string& f) { return e2e::readFile(dir.file(f)); }
  e2e::TempDir dir;
};

}  // namespace

TEST_F(ZrfmtConfig, TheNearestFileAppliesAndTheSearchStopsAtTheRepositoryRoot) {
  Outcome r = run({"repo/sub/deep/P.CBL", "repo/other/P.CBL", "bare/x/P.CBL"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The nearest file only (its tables found from another working folder).
  EXPECT_EQ(file("top/repo/sub/deep/P.CBL"), expected({"--margin", "30"}));
  EXPECT_EQ(file("top/repo/other/P.CBL"), expected({"--margin", "40", "--short-picture"}));
  // top/.zrfmt.toml lies above the repository root of bare/.
  EXPECT_EQ(file("top/bare/x/P.CBL"), expected({}));
}

TEST_F(ZrfmtConfig, TheCommandLineOverridesTheFile) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> same;
  } cases[] = {
      {{"--margin", "35"}, {"--margin", "35", "--short-picture"}},
      {{"--no-short-picture"}, {"--margin", "40"}},
      {{"--no-config"}, {}},
      {{"--config", "repo/sub/.zrfmt.toml"}, {"--margin", "30"}},
      {{"--config", "repo/sub/.zrfmt.toml", "--short-filler"}, {"--margin", "30", "--short-filler"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--check", "--diff", "repo/other/P.CBL"});
    Outcome r = run(args);
    EXPECT_EQ(r.status, 1) << r.err;
    // The diff's new side is what the equivalent options write.
    std::string after;
    for (const std::string& line : e2e::splitLines(r.out))
      if (!line.empty() && (line[0] == '+' || line[0] == ' ') && line.rfind("+++", 0) != 0)
        after += line.substr(1) + "\n";
    EXPECT_EQ(after, expected(c.same));
  }
  // Standard input looks from the working folder.
  RunSettings s;
  s.folder = dir.file("top/repo/other");
  s.input = program();
  EXPECT_EQ(runZrfmt({}, s).out, expected({"--margin", "40", "--short-picture"}));
}

TEST_F(ZrfmtConfig, AFaultyFileIsAnErrorThatNamesIt) {
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"margin = 50\n", ".zrfmt.toml: line 1: margin: Error in Margin Specification"},
      {"\nmarign = 40\n", ".zrfmt.toml: line 2: marign: unknown setting"},
      {"short-picture = \"yes\"\n", "short-picture: must be true or false"},
      {"tables = [\"X.VRT\"]\n", "tables: must be two file names"},
      {"tables = [\"NO1.VRT\", \"NO2.VRT\"]\n", "cannot read indent table "},
      {"margin = \n", ".zrfmt.toml: line 1: "},
      {"variant = 612\nb-margin = 16\n", "b-margin 16 needs variant 611"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e2e::writeFile(dir.file("top/repo/.zrfmt.toml"), c.text);
    Outcome r = run({"repo/other/P.CBL"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("repo/other/P.CBL: error: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(file("top/repo/other/P.CBL"), program());
  }
  // A missing table named by the file is looked for beside it.
  e2e::writeFile(dir.file("top/repo/.zrfmt.toml"), "tables = [\"NO1.VRT\", \"NO2.VRT\"]\n");
  EXPECT_NE(run({"repo/other/P.CBL"}).err.find(dir.file("top/repo/NO1.VRT")), std::string::npos);
}
