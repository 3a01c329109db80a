// Run driver: the lines before the Identification Division header, the
// Procedure-Division-only copy loop, the fatal errors the driver raises, the
// normal end and the closing sequence, run on real files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/card_io.h"
#include "run/run_context.h"
#include "run/run_driver.h"
#include "tests/support/run_harness.h"
#include "tests/support/scripted_console.h"
#include "tests/support/source_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Exactly eight characters, because setupWith copies 8 bytes into the program name without looking
// at the length.
const char* const kProgram = "DRIVERPG";

using cards::card;

// A line as the reader delivers it: columns 73-80 blank.
std::string delivered(const std::string& sequence, const std::string& fromColumn7) {
  return card(sequence, fromColumn7).substr(0, 72) + std::string(8, ' ');
}

// The line expected in the output as number n: the program gives it a new sequence number, counted
// from 000010, and puts its own name in place of what stood in columns 73-80 of the input.
std::string numbered(int n, const std::string& fromColumn7) { return cards::numbered(n, fromColumn7, kProgram); }

// The last line of the output after a fatal error. In these tests A means that a line not allowed
// before the header was met, and K that the input ended before the awaited header.
std::string terminating(char code) { return e2e::card(std::string("TERMINATING WITH ERROR ") + code); }

harness::RunSetup setupWith(const Lines& input, Variant variant = Variant::Zr611) {
  harness::RunSetup setup;
  setup.variant = variant;
  std::memcpy(setup.options.programName, kProgram, 8);
  setup.input = input;
  return setup;
}

// Runs the real main pass. The tests of the ending further down hand harness::run a small stage of
// their own instead.
harness::RunOutcome runMain(const harness::RunSetup& setup) { return harness::run(setup, harness::mainPassEntry()); }

