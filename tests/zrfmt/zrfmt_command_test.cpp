// zrfmt as a user runs it: in place, -o, standard input, --check, --diff,
// --jobs, its refusals and error messages, and that a failing or
// interrupted run never costs the user the original file.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/zrfmt/zrfmt_run.h"

namespace fs = std::filesystem;
using zrfmt_test::Outcome;
using zrfmt_test::RunSettings;
using zrfmt_test::runZrfmt;

namespace {

// The path starts at the source tree, so the tests do not depend on the folder they are started
// from.
std::string corpusFile(const std::string& name) {
  return e2e::readFile(std::string(ZR_SOURCE_DIR) + "/tests/corpus/" + name);
}

// A program that ends the run with fatal error A at its first line.
const char* kFatal =
    "       MOVE A TO B.\n"
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. BAD.\n";

// zrfmt runs inside the temporary folder, so tests pass bare file names and can compare messages
// that hold no changing path.
RunSettings in(const e2e::TempDir& dir) {
  RunSettings s;
  s.folder = dir.path();
  return s;
}

// Files in a folder whose names zrfmt gives its temporary files.
std::vector<std::string> temporaryFiles(const std::string& folder) {
  // Looks at the folder itself and not into its subfolders.
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".zrfmt-") != std::string::npos) found.push_back(e.path().string());
  return found;
}

// What zrfmt writes for a file, through -o in a folder of its own.
std::string reformatted(const std::string& bytes, std::vector<std::string> args = {}) {
  // The expected text comes from zrfmt itself, so the tests that use it check that the ways of
  // running agree, not that the layout is right. The caller's options are placed before -o.
  e2e::TempDir dir;
  e2e::writeFile(dir.file("P.CBL"), bytes);
  args.insert(args.end(), {"-o", "OUT.CBL", "P.CBL"});
  Outcome r = runZrfmt(args, in(dir));
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::readFile(dir.file("OUT.CBL"));
}

}  // namespace

