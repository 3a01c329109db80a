// Output stability: the real zr611 and zr612 binaries, run on a generated
// program of every division (3,000 lines, more short paragraph names than
// the paragraph table holds) and on two small programs (one with mixed line
// ends, over-long lines, tabs, empty lines and bytes after the end mark),
// must write the same output source and XREF report, byte for byte, as the
// recorded files in tests/fixtures/perf/golden. The recordings were made
// before the record layer, the decimal counters, the keyword and paragraph
// lookups and the FILE-CONTROL text were tuned for speed, so any tuning that
// changes a byte fails here.
//
// The runs use the frozen indent tables and labels file of the fixture
// folder, not the shipped ones, so that a change to the shipped tables does
// not show up as a change of output.
//
// Two further checks hold the record layer's block queue to the same
// standard: a file size limit still cuts the output exactly where it lies,
// and driven directly the layer leaves the same files at every host step
// whether the host takes its blocks one by one or several at a time.
//
// When an output change is intended (a behaviour change elsewhere), record
// again with ZR_RECORD_GOLDENS=1 set for this test and review the diff of
// tests/fixtures/perf/golden before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/record_file.h"
#include "tests/support/e2e.h"
#include "tests/support/memory_file_system.h"

namespace {

std::string fixtureDir() { return std::string(ZR_SOURCE_DIR) + "/tests/fixtures/perf"; }
std::string goldenDir() { return fixtureDir() + "/golden"; }

bool recording() {
  const char* flag = std::getenv("ZR_RECORD_GOLDENS");
  return flag != nullptr && std::string(flag) == "1";
}

struct StabilityCase {
  const char* name;     // golden files are <name>.out and <name>.xrf
  const char* program;  // "zr611" or "zr612"
  const char* input;    // fixture file
  const char* answers;  // dialog answers; the input is INPUT.CBL, the output OUTPUT.CBL
  bool xref;            // the run writes XREF.LST
  int exitStatus;
};

// zr611 answers: name, quote, procedure only, levels, FILLER, PICTURE,
// margin (skipped in procedure-only runs), B margin, tables, input, work
// file, output, XREF, XREF file. zr612 asks for the labels file in place of
// the B margin.
const StabilityCase kCases[] = {
    {"bench_611", "zr611", "bench3000.cbl", "BENCH\n\nN\n\nY\nY\n40\n\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nY\nXREF.LST\n",
     true, 0},
    {"bench_612", "zr612", "bench3000.cbl",
     "BENCH612\nD\nN\n02,04,06,08,10,12\nN\nN\n30\n\n\n\nINPUT.CBL\nWORK.WRK\nOUTPUT.CBL\nY\nXREF.LST\n", true, 0},
    {"small_611_procedure_only", "zr611", "small.cbl", "SMALL\nD\nY\n16\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nN\n", false, 0},
    {"messy_611", "zr611", "messy.cbl", "MESSY\n\n\n\n\n\n25\n\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nY\nXREF.LST\n", true, 0},
    {"messy_612_procedure_only", "zr612", "messy.cbl", "MESSY\n\nY\n\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nY\nXREF.LST\n", true,
     0},
};

void copyFixture(const std::string& name, const std::string& folder, const std::string& as) {
  std::filesystem::copy_file(fixtureDir() + "/" + name, folder + "/" + as,
                             std::filesystem::copy_options::overwrite_existing);
}

// Compares two file images; on a difference reports the first differing
// line, so that a failure says where the output moved.
void expectSameBytes(const std::string& expected, const std::string& actual, const std::string& what) {
  if (expected == actual) return;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::size_t line = 1;
  for (std::size_t i = 0; i < at; ++i)
    if (expected[i] == '\n') ++line;
  ADD_FAILURE() << what << " differs from its recording: sizes " << expected.size() << " and " << actual.size()
                << ", first difference at byte " << at << " (line " << line << ")";
}

class OutputStability : public testing::TestWithParam<StabilityCase> {};

TEST_P(OutputStability, OutputFilesMatchTheRecording) {
  const StabilityCase& c = GetParam();
  e2e::TempDir dir;
  copyFixture("INDENT1.VRT", dir.path(), "INDENT1.VRT");
  copyFixture("INDENT2.VRT", dir.path(), "INDENT2.VRT");
  copyFixture("LABELS.VRT", dir.path(), "LABELS.VRT");
  copyFixture(c.input, dir.path(), "INPUT.CBL");

  e2e::RunResult run = e2e::runProgram(c.program, dir.path(), c.answers, 60);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.transcript;

  const std::string output = e2e::readFile(dir.file("OUTPUT.CBL"));
  const std::string xref = c.xref ? e2e::readFile(dir.file("XREF.LST")) : std::string();
  ASSERT_FALSE(output.empty()) << run.transcript;
  if (c.xref) {
    EXPECT_FALSE(xref.empty()) << run.transcript;
  }

  const std::string base = goldenDir() + "/" + c.name;
  if (recording()) {
    std::filesystem::create_directories(goldenDir());
    e2e::writeFile(base + ".out", output);
    if (c.xref) {
      e2e::writeFile(base + ".xrf", xref);
    }
    GTEST_SKIP() << "recorded " << base;
  }
  ASSERT_TRUE(e2e::fileExists(base + ".out")) << "no recording " << base << ".out";
  expectSameBytes(e2e::readFile(base + ".out"), output, std::string(c.name) + " output source");
  if (c.xref) {
    expectSameBytes(e2e::readFile(base + ".xrf"), xref, std::string(c.name) + " XREF report");
  }
  // The work file never outlives a run that finished.
  EXPECT_FALSE(e2e::fileExists(dir.file("REWRITE.WRK")));
  EXPECT_FALSE(e2e::fileExists(dir.file("WORK.WRK")));
}

// Full blocks may reach the host several at a time, but a write that fails
// still fails where it would block by block: with a file size limit in the
// Data Division's output, the output source holds exactly the recorded
// output's first bytes up to the limit, the run ends with the layer's
// message, and the work file was never created.
TEST(OutputStabilityLimits, FileSizeLimitCutsTheRecordedOutputWhereItLies) {
  if (recording()) GTEST_SKIP() << "nothing to record";
  const std::string golden = e2e::readFile(goldenDir() + "/bench_611.out");
  for (long limit : {20000L, 20480L, 33333L}) {
    ASSERT_GT(golden.size(), static_cast<std::size_t>(limit));
    e2e::TempDir dir;
    copyFixture("INDENT1.VRT", dir.path(), "INDENT1.VRT");
    copyFixture("INDENT2.VRT", dir.path(), "INDENT2.VRT");
    copyFixture("bench3000.cbl", dir.path(), "INPUT.CBL");
    e2e::RunResult run = e2e::runProgram("zr611", dir.path(), kCases[0].answers, 60, limit);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1) << limit;
    EXPECT_NE(run.transcript.find("FILE3 PUT Out Of Space\nProgram Terminated By WK305 (QSAM)"), std::string::npos)
        << limit << "\n"
        << run.transcript;
    const std::string output = e2e::readFile(dir.file("OUTPUT.CBL"));
    EXPECT_EQ(output.size(), static_cast<std::size_t>(limit));
    EXPECT_TRUE(output == golden.substr(0, output.size())) << limit;
    EXPECT_FALSE(e2e::fileExists(dir.file("REWRITE.WRK"))) << limit;
  }
}

