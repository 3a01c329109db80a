// The engine call against the dialog program: the same answers give the
// same output bytes, and the ends of a run come back as values.
#include "engine/reformat.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"

namespace {

// Runs the engine in-process and checks the result it returns. One test gives the same sample
// source to the zr611 executable and to the engine, in separate directories so that equal file
// names don't collide, then compares the outputs. The other provokes a source error and a missing
// input. The options hold bare file names, so dir_ has to be the working directory.
std::string samplePath(const char* name) { return std::string(ZR_SOURCE_DIR) + "/sample/" + name; }

RunOptions sampleOptions() {
  RunOptions options;
  // Copies exactly eight bytes, six letters and two padding blanks, without the literal's
  // terminating null.
  std::memcpy(options.programName, "ORDSUM  ", 8);
  RunOptions::setName(options.inputFileName, "SAMPLE.CBL");
  RunOptions::setName(options.outputFileName, "OUT.CBL");
  return options;
}

using EngineReformat = InTempDirTest;

TEST_F(EngineReformat, WritesWhatTheDialogProgramWrites) {
  e2e::TempDir dialog;
  e2e::copyDefaultTables(dialog.path());
  e2e::writeFile(dialog.file("SAMPLE.CBL"), e2e::readFile(samplePath("SAMPLE.CBL")));
  e2e::RunResult program =
      e2e::runProgram("zr611", dialog.path(), e2e::defaultAnswers("SAMPLE.CBL", "OUT.CBL", "ORDSUM"));
  // Without a successful reference run there is nothing to compare, so the test stops here.
  ASSERT_EQ(program.exitStatus, 0);

  const e2e::TempDir& engineDir = dir_;
  e2e::copyDefaultTables(engineDir.path());
  e2e::writeFile(engineDir.file("SAMPLE.CBL"), e2e::readFile(samplePath("SAMPLE.CBL")));
  engine::RunResult result = engine::reformat(sampleOptions(), Variant::Zr611, posixFileSystem());
  EXPECT_EQ(result.end, engine::RunEnd::Finished);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(e2e::readFile(engineDir.file("OUT.CBL")), e2e::readFile(dialog.file("OUT.CBL")));
  EXPECT_FALSE(e2e::fileExists(engineDir.file("REWRITE.WRK")));
}

TEST_F(EngineReformat, EndsComeBackAsValues) {
  e2e::copyDefaultTables(dir_.path());
  e2e::writeFile(dir_.file("SAMPLE.CBL"), e2e::crlfLines({"      * comment", "       DATA DIVISION."}));
  engine::RunResult fatal = engine::reformat(sampleOptions(), Variant::Zr611, posixFileSystem());
  EXPECT_EQ(fatal.end, engine::RunEnd::SourceError);
  EXPECT_EQ(fatal.errorLetter, 'A');
  EXPECT_EQ(fatal.errorLine, 2);
  EXPECT_EQ(fatal.exitStatus, 1);
  EXPECT_FALSE(engine::sourceErrorText('A').empty());

  RunOptions missing = sampleOptions();
  // No NONE.CBL was written to dir_, while SAMPLE.CBL is still there.
  RunOptions::setName(missing.inputFileName, "NONE.CBL");
  engine::RunResult failed = engine::reformat(missing, Variant::Zr611, posixFileSystem());
  EXPECT_EQ(failed.end, engine::RunEnd::FileFailure);
  EXPECT_EQ(failed.failure, "FILE1 Dataset Not Found");
  EXPECT_EQ(failed.exitStatus, 1);
}

}  // namespace