TEST(ZrfmtCommand, CheckAndDiffWriteNothingAndTellByExitStatus) {
  e2e::TempDir dir;
  const std::string good = corpusFile("COND88.CBL");
  e2e::writeFile(dir.file("GOOD.CBL"), good);
  e2e::writeFile(dir.file("BAD.CBL"), kFatal);
  // --check gives status 1 when a file would change, --diff alone gives 0, and both together give
  // 1 with the diff in place of the name list. An error in one file raises the status to 2, but
  // the good file is still listed.
  struct Case {
    std::vector<std::string> args;
    int status;
    bool listsGood, diffs;
  } cases[] = {
      {{"--check", "GOOD.CBL"}, 1, true, false},
      {{"--diff", "GOOD.CBL"}, 0, false, true},
      {{"--check", "--diff", "GOOD.CBL"}, 1, false, true},
      {{"--check", "GOOD.CBL", "BAD.CBL"}, 2, true, false},
      {{"--diff", "BAD.CBL"}, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Outcome r = runZrfmt(c.args, in(dir));
    EXPECT_EQ(r.status, c.status) << r.err;
    // find(...) == 0 asks whether the output begins with this text, and that answer is compared
    // with the flag. A diff holds the name too, but not at its start, so listsGood stays false
    // there.
    EXPECT_EQ(r.out.find("GOOD.CBL\n") == 0, c.listsGood) << r.out;
    EXPECT_EQ(r.out.find("--- GOOD.CBL\n+++ GOOD.CBL\n@@ ") == 0, c.diffs) << r.out.substr(0, 200);
    EXPECT_EQ(e2e::readFile(dir.file("GOOD.CBL")), good);
    EXPECT_EQ(e2e::readFile(dir.file("BAD.CBL")), kFatal);
    EXPECT_TRUE(temporaryFiles(dir.path()).empty());
  }
  // The diff turns the file into what zrfmt writes.
  Outcome diff = runZrfmt({"--diff", "GOOD.CBL"}, in(dir));
  // Applies the diff with the patch program to the untouched file, so its line numbers and context
  // must be right as well as its look.
  e2e::writeFile(dir.file("d.patch"), diff.out);
  ASSERT_EQ(std::system(("cd " + dir.path() + " && patch -s GOOD.CBL d.patch").c_str()), 0);
  EXPECT_EQ(e2e::readFile(dir.file("GOOD.CBL")), reformatted(good));
}

TEST(ZrfmtCommand, CheckFindsNothingOnAFileAtItsFixedPoint) {
  // Reformat until the text no longer changes (within a few passes).
  std::string text = corpusFile("COND88.CBL");
  for (int pass = 0; pass < 4; ++pass) {
    std::string next = reformatted(text);
    if (next == text) break;
    text = next;
  }
  // The loop can also end because its passes are used up, so the text is tested once more. Without
  // a fixed point --check would rightly report a change, and the test has nothing to say.
  if (reformatted(text) != text) GTEST_SKIP() << "the layout does not reach a fixed point in 4 passes";
  e2e::TempDir dir;
  e2e::writeFile(dir.file("F.CBL"), text);
  Outcome r = runZrfmt({"--check", "F.CBL"}, in(dir));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(ZrfmtCommand, ErrorsReadAsCompilersWriteThem) {
  e2e::TempDir dir;
  e2e::writeFile(dir.file("BAD.CBL"), kFatal);
  e2e::writeFile(dir.file("EMPTY.CBL"), "");
  // The length is given because a plain C string would end at the NUL: 10 bytes for the first line
  // and 11 for the second make 21.
  e2e::writeFile(dir.file("NUL.CBL"), std::string("       X.\n       Y\0.\n", 21));
  e2e::writeFile(dir.file("WIDE.CBL"), "       X.\n" + std::string(80, 'A') + "BEYOND\n");
  e2e::writeFile(dir.file("GOOD.CBL"), corpusFile("COND88.CBL"));
  fs::create_directory(dir.file("FOLDER.CBL"));
  // A plain open for reading waits on a FIFO until someone opens it for writing. Nobody does here,
  // so a run that did not look at the file type first would hang instead of failing.
  ASSERT_EQ(mkfifo(dir.file("PIPE.CBL").c_str(), 0644), 0);
  e2e::writeFile(dir.file("HUGE.CBL"), "");
  // One byte over the limit: 64 MiB is 67108864 bytes.
  fs::resize_file(dir.file("HUGE.CBL"), (64u << 20) + 1);  // sparse
  Outcome r = runZrfmt(
      {"BAD.CBL", "MISSING.CBL", "FOLDER.CBL", "PIPE.CBL", "EMPTY.CBL", "NUL.CBL", "WIDE.CBL", "HUGE.CBL", "GOOD.CBL"},
      in(dir));
  EXPECT_EQ(r.status, 2);
  // Standard error is compared whole, so the messages must come in the order of the arguments and
  // the good file must add nothing. Errors tied to a place in the text carry a line number, the
  // others only the name.
  EXPECT_EQ(r.err,
            "BAD.CBL:1: error: line before the IDENTIFICATION DIVISION header is not a comment or COPY line [A]\n"
            "MISSING.CBL: error: no such file\n"
            "FOLDER.CBL: error: is a folder, not a file\n"
            "PIPE.CBL: error: not a regular file\n"
            "EMPTY.CBL: error: holds no line\n"
            "NUL.CBL:2: error: NUL byte in the text (not a source file)\n"
            "WIDE.CBL:2: error: text beyond column 80\n"
            "HUGE.CBL: error: too large (more than 64 MiB)\n");
  EXPECT_EQ(e2e::readFile(dir.file("BAD.CBL")), kFatal);
  // The good file after the failed ones is still reformatted.
  EXPECT_EQ(e2e::readFile(dir.file("GOOD.CBL")), reformatted(corpusFile("COND88.CBL")));
}

TEST(ZrfmtCommand, InPlaceKeepsTheOriginalWhenTheRunFails) {
  const std::string good = corpusFile("COND88.CBL");
  {  // a fatal source error
    e2e::TempDir dir;
    e2e::writeFile(dir.file("BAD.CBL"), kFatal);
    EXPECT_EQ(runZrfmt({"BAD.CBL"}, in(dir)).status, 2);
    EXPECT_EQ(e2e::readFile(dir.file("BAD.CBL")), kFatal);
    EXPECT_TRUE(temporaryFiles(dir.path()).empty());
  }
  {  // a full disk: the file size limit stops the write halfway
    e2e::TempDir dir;
    e2e::writeFile(dir.file("P.CBL"), good);
    RunSettings s = in(dir);
    // The limit must stay below the size of the reformatted program, or the write would succeed
    // and nothing would be tested.
    s.fileSizeLimit = 2048;
    Outcome r = runZrfmt({"P.CBL"}, s);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("P.CBL: error: cannot write"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the file is left as it was"), std::string::npos) << r.err;
    EXPECT_EQ(e2e::readFile(dir.file("P.CBL")), good);
    EXPECT_TRUE(temporaryFiles(dir.path()).empty());
  }
  {  // a read-only folder (as an ordinary user where the tests run as root)
    e2e::TempDir dir;
    fs::create_directory(dir.file("ro"));
    e2e::writeFile(dir.file("ro/P.CBL"), good);
    RunSettings s = in(dir);
    // Root is not bound by the folder's permission bits, so the run gets another user id. That
    // user must be able to enter the outer folder and must own the file, so that the read-only
    // folder is the only obstacle left.
    if (geteuid() == 0) {
      s.uid = 65534;
      ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
      ASSERT_EQ(chown(dir.file("ro/P.CBL").c_str(), 65534, 65534), 0);
    }
    // Set only after the file is in place, because nothing can be created in the folder by an
    // ordinary user afterwards.
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
    Outcome r = runZrfmt({"ro/P.CBL"}, s);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("ro/P.CBL: error: cannot create a temporary file in"), std::string::npos) << r.err;
    EXPECT_EQ(e2e::readFile(dir.file("ro/P.CBL")), good);
    // Gives the write permission back so that the folder's contents can be deleted after the test.
    chmod(dir.file("ro").c_str(), 0755);
  }
}

// There is no change of user here, unlike in the read-only folder case: the refusal is expected
// under root too, where a trial open for writing would succeed. --check and -o only read the file,
// so they go on as usual, and --check gives 1 because the layout would change.
TEST(ZrfmtCommand, ReadOnlyFileIsRefusedInPlaceButCheckedAndWrittenElsewhere) {
  e2e::TempDir dir;
  const std::string good = corpusFile("COND88.CBL");
  e2e::writeFile(dir.file("RO.CBL"), good);
  ASSERT_EQ(chmod(dir.file("RO.CBL").c_str(), 0444), 0);
  Outcome r = runZrfmt({"RO.CBL"}, in(dir));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "RO.CBL: error: read-only: not reformatted in place (use -o PATH or --check)\n");
  EXPECT_EQ(e2e::readFile(dir.file("RO.CBL")), good);
  EXPECT_EQ(runZrfmt({"--check", "RO.CBL"}, in(dir)).status, 1);
  EXPECT_EQ(runZrfmt({"-o", "NEW.CBL", "RO.CBL"}, in(dir)).status, 0);
  EXPECT_EQ(e2e::readFile(dir.file("NEW.CBL")), reformatted(good));
}

TEST(ZrfmtCommand, InPlaceReplacesTheFileKeepingItsPermissions) {
  e2e::TempDir dir;
  const std::string good = corpusFile("COND88.CBL");
  e2e::writeFile(dir.file("P.CBL"), good);
  ASSERT_EQ(chmod(dir.file("P.CBL").c_str(), 0640), 0);
  // A relative link in the same folder. Renaming a new file onto the link's own path would leave a
  // plain file there and P.CBL unchanged, which the two checks after the run would show.
  fs::create_symlink("P.CBL", dir.file("LINK.CBL"));
  Outcome r = runZrfmt({"LINK.CBL"}, in(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir.file("LINK.CBL")));  // the link's target is replaced
  EXPECT_EQ(e2e::readFile(dir.file("P.CBL")), reformatted(good));
  struct stat st {};
  ASSERT_EQ(stat(dir.file("P.CBL").c_str(), &st), 0);
  // The mask drops the file type and keeps the permission, set-id and sticky bits. 0640 is not
  // what a new file gets under the common umask 022 (0644), so a mode that was not carried over
  // would show.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(temporaryFiles(dir.path()).empty());
}

TEST(ZrfmtCommand, ClosedStandardStreamsLeaveEveryFileWhole) {
  // With descriptors 1 and 2 closed, the files zrfmt opens must not take
  // them: its messages would be written into the user's programs.
  e2e::TempDir dir;
  // open returns the lowest free descriptor, so with 1 and 2 closed the first files opened could
  // land there. BAD.CBL comes first on the command line to make sure that there is a message to
  // misplace.
  const std::string good = corpusFile("COND88.CBL");
  const std::string expected = reformatted(good);
  std::string names = " BAD.CBL";
  for (int i = 0; i < 8; ++i) {
    std::string name = "G" + std::to_string(i) + ".CBL";
    e2e::writeFile(dir.file(name), good);
    names += " " + name;
  }
  e2e::writeFile(dir.file("BAD.CBL"), kFatal);
  // The first command closes standard output only, the second standard error as well. The files
  // are not restored in between, so the second run starts from the first one's result and must
  // leave the same bytes.
  for (const char* redirect : {" >&-", " >&- 2>&-"}) {
    std::string command =
        "cd '" + dir.path() + "' && '" + zrfmt_test::binary() + "' --jobs 4 --no-verify" + names + redirect;
    // The status is not 0 in either run because BAD.CBL is among the files.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(e2e::readFile(dir.file("BAD.CBL")), kFatal);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(e2e::readFile(dir.file("G" + std::to_string(i) + ".CBL")), expected) << i;
  }
  EXPECT_TRUE(temporaryFiles(dir.path()).empty());
}

TEST(ZrfmtCommand, StandardInputToStandardOutput) {
  e2e::TempDir dir;
  const std::string good = corpusFile("COND88.CBL");
  // No file argument and "-" both mean standard input.
  for (std::vector<std::string> args : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    RunSettings s = in(dir);
    s.input = good;
    Outcome r = runZrfmt(args, s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, reformatted(good));
  }
  RunSettings s = in(dir);
  s.input = kFatal;
  Outcome bad = runZrfmt({}, s);
  EXPECT_EQ(bad.status, 2);
  // After a fatal error nothing at all is written, so a program reading the pipe does not get half
  // a source.
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err.rfind("<stdin>:1: error: ", 0), 0u) << bad.err;
  s.input = good;
  // Messages call the input <stdin>, but the list of --check shows it as "-", the way it is given
  // as an argument.
  EXPECT_EQ(runZrfmt({"--check"}, s).out, "-\n");
}