bool hasLine(const Lines& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// The first character of the text is column 7, so the header itself starts in column 8.
const std::string kHeader = card("000300", " IDENTIFICATION DIVISION.");

// Checks how a run begins, not how it ends: each input stops at the header, so only the copied
// lines in front of it and the absence of error A are compared. COPY and ++INCLUDE lines are
// accepted by zr611 with their text in column 12 or 16, that is after 5 or 9 blanks.
TEST(PreIdentification, AcceptedBeginnings) {
  struct Case {
    const char* name;
    Variant variant;
    Lines input;
    Lines copied;  // the first lines of the output
  };
  const Case cases[] = {
      {"header first", Variant::Zr611, {kHeader}, {}},
      {"short header", Variant::Zr611, {card("000100", " ID DIVISION.")}, {}},
      {"blank line, header moved from area A",
       Variant::Zr611,
       {card("000100", ""), card("000200", "   IDENTIFICATION DIVISION.")},
       {}},
      {"comments renumbered from 000010",
       Variant::Zr611,
       {card("000500", "* FIRST").substr(0, 72) + "OLDIDENT", card("000900", "/ SECOND"), kHeader},
       {numbered(1, "* FIRST"), numbered(2, "/ SECOND")}},
      {"COPY and ++ lines",
       Variant::Zr611,
       {card("000100", "     COPY HEADERS."), card("000200", "         COPY MORE."), card("000300", "     ++INCLUDE X"),
        card("000400", "         ++INCLUDE Y"), kHeader},
       {numbered(1, "     COPY HEADERS."), numbered(2, "         COPY MORE."), numbered(3, "     ++INCLUDE X"),
        numbered(4, "         ++INCLUDE Y")}},
      {"zr612 comments", Variant::Zr612, {card("000100", "*NOTE"), kHeader}, {numbered(1, "*NOTE")}},
  };
  for (const Case& c : cases) {
    harness::RunOutcome outcome = runMain(setupWith(c.input, c.variant));
    // Needed before the range below is taken, which would otherwise run past the end of a shorter
    // output.
    ASSERT_GE(outcome.output.size(), c.copied.size()) << c.name;
    EXPECT_EQ(Lines(outcome.output.begin(), outcome.output.begin() + c.copied.size()), c.copied) << c.name;
    EXPECT_FALSE(hasLine(outcome.output, terminating('A'))) << c.name;
  }
}

TEST(PreIdentification, CommentHoldingTheHeaderText) {
  const Lines input = {card("000100", "*IDENTIFICATION DIVISION."), kHeader};
  // zr612 copies every comment line; zr611 takes the header text first.
  harness::RunOutcome zr612 = runMain(setupWith(input, Variant::Zr612));
  ASSERT_FALSE(zr612.output.empty());
  EXPECT_EQ(zr612.output[0], numbered(1, "*IDENTIFICATION DIVISION."));
  // Here the first line already passes for the header, so it does not come out as a numbered
  // comment.
  harness::RunOutcome zr611 = runMain(setupWith(input, Variant::Zr611));
  EXPECT_FALSE(hasLine(zr611.output, numbered(1, "*IDENTIFICATION DIVISION.")));
}

// Compares the complete output. It holds the lines copied so far, the last line read with its old
// sequence number, and the error line. So a comment that was copied just before the input ended
// appears twice, once renumbered and once as read.
TEST(PreIdentification, FatalErrors) {
  struct Case {
    const char* name;
    Variant variant;
    Lines input;
    Lines output;
  };
  // Carries text in columns 73-80 to show that the line written with the error has them blank. The
  // comment in the last case keeps its KEPT8COL when it is written the same way.
  const std::string programId = card("000100", " PROGRAM-ID. X.").substr(0, 72) + "SEQUENCE";
  const Case cases[] = {
      {"other line first",
       Variant::Zr611,
       {programId, kHeader},
       {delivered("000100", " PROGRAM-ID. X."), terminating('A')}},
      {"COPY in column 13",
       Variant::Zr611,
       {card("000100", "*C"), card("000200", "      COPY X.")},
       {numbered(1, "*C"), delivered("000200", "      COPY X."), terminating('A')}},
      {"zr612 COPY line",
       Variant::Zr612,
       {card("000100", "     COPY HEADERS."), kHeader},
       {delivered("000100", "     COPY HEADERS."), terminating('A')}},
      {"zr612 ++ line",
       Variant::Zr612,
       {card("000100", "*C"), card("000200", "         ++INCLUDE Y")},
       {numbered(1, "*C"), delivered("000200", "         ++INCLUDE Y"), terminating('A')}},
      {"no lines at all", Variant::Zr611, {}, {std::string(80, ' '), terminating('K')}},
      // A dropped blank line is still the last line read.
      {"blank lines only",
       Variant::Zr611,
       {card("000100", ""), card("000200", "")},
       {card("000200", ""), terminating('K')}},
      {"comments only",
       Variant::Zr611,
       {card("000100", "*ONE"), card("000200", "*TWO").substr(0, 72) + "KEPT8COL"},
       {numbered(1, "*ONE"), numbered(2, "*TWO"), card("000200", "*TWO").substr(0, 72) + "KEPT8COL", terminating('K')}},
  };
  for (const Case& c : cases) {
    harness::RunOutcome outcome = runMain(setupWith(c.input, c.variant));
    EXPECT_EQ(outcome.output, c.output) << c.name;
    EXPECT_EQ(outcome.exitStatus, 1) << c.name;
    const char* message =
        c.variant == Variant::Zr612 ? "ZR612 Terminating With Error(s)." : "ZR611 Terminating With Error(s).";
    // The messages hold the closing line alone: the error letter goes into the output file and not
    // to the screen.
    EXPECT_EQ(outcome.messages, (Lines{message})) << c.name;
  }
}

// Both variants must copy alike. Blank lines and EJECT are kept, old text in columns 73-80 is
// replaced, and the FD line moves from column 9 to column 8 with its inner blanks unchanged. The
// comparison covers the first five output lines and leaves open what becomes of SKIP2 and the
// header.
TEST(ProcedureDivisionOnly, CopiesUpToTheHeader) {
  // The two blanks before 'X' matter: the search below looks for them, so it finds the line only
  // if it was copied with its spacing unchanged.
  const std::string statement = card("000800", "             DISPLAY  'X'.");
  const Lines input = {card("000100", "*COMMENT"),
                       card("000200", " IDENTIFICATION DIVISION."),
                       card("000300", ""),
                       card("000400", " EJECT"),
                       card("000500", "  FD  X.").substr(0, 72) + "IGNORED!",
                       card("000600", " SKIP2"),
                       card("000700", " PROCEDURE DIVISION."),
                       statement};
  const Lines copied = {numbered(1, "*COMMENT"), numbered(2, " IDENTIFICATION DIVISION."), numbered(3, ""),
                        numbered(4, " EJECT"), numbered(5, " FD  X.")};
  for (Variant variant : {Variant::Zr611, Variant::Zr612}) {
    harness::RunSetup setup = setupWith(input, variant);
    setup.options.procedureDivisionOnly = true;
    harness::RunOutcome outcome = runMain(setup);
    ASSERT_GE(outcome.output.size(), copied.size());
    EXPECT_EQ(Lines(outcome.output.begin(), outcome.output.begin() + copied.size()), copied);
    // The line after the header belongs to the Procedure Division passes:
    // the copy loop never sees it.
    for (const auto& line : outcome.output) EXPECT_EQ(line.find("DISPLAY  'X'"), std::string::npos) << line;
  }
}

// Without the header the copy loop runs to the end of the input, and even the MOVE statement is
// copied as it stands. Then the last line follows once more under its old number 000300, and the
// error line K.
TEST(ProcedureDivisionOnly, NoHeaderEndsWithFatalKAfterEveryLine) {
  harness::RunSetup setup =
      setupWith({card("000100", " DATA DIVISION."), card("000200", ""), card("000300", "     MOVE A TO B.")});
  setup.options.procedureDivisionOnly = true;
  harness::RunOutcome outcome = runMain(setup);
  EXPECT_EQ(outcome.output, (Lines{numbered(1, " DATA DIVISION."), numbered(2, ""), numbered(3, "     MOVE A TO B."),
                                   delivered("000300", "     MOVE A TO B."), terminating('K')}));
  EXPECT_EQ(outcome.exitStatus, 1);
}

TEST(Cancel, EscMidRunKeepsTheLinesWritten) {
  Lines input;
  for (int i = 1; i <= 5; ++i) input.push_back(card("000100", "*LINE " + std::to_string(i)));
  input.push_back(kHeader);
  // Four keys are read and discarded by the polls after read 1, write 1,
  // read 2 and write 2; the Esc is seen right after line 3 is read.
  ScriptedConsole console("ab\nc\x1b");
  harness::RunSetup setup = setupWith(input);
  setup.console = &console;
  harness::RunOutcome outcome = runMain(setup);
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.output, (Lines{numbered(1, "*LINE 1"), numbered(2, "*LINE 2")}));
  // The end-of-file character shows that the output was closed in the normal way and not just
  // abandoned.
  EXPECT_EQ(outcome.outputBytes.back(), '\x1a');  // closed properly
  EXPECT_EQ(console.row(23), "ZR611 Finished.");
}

