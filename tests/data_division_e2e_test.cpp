// Data Division end to end: the real zr611 and zr612 on whole programs with
// FD and SD entries and the later sections, output files compared whole;
// and a program that reads and writes sequential files, reformatted,
// compiled and run against the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/e2e.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(ZR_SOURCE_DIR) + "/tests/fixtures/file_section/" + name;
}

// The indent tables of the run: the shipped ones.
void putTables(const std::string& folder) { e2e::copyDefaultTables(folder); }

// Every question answered with Enter except the program name and the input
// and output files (the same keys for both programs: zr612 asks for the
// labels file where zr611 asks for the B margin).
std::string answers(const std::string& programName) {
  return programName + "\n" + std::string(9, '\n') + "IN.CBL\n\nOUT.CBL\n\n";
}

struct Reformatted {
  e2e::RunResult result;
  std::string output;  // OUT.CBL as written
};

Reformatted reformat(const e2e::TempDir& dir, const std::string& program, const std::string& source,
                     const std::string& programName) {
  std::filesystem::copy_file(fixture(source), dir.file("IN.CBL"));
  putTables(dir.path());
  if (program == "zr612") e2e::writeFile(dir.file("LABELS.VRT"), "");
  Reformatted r;
  r.result = e2e::runProgram(program, dir.path(), answers(programName));
  r.output = e2e::fileExists(dir.file("OUT.CBL")) ? e2e::readFile(dir.file("OUT.CBL")) : "";
  return r;
}

struct GoldenCase {
  const char* program;
  const char* source;
  const char* expected;
  const char* programName;
};

// The expected files hold the output lines without their CR LF ends.
TEST(DataDivisionEndToEnd, OutputFilesMatchTheirExpectedText) {
  const std::vector<GoldenCase> cases = {
      {"zr611", "fd_entries.cbl", "fd_entries.zr611.out", "FDCASES"},
      {"zr612", "fd_entries.cbl", "fd_entries.zr612.out", "FDCASES"},
      {"zr611", "fd_area_a.cbl", "fd_area_a.zr611.out", "AREAA"},
      {"zr611", "sections.cbl", "sections.zr611.out", "SECTIONS"},
      // zr612 takes a comment line with FD as the first entry and does not
      // accept a "+" line before it.
      {"zr611", "fd_comment_first.cbl", "fd_comment_first.zr611.out", "CMTFIRST"},
      {"zr612", "fd_comment_first.cbl", "fd_comment_first.zr612.out", "CMTFIRST"},
      {"zr611", "fd_plus_first.cbl", "fd_plus_first.zr611.out", "PLUSLINE"},
      {"zr612", "fd_plus_first.cbl", "fd_plus_first.zr612.out", "PLUSLINE"},
  };
  for (const GoldenCase& c : cases) {
    e2e::TempDir dir;
    Reformatted r = reformat(dir, c.program, c.source, c.programName);
    EXPECT_FALSE(r.result.timedOut) << c.source;
    EXPECT_EQ(e2e::outputLines(r.output), e2e::splitLines(e2e::readFile(fixture(c.expected))))
        << c.program << " " << c.source;
  }
}

bool haveCobc() { return std::system("cobc --version >/dev/null 2>&1") == 0; }

int shell(const std::string& command) { return std::system(command.c_str()); }

TEST(DataDivisionEndToEnd, ReformattedProgramCompilesAndWritesTheSameFiles) {
  if (!haveCobc()) GTEST_SKIP() << "GnuCOBOL not installed";
  e2e::TempDir dir;
  Reformatted r = reformat(dir, "zr611", "copy_records.cbl", "COPYRECS");
  ASSERT_EQ(r.result.exitStatus, 0);
  // The output as a plain source file: LF ends, no end mark.
  std::string source;
  for (const std::string& line : e2e::outputLines(r.output)) source += line + "\n";
  e2e::writeFile(dir.file("reformatted.cbl"), source);

  const std::string d = "'" + dir.path() + "'";
  const std::string cobc = "cobc -flisting-statements=ok -fixed ";
  ASSERT_EQ(shell(cobc + "-fsyntax-only " + d + "/reformatted.cbl"), 0);
  for (const char* run : {"before", "after"}) {
    std::filesystem::create_directory(dir.file(run));
    std::filesystem::copy_file(fixture("custin.dat"), dir.file(run) + "/CUSTIN.DAT");
  }
  ASSERT_EQ(shell(cobc + "-x -o " + d + "/before/prog " + d + "/IN.CBL"), 0);
  ASSERT_EQ(shell(cobc + "-x -o " + d + "/after/prog " + d + "/reformatted.cbl"), 0);
  ASSERT_EQ(shell("cd " + d + "/before && ./prog"), 0);
  ASSERT_EQ(shell("cd " + d + "/after && ./prog"), 0);
  for (const char* file : {"LISTING.DAT", "SORTED.DAT"}) {
    std::string before = e2e::readFile(dir.file("before") + "/" + file);
    EXPECT_FALSE(before.empty()) << file;
    EXPECT_EQ(e2e::readFile(dir.file("after") + "/" + file), before) << file;
  }
}

}  // namespace
