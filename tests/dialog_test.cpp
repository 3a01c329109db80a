// Start-up dialog: the questions in order with their texts, the answer rules,
// the margin retry, procedure-division-only mode, the zr612 form, and the
// files it loads, opens and names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "run/dialog.h"
#include "run/run_context.h"
#include "run/run_driver.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/scripted_console.h"

namespace {

// The level-number question fills two rows of the screen. kLevels2 ends with the six prefilled
// numbers, so a transcript shows this exact text only when Enter alone was pressed there; an
// answer typed over the area changes the tail of the row.
const std::string kLevels1 = "Specify the lowest 6 data level-numbers beyond 01 to be used in the program,";
const std::string kLevels2 = "by overkeying where required: 03,05,07,09,11,13";

// Builds an indent table file with one line per key: the key padded to 20 columns, then "1 " and
// "03". For "IF" that is 2 letters, 18 blanks and the 4 fixed characters. A key must not be longer
// than 20 characters: the subtraction is unsigned, so 21 would wrap round to a huge count and the
// string constructor would throw.
std::string table(const std::vector<std::string>& keys) {
  std::vector<std::string> lines;
  for (const auto& k : keys) lines.push_back(k + std::string(20 - k.size(), ' ') + "1 " + "03");
  return e2e::crlfLines(lines);
}

// The ways runDialog can end, as run() tells them apart: a normal return, or one of the three
// exceptions it catches. OtherEnd stands for SourceError, which no test here expects; naming it
// lets a wrong ending show up as a failed comparison.
enum class End { Returned, Cancelled, OtherEnd, FileFailure };

// Calls runDialog directly, with scripted keys and real files. Each test calls run() and then
// looks at three things it leaves behind: the options and open files in ctx_, the screen text
// through printed(), and failure_ for a file error.
class DialogTest : public InTempDirTest {
 protected:
  // An ASSERT that fails in the base class set-up returns from that function alone, so the check
  // is needed to stop here too. The files are written by bare names into the current folder, which
  // must not happen when the set-up has failed.
  void SetUp() override {
    InTempDirTest::SetUp();
    if (HasFatalFailure()) return;
    e2e::writeFile("INDENT1.VRT", table({"IF", "MOVE"}));
    e2e::writeFile("INDENT2.VRT", table({"ELSE"}));
    e2e::writeFile("LABELS.VRT", e2e::crlfLines({"ZZAA"}));
    e2e::writeFile("IN.CBL", e2e::crlfLines({"       IDENTIFICATION DIVISION."}));
  }
  // The context goes first, while the console it was built on and the test's folder still exist.
  void TearDown() override {
    ctx_.reset();  // closes what the record layer holds
    InTempDirTest::TearDown();
  }

  // Plays one dialog. A test that calls this twice must call ctx_.reset() in between: make_unique
  // builds the new context before the old one is released, and the console is replaced even
  // earlier, so without the reset the old context would still hold its files while the new dialog
  // opens the same names.
  End run(const std::string& keys, Variant variant = Variant::Zr611) {
    console_ = std::make_unique<ScriptedConsole>(keys);
    ctx_ = std::make_unique<RunContext>(variant, *console_, posixFileSystem());
    try {
      runDialog(*ctx_);
      return End::Returned;
    } catch (const RunCancelled&) {
      return End::Cancelled;
    } catch (const SourceError&) {
      return End::OtherEnd;
    } catch (const RecordFileFailure& f) {
      // Keeps the message, since the exception is gone once the handler returns; tests compare it
      // with the text of the record layer.
      failure_ = f.what();
      return End::FileFailure;
    }
  }
  // Usable between run() and the next ctx_.reset(); ctx_ is null outside that span.
  const RunOptions& options() const { return ctx_->options; }
  // The transcript with rows 23-24 added, as the program prints it.
  std::vector<std::string> printed() {
    console_->finish();
    return e2e::splitLines(console_->transcript());
  }