// finishRun writes the line in hand even when it is empty, then the closing line of the listing.
// None of the three cases gets a report: a blank answer and a lower-case y do not ask for one, and
// a capital Y is passed over when errors were flagged.
TEST(NormalEnd, FinishRunWritesTheLastLines) {
  struct Case {
    const char* name;
    const char* inHand;  // OutputLine text from column 12, or ""
    char xref;
    bool errors;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"empty line, no report", "", ' ', false, 0, "ZR611 Finished."},
      {"line in hand, lower-case y", "STOP RUN.", 'y', false, 0, "ZR611 Finished."},
      {"error block, Y", "", 'Y', true, 1, "ZR611 Terminating With Error(s)."},
  };
  for (const Case& c : cases) {
    harness::RunSetup setup = setupWith({});
    setup.options.xrefAnswer = c.xref;
    harness::RunOutcome outcome = harness::run(setup, harness::Stages{[&c](RunContext& ctx) {
                                                 // Creates a work file with one record, so that the
                                                 // test can see it being erased at the end.
                                                 ctx.files.OPEN(2, 'N');
                                                 ctx.files.PUT(2, "7", 1);
                                                 ctx.errorsFlagged = c.errors;
                                                 // Column 12 lies five places after column 7, which
                                                 // is why the expected line starts with five blanks.
                                                 ctx.outputLine.put(12, c.inHand);
                                                 finishRun(ctx);
                                               }});
    EXPECT_EQ(outcome.output,
              (Lines{numbered(1, std::string("     ") + c.inHand), numbered(2, " END-OF-SOURCE-LISTING.")}))
        << c.name;
    EXPECT_EQ(outcome.exitStatus, c.status) << c.name;
    EXPECT_EQ(outcome.messages, (Lines{c.message})) << c.name;
    EXPECT_FALSE(outcome.exists("REWRITE.WRK")) << c.name;  // no report due: erased
  }
}