TEST(ZrfmtCommand, SeveralJobsGiveWhatOneJobGives) {
  e2e::TempDir one, eight;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(std::string(ZR_SOURCE_DIR) + "/tests/corpus"))
    if (e.path().extension() == ".CBL") names.push_back(e.path().filename().string());
  // A directory is read in no fixed order; sorting fixes the place of every file in the argument
  // list and so in the expected output.
  std::sort(names.begin(), names.end());
  for (const e2e::TempDir* dir : {&one, &eight}) {
    for (const auto& name : names) fs::copy_file(std::string(ZR_SOURCE_DIR) + "/tests/corpus/" + name, dir->file(name));
    e2e::writeFile(dir->file("BAD.CBL"), kFatal);
  }
  std::vector<std::string> files = names;
  // The two failing names go between good ones, so their messages must come out in the right place
  // even when later files finish earlier. The second insert counts the first: the corpus must hold
  // at least 6 programs for position 7 to exist.
  files.insert(files.begin() + 3, "BAD.CBL");
  files.insert(files.begin() + 7, "MISSING.CBL");
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), files.begin(), files.end());
    return args;
  };
  // The in-place run comes last because it alone changes the files; --diff and --check need them
  // as copied.
  for (std::vector<std::string> mode :
       {std::vector<std::string>{"--diff"}, std::vector<std::string>{"--check"}, std::vector<std::string>{}}) {
    mode.push_back("--jobs");
    std::vector<std::string> a1 = mode, a8 = mode;
    a1.push_back("1");
    a8.push_back("8");
    // Each job count has its own folder, so neither run sees files the other has rewritten. The
    // names are relative, so both outputs can still be compared byte for byte.
    Outcome r1 = runZrfmt(with(a1), in(one));
    Outcome r8 = runZrfmt(with(a8), in(eight));
    EXPECT_EQ(r1.status, 2);
    EXPECT_EQ(r8.status, r1.status);
    EXPECT_EQ(r8.out, r1.out);
    EXPECT_EQ(r8.err, r1.err);
  }
  // After the in-place pass the two folders must match file by file.
  for (const auto& name : names) EXPECT_EQ(e2e::readFile(eight.file(name)), e2e::readFile(one.file(name))) << name;
}

