// Two runs at once in one folder, end to end with the real programs: a run
// that names a file another run is using for a use that conflicts (writing
// it, or reading what the other writes) ends at that OPEN with
// "FILEn Dataset In Use" and status 1, and the other run comes out exactly as
// it does alone. Reading what another run only reads stays allowed.
//
// The overlap is made certain, not left to timing: the first run is held at
// one of its questions (its answers come in two pieces), or the files are
// held by a record-file layer in this test process, which locks them as a
// run does. One case starts two long runs together and lets them race.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "files/record_file.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"

namespace {

using e2e::card;
using e2e::crlfLines;

const char* const kWk305 = "Program Terminated By WK305 (QSAM)";

void writeTables(const std::string& folder) {
  const std::string primary =
      e2e::indentEntry(" PERFORM ", '1', "09") + "\r\n" + e2e::indentEntry(" DISPLAY ", '1', "09") + "\r\n";
  e2e::writeFile(folder + "/INDENT1.VRT", primary);
  e2e::writeFile(folder + "/INDENT2.VRT", "");
  e2e::writeFile(folder + "/LABELS.VRT", "Q1Q2Q3Q4Q5Q6Q7\r\nQ8Q9QAQBQCQDQE\r\n");
}

// A Procedure Division of `paragraphs` paragraphs that perform one another
// (`shift` makes programs of one size differ), each with `displays` more
// statements.
std::string program(int paragraphs, int shift, int displays = 1) {
  std::vector<std::string> lines = {card("       PROCEDURE DIVISION.")};
  for (int i = 1; i <= paragraphs; ++i) {
    lines.push_back(card("       P" + std::to_string(100000 + i) + "."));
    lines.push_back(card("           PERFORM P" + std::to_string(100000 + (i + shift) % paragraphs + 1) + "."));
    for (int d = 0; d < displays; ++d)
      lines.push_back(card("           DISPLAY 'STEP " + std::to_string(i) + " " + std::to_string(d) + "'."));
  }
  return crlfLines(lines);
}

// The answers of a Procedure-Division-only run in pieces: up to the output
// name (the run then waits at the XREF question), the XREF answer (the run
// then lays out the program and waits at the report's name), the name.
struct Answers {
  std::string throughOutput;
  std::string xref;
  std::string report;
  std::string all() const { return throughOutput + xref + report; }
};

Answers answers(const std::string& input, const std::string& output, const std::string& work = "",
                const std::string& report = "") {
  Answers a;
  a.throughOutput = "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\n" + input + "\n" + work + "\n" + output + "\n";
  a.xref = report.empty() ? "\n" : "Y\n";
  a.report = report.empty() ? "" : report + "\n";
  return a;
}

// The last two lines of a transcript.
std::string lastTwoLines(const std::string& transcript) {
  std::vector<std::string> lines = e2e::splitLines(transcript);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() < 2) return transcript;
  return lines[lines.size() - 2] + "\n" + lines.back();
}

bool inUseEnd(const e2e::RunResult& r, int file) {
  return r.exitStatus == 1 &&
         lastTwoLines(r.transcript) == "FILE" + std::to_string(file) + " Dataset In Use\n" + kWk305;
}

// Whether an open file somewhere holds a lock on the file (asked of the host
// without taking one).
bool lockedByARun(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  bool locked = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return locked;
}

// Polls until the condition holds; false after the time limit.
template <typename Condition>
bool waitFor(Condition condition, int seconds = 30) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A written file closed by the layer: it ends with its Ctrl-Z.
bool closedOutput(const std::string& path) {
  std::string bytes = e2e::readFile(path);
  return !bytes.empty() && bytes.back() == '\x1a';
}