// The record layer's block queue, driven directly: a host that promises
// room gets full blocks several at a time, one that promises none gets them
// one by one. Whatever the host promises, every other host step (a file
// created or removed, a failure, the end of the layer) finds the files
// holding the same bytes, and a write that fails fails at the same record.
class HonestRoomFileSystem : public MemoryFileSystem {
 public:
  explicit HonestRoomFileSystem(bool promise) : promise_(promise) {}

  // The room up to the size cap from the end of the file written last.
  std::size_t writeRoom(int) override {
    if (!promise_) return 0;
    const std::size_t largest = std::max(get("OUT.DAT").size(), get("WORK.DAT").size());
    return largest < sizeLimit ? sizeLimit - largest : 0;
  }
  int create(const std::string& path) override {
    snapshot("create " + path);
    return MemoryFileSystem::create(path);
  }
  void remove(const std::string& path) override {
    snapshot("remove " + path);
    MemoryFileSystem::remove(path);
  }
  void snapshot(const std::string& step) { steps.push_back(step + ": " + get("OUT.DAT") + "|" + get("WORK.DAT")); }

  std::vector<std::string> steps;

 private:
  bool promise_;
};

// A run of layer calls: the output and work files written side by side,
// the work file closed and erased, then more output and a failure. Returns
// the failure message and the number of records put before it.
std::pair<std::string, int> queueScript(RecordFiles& files) {
  int put = 0;
  try {
    files.DSNAME(3, "OUT.DAT");
    files.OPEN(3, 'N');
    files.DSNAME(2, "WORK.DAT");
    for (int i = 0; i < 400; ++i) {
      std::string line = "RECORD " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), '*');
      line.resize(80, ' ');
      files.PUT(3, line.data(), 80 - i % 5);
      ++put;
      if (i == 100) files.OPEN(2, 'N');
      if (i > 100 && i < 300) {
        files.PUT(2, line.data(), 75);
        ++put;
      }
      if (i == 300) {
        files.CLOSE(2);
        files.DELETE(2);
      }
    }
    char area[80];
    char status = ' ';
    files.GET(1, area, 80, status);  // never opened
  } catch (const RecordFileFailure& failure) {
    return {failure.what(), put};
  }
  return {"(no failure)", put};
}

TEST(OutputStabilityQueue, HostStepsSeeTheSameFilesWithAndWithoutRoom) {
  for (std::size_t cap : {static_cast<std::size_t>(-1), std::size_t{9000}, std::size_t{30000}, std::size_t{40960}}) {
    HonestRoomFileSystem blockByBlock(false);
    HonestRoomFileSystem queued(true);
    blockByBlock.sizeLimit = queued.sizeLimit = cap;
    std::pair<std::string, int> expected, actual;
    {
      RecordFiles files(blockByBlock);
      expected = queueScript(files);
    }
    blockByBlock.snapshot("end");
    {
      RecordFiles files(queued);
      actual = queueScript(files);
    }
    queued.snapshot("end");
    EXPECT_EQ(actual, expected) << cap;
    EXPECT_EQ(queued.steps, blockByBlock.steps) << cap;
    // Block by block every write is one block (or a final one); with room
    // the host gets fewer, larger writes (one per stretch of blocks of the
    // same file, so fewer while the two files are written side by side).
    if (cap == static_cast<std::size_t>(-1)) {
      EXPECT_LT(queued.writes.size(), blockByBlock.writes.size());
      EXPECT_TRUE(
          std::any_of(queued.writes.begin(), queued.writes.end(), [](const auto& w) { return w.second > 512; }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GeneratedAndSmallPrograms, OutputStability, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StabilityCase>& test) { return test.param.name; });

}  // namespace
