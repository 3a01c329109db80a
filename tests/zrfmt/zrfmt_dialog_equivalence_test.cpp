// zrfmt --dos against the dialog programs: for the same answers and the
// same input file (CR LF or LF lines), the same output bytes and XREF
// report, over tests/corpus and random option sets; and without --dos the
// same text in the input's line ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/zrfmt/zrfmt_run.h"

namespace fs = std::filesystem;
using zrfmt_test::runZrfmt;

namespace {

// One set of answers in neutral form. answers() turns it into input lines for the dialog programs
// and arguments() into zrfmt options, so a field added here must go into both, or the two runs are
// no longer comparable.
struct Choice {
  bool is612 = false;
  std::string name = "TESTPROG";
  // 'S' stands for the apostrophe; arguments() takes any other letter as the quotation mark, and
  // randomChoice() uses 'D'.
  char quote = 'S';
  bool procedureOnly = false;
  std::string levels;  // "" Enter
  bool shortFiller = false, shortPicture = false;
  // 0 is no margin: answers() then gives an empty line and arguments() leaves --margin out.
  int margin = 0;
  int bMargin = 12;
  bool xref = false;
};

// The lines follow the order of the questions, so one too many or too few shifts all later
// answers. The defaults give TESTPROG, S, N, an empty line for the levels, N, N, an empty margin,
// 12, two empty lines, IN.CBL, an empty line, OUT.CBL and a last empty line.
std::string answers(const Choice& c) {
  std::string a = c.name + "\n" + std::string(1, c.quote) + "\n" + (c.procedureOnly ? "Y" : "N") + "\n";
  if (!c.procedureOnly) {
    a += c.levels + "\n";
    a += std::string(c.shortFiller ? "Y" : "N") + "\n" + (c.shortPicture ? "Y" : "N") + "\n";
    a += (c.margin ? std::to_string(c.margin) : "") + "\n";
  }
  // The 612 program takes the name of a label table where 611 takes the B margin, so bMargin has
  // no effect when is612 is set.
  a += c.is612 ? "LABELS.VRT \n" : std::to_string(c.bMargin) + "\n";
  a += "\n\nIN.CBL\n\nOUT.CBL\n";
  a += c.xref ? "Y\nXREF.LST\n" : "\n";
  return a;
}

// --no-verify is needed because the classic rules can cut text, and zrfmt would then refuse to
// write a file that the dialog program does write.
std::vector<std::string> arguments(const Choice& c) {
  std::vector<std::string> a = {"--dialect",
                                "classic",
                                "--no-verify",
                                "--program-name",
                                c.name,
                                "--quote",
                                c.quote == 'S' ? "apostrophe" : "quote"};
  if (c.is612) a.insert(a.end(), {"--variant", "612", "--labels", "LABELS.VRT"});
  if (c.procedureOnly) a.push_back("--procedure-only");
  // Passed with procedureOnly too, although answers() skips the question then, so these runs also
  // cover that zrfmt ignores Data Division options in that mode.
  if (!c.levels.empty()) a.insert(a.end(), {"--levels", c.levels});
  if (c.shortFiller) a.push_back("--short-filler");
  if (c.shortPicture) a.push_back("--short-picture");
  if (c.margin) a.insert(a.end(), {"--margin", std::to_string(c.margin)});
  if (!c.is612) a.insert(a.end(), {"--b-margin", std::to_string(c.bMargin)});
  if (c.xref) a.insert(a.end(), {"--xref", "ZXREF.LST"});
  return a;
}

// The draws are taken in a fixed order from the caller's generator, so adding, removing or moving
// a pick() changes the choices after it.
Choice randomChoice(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const char* names[] = {"TESTPROG", "AB", "LONGNAMEX", "x-1"};
  static const char* levels[] = {"",        "02,04,06,08,10,12", "02,03,04", "05,10,15,20,25,30", "03 05 07 09 11 13",
                                 "04;08;12"};
  Choice c;
  c.is612 = pick(4) == 0;
  c.name = names[pick(4)];
  c.quote = pick(2) ? 'S' : 'D';
  c.procedureOnly = pick(5) == 0;
  c.levels = levels[pick(6)];
  c.shortFiller = pick(2);
  c.shortPicture = pick(2);
  // One draw in three gives no margin; the others give 25 + 0 to 25 + 20, the whole accepted range
  // of 25 to 45.
  c.margin = pick(3) ? 25 + pick(21) : 0;
  c.bMargin = pick(2) ? 12 : 16;
  c.xref = pick(2);
  return c;
}

// tests/corpus, and the outside collection beside the clone when it is there.
std::vector<fs::path> corpus() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(std::string(ZR_SOURCE_DIR) + "/tests/corpus"))
    if (e.path().extension() == ".CBL") files.push_back(e.path());
  // Beside the clone, or beside the folder of worktrees.
  fs::path parent = fs::path(ZR_SOURCE_DIR).parent_path();
  for (const fs::path& outside : {parent / "shared" / "corpus", parent.parent_path() / "shared" / "corpus"}) {
    std::error_code ec;
    if (!fs::is_directory(outside, ec)) continue;
    for (const auto& e : fs::directory_iterator(outside))
      if (e.is_regular_file()) files.push_back(e.path());
    break;
  }
  // Directory order is unspecified and the choices are drawn file by file, so without sorting the
  // same seed could pair other choices with a program.
  std::sort(files.begin(), files.end());
  return files;
}