TEST(ZrfmtCommand, RefusesTheSameFileTwiceAndOutputOverAnInputBeforeWriting) {
  e2e::TempDir dir;
  const std::string good = corpusFile("COND88.CBL");
  e2e::writeFile(dir.file("A.CBL"), good);
  e2e::writeFile(dir.file("B.CBL"), good);
  fs::create_directory(dir.file("out"));
  // out/B.CBL and A.CBL are now one file under two names. With "-o out" the result for B.CBL would
  // go into A.CBL, which a comparison of paths alone would miss.
  fs::create_hard_link(dir.file("A.CBL"), dir.file("out/B.CBL"));
  // The cases name an input twice under two spellings, write over an input through -o or --xref,
  // or give one output file for two inputs. In the first, B.CBL is harmless and comes first, so a
  // run that wrote before looking at all its arguments would already have changed it.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"B.CBL", "A.CBL", "./A.CBL"}, "are the same file"},
      {{"-o", "A.CBL", "A.CBL"}, "names an input"},
      {{"-o", "out", "A.CBL", "B.CBL"}, "names an input"},  // out/B.CBL is A.CBL
      {{"-o", "A.CBL", "B.CBL", "A.CBL"}, "need an existing folder"},
      {{"--xref", "B.CBL", "-o", "N.CBL", "B.CBL"}, "names an input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Outcome r = runZrfmt(c.args, in(dir));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(e2e::readFile(dir.file("A.CBL")), good);
    EXPECT_EQ(e2e::readFile(dir.file("B.CBL")), good);
    // In the last case -o itself is fine, so N.CBL would show that output was begun before --xref
    // was checked.
    EXPECT_FALSE(e2e::fileExists(dir.file("N.CBL")));
  }
}

