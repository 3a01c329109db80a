// Esc pressed in a real terminal (a private tmux server, 80x25) while a long
// run is working: the run is cancelled at the next line read or written, the
// lines written so far stay in the output (closed with its end mark),
// END-OF-SOURCE-LISTING is not written, the screen's last message is the
// finished one, and the program ends with the cancel status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/e2e.h"
#include "tests/support/tmux_session.h"

namespace {

class Tmux : public TmuxSession {
 public:
  using TmuxSession::TmuxSession;
  void keys(const std::string& keyNames) { sendKeys(keyNames); }
  // The last row of the screen that is not blank.
  std::string lastText() {
    std::string screen = capture();
    while (!screen.empty() && (screen.back() == '\n' || screen.back() == ' ')) screen.pop_back();
    return screen.substr(screen.rfind('\n') + 1);
  }
  std::string row(int r) {
    std::string screen = capture();
    std::size_t start = 0;
    for (int i = 0; i < r && start != std::string::npos; ++i) {
      start = screen.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return screen.substr(start, screen.find('\n', start) - start);
  }
};

std::uintmax_t sizeOf(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

}  // namespace

TEST(TerminalEscape, EscCancelsALongRunKeepingTheLinesWritten) {
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux not installed";
  e2e::TempDir dir;
  e2e::writeFile(dir.file("T1.VRT"), "");
  e2e::writeFile(dir.file("T2.VRT"), "");
  constexpr int kComments = 600000;
  const std::string comment = e2e::card("      * A LONG RUN OF COMMENT LINES BEFORE THE PROCEDURE DIVISION");
  {
    std::string text;
    text.reserve((comment.size() + 2) * (kComments + 1));
    for (int i = 0; i < kComments; ++i) text += comment + "\r\n";
    text += e2e::card("       PROCEDURE DIVISION.") + "\r\n";
    e2e::writeFile(dir.file("IN.CBL"), text);
  }
  std::string binary = std::string(ZR_BINARY_DIR) + "/zr611";
  Tmux tmux(dir, "cd " + shellQuoted(dir.path()) + " && " + shellQuoted(binary) + "; echo $? > STATUS; sleep 60");
  ASSERT_TRUE([&] {
    for (int i = 0; i < 500; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20)))
      if (tmux.row(23).rfind("Specify Program Name:", 0) == 0) return true;
    return false;
  }()) << "no first question";
  // Program name, quote, Procedure Division only, B margin, two tables,
  // input, work file, output, no XREF report.
  for (const char* answer : {"PROG", "", "Y", "", "T1.VRT", "T2.VRT", "IN.CBL", "", "OUT.CBL", "N"}) {
    if (*answer) tmux.keys("-l " + shellQuoted(answer));
    tmux.keys("Enter");
  }
  // Once the run has written a few blocks, press Esc.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && sizeOf(dir.file("OUT.CBL")) < 4096)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  tmux.keys("Escape");
  while (std::chrono::steady_clock::now() < deadline && e2e::readFile(dir.file("STATUS")).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::string status = e2e::readFile(dir.file("STATUS"));
  ASSERT_FALSE(status.empty()) << "the program did not end within the time limit";
  EXPECT_EQ(std::stoi(status), 2);
  EXPECT_EQ(tmux.lastText(), "ZR611 Finished.") << tmux.run("capture-pane -p -t zr");

  std::string out = e2e::readFile(dir.file("OUT.CBL"));
  auto lines = e2e::outputLines(out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\x1a');                                 // closed through the closing sequence
  EXPECT_EQ(out.size() % 82, 1u);                                // whole lines only
  EXPECT_GE(lines.size(), 4096u / 82);                           // what was written before Esc is kept
  EXPECT_LT(lines.size(), static_cast<std::size_t>(kComments));  // and the run stopped early
  for (std::size_t i = 0; i < lines.size(); i += 997) {
    if (i + 1 < 100000) {
      char number[16];
      std::snprintf(number, sizeof number, "%05d0", static_cast<int>(i + 1));
      EXPECT_EQ(lines[i].substr(0, 6), number) << "line " << i + 1;
    }
    EXPECT_EQ(lines[i].substr(6, 66), comment.substr(6, 66)) << "line " << i + 1;
    EXPECT_EQ(lines[i].substr(72), "PROG    ") << "line " << i + 1;
  }
  EXPECT_EQ(out.find("END-OF-SOURCE-LISTING."), std::string::npos);
}