// Two rules meet here. The status follows the way the run ended: 2 for a cancel even with errors
// flagged, 1 for a fatal end, and for a finished run 0 or 1 depending on the errors. The message
// follows the errors: a cancelled run with errors flagged says Terminating, one without says
// Finished.
TEST(ClosingSequence, MessagesAndStatuses) {
  struct Case {
    RunEnding::How how;
    bool errors;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {RunEnding::Finished, false, 0, "ZR612 Finished."},
      {RunEnding::Cancelled, false, 2, "ZR612 Finished."},
      {RunEnding::Fatal, false, 1, "ZR612 Terminating With Error(s)."},
      {RunEnding::Finished, true, 1, "ZR612 Terminating With Error(s)."},
      {RunEnding::Cancelled, true, 2, "ZR612 Terminating With Error(s)."},
  };
  for (const Case& c : cases) {
    harness::RunSetup setup = setupWith({card("000100", "*A")}, Variant::Zr612);
    setup.options.xrefAnswer = 'Y';
    bool inputClosed = false;
    // Looks at the context after the closing sequence: it must have closed the output, file 3, as
    // well as the input.
    setup.inspect = [&](RunContext& ctx) { inputClosed = !ctx.files.isOpen(1) && !ctx.files.isOpen(3); };
    // No ending gives -1, so a stage that stopped before closeRun cannot pass by chance.
    int status = -1;
    harness::RunOutcome outcome = harness::run(setup, [&c, &status](RunContext& ctx) {
      ctx.files.OPEN(2, 'N');  // a work file for the report
      ctx.files.CLOSE(2);
      ctx.errorsFlagged = c.errors;
      ctx.outputLine.put(8, "WRITTEN");
      writeLine(ctx);
      RunEnding ending;
      ending.how = c.how;
      status = closeRun(ctx, ending);
    });
    EXPECT_EQ(status, c.status) << c.how << c.errors;
    EXPECT_TRUE(inputClosed);
    // One line and no END-OF-SOURCE-LISTING: closeRun adds nothing to the output, that line comes
    // from finishRun.
    EXPECT_EQ(outcome.output, (Lines{numbered(1, " WRITTEN")}));
    // The report, and with it the question for its file name, needs all three: the answer Y, a
    // finished run and no errors flagged.
    if (c.how != RunEnding::Finished || c.errors)
      EXPECT_EQ(outcome.messages, (Lines{c.message})) << c.how << c.errors;  // no report question
    else  // the report's question comes before the message
      EXPECT_EQ(outcome.messages, (Lines{"Specify XREF File DSNAME:", c.message}));
  }
}

// Closes the output behind the program's back, so that the second writeLine fails in the record
// layer. The run then ends with the record layer's two messages and status 1, without the usual
// ZR611 closing line.
TEST(ClosingSequence, FileFailureEndsAtOnce) {
  harness::RunSetup setup = setupWith({card("000100", "*A")});
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) {
    writeLine(ctx);
    ctx.files.CLOSE(3);
    writeLine(ctx);
  });
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.messages, (Lines{"PUT Issued For Unopened FILE3", "Program Terminated By WK305 (QSAM)"}));
}

}  // namespace