TEST(ZrfmtCommand, OutputFolderTakesEveryInputByItsName) {
  e2e::TempDir dir;
  const std::string a = corpusFile("COND88.CBL"), b = corpusFile("EVALIF.CBL");
  e2e::writeFile(dir.file("A.CBL"), a);
  e2e::writeFile(dir.file("B.CBL"), b);
  fs::create_directory(dir.file("out"));
  fs::create_directory(dir.file("xref"));
  // With two inputs both -o and --xref name folders. The report name adds .xref to the whole file
  // name, extension included, so A.CBL gives A.CBL.xref.
  Outcome r = runZrfmt({"-o", "out", "--xref", "xref", "A.CBL", "B.CBL"}, in(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::readFile(dir.file("out/A.CBL")), reformatted(a));
  EXPECT_EQ(e2e::readFile(dir.file("out/B.CBL")), reformatted(b));
  EXPECT_TRUE(e2e::fileExists(dir.file("xref/A.CBL.xref")));
  EXPECT_TRUE(e2e::fileExists(dir.file("xref/B.CBL.xref")));
  EXPECT_EQ(e2e::readFile(dir.file("A.CBL")), a);
}

TEST(ZrfmtCommand, AnInterruptLeavesTheFileWholeAndNoTemporaryFile) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
  e2e::TempDir dir;
  std::string generate = "python3 " + std::string(ZR_SOURCE_DIR) + "/bench/generate.py 60000 " + dir.file("BIG.CBL");
  ASSERT_EQ(std::system(generate.c_str()), 0);
  const std::string original = e2e::readFile(dir.file("BIG.CBL"));
  const std::string after = reformatted(original, {"--no-verify"});
  int interruptedDuring = 0;
  // The delays are spread so that signals can fall at different points of the run, or after its
  // end. Only 5 is odd and sends SIGINT; the other five send SIGTERM.
  for (int delay : {5, 20, 60, 120, 250, 400}) {
    // An earlier round may have finished and replaced the file, so each one starts from the
    // original again.
    e2e::writeFile(dir.file("BIG.CBL"), original);
    RunSettings s = in(dir);
    s.signalAfterMs = delay;
    s.signalToSend = delay % 2 ? SIGINT : SIGTERM;
    Outcome r = runZrfmt({"BIG.CBL", "--jobs", "2", "--no-verify"}, s);
    std::string now = e2e::readFile(dir.file("BIG.CBL"));
    // Either version is right, since the signal may come before or after the replacement; a mix or
    // a cut text is not.
    EXPECT_TRUE(now == original || now == after) << "delay " << delay;
    EXPECT_TRUE(temporaryFiles(dir.path()).empty()) << "delay " << delay;
    // r.signal is 0 when the run ended on its own. Otherwise it must have died of the signal sent,
    // so that a calling shell sees an interrupt and not an ordinary error status.
    if (r.signal != 0) {
      EXPECT_EQ(r.signal, s.signalToSend);
      ++interruptedDuring;
    }
  }
  // The count is shown and not checked, because it depends on the speed of the machine.
  std::printf("interrupted %d of 6 runs before they ended\n", interruptedDuring);
}

