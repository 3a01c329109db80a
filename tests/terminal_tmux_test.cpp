// zr611 in a real terminal (a private tmux server, 80x25): prompts on row 23,
// editing keys as typed on a keyboard, and the terminal given back afterwards,
// on a normal end and after Ctrl+C.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/tmux_session.h"

namespace {

// A shell in the session, its prompt "zr$ ".
class Tmux : public TmuxSession {
 public:
  explicit Tmux(const e2e::TempDir& dir) : TmuxSession(dir, "env PS1='zr$ ' sh") {}

  void keys(const std::string& keyNames) {
    sendKeys(keyNames);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // lets a lone Esc stand alone
  }
  void type(const std::string& text) { keys("-l " + shellQuoted(text)); }
  std::vector<std::string> rows() {
    std::vector<std::string> lines = e2e::splitLines(capture());
    lines.resize(25);
    return lines;
  }
  std::string cursor() {
    std::string c = run("display-message -p -t zr '#{cursor_x},#{cursor_y}'");
    while (!c.empty() && c.back() == '\n') c.pop_back();
    return c;
  }
  // Waits until row `row` reads `text` (up to 10 seconds).
  bool waitForRow(int row, const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      if (rows()[row] == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool waitForText(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      for (const auto& r : rows())
        if (r.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    auto table = [](const std::string& key) {
      return e2e::crlfLines({key + std::string(20 - key.size(), ' ') + "1 03"});
    };
    e2e::writeFile(dir_.file("INDENT1.VRT"), table("IF"));
    e2e::writeFile(dir_.file("INDENT2.VRT"), table("ELSE"));
    e2e::writeFile(dir_.file("IN.CBL"), e2e::crlfLines({"       IDENTIFICATION DIVISION."}));
    tmux_ = std::make_unique<Tmux>(dir_);
    ASSERT_TRUE(tmux_->waitForText("zr$"));
    // The terminal settings before the program, then the program.
    tmux_->type("cd " + shellQuoted(dir_.path()) + " && stty -g > before.txt && " + std::string(ZR_BINARY_DIR) +
                "/zr611; echo EXIT=$?");
    tmux_->keys("Enter");
    ASSERT_TRUE(tmux_->waitForRow(23, "Specify Program Name:"));
  }
  // After the program: the settings again, compared with those before.
  void expectTerminalGivenBack() {
    tmux_->type("stty -g > after.txt; echo STTY-DONE");
    tmux_->keys("Enter");
    ASSERT_TRUE(tmux_->waitForText("STTY-DONE"));
    std::string before = e2e::readFile(dir_.file("before.txt"));
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(e2e::readFile(dir_.file("after.txt")), before);
  }

  e2e::TempDir dir_;
  std::unique_ptr<Tmux> tmux_;
};

TEST_F(TerminalTest, DialogOnRow23WithEditingKeysAndTheTerminalGivenBack) {
  Tmux& t = *tmux_;
  std::vector<std::string> screen = t.rows();
  EXPECT_EQ(screen[21], "ZR611 Starting");
  EXPECT_EQ(screen[22], "Bramox COBOL Source Program Reiteration");
  EXPECT_EQ(screen[24], "");
  EXPECT_EQ(t.cursor(), "22,23");

  // HELLQ, two Left, LO: HELLO with the cursor after it; Backspace moves back
  // without erasing; Right forward again; Delete erases the O; Ctrl+H and Esc
  // do nothing; O typed again.
  t.type("HELLQ");
  t.keys("Left Left");
  EXPECT_EQ(t.cursor(), "25,23");
  t.type("LO");
  t.keys("BSpace");
  EXPECT_EQ(t.rows()[23], "Specify Program Name: HELLO");
  EXPECT_EQ(t.cursor(), "26,23");
  t.keys("Right DC");
  EXPECT_EQ(t.rows()[23], "Specify Program Name: HELL");
  EXPECT_EQ(t.cursor(), "26,23");
  t.keys("Escape C-h");
  EXPECT_EQ(t.cursor(), "26,23");
  t.type("O");
  t.keys("Enter");
  ASSERT_TRUE(t.waitForRow(23, "Specify Quote Symbol (S or D):"));
  EXPECT_EQ(t.rows()[22], "Specify Program Name: HELLO");
  EXPECT_EQ(t.cursor(), "31,23");

  // Enter through to the file names; typing over a default keeps its rest.
  for (int i = 0; i < 9; ++i) t.keys("Enter");
  ASSERT_TRUE(t.waitForRow(23, "Specify Input File DSNAME:"));
  t.type("IN.CBL");
  t.keys("Enter");
  ASSERT_TRUE(t.waitForRow(23, "Specify Workfile DSNAME: C:REWRITE.WRK"));
  EXPECT_EQ(t.cursor(), "25,23");
  t.type("D");
  EXPECT_EQ(t.rows()[23], "Specify Workfile DSNAME: D:REWRITE.WRK");
  EXPECT_EQ(t.cursor(), "26,23");
  t.keys("Enter");
  ASSERT_TRUE(t.waitForRow(23, "Specify Output File DSNAME:"));
  t.type("OUT.CBL");
  t.keys("Enter");
  ASSERT_TRUE(t.waitForRow(23, "Do you want Statement XREF Report (Y/N)?"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitForText("EXIT="));
  // The shell goes on under the screen, which has scrolled up by its lines.
  screen = t.rows();
  int begin = 0;
  while (begin < 24 && screen[begin] != "ZR611 Beginning Reiteration Run") ++begin;
  ASSERT_LT(begin, 23);
  EXPECT_EQ(screen[begin - 1], "Do you want Statement XREF Report (Y/N)?");
  EXPECT_TRUE(screen[begin + 1] == "ZR611 Finished." || screen[begin + 1] == "ZR611 Terminating With Error(s).")
      << screen[begin + 1];
  EXPECT_TRUE(e2e::fileExists(dir_.file("OUT.CBL")));
  expectTerminalGivenBack();
}

TEST_F(TerminalTest, CtrlCEndsTheProgramAndGivesTheTerminalBack) {
  tmux_->type("AB");
  tmux_->keys("C-c");
  // The shell drops the rest of its command line after an interrupt and
  // prompts again.
  ASSERT_TRUE(tmux_->waitForText("zr$"));
  expectTerminalGivenBack();
  EXPECT_FALSE(e2e::fileExists(dir_.file("OUT.CBL")));
}

}  // namespace