// A run of a program in a folder whose answers are sent in pieces: at a
// question it waits until the answer comes. Killed if still running at the
// end of the test.
class LiveRun {
 public:
  LiveRun(const std::string& program, const std::string& folder, const std::string& tag)
      : transcriptPath_(folder + "/.transcript-" + tag) {
    int keys[2];
    if (pipe(keys) != 0) return;
    const std::string binary = std::string(ZR_BINARY_DIR) + "/" + program;
    pid_ = fork();
    if (pid_ == 0) {
      close(keys[1]);
      int out = open(transcriptPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (chdir(folder.c_str()) != 0 || out < 0) _exit(127);
      setenv("ASAN_OPTIONS", "exitcode=99:detect_leaks=0", 1);
      setenv("UBSAN_OPTIONS", "exitcode=98:print_stacktrace=1", 1);
      dup2(keys[0], 0);
      dup2(out, 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(keys[0]);
    keys_ = keys[1];
  }
  ~LiveRun() {
    if (keys_ >= 0) close(keys_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    unlink(transcriptPath_.c_str());
  }
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  void signal(int number) {
    if (pid_ > 0) kill(pid_, number);
  }

  void send(const std::string& text) {
    if (keys_ >= 0 && write(keys_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "answers not sent";
  }

  // Ends the answers and waits for the run to end.
  e2e::RunResult finish(int seconds = 60) {
    e2e::RunResult result;
    if (keys_ >= 0) close(keys_);
    keys_ = -1;
    if (pid_ <= 0) return result;
    int status = 0;
    if (!waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      result.timedOut = true;
    }
    pid_ = -1;
    if (!result.timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    result.transcript = e2e::readFile(transcriptPath_);
    return result;
  }

 private:
  std::string transcriptPath_;
  pid_t pid_ = -1;
  int keys_ = -1;
};

// The files a run writes, as they come out of the run alone in a folder of
// its own with the same inputs.
std::map<std::string, std::string> alone(const std::string& programName,
                                         const std::map<std::string, std::string>& inputs,
                                         const std::string& answerText, const std::vector<std::string>& outputs) {
  e2e::TempDir dir;
  writeTables(dir.path());
  for (const auto& [name, bytes] : inputs) e2e::writeFile(dir.file(name), bytes);
  e2e::RunResult r = e2e::runProgram(programName, dir.path(), answerText, 60);
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  std::map<std::string, std::string> files;
  for (const std::string& name : outputs) files[name] = e2e::readFile(dir.file(name));
  return files;
}

std::map<std::string, std::string> filesOf(const e2e::TempDir& dir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> files;
  for (const std::string& name : names) files[name] = e2e::readFile(dir.file(name));
  return files;
}

enum class Hold { AtXrefQuestion, AtReportName };

}  // namespace

TEST(ConcurrentRuns, ASecondRunThatNeedsAFileTheFirstUsesEndsAtThatOpen) {
  // The first run is held at a question, the second runs whole meanwhile;
  // then the first goes on. Each case in both orders where the two uses
  // differ (writer first, reader first).
  struct Overlap {
    const char* label;
    Hold hold;
    Answers first;
    std::vector<std::string> firstWrites;
    Answers second;
    int secondInUse;  // the file number refused, 0 where the second may run
    std::vector<std::string> secondWrites;
    const char* program;
  };
  const std::vector<Overlap> overlaps = {
      {"the same work file",
       Hold::AtReportName,
       answers("IN.CBL", "OUT.CBL", "", "XREF.LST"),
       {"OUT.CBL", "XREF.LST"},
       answers("IN2.CBL", "OUT2.CBL"),
       2,
       {},
       "zr611"},
      {"the same work file, other program",
       Hold::AtReportName,
       answers("IN.CBL", "OUT.CBL", "", "XREF.LST"),
       {"OUT.CBL", "XREF.LST"},
       answers("IN2.CBL", "OUT2.CBL"),
       2,
       {},
       "zr612"},
      {"the same output",
       Hold::AtXrefQuestion,
       answers("IN.CBL", "OUT.CBL", "WORK1.WRK"),
       {"OUT.CBL"},
       answers("IN2.CBL", "OUT.CBL", "WORK2.WRK"),
       3,
       {},
       "zr611"},
      {"the first's output as the second's input",
       Hold::AtXrefQuestion,
       answers("IN.CBL", "OUT.CBL", "WORK1.WRK"),
       {"OUT.CBL"},
       answers("OUT.CBL", "OUT2.CBL", "WORK2.WRK"),
       1,
       {},
       "zr611"},
      {"the first's input as the second's output",
       Hold::AtXrefQuestion,
       answers("IN.CBL", "OUT.CBL", "WORK1.WRK"),
       {"OUT.CBL"},
       answers("IN2.CBL", "IN.CBL", "WORK2.WRK"),
       3,
       {},
       "zr612"},
      {"the first's work file as the second's report",
       Hold::AtReportName,
       answers("IN.CBL", "OUT.CBL", "WORK1.WRK", "XREF.LST"),
       {"OUT.CBL", "XREF.LST"},
       answers("IN2.CBL", "OUT2.CBL", "WORK2.WRK", "WORK1.WRK"),
       1,
       {"OUT2.CBL"},
       "zr611"},
      {"one input read by both",
       Hold::AtXrefQuestion,
       answers("IN.CBL", "OUT.CBL", "WORK1.WRK"),
       {"OUT.CBL"},
       answers("IN.CBL", "OUT2.CBL", "WORK2.WRK", "XREF2.LST"),
       0,
       {"OUT2.CBL", "XREF2.LST"},
       "zr612"},
  };
  const std::map<std::string, std::string> inputs = {{"IN.CBL", program(300, 0)}, {"IN2.CBL", program(300, 7)}};
  for (const Overlap& o : overlaps) {
    SCOPED_TRACE(o.label);
    const auto firstAlone = alone(o.program, inputs, o.first.all(), o.firstWrites);
    e2e::TempDir dir;
    writeTables(dir.path());
    for (const auto& [name, bytes] : inputs) e2e::writeFile(dir.file(name), bytes);

    LiveRun first(o.program, dir.path(), "first");
    first.send(o.first.throughOutput);
    ASSERT_TRUE(waitFor([&] { return lockedByARun(dir.file("OUT.CBL")); })) << "the first run never opened its output";
    if (o.hold == Hold::AtReportName) {
      first.send(o.first.xref);
      ASSERT_TRUE(waitFor([&] { return closedOutput(dir.file("OUT.CBL")); })) << "the first run never finished";
    }
    const e2e::RunResult second = e2e::runProgram(o.program, dir.path(), o.second.all(), 60);
    if (o.secondInUse > 0) {
      EXPECT_TRUE(inUseEnd(second, o.secondInUse)) << second.exitStatus << "\n" << second.transcript;
    } else {
      EXPECT_EQ(second.exitStatus, 0) << second.transcript;
    }
    if (!o.secondWrites.empty()) {
      EXPECT_EQ(filesOf(dir, o.secondWrites), alone(o.program, inputs, o.second.all(), o.secondWrites));
    }

    if (o.hold == Hold::AtXrefQuestion) first.send(o.first.xref);
    first.send(o.first.report);
    const e2e::RunResult firstEnd = first.finish();
    EXPECT_EQ(firstEnd.exitStatus, 0) << firstEnd.transcript;
    EXPECT_EQ(filesOf(dir, o.firstWrites), firstAlone);
    for (const auto& [name, bytes] : inputs) EXPECT_EQ(e2e::readFile(dir.file(name)), bytes) << name;
    EXPECT_FALSE(e2e::fileExists(dir.file("WORK1.WRK")));
  }
}

TEST(ConcurrentRuns, ARunEndedByASignalHoldsNothing) {
  // Held at the report's name, a run holds its work file and its output;
  // ended there by a signal, it leaves both free for the next run.
  const std::map<std::string, std::string> inputs = {{"IN.CBL", program(100, 3)}};
  const Answers a = answers("IN.CBL", "OUT.CBL", "", "XREF.LST");
  const auto runAlone = alone("zr611", inputs, a.all(), {"OUT.CBL", "XREF.LST"});
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(number);
    e2e::TempDir dir;
    writeTables(dir.path());
    for (const auto& [name, bytes] : inputs) e2e::writeFile(dir.file(name), bytes);
    LiveRun first("zr611", dir.path(), "first");
    first.send(a.throughOutput + a.xref);
    ASSERT_TRUE(waitFor([&] { return closedOutput(dir.file("OUT.CBL")); }));
    EXPECT_TRUE(lockedByARun(dir.file("REWRITE.WRK")));
    first.signal(number);
    EXPECT_EQ(first.finish().exitStatus, -1);  // ended by the signal
    const e2e::RunResult next = e2e::runProgram("zr611", dir.path(), a.all(), 60);
    EXPECT_EQ(next.exitStatus, 0) << next.transcript;
    EXPECT_EQ(filesOf(dir, {"OUT.CBL", "XREF.LST"}), runAlone);
  }
}

// The first "run" is a record-file layer in this process: it holds the
// files at moments no question of a program stops at.
class ConcurrentRunsWithTheTestFirst : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    writeTables(dir_.path());
    e2e::writeFile(dir_.file("IN.CBL"), program(50, 0));
  }
  // A second run, which must end at the OPEN of file n; the held file is
  // left as the holder wrote it.
  void expectRefused(const std::string& answerText, int n, const std::string& held) {
    const std::string before = e2e::readFile(dir_.file(held));
    const e2e::RunResult r = e2e::runProgram("zr611", dir_.path(), answerText, 60);
    EXPECT_TRUE(inUseEnd(r, n)) << r.exitStatus << "\n" << r.transcript;
    EXPECT_EQ(e2e::readFile(dir_.file(held)), before);
    EXPECT_EQ(e2e::readFile(dir_.file("IN.CBL")), program(50, 0));
  }
  RecordFiles holder{posixFileSystem()};
};

TEST_F(ConcurrentRunsWithTheTestFirst, AWorkFileBetweenItsPasses) {
  holder.DSNAME(2, "REWRITE.WRK");
  holder.OPEN(2, 'N');
  holder.PUT(2, "PASS ONE RECORD", 15);
  holder.CLOSE(2);  // as pass 1 leaves it, before pass 2 opens it again
  expectRefused(answers("IN.CBL", "OUT.CBL").all(), 2, "REWRITE.WRK");
  holder.OPEN(2, 'O');
  char area[15];
  char status = ' ';
  holder.GET(2, area, 15, status);
  EXPECT_EQ(std::string(area, 15), "PASS ONE RECORD");
  holder.CLOSE(2);
  holder.DELETE(2);
  // Erased, the name is free again.
  const e2e::RunResult r = e2e::runProgram("zr611", dir_.path(), answers("IN.CBL", "OUT.CBL").all(), 60);
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  EXPECT_EQ(filesOf(dir_, {"OUT.CBL"}),
            alone("zr611", {{"IN.CBL", program(50, 0)}}, answers("IN.CBL", "OUT.CBL").all(), {"OUT.CBL"}));
}

TEST_F(ConcurrentRunsWithTheTestFirst, AnOutputAReportAndAnInputBeingWritten) {
  struct Held {
    const char* name;
    Answers second;
    int refused;
  };
  const Held cases[] = {
      {"OUT.CBL", answers("IN.CBL", "OUT.CBL"), 3},
      {"XREF.LST", answers("IN.CBL", "OUT.CBL", "", "XREF.LST"), 1},
      {"NEW.CBL", answers("NEW.CBL", "OUT.CBL"), 1},
  };
  for (const Held& h : cases) {
    SCOPED_TRACE(h.name);
    holder.DSNAME(3, h.name);
    holder.OPEN(3, 'N');
    holder.PUT(3, "WRITTEN BY THE FIRST", 20);
    holder.CLOSE(3);  // a created file is held until it is erased
    expectRefused(h.second.all(), h.refused, h.name);
    if (h.refused == 1 && h.second.report.empty()) {
      EXPECT_FALSE(e2e::fileExists(dir_.file("OUT.CBL")));
    }
    holder.DELETE(3);
    std::remove(dir_.file("OUT.CBL").c_str());
    std::remove(dir_.file("REWRITE.WRK").c_str());
  }
}

TEST(ConcurrentRuns, TwoLongRunsStartedTogetherNeverMixTheirFiles) {
  // Started at once with all their answers: whichever opens a shared file
  // second ends with "Dataset In Use"; what either writes is whole, what it
  // gives alone.
  const std::map<std::string, std::string> inputs = {{"IN1.CBL", program(2000, 0, 40)},
                                                     {"IN2.CBL", program(2000, 11, 40)}};
  struct Race {
    const char* label;
    Answers runs[2];
    std::vector<std::string> writes[2];
  };
  const Race races[] = {
      {"one work file",
       {answers("IN1.CBL", "OUT1.CBL", "", "XREF1.LST"), answers("IN2.CBL", "OUT2.CBL", "", "XREF2.LST")},
       {{"OUT1.CBL", "XREF1.LST"}, {"OUT2.CBL", "XREF2.LST"}}},
      {"one output",
       {answers("IN1.CBL", "OUT.CBL", "W1.WRK"), answers("IN2.CBL", "OUT.CBL", "W2.WRK")},
       {{"OUT.CBL"}, {"OUT.CBL"}}},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.label);
    std::map<std::string, std::string> alones[2];
    for (int k = 0; k < 2; ++k) alones[k] = alone("zr611", inputs, race.runs[k].all(), race.writes[k]);
    for (int round = 0; round < 4; ++round) {
      e2e::TempDir dir;
      writeTables(dir.path());
      for (const auto& [name, bytes] : inputs) e2e::writeFile(dir.file(name), bytes);
      LiveRun a("zr611", dir.path(), "a");
      LiveRun b("zr611", dir.path(), "b");
      a.send(race.runs[0].all());
      b.send(race.runs[1].all());
      const e2e::RunResult ends[2] = {a.finish(), b.finish()};
      bool finished[2];
      for (int k = 0; k < 2; ++k) {
        finished[k] = ends[k].exitStatus == 0;
        EXPECT_TRUE(finished[k] || inUseEnd(ends[k], 2) || inUseEnd(ends[k], 3)) << ends[k].exitStatus << "\n"
                                                                                 << ends[k].transcript;
      }
      EXPECT_TRUE(finished[0] || finished[1]);
      // A run that finished left its files as it does alone, unless the
      // other run finished later and wrote the same file after it.
      for (int k = 0; k < 2; ++k) {
        if (!finished[k]) continue;
        const auto now = filesOf(dir, race.writes[k]);
        if (now != alones[k]) {
          EXPECT_TRUE(finished[1 - k] && now == alones[1 - k]) << "a mixture";
        }
      }
      EXPECT_FALSE(e2e::fileExists(dir.file("REWRITE.WRK")) && finished[0] && finished[1]);
    }
  }
}