TEST(ZrfmtCommand, NoLossCheckKeepsAFileThatWouldLoseText) {
  // The classic rules keep only the first part of a literal with doubled
  // quotes: the check reports it and the file stays as it is.
  e2e::TempDir dir;
  const std::string quotes = corpusFile("QUOTES.CBL");
  e2e::writeFile(dir.file("Q.CBL"), quotes);
  // The message gives the line in the original and the lost text as written there. A summary line
  // follows, and the status is 2. --check has to report the same failure, not just a layout change
  // with status 1.
  Outcome refused = runZrfmt({"--dialect", "classic", "Q.CBL"}, in(dir));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("Q.CBL:6: lost \"'IT''S A ''QUOTED'' WORD'\"\n"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("Q.CBL: error: the no-loss check found "), std::string::npos) << refused.err;
  EXPECT_EQ(e2e::readFile(dir.file("Q.CBL")), quotes);
  EXPECT_EQ(runZrfmt({"--dialect", "classic", "--check", "Q.CBL"}, in(dir)).status, 2);

  // --allow-loss writes it and still reports; --no-verify writes silently.
  Outcome allowed = runZrfmt({"--dialect", "classic", "--allow-loss", "-o", "A.CBL", "Q.CBL"}, in(dir));
  EXPECT_EQ(allowed.status, 0);
  EXPECT_NE(allowed.err.find("Q.CBL:6: lost "), std::string::npos);
  Outcome silent = runZrfmt({"--dialect", "classic", "--no-verify", "-o", "B.CBL", "Q.CBL"}, in(dir));
  EXPECT_EQ(silent.status, 0);
  EXPECT_EQ(silent.err, "");
  // The two options differ in what is reported, not in what is written.
  EXPECT_EQ(e2e::readFile(dir.file("A.CBL")), e2e::readFile(dir.file("B.CBL")));

  // zrfmt verify ORIGINAL REFORMATTED prints the same findings.
  Outcome v = runZrfmt({"verify", "Q.CBL", "A.CBL"}, in(dir));
  EXPECT_EQ(v.status, 2);
  std::string findings;
  // With --allow-loss the findings go to standard error, with verify to standard output. Splitting
  // and joining again gives every line one LF, and the comparison then needs both lists to be
  // equal from first line to last.
  for (const std::string& line : e2e::splitLines(allowed.err)) findings += line + "\n";
  EXPECT_EQ(v.out, findings);
  EXPECT_EQ(runZrfmt({"verify", "Q.CBL", "Q.CBL"}, in(dir)).status, 0);
  Outcome missing = runZrfmt({"verify", "Q.CBL", "NONE.CBL"}, in(dir));
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "NONE.CBL: error: no such file\n");
}

TEST(ZrfmtCommand, ProgressLineOnlyOnATerminal) {
  e2e::TempDir dir;
  // The program path is the first element because execv needs it as argv[0]; the run without a
  // terminal at the end leaves it out. One job makes the order of the progress texts predictable.
  std::vector<std::string> args = {zrfmt_test::binary(), "--jobs", "1", "-o", "out"};
  for (int i = 1; i <= 6; ++i) {
    std::string name = "P" + std::to_string(i) + ".CBL";
    e2e::writeFile(dir.file(name), corpusFile("COND88.CBL"));
    args.push_back(name);
  }
  fs::create_directory(dir.file("out"));
  int master = -1;
  // The child gets a new terminal as its standard input, output and error, and the parent reads
  // from master what would appear on the screen.
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // _exit and not exit: the child is a copy of the test program and must not run its exit
    // handlers or flush its buffers a second time.
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change before execv. The list has
    // to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string screen;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux a read from master fails with EIO once the child has closed its side, so an error
    // here is the normal end, just like 0.
    if (n <= 0) break;
    screen.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  // Waiting comes after reading: a child whose terminal buffer is full would block in its write
  // and never end.
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
  // The count is of finished files and the name is of the one being worked on, so the first file
  // shows 0/6 and the sixth 5/6.
  EXPECT_NE(screen.find("zrfmt: 0/6 done, P1.CBL"), std::string::npos) << screen;
  // CR goes back to column 1 and ESC [ K erases to the end of the line, so each text replaces the
  // one before. The same four characters must also be the last output, which leaves no progress
  // text on the screen.
  EXPECT_NE(screen.find("\r\033[Kzrfmt: 5/6 done, P6.CBL"), std::string::npos) << screen;
  // The line is cleared at the end.
  EXPECT_EQ(screen.substr(screen.size() >= 4 ? screen.size() - 4 : 0), "\r\033[K");
  // Not a terminal: no progress line (the other tests compare standard
  // error whole).
  EXPECT_EQ(runZrfmt(std::vector<std::string>(args.begin() + 1, args.end()), in(dir)).err, "");
}