  std::unique_ptr<ScriptedConsole> console_;
  // Declared after console_, so it is destroyed before it: the context is built on a reference to
  // that console.
  std::unique_ptr<RunContext> ctx_;
  std::string failure_;
};

// Enter everywhere but at the input and output names.
const std::string kDefaults611 = "\n\n\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\n\n";

// Fixes the full order of the zr611 questions. The answers are ten Enters (program name, quote,
// procedure division only, levels, FILLER, PICTURE, picture margin, B margin, two tables), the
// input name, Enter for the work file, the output name, and Enter for XREF: fourteen in all.
// Adding or moving a question shifts each key string in these tests.
TEST_F(DialogTest, EnterEverywhereGivesTheDefaults) {
  ASSERT_EQ(run(kDefaults611), End::Returned);
  std::vector<std::string> expected = {
      "ZR611 Starting",
      "Bramox COBOL Source Program Reiteration",
      "Specify Program Name:",
      "Specify Quote Symbol (S or D):",
      "Recompose Procedure Division Only(Y/N)? N",
      kLevels1,
      kLevels2,
      "Use Short Form of FILLER (Y/N)?",
      "Use Short Form of PICTURE (Y/N)?",
      "Specify Picture Clause Margin (25-45):",
      "Specify Procedure Division B Margin (12/16): 12",
      "Specify Primary Indent Table DSNAME: C:INDENT1.VRT",
      "Specify Auxilliary Indent Table DSNAME: C:INDENT2.VRT",
      "Specify Input File DSNAME: IN.CBL",
      "Specify Workfile DSNAME: C:REWRITE.WRK",
      "Specify Output File DSNAME: OUT.CBL",
      "Do you want Statement XREF Report (Y/N)?",
      "ZR611 Beginning Reiteration Run",
  };
  EXPECT_EQ(printed(), expected);
  const RunOptions& o = options();
  EXPECT_EQ(std::string(o.programName, 8), "        ");
  EXPECT_EQ(o.quoteChar, '\'');
  EXPECT_FALSE(o.procedureDivisionOnly);
  // The six level numbers lie back to back, two characters each, without the commas shown on the
  // screen, so 12 characters can be read from the first one.
  EXPECT_EQ(std::string(&o.levelTable[0][0], 12), "030507091113");
  EXPECT_EQ(std::string(o.fillerWord, 7), "FILLER ");
  EXPECT_EQ(std::string(o.pictureWord, 8), "PICTURE ");
  EXPECT_EQ(o.pictureMargin, 0);
  // The clause column is one beyond the picture margin: 0 gives 1 here, and the later tests see 25
  // give 26 and 45 give 46.
  EXPECT_EQ(o.clauseColumn, 1);
  EXPECT_EQ(o.procedureBMargin, 12);
  // Names are kept in fields padded with blanks. The drive prefix stays in the stored name, yet
  // the table written as INDENT1.VRT in the current folder is the one that gets loaded.
  EXPECT_EQ(std::string(o.primaryTableName, 15), "C:INDENT1.VRT  ");
  EXPECT_EQ(std::string(o.auxiliaryTableName, 15), "C:INDENT2.VRT  ");
  EXPECT_EQ(std::string(o.inputFileName, 15), "IN.CBL         ");
  EXPECT_EQ(std::string(o.workFileName, 15), "C:REWRITE.WRK  ");
  EXPECT_EQ(std::string(o.outputFileName, 15), "OUT.CBL        ");
  EXPECT_EQ(o.xrefAnswer, ' ');
  // Tables loaded, input open old, output open new (created), work file named only.
  IndentLookup r;
  // MOVE is the second key of INDENT1.VRT, so finding it shows that loading went beyond the first
  // line. The lookup gets a statement text with its length, 6 for "MOVE X", and matches on the
  // leading word.
  findIndentEntry(ctx_->primaryTable, "MOVE X", 6, r);
  EXPECT_TRUE(r.found);
  findIndentEntry(ctx_->auxiliaryTable, "ELSE X", 6, r);
  EXPECT_TRUE(r.found);
  // File 1 is the input, 2 the work file and 3 the output. When the dialog returns, the input and
  // output stay open for the run that follows.
  EXPECT_TRUE(ctx_->files.isOpen(1));
  EXPECT_FALSE(ctx_->files.isOpen(2));
  EXPECT_TRUE(ctx_->files.isOpen(3));
  EXPECT_TRUE(e2e::fileExists("OUT.CBL"));
  EXPECT_FALSE(e2e::fileExists("REWRITE.WRK"));
}

// Types over each prefilled area. The program name has nine positions: PROGRAMXYZ fills them up to
// Y, then Z replaces the Y, so the screen shows PROGRAMXZ and the option keeps PROGRAMX. The input
// name stops at its first blank. The work file's folder WORK does not exist, which does no harm
// because the dialog only stores that name.
TEST_F(DialogTest, AnswersAsTyped) {
  ASSERT_EQ(run("PROGRAMXYZ\nd\nn\n02;04 06,08;10 12\nyes\nY\n25\n16\n\n\nIN.CBL TAIL\nWORK/FILE.WRK\nOUT.CBL\ny\n"),
            End::Returned);
  const RunOptions& o = options();
  EXPECT_EQ(std::string(o.programName, 8), "PROGRAMX");  // the ninth position does not count
  EXPECT_EQ(o.quoteChar, '"');
  EXPECT_FALSE(o.procedureDivisionOnly);
  // The separators may be semicolons, blanks or commas: the typed answer is as long as the
  // 17-character default and puts its digits in the same places.
  EXPECT_EQ(std::string(&o.levelTable[0][0], 12), "020406081012");
  EXPECT_EQ(std::string(o.fillerWord, 7), "FIL    ");
  EXPECT_EQ(std::string(o.pictureWord, 8), "PIC     ");
  EXPECT_EQ(o.pictureMargin, 25);
  EXPECT_EQ(o.clauseColumn, 26);
  EXPECT_EQ(o.procedureBMargin, 16);
  EXPECT_EQ(std::string(o.inputFileName, 15), "IN.CBL         ");
  EXPECT_EQ(std::string(o.workFileName, 15), "WORK/FILE.WRK  ");
  EXPECT_EQ(o.xrefAnswer, 'y');  // stored as typed
  std::vector<std::string> lines = printed();
  EXPECT_EQ(lines[2], "Specify Program Name: PROGRAMXZ");
  EXPECT_EQ(lines[6], "by overkeying where required: 02;04 06,08;10 12");
}

// For the quote, S, s and a blank give the apostrophe, while D and the unlisted letter x give the
// double quote. For the B margin the 2 decides: "1" typed over the default leaves the 2 standing
// and " 2" still has it, so both give 12, while X7 and a deleted 2 give 16.
TEST_F(DialogTest, QuoteAndBMarginAnswers) {
  struct Case {
    std::string keys;  // program name .. B margin (eight answers)
    char quote;
    int bMargin;
  } cases[] = {
      {"\nS\n\n\n\n\n\n1\n", '\'', 12},                    // "1" over " 2" keeps the 2
      {"\ns\n\n\n\n\n\n\x1b[C\x1b[C\x1b[3~\n", '\'', 16},  // the 2 deleted
      {"\nx\n\n\n\n\n\n12\n", '"', 12},
      {"\nD\n\n\n\n\n\nX7\n", '"', 16},
      {"\n \n\n\n\n\n\n 2\n", '\'', 12},
  };
  for (const auto& c : cases) {
    // The rest answers the two tables, input, work file, output and XREF questions, so that the
    // dialog can return and the options can be read.
    ASSERT_EQ(run(c.keys + "\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned) << c.keys;
    EXPECT_EQ(options().quoteChar, c.quote) << c.keys;
    EXPECT_EQ(options().procedureBMargin, c.bMargin) << c.keys;
    // Releases the files of this case, since the next one opens IN.CBL and OUT.CBL again.
    ctx_.reset();
  }
}

// The entries are cut at offsets 0, 3, 6, 9, 12 and 15 of the area, whatever stands there. In
// 99,,,777,09,11,13 offset 3 holds two commas and offset 6 holds 77, so the entries are 99 ,, 77
// 09 11 13. Nothing checks that they are digits.
TEST_F(DialogTest, LevelEntriesComeFromFixedPositions) {
  ASSERT_EQ(run("\n\n\n99,,,77\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned);
  // Typed over 03,05,07,09,11,13 the area reads 99,,,777,09,11,13.
  EXPECT_EQ(std::string(&options().levelTable[0][0], 12), "99,,77091113");
}

// The limits 25 and 45 belong to the range; 24 and 46 do not. A refused answer prints the error
// line and asks the same question again, as often as needed, so one bad answer costs two
// transcript lines.
TEST_F(DialogTest, PictureMarginRetries) {
  ASSERT_EQ(run("\n\n\n\n\n\n24\n46\n2A\n-3\n.\n45\n\n\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned);
  std::vector<std::string> lines = printed();
  // Nine lines come before the margin question. Five refused answers with their error lines make
  // ten, then come the accepted 45 and the B margin question: twelve lines, 9 to 20.
  std::vector<std::string> margin(lines.begin() + 9, lines.begin() + 21);
  std::vector<std::string> expected;
  for (const char* bad : {"24", "46", "2A", "-3"}) {
    expected.push_back(std::string("Specify Picture Clause Margin (25-45): ") + bad);
    expected.push_back("Error in Margin Specification - Retry Entry");
  }
  expected.push_back("Specify Picture Clause Margin (25-45): .");  // no digit
  expected.push_back("Error in Margin Specification - Retry Entry");
  expected.push_back("Specify Picture Clause Margin (25-45): 45");
  expected.push_back("Specify Procedure Division B Margin (12/16): 12");
  EXPECT_EQ(margin, expected);
  EXPECT_EQ(options().pictureMargin, 45);
  EXPECT_EQ(options().clauseColumn, 46);

  ctx_.reset();
  ASSERT_EQ(run("\n\n\n\n\n\n 30\n\n\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned);
  EXPECT_EQ(options().pictureMargin, 0);  // leading blank: no margin
  ctx_.reset();
  // The value is read up to the first blank, so "3 0" counts as 3 and is too low, and 333 is too
  // high. The Enter after them leaves the area blank, which means no margin and ends the retries.
  ASSERT_EQ(run("\n\n\n\n\n\n3 0\n333\n\n\n\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned);
  EXPECT_EQ(options().pictureMargin, 0);  // "3" and "333" re-asked, then blank
  ctx_.reset();
  ASSERT_EQ(run("\n\n\n\n\n\n30.\n\n\n\nIN.CBL\n\nOUT.CBL\n\n"), End::Returned);
  EXPECT_EQ(options().pictureMargin, 30);  // the third position counts up to the blank
}

// After "y" the next answer already goes to the B margin. The level numbers, FILLER, PICTURE and
// picture margin questions are left out, and their options keep the values that Enter would have
// given.
TEST_F(DialogTest, ProcedureDivisionOnlySkipsTheDataQuestions) {
  ASSERT_EQ(run("P1\n\ny\n16\n\n\nIN.CBL\n\nOUT.CBL\nY\n"), End::Returned);
  std::vector<std::string> lines = printed();
  // Stops the test before the indexing below could reach past the end of a short transcript.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], "Recompose Procedure Division Only(Y/N)? y");
  EXPECT_EQ(lines[5], "Specify Procedure Division B Margin (12/16): 16");
  EXPECT_TRUE(options().procedureDivisionOnly);
  EXPECT_EQ(options().procedureBMargin, 16);
  EXPECT_EQ(std::string(&options().levelTable[0][0], 12), "030507091113");
  EXPECT_EQ(std::string(options().fillerWord, 7), "FILLER ");
  EXPECT_EQ(options().pictureMargin, 0);
  EXPECT_EQ(options().xrefAnswer, 'Y');
}

// The labels question stands where zr611 asks for the B margin, so both programs take the same
// number of answers. The B margin itself stays at 12, as there is no way to change it in this
// form.
TEST_F(DialogTest, Zr612AsksForTheLabelsFileInsteadOfTheBMargin) {
  ASSERT_EQ(run("\n\nY\n\n\n\nIN.CBL\n\nOUT.CBL\n\n", Variant::Zr612), End::Returned);
  std::vector<std::string> expected = {
      "ZR612 Starting",
      "Bramox COBOL Source Program Reiteration",
      "Specify Program Name:",
      "Specify Quote Symbol (S or D):",
      "Recompose Procedure Division Only(Y/N)? Y",
      "Specify Labels File DSNAME: C:LABELS.VRT",
      "Specify Primary Indent Table DSNAME: C:INDENT1.VRT",
      "Specify Auxilliary Indent Table DSNAME: C:INDENT2.VRT",
      "Specify Input File DSNAME: IN.CBL",
      "Specify Workfile DSNAME: C:REWRITE.WRK",
      "Specify Output File DSNAME: OUT.CBL",
      "Do you want Statement XREF Report (Y/N)?",
      "ZR612 Beginning Reiteration Run",
  };
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(options().procedureBMargin, 12);
  EXPECT_EQ(std::string(options().labelsFileName, 15), "C:LABELS.VRT   ");
  // The single record ZZAA fills two paragraph entries, seen here at byte 8: Z in the first, A in
  // the second. The entry after the last one loaded holds 0xFF there.
  EXPECT_EQ(ctx_->paragraphs.entries[0].bytes[8], 'Z');
  EXPECT_EQ(ctx_->paragraphs.entries[1].bytes[8], 'A');
  EXPECT_EQ(ctx_->paragraphs.entries[2].bytes[8], 0xFF);

  ctx_.reset();
  // Without procedure-division-only mode, seven Enters answer everything up to the picture margin.
  // The keys then run out at the labels question, which cancels the dialog and leaves that prompt
  // as the last line.
  ASSERT_EQ(run("\n\n\n\n\n\n\n", Variant::Zr612), End::Cancelled);
  EXPECT_EQ(printed().back(), "Specify Labels File DSNAME: C:LABELS.VRT");  // after the margin question
}

// A "#" in the first position is enough, whatever follows it. As answers are typed over the
// default, "#INDENT2" really gives #INDENT22.VRT, and that cancels too. zr612 needs one Enter less
// in front, because its labels question comes in place of the B margin.
TEST_F(DialogTest, HashAtAFileQuestionCancels) {
  const std::string before = "\n\n\n\n\n\n\n\n";  // up to the B margin
  struct Case {
    std::string keys;
    Variant variant;
    bool outputCreated;
  } cases[] = {
      {before + "#\n", Variant::Zr611, false},
      {before + "\n#INDENT2\n", Variant::Zr611, false},
      {before + "\n\n#\n", Variant::Zr611, false},
      {before + "\n\nIN.CBL\n#\n", Variant::Zr611, false},
      {before + "\n\nIN.CBL\n\n#OUT\n", Variant::Zr611, false},
      {"\n\n\n\n\n\n\n#\n", Variant::Zr612, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.keys, c.variant), End::Cancelled) << c.keys;
    // The output is created once its own name has been accepted, so cancelling at that question or
    // earlier leaves no file.
    EXPECT_FALSE(e2e::fileExists("OUT.CBL")) << c.keys;
    ctx_.reset();
  }
}

// Running out of keys is a cancel when the current question has no typed text. It does not count
// as Enter: the procedure-division question shows its default N, yet the dialog does not go on
// with it.
TEST_F(DialogTest, EndOfInputCancelsUnlessSomethingWasTyped) {
  EXPECT_EQ(run("PROG\n\n"), End::Cancelled);  // ends at the procedure-division question
  EXPECT_EQ(printed().back(), "Recompose Procedure Division Only(Y/N)? N");
  ctx_.reset();
  EXPECT_EQ(run(""), End::Cancelled);
  ctx_.reset();
  // The last answer typed without Enter still counts.
  EXPECT_EQ(run("\n\n\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\nY"), End::Returned);
  EXPECT_EQ(options().xrefAnswer, 'Y');
  ctx_.reset();
  EXPECT_EQ(run("\n\n\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\n"), End::Cancelled);  // nothing at the XREF question
}

// The tables, the labels file and the input are each opened as file 1, hence the same message for
// all of them. Each is opened as soon as it is named: the keys end right after the bad name, and
// the result is still a file failure and not a cancel. NONE.VRT is typed over the longer default,
// so the name tried is NONE.VRT1.VRT.
TEST_F(DialogTest, MissingFilesEndInTheRecordLayer) {
  EXPECT_EQ(run("\n\n\n\n\n\n\n\nNONE.VRT\n"), End::FileFailure);
  EXPECT_EQ(failure_, "FILE1 Dataset Not Found");
  ctx_.reset();
  EXPECT_EQ(run("\n\n\n\n\n\n\n\n\n\nNONE.CBL\n"), End::FileFailure);
  EXPECT_EQ(failure_, "FILE1 Dataset Not Found");
  ctx_.reset();
  EXPECT_EQ(run("\n\n\n\n\n\n\n\n\n\n\n"), End::FileFailure);  // blank input name
  EXPECT_EQ(failure_, "FILE1 Dataset Not Found");
  ctx_.reset();
  EXPECT_EQ(run("\n\n\n\n\n\n\nNOLABELS\n", Variant::Zr612), End::FileFailure);
  EXPECT_EQ(failure_, "FILE1 Dataset Not Found");
}

}  // namespace

// The real programs with answers piped in and the transcript on standard output.
namespace {

// Starts the programs as separate processes inside dir_, so the test's own current folder does not
// change and files are reached through dir_.file(). IN.CBL is a small complete program here,
// because these runs go on after the dialog.
class DialogEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    e2e::writeFile(dir_.file("INDENT1.VRT"), table({"IF", "MOVE"}));
    e2e::writeFile(dir_.file("INDENT2.VRT"), table({"ELSE"}));
    e2e::writeFile(dir_.file("LABELS.VRT"), e2e::crlfLines({"ZZAA"}));
    e2e::writeFile(dir_.file("IN.CBL"),
                   e2e::crlfLines({"       IDENTIFICATION DIVISION.", "       PROGRAM-ID. T.",
                                   "       PROCEDURE DIVISION.", "       P1.", "           STOP RUN."}));
  }
  e2e::RunResult run(const std::string& answers, const char* program = "zr611") {
    e2e::RunResult r = e2e::runProgram(program, dir_.path(), answers);
    // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_FALSE(r.timedOut) << answers;
    return r;
  }
  e2e::TempDir dir_;
};

// Compares the whole screen output: the prompts in order, then exactly one closing line. The size
// is asserted first, since the range taken from the transcript would otherwise run past its end.
TEST_F(DialogEndToEnd, EveryPromptInOrderBothPrograms) {
  struct Case {
    const char* program;
    std::string answers;
    std::vector<std::string> prompts;
  } cases[] = {
      {"zr611",
       kDefaults611,
       {"ZR611 Starting", "Bramox COBOL Source Program Reiteration",
        "Specify Program Name:", "Specify Quote Symbol (S or D):", "Recompose Procedure Division Only(Y/N)? N",
        kLevels1, kLevels2, "Use Short Form of FILLER (Y/N)?", "Use Short Form of PICTURE (Y/N)?",
        "Specify Picture Clause Margin (25-45):", "Specify Procedure Division B Margin (12/16): 12",
        "Specify Primary Indent Table DSNAME: C:INDENT1.VRT", "Specify Auxilliary Indent Table DSNAME: C:INDENT2.VRT",
        "Specify Input File DSNAME: IN.CBL", "Specify Workfile DSNAME: C:REWRITE.WRK",
        "Specify Output File DSNAME: OUT.CBL", "Do you want Statement XREF Report (Y/N)?",
        "ZR611 Beginning Reiteration Run"}},
      {"zr612",
       "PROG\nD\n\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\nn\n",
       {"ZR612 Starting", "Bramox COBOL Source Program Reiteration", "Specify Program Name: PROG",
        "Specify Quote Symbol (S or D): D", "Recompose Procedure Division Only(Y/N)? N", kLevels1, kLevels2,
        "Use Short Form of FILLER (Y/N)?", "Use Short Form of PICTURE (Y/N)?", "Specify Picture Clause Margin (25-45):",
        "Specify Labels File DSNAME: C:LABELS.VRT", "Specify Primary Indent Table DSNAME: C:INDENT1.VRT",
        "Specify Auxilliary Indent Table DSNAME: C:INDENT2.VRT", "Specify Input File DSNAME: IN.CBL",
        "Specify Workfile DSNAME: C:REWRITE.WRK", "Specify Output File DSNAME: OUT.CBL",
        "Do you want Statement XREF Report (Y/N)? n", "ZR612 Beginning Reiteration Run"}},
  };
  for (const auto& c : cases) {
    e2e::RunResult r = run(c.answers, c.program);
    std::vector<std::string> lines = e2e::splitLines(r.transcript);
    ASSERT_GE(lines.size(), c.prompts.size() + 1) << r.transcript;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.prompts.size()), c.prompts);
    // Then the run's own end message and nothing else.
    EXPECT_EQ(lines.size(), c.prompts.size() + 1) << r.transcript;
    // The fifth letter of the program name tells the two apart: "zr611" has a 1 there, "zr612" a
    // 2.
    std::string title = c.program[4] == '1' ? "ZR611" : "ZR612";
    // Either closing message will do, as the result of the reformatting is not the subject here.
    // OUT.CBL exists in both cases because the dialog has already opened it.
    EXPECT_TRUE(lines.back() == title + " Finished." || lines.back() == title + " Terminating With Error(s).")
        << lines.back();
    EXPECT_TRUE(e2e::fileExists(dir_.file("OUT.CBL")));
  }
}

TEST_F(DialogEndToEnd, PictureMarginAnswers) {
  const std::string before = "\n\n\n\n\n\n";
  const std::string after = "\n\n\nIN.CBL\n\nOUT.CBL\n\n";
  const std::string error = "Error in Margin Specification - Retry Entry";
  e2e::RunResult r = run(before + "24\n46\n2A\n-3\n25\n" + after);
  std::vector<std::string> lines = e2e::splitLines(r.transcript);
  std::vector<std::string> expected;
  for (const char* a : {"24", "46", "2A", "-3"}) {
    expected.push_back(std::string("Specify Picture Clause Margin (25-45): ") + a);
    expected.push_back(error);
  }
  expected.push_back("Specify Picture Clause Margin (25-45): 25");
  expected.push_back("Specify Procedure Division B Margin (12/16): 12");
  ASSERT_GE(lines.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 19), expected);
  for (const char* accepted : {"45", " 30"}) {
    lines = e2e::splitLines(run(before + accepted + "\n" + after).transcript);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[9], std::string("Specify Picture Clause Margin (25-45): ") + accepted);
    EXPECT_EQ(lines[10], "Specify Procedure Division B Margin (12/16): 12");
  }
}

// The last prompt shows the "#" lying over the first letter of the default, as in #:INDENT1.VRT.
// The line after it is already the closing one, without the "Beginning Reiteration Run" line. A
// cancel says Finished like a good run, so the status 2 is what tells them apart.
TEST_F(DialogEndToEnd, HashAtAFileQuestionFinishesWithNothingWritten) {
  const std::string before = "\n\n\n\n\n\n\n\n";
  struct Case {
    const char* program;
    std::string answers;
    std::string lastPrompt;
  } cases[] = {
      {"zr611", before + "#\n", "Specify Primary Indent Table DSNAME: #:INDENT1.VRT"},
      {"zr611", before + "\n\n#\n", "Specify Input File DSNAME: #"},
      {"zr611", before + "\n\nIN.CBL\n#\n", "Specify Workfile DSNAME: #:REWRITE.WRK"},
      {"zr611", before + "\n\nIN.CBL\n\n#\n", "Specify Output File DSNAME: #"},
      {"zr612", "\n\n\n\n\n\n\n#\n", "Specify Labels File DSNAME: #:LABELS.VRT"},
  };
  for (const auto& c : cases) {
    e2e::RunResult r = run(c.answers, c.program);
    std::vector<std::string> lines = e2e::splitLines(r.transcript);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.lastPrompt);
    EXPECT_EQ(lines.back(), std::string(c.program[4] == '1' ? "ZR611" : "ZR612") + " Finished.");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_FALSE(e2e::fileExists(dir_.file("OUT.CBL")));
    EXPECT_FALSE(e2e::fileExists(dir_.file("REWRITE.WRK")));
  }
}

// A file failure prints its own message and a closing line that names the record layer instead of
// the program, with status 1. In the third case the answers after NONE.CBL are not used: the run
// ends before the output question, so no OUT.CBL appears.
TEST_F(DialogEndToEnd, MissingFilesEndWithTheRecordLayersMessage) {
  struct Case {
    const char* program;
    std::string answers;
  } cases[] = {
      {"zr611", "\n\n\n\n\n\n\n\nNOTABLE.VRT\n"},
      {"zr611", "\n\n\n\n\n\n\n\n\nC:NOTABLE2.VRT\n"},
      {"zr611", "\n\n\n\n\n\n\n\n\n\nNONE.CBL\n\nOUT.CBL\n\n"},
      {"zr612", "\n\n\n\n\n\n\nB:NOLABELS\n"},
  };
  for (const auto& c : cases) {
    e2e::RunResult r = run(c.answers, c.program);
    std::vector<std::string> lines = e2e::splitLines(r.transcript);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "FILE1 Dataset Not Found") << c.answers;
    EXPECT_EQ(lines.back(), "Program Terminated By WK305 (QSAM)") << c.answers;
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_FALSE(e2e::fileExists(dir_.file("OUT.CBL")));
  }
}

// The answers stop at the first question, at the third and at the XREF question. Each time the
// program must end by itself, with no wait for more input; run() reports a timeout as a failure.
TEST_F(DialogEndToEnd, ClosedInputMidDialogEndsAtOnce) {
  for (const char* answers : {"", "PROG\n\n", "\n\n\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\n"}) {
    e2e::RunResult r = run(answers);
    std::vector<std::string> lines = e2e::splitLines(r.transcript);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ZR611 Finished.") << answers;
    EXPECT_EQ(r.exitStatus, 2) << answers;
  }
}

}  // namespace