namespace {

// ---- The programs, with answers piped in ----

struct ProgramRun {
  e2e::TempDir folder;
  e2e::RunResult result;
  Lines transcript;
};

// Answers for zr611 with every default but the program name and the files.
std::string answers611(const std::string& input, const std::string& output, const std::string& xref = "") {
  return "DRIVERPG\n" + std::string(9, '\n') + input + "\n\n" + output + "\n" + xref;
}

// The tables and the labels file may be empty but must exist, or the program would end with
// "Dataset Not Found" before it reached the input. LABELS.VRT is written for both programs
// although only zr612 asks for it.
void runIn(ProgramRun& run, const std::string& program, const Lines& source, const std::string& answers) {
  e2e::writeFile(run.folder.file("INDENT1.VRT"), "");
  e2e::writeFile(run.folder.file("INDENT2.VRT"), "");
  e2e::writeFile(run.folder.file("LABELS.VRT"), "");
  e2e::writeFile(run.folder.file("IN.CBL"), e2e::crlfLines(source));
  run.result = e2e::runProgram(program, run.folder.path(), answers);
  run.transcript = e2e::splitLines(run.result.transcript);
}

// The fatal error is raised after the dialog, so the start line comes directly before the closing
// one, and the reason stands only in OUT.CBL.
TEST(Programs, FatalErrorEndsWithStatus1) {
  ProgramRun run;
  runIn(run, "zr611", {card("000100", "*FIRST"), card("000200", " PROGRAM-ID. X.")},
        answers611("IN.CBL", "OUT.CBL", "\n"));
  EXPECT_EQ(run.result.exitStatus, 1);
  ASSERT_GE(run.transcript.size(), 2u);
  EXPECT_EQ(run.transcript[run.transcript.size() - 2], "ZR611 Beginning Reiteration Run");
  EXPECT_EQ(run.transcript.back(), "ZR611 Terminating With Error(s).");
  EXPECT_EQ(e2e::outputLines(e2e::readFile(run.folder.file("OUT.CBL"))),
            (Lines{numbered(1, "*FIRST"), delivered("000200", " PROGRAM-ID. X."), terminating('A')}));
}

// Three early ends and their statuses: a "#" and missing answers both count as a cancel with 2, a
// file that cannot be found gives 1.
TEST(Programs, CancelAndFileFailureStatuses) {
  {
    ProgramRun run;  // "#" at the output question
    runIn(run, "zr612", {card("000100", "*FIRST")}, "P\n" + std::string(9, '\n') + "IN.CBL\n\n#\n");
    EXPECT_EQ(run.result.exitStatus, 2);
    EXPECT_EQ(run.transcript.back(), "ZR612 Finished.");
    EXPECT_FALSE(e2e::fileExists(run.folder.file("REWRITE.WRK")));
  }
  {
    ProgramRun run;  // the answers end before the XREF question
    runIn(run, "zr611", {card("000100", "*FIRST")}, answers611("IN.CBL", "OUT.CBL"));
    EXPECT_EQ(run.result.exitStatus, 2);
    EXPECT_EQ(run.transcript.back(), "ZR611 Finished.");
    EXPECT_EQ(e2e::readFile(run.folder.file("OUT.CBL")), "");  // opened, nothing written
  }
  {
    ProgramRun run;  // the input file does not exist
    runIn(run, "zr611", {}, answers611("MISSING.CBL", "OUT.CBL", "\n"));
    EXPECT_EQ(run.result.exitStatus, 1);
    ASSERT_GE(run.transcript.size(), 2u);
    EXPECT_EQ(run.transcript[run.transcript.size() - 2], "FILE1 Dataset Not Found");
    EXPECT_EQ(run.transcript.back(), "Program Terminated By WK305 (QSAM)");
    // The input is opened before the output is asked for, so a missing input leaves no output file
    // behind.
    EXPECT_FALSE(e2e::fileExists(run.folder.file("OUT.CBL")));
  }
}

}  // namespace
