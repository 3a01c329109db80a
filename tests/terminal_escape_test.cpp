// Esc pressed in a real terminal (tmux) while a long run is working: the run
// is cancelled, the lines written so far stay, END-OF-SOURCE-LISTING is not
// written, and the program ends with the cancel status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/e2e.h"

namespace {

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

int tmux(const std::string& arguments) { return std::system(("tmux " + arguments + " >/dev/null 2>&1").c_str()); }

}  // namespace

TEST(TerminalEscape, EscCancelsALongRun) {
  if (!haveTmux()) GTEST_SKIP() << "tmux not installed";
  e2e::TempDir dir;
  e2e::writeFile(dir.file("T1.VRT"), "");
  e2e::writeFile(dir.file("T2.VRT"), "");
  {
    std::string text;
    std::string comment = e2e::card("      * A LONG RUN OF COMMENT LINES BEFORE THE PROCEDURE DIVISION") + "\r\n";
    text.reserve(comment.size() * 600001);
    for (int i = 0; i < 600000; ++i) text += comment;
    text += e2e::card("       PROCEDURE DIVISION.") + "\r\n";
    e2e::writeFile(dir.file("IN.CBL"), text);
  }
  std::string session = "zresc" + std::to_string(::getpid());
  std::string binary = std::string(ZR_BINARY_DIR) + "/zr611";
  std::string command = "cd '" + dir.path() + "' && '" + binary + "'; echo $? > STATUS; sleep 30";
  ASSERT_EQ(tmux("new-session -d -s " + session + " -x 80 -y 25 \"" + command + "\""), 0);
  auto keys = [&](const std::string& text) { tmux("send-keys -t " + session + " -l '" + text + "'"); };
  auto enter = [&] { tmux("send-keys -t " + session + " Enter"); };
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Program name, quote, procedure-only Y, B margin, two tables, input,
  // work file, output, no XREF.
  for (const char* answer : {"PROG", "", "Y", "", "T1.VRT", "T2.VRT", "IN.CBL", "", "OUT.CBL", "N"}) {
    if (*answer) keys(answer);
    enter();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  // Wait until the run has written something, then press Esc.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline &&
         (!std::filesystem::exists(dir.file("OUT.CBL")) || std::filesystem::file_size(dir.file("OUT.CBL")) < 4096))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  tmux("send-keys -t " + session + " Escape");
  while (std::chrono::steady_clock::now() < deadline && !std::filesystem::exists(dir.file("STATUS")))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string status = e2e::readFile(dir.file("STATUS"));
  tmux("kill-session -t " + session);
  ASSERT_FALSE(status.empty()) << "the program did not end";
  EXPECT_EQ(std::stoi(status), 2);
  std::string out = e2e::readFile(dir.file("OUT.CBL"));
  EXPECT_GE(out.size(), 4096u);
  EXPECT_LT(out.size(), 600000u * 82u);
  EXPECT_EQ(out.find("END-OF-SOURCE-LISTING."), std::string::npos);
}
