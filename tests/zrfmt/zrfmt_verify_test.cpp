// zrfmt's no-loss check as a user meets it: a file whose reformatting
// would lose or add text is left as it was and the run fails, unless
// --allow-loss; --no-verify skips the check; `zrfmt verify` compares two
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zrfmt/zrfmt_run.h"

using zrfmt_test::Outcome;
using zrfmt_test::runZrfmt;
using zrfmt_test::RunSettings;

namespace {

// The classic rules cut the literal at its doubled quote.
const std::string kLossy =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. LOSSY.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  MSG PIC X(20) VALUE 'IT''S'.\n"
    "       PROCEDURE DIVISION.\n"
    "           DISPLAY MSG.\n"
    "           STOP RUN.\n";

const std::string kFindings =
    "LOSSY.CBL:6: lost \"'IT''S'\"\n"
    "LOSSY.CBL:6: added \"'IT'\"\n";

RunSettings in(const e2e::TempDir& dir) {
  RunSettings s;
  s.folder = dir.path();
  return s;
}

}  // namespace

TEST(ZrfmtVerify, AFileThatWouldLoseTextIsLeftAsItWas) {
  e2e::TempDir dir;
  const std::string path = dir.file("LOSSY.CBL");
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, {"--check"}, {"--diff"}, {"-o", "OUT.CBL"}}) {
    // Written anew for each mode, so that a mode that changed the file cannot affect the next.
    e2e::writeFile(path, kLossy);
    std::vector<std::string> args = {"--dialect", "classic", "--no-config"};
    args.insert(args.end(), mode.begin(), mode.end());
    args.push_back("LOSSY.CBL");
    Outcome r = runZrfmt(args, in(dir));
    std::string what = mode.empty() ? "in place" : mode[0];
    // 2 marks the refusal, in contrast to the 1 that --check with --diff gives for a program that
    // would merely change.
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_EQ(r.err, kFindings +
                         "LOSSY.CBL: error: the check found 2 tokens lost or added; nothing was written "
                         "(--allow-loss writes it all the same)\n")
        << what;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(e2e::readFile(path), kLossy) << what;
    EXPECT_FALSE(e2e::fileExists(dir.file("OUT.CBL"))) << what;
  }
}

TEST(ZrfmtVerify, AllowLossWritesAndReportsNoVerifySkipsTheCheck) {
  e2e::TempDir dir;
  const std::string path = dir.file("LOSSY.CBL");
  e2e::writeFile(path, kLossy);
  Outcome allowed = runZrfmt({"--dialect", "classic", "--no-config", "--allow-loss", "LOSSY.CBL"}, in(dir));
  EXPECT_EQ(allowed.status, 0);
  EXPECT_EQ(allowed.err, kFindings);
  const std::string written = e2e::readFile(path);
  EXPECT_NE(written, kLossy);

  e2e::writeFile(path, kLossy);
  Outcome unchecked = runZrfmt({"--dialect", "classic", "--no-config", "--no-verify", "LOSSY.CBL"}, in(dir));
  EXPECT_EQ(unchecked.status, 0);
  EXPECT_EQ(unchecked.err, "");
  // The check reports but does not alter the result: --allow-loss and --no-verify write the same
  // bytes.
  EXPECT_EQ(e2e::readFile(path), written);
}

TEST(ZrfmtVerify, VerifyComparesTwoFiles) {
  e2e::TempDir dir;
  e2e::writeFile(dir.file("LOSSY.CBL"), kLossy);
  // --no-verify is needed here: with the check on, CLASSIC.CBL would not be written and there
  // would be nothing to compare.
  ASSERT_EQ(runZrfmt({"--dialect", "classic", "--no-config", "--no-verify", "-o", "CLASSIC.CBL", "LOSSY.CBL"},
                     in(dir))
                .status,
            0);
  Outcome found = runZrfmt({"verify", "LOSSY.CBL", "CLASSIC.CBL"}, in(dir));
  EXPECT_EQ(found.status, 2);
  // verify puts its findings on standard output, while a formatting run puts them on standard
  // error. They carry the name of the first file, the original.
  EXPECT_EQ(found.out, kFindings);
  EXPECT_EQ(found.err, "");

  Outcome same = runZrfmt({"verify", "LOSSY.CBL", "LOSSY.CBL"}, in(dir));
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  Outcome missing = runZrfmt({"verify", "LOSSY.CBL", "NONE.CBL"}, in(dir));
  // Status 2 covers differences, a missing file and a missing second name alike; here the message
  // on standard error tells the missing file from a difference.
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "NONE.CBL: error: no such file\n");
  EXPECT_EQ(runZrfmt({"verify", "LOSSY.CBL"}, in(dir)).status, 2);
}