// The text with a line end after its last line: the dialog programs drop
// an unterminated last line, which zrfmt keeps (tested on its own).
std::string terminated(std::string text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

// The letter of "TERMINATING WITH ERROR x" in a dialog program's output.
char errorLetter(const std::string& output) {
  std::size_t at = output.find("TERMINATING WITH ERROR ");
  // 23 is the length of the searched text, so this is the character right after it; a blank means
  // there is no such message.
  return at == std::string::npos ? ' ' : output[at + 23];
}

}  // namespace

TEST(ZrfmtDialog, DosOutputIsTheDialogProgramsOutputForTheSameAnswers) {
  std::mt19937 rng(611612);
  int compared = 0, failedAlike = 0;
  for (const fs::path& program : corpus()) {
    const std::string lf = terminated(e2e::readFile(program.string()));
    const std::string crlf = zrfmt_test::toCrlf(lf);
    for (int round = 0; round < 12; ++round) {
      // CR LF lines, and every third run the LF lines as they are.
      const std::string& source = round % 3 == 2 ? lf : crlf;
      Choice c = randomChoice(rng);
      if (round == 0) c = Choice{};  // every default once
      SCOPED_TRACE(program.filename().string() + " answers: " + answers(c));
      e2e::TempDir dir;
      e2e::copyDefaultTables(dir.path());
      fs::copy_file(std::string(ZR_SOURCE_DIR) + "/sample/LABELS.VRT", dir.file("LABELS.VRT"));
      e2e::writeFile(dir.file("IN.CBL"), source);
      e2e::RunResult dialog = e2e::runProgram(c.is612 ? "zr612" : "zr611", dir.path(), answers(c));
      std::vector<std::string> args = arguments(c);
      args.insert(args.end(), {"--dos", "--tables", "INDENT1.VRT", "INDENT2.VRT", "-o", "ZOUT.CBL", "IN.CBL"});
      zrfmt_test::RunSettings in;
      in.folder = dir.path();
      zrfmt_test::Outcome batch = runZrfmt(args, in);
      // Read before the status is looked at: on success it is the program to compare, on a fatal
      // error it is where errorLetter() searches for the message.
      std::string dialogOut = e2e::readFile(dir.file("OUT.CBL"));
      if (dialog.exitStatus == 0) {
        ASSERT_EQ(batch.status, 0) << batch.err;
        ASSERT_EQ(zrfmt_test::firstDifference(e2e::readFile(dir.file("ZOUT.CBL")), dialogOut), "");
        if (c.xref) {
          ASSERT_EQ(
              zrfmt_test::firstDifference(e2e::readFile(dir.file("ZXREF.LST")), e2e::readFile(dir.file("XREF.LST"))),
              "");
        }
        ++compared;
      } else {
        // A fatal error: zrfmt writes nothing and names the same letter.
        ASSERT_EQ(dialog.exitStatus, 1) << dialog.transcript;
        EXPECT_EQ(batch.status, 2);
        EXPECT_FALSE(e2e::fileExists(dir.file("ZOUT.CBL")));
        char letter = errorLetter(dialogOut);
        if (letter != ' ') {
          EXPECT_NE(batch.err.find(std::string("[") + letter + "]"), std::string::npos) << batch.err;
        }
        EXPECT_NE(batch.err.find("IN.CBL:"), std::string::npos) << batch.err;
        ++failedAlike;
      }
    }
  }
  std::printf("zrfmt --dos vs dialog: %d runs byte-identical, %d fatal in both\n", compared, failedAlike);
  // A file adds at most 12 runs, so passing takes at least 13 programs with successful runs. This
  // keeps the test from passing when nearly all runs end in a fatal error.
  EXPECT_GT(compared, 150);
}

TEST(ZrfmtDialog, PlainOutputKeepsTheInputsLineEnds) {
  for (const fs::path& program : corpus()) {
    SCOPED_TRACE(program.filename().string());
    std::string lf = terminated(e2e::readFile(program.string()));
    e2e::TempDir dir;
    e2e::copyDefaultTables(dir.path());
    e2e::writeFile(dir.file("IN.CBL"), zrfmt_test::toCrlf(lf));
    e2e::writeFile(dir.file("LF.CBL"), lf);
    Choice c;
    e2e::RunResult dialog = e2e::runProgram("zr611", dir.path(), answers(c));
    if (dialog.exitStatus != 0) continue;
    std::string dos = e2e::readFile(dir.file("OUT.CBL"));
    // The end mark and what follows it are cut, so that "A\r\n\x1a" becomes "A\r\n"; with no mark
    // find() gives npos and substr() keeps the whole text.
    std::string crlfText = dos.substr(0, dos.find('\x1a'));
    std::string lfText;
    for (char ch : crlfText)
      if (ch != '\r') lfText += ch;
    zrfmt_test::RunSettings in;
    in.folder = dir.path();
    // These repeat the defaults of Choice, which the dialog program gets through answers(c); if
    // one changes, the other must follow.
    std::vector<std::string> common = {"--dialect", "classic", "--no-verify", "--program-name",
                                       "TESTPROG",  "--quote", "apostrophe"};
    auto withFile = [&](std::vector<std::string> extra) {
      std::vector<std::string> a = common;
      a.insert(a.end(), extra.begin(), extra.end());
      return a;
    };
    ASSERT_EQ(runZrfmt(withFile({"-o", "A.CBL", "IN.CBL"}), in).status, 0);
    ASSERT_EQ(runZrfmt(withFile({"-o", "B.CBL", "LF.CBL"}), in).status, 0);
    EXPECT_EQ(zrfmt_test::firstDifference(e2e::readFile(dir.file("A.CBL")), crlfText), "");
    EXPECT_EQ(zrfmt_test::firstDifference(e2e::readFile(dir.file("B.CBL")), lfText), "");
  }
}
