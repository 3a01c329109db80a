// Record-file layer: names, block images written, lines read back, failure
// messages in their check order, and the real file system underneath.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/record_file.h"
#include "tests/support/e2e.h"
#include "tests/support/memory_file_system.h"

namespace {

using Lines = std::vector<std::string>;

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// Writes the records (each padded or cut to length) as file n named `name`.
void writeFile(RecordFiles& files, int n, const std::string& name, const Lines& records, int length) {
  files.DSNAME(n, name);
  files.OPEN(n, 'N');
  for (const std::string& r : records) {
    std::string area = r;
    // Resizing both pads and cuts, so the area holds exactly length bytes; PUT gets a bare pointer
    // and count and must not be handed a shorter string.
    area.resize(static_cast<std::size_t>(length), ' ');
    files.PUT(n, area.data(), length);
  }
  // CLOSE is what brings a last, partly filled block and the end mark into the file, so the
  // callers may compare file contents straight after this helper.
  files.CLOSE(n);
}

// Every line GET delivers until end of data, trailing blanks removed.
Lines readAll(RecordFiles& files, int n, int length) {
  // The file must be open already and stays open; the caller closes it. The status starts as a
  // blank because GET refuses a call that comes in with 'E'.
  Lines lines;
  char status = ' ';
  // One byte more than the record length, filled with '#', serves as a sentinel: it must still be
  // there after a GET, whose blank padding has to stop at length.
  std::vector<char> area(static_cast<std::size_t>(length) + 1, '#');
  // The bound turns a GET that never reports the end of data into a failed comparison instead of
  // an endless loop.
  for (int guard = 0; guard < 10000; ++guard) {
    files.GET(n, area.data(), length, status);
    // The call that reports 'E' delivers no record, so the loop ends before the area is taken as a
    // line.
    if (status == 'E') break;
    EXPECT_EQ(area[static_cast<std::size_t>(length)], '#') << "GET wrote past the record area";
    std::string line(area.data(), static_cast<std::size_t>(length));
    // For a record of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased and the line comes out empty.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// Puts the raw bytes into the memory file and reads them back through file number 1 of a new
// layer. Since set replaces the contents and the layer ends with the call, one file system can
// serve several calls.
Lines readFile(MemoryFileSystem& fs, const std::string& bytes, int length) {
  fs.set("IN.TXT", bytes);
  RecordFiles files(fs);
  files.DSNAME(1, "IN.TXT");
  files.OPEN(1, 'O');
  Lines lines = readAll(files, 1, length);
  files.CLOSE(1);
  return lines;
}

// Turns a failure into its text so that a test can compare it. An action that returns normally
// gives "(no failure)", which the tables use as an expected value too; an exception of another
// type passes through to the test.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RecordFileFailure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

}  // namespace

TEST(DataSetName, NameExtensionAndDrive) {
  struct Case {
    const char* field;
    const char* path;
    int drive;
  };
  // The expected drive is the low four bits of the letter's code: 'C' is 0x43 and gives 3, 'P' is
  // 0x50 and gives 0, 'O' is 0x4F and gives 15. Without a letter it is 2. A name without a dot is
  // split after eight characters, an extension is cut to three, and a blank ends the name.
  const Case cases[] = {
      {"C:INDENT1.VRT", "INDENT1.VRT", 3},
      {"REWRITE.WRK", "REWRITE.WRK", 2},
      {"a:name.ext", "name.ext", 1},
      {"P:X", "X", 0},
      {"Q:X", "X", 1},
      {"O:X", "X", 15},
      {"ABCDEFGHIJK", "ABCDEFGH.IJK", 2},
      {"ABCDEFGHIJKLMN", "ABCDEFGH.IJK", 2},
      {"ABCDEFGHIJ.XY", "ABCDEFGH.XY", 2},
      {"ABCDEFGHIJKLM.XYZ", "ABCDEFGH.X", 2},  // only 15 characters are looked at
      {"A.BCDE", "A.BCD", 2},
      {"A.B.C", "A.B.C", 2},
      {"NAME.", "NAME", 2},
      {"NAME TAIL.TXT", "NAME", 2},
      {".WRK", ".WRK", 2},  // the first character is always name
      {"sub/FILE.TXT", "sub/FILE.TXT", 2},
      {"C:", "", 3},
      {"", "", 2},
      {" LEADING", "", 2},
  };
  for (const Case& c : cases) {
    // Each case needs its own layer, because a drive once given stays: after the first case, drive
    // 3 would still be set for "REWRITE.WRK", which expects 2.
    MemoryFileSystem fs;
    RecordFiles files(fs);
    files.DSNAME(2, c.field);
    EXPECT_EQ(files.hostPath(2), c.path) << c.field;
    EXPECT_EQ(files.drive(2), c.drive) << c.field;
  }
}

TEST(DataSetName, DriveIsKeptUntilAnotherIsGiven) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  files.DSNAME(2, "C:OLD.WRK");
  files.DSNAME(2, "REWRITE.WRK");
  EXPECT_EQ(files.drive(2), 3);
  EXPECT_EQ(files.hostPath(2), "REWRITE.WRK");
  // The drive belongs to the file number: the letter given for number 2 leaves number 1 at its
  // default.
  EXPECT_EQ(files.drive(1), 2);
  files.DSNAME(1, "SHORT");
  EXPECT_EQ(files.hostPath(1), "SHORT");  // a longer earlier name leaves nothing behind
}

TEST(RecordWrite, ExactlyOneBlockOfLinesGetsOneMoreByteForTheEndMark) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  Lines records(8, repeat('A', 62));  // 8 x (62 + CR LF) = 512
  writeFile(files, 3, "OUT.CBL", records, 62);
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += repeat('A', 62) + "\r\n";
  expected += '\x1A';
  EXPECT_EQ(fs.get("OUT.CBL"), expected);
  // The eight lines fill the block to its last byte, so the end mark needs a second write. That
  // write is one byte long, as a last block is not filled up to 512.
  ASSERT_EQ(fs.writes.size(), 2u);
  EXPECT_EQ(fs.writes[0].second, 512u);
  EXPECT_EQ(fs.writes[1].second, 1u);
}

TEST(RecordWrite, LinesAreWrittenWholeAndTheLastBlockEndsAtTheEndMark) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  Lines records;
  for (int i = 0; i < 10; ++i) records.push_back(std::string(1, static_cast<char>('0' + i)) + " LINE");
  records.push_back("");  // a record of blanks is written whole
  writeFile(files, 3, "OUT.CBL", records, 80);
  std::string expected;
  for (const std::string& r : records) {
    std::string padded = r;
    padded.resize(80, ' ');
    expected += padded + "\r\n";
  }
  expected += '\x1A';
  EXPECT_EQ(fs.get("OUT.CBL"), expected);  // 11 x 82 + 1 = 903 bytes
  // Lines are split across blocks without padding: six lines take 492 bytes, the seventh has 20
  // bytes in the first block and the other 62 in the second. The rest, 903 - 512 = 391 bytes, is
  // the second write.
  ASSERT_EQ(fs.writes.size(), 2u);
  EXPECT_EQ(fs.writes[0].second, 512u);
  EXPECT_EQ(fs.writes[1].second, 391u);
}

TEST(RecordWrite, ACarriageReturnInTheRecordEndsIt) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  files.DSNAME(3, "OUT.TXT");
  files.OPEN(3, 'N');
  // The text after the carriage return is dropped and the layer adds its own CR LF, so "CD"
  // neither reaches the file nor leaks into the next record.
  files.PUT(3, "AB\rCD", 5);
  files.PUT(3, "XYZ", 3);
  files.CLOSE(3);
  EXPECT_EQ(fs.get("OUT.TXT"), std::string("AB\r\nXYZ\r\n\x1A"));
}

TEST(RecordWrite, NewFileClosedWithoutRecordsIsEmpty) {
  MemoryFileSystem fs;
  fs.set("OUT.TXT", "old contents");
  RecordFiles files(fs);
  files.DSNAME(3, "OUT.TXT");
  // Opening as 'N' already empties an existing file. With no PUT before the CLOSE not even an end
  // mark is written, so the length stays 0.
  files.OPEN(3, 'N');
  files.CLOSE(3);
  EXPECT_TRUE(fs.exists("OUT.TXT"));
  EXPECT_EQ(fs.get("OUT.TXT"), "");
  EXPECT_TRUE(fs.writes.empty());
}

TEST(RecordWrite, OldFileRewrittenKeepsItsLengthAndReadsBackOneRecord) {
  MemoryFileSystem fs;
  std::string old;
  while (old.size() < 5 * 512) old += repeat('X', 73) + "\r\n";
  // The loop stops at 35 lines of 75 bytes, 2625 in all; cutting to 2560 gives exactly five
  // blocks, the last line being cut off.
  old.resize(5 * 512);
  fs.set("REWRITE.WRK", old);
  RecordFiles files(fs);
  files.DSNAME(2, "REWRITE.WRK");
  files.OPEN(2, 'O');
  files.PUT(2, "HELLO", 5);
  files.CLOSE(2);
  std::string now = fs.get("REWRITE.WRK");
  ASSERT_EQ(now.size(), 5u * 512);
  EXPECT_EQ(now.substr(0, 8), std::string("HELLO\r\n\x1A"));
  // The rewrite touches 5 + 2 + 1 = 8 bytes and does not shorten the file. The old lines are still
  // there behind the end mark, and it is the mark alone that keeps the read below to one record.
  EXPECT_EQ(now.substr(8), old.substr(8));
  files.OPEN(2, 'O');
  EXPECT_EQ(readAll(files, 2, 14), Lines{"HELLO"});
  files.CLOSE(2);
}

TEST(RecordWrite, WrittenLinesCrossingBlocksReadBack) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  Lines records;
  // The lengths run from 1 to 75, both included (i = 0 and i = 32), so a full record is among
  // them. On file each line is padded to 75 and takes 77 bytes; 512 is no multiple of 77, so lines
  // cross the block boundaries. readAll removes the padding again.
  for (int i = 0; i < 40; ++i)
    records.push_back(repeat(static_cast<char>('A' + i % 26), static_cast<std::size_t>(i * 7 % 75 + 1)));
  writeFile(files, 2, "WORK.WRK", records, 75);
  files.OPEN(2, 'O');
  EXPECT_EQ(readAll(files, 2, 75), records);
  files.CLOSE(2);
}

TEST(RecordRead, LineRules) {
  struct Case {
    std::string bytes;
    // The record length passed to GET. Whether a line is shorter than this or reaches it decides
    // how the line ends after it are treated.
    int length;
    Lines lines;
  };
  // After a line shorter than the length just its own line end is consumed, so a following empty
  // line is delivered as a record. After a line that fills the length, further line ends and a tab
  // are passed over: with length 5, "ABCDE", an empty line and "XY" give two records, while "ABC"
  // in the same place gives three. Ctrl-Z is not passed over in this way. A last line without a
  // line end is not delivered.
  const Case cases[] = {
      {"", 5, {}},
      {"ABC\r\nDE\r\n\x1A", 5, {"ABC", "DE"}},
      {"ABC\r\nDE\r\n", 5, {"ABC", "DE"}},  // no end mark
      {"ABC\r\nDEF", 5, {"ABC"}},           // last line without a line end
      {"ABC\nDE\n", 5, {"ABC", "DE"}},      // lone LF ends a line
      {"ABC\nDEF", 5, {"ABC"}},
      {"AB\n\nCD\n", 5, {"AB", "", "CD"}},
      {"ABC\r\n\r\nXY\r\n", 5, {"ABC", "", "XY"}},    // empty line after a short one
      {"ABCDE\r\n\r\nXY\r\n", 5, {"ABCDE", "XY"}},    // skipped after a full one
      {"ABCDEFG\r\n\r\nXY\r\n", 5, {"ABCDE", "XY"}},  // longer line: rest lost
      {"ABCDE\n\nXY\n", 5, {"ABCDE", "XY"}},
      {"ABCDE\r\n\tXY\r\n", 5, {"ABCDE", "XY"}},  // tab after a full line
      {"ABCD\r\n\tXY\r\n", 5, {"ABCD", "\tXY"}},
      {"AB\x1A"
       "CD\r\n",
       5,
       {}},  // data ends at Ctrl-Z
      {"AB\r\n\x1A"
       "CD\r\n",
       5,
       {"AB"}},
      {"AB\r\n" + std::string(1, '\0') + "CD\r\n", 5, {"AB"}},  // and at a zero byte
      {"ABCDE\r\n\x1A"
       "XYZ\r\n",
       5,
       {"ABCDE"}},                       // the end mark stays the end
      {"AB\rXCD\r\n", 5, {"AB", "CD"}},  // the byte after CR is taken as LF
      {"AB\r\r\nCD\r\n", 5, {"AB", "CD"}},
      {"A\nB\r\nC\r\n", 5, {"A", "B", "C"}},  // mixed line ends
      // Line ends on block boundaries: CR LF split, and a full line ending
      // the block with an empty line's CR LF in the next.
      {repeat('A', 511) + "\r\nB\r\n", 600, {repeat('A', 511), "B"}},
      {repeat('A', 511) + "\nB\n", 600, {repeat('A', 511), "B"}},
      {repeat('A', 510) + "\r\n\r\nB\r\n", 510, {repeat('A', 510), "B"}},
      {repeat('A', 510) + "\r\n\x1A", 510, {repeat('A', 510)}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    // PrintToString shows the control characters as escapes, without which the failing case could
    // hardly be told from its neighbours.
    EXPECT_EQ(readFile(fs, c.bytes, c.length), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(RecordRead, WholeBlocksWithoutEndMarkDeliverEveryLineOnce) {
  std::string oneBlock;
  Lines expected;
  for (int i = 0; i < 8; ++i) {
    expected.push_back(repeat(static_cast<char>('A' + i), 62));
    oneBlock += expected.back() + "\r\n";
  }
  MemoryFileSystem fs;
  // The data is 8 x 64 = 512 bytes with no end mark, so the end shows itself only when the next
  // block turns out to be empty. The eighth line must be neither lost nor delivered twice there.
  EXPECT_EQ(readFile(fs, oneBlock, 80), expected);
  // Two blocks, a line crossing their boundary, and a short third block.
  std::string bytes;
  Lines many;
  // Lines of 39 bytes are added until 29 of them make 1131 bytes, read as blocks of 512, 512 and
  // 107. The 14th line starts at byte 507 and so runs over the first boundary.
  while (bytes.size() < 1100) {
    many.push_back(repeat(static_cast<char>('a' + many.size() % 26), 37));
    bytes += many.back() + "\r\n";
  }
  EXPECT_EQ(readFile(fs, bytes, 80), many);
}

TEST(RecordRead, EndOfDataIsReportedAgainAndThenIsAFailure) {
  MemoryFileSystem fs;
  fs.set("IN.TXT", "ONE\r\n");
  RecordFiles files(fs);
  files.DSNAME(1, "IN.TXT");
  files.OPEN(1, 'O');
  char area[4] = {'#', '#', '#', '#'};
  char status = ' ';
  files.GET(1, area, 4, status);
  EXPECT_EQ(std::string(area, 4), "ONE ");
  EXPECT_EQ(status, ' ');
  files.GET(1, area, 4, status);
  EXPECT_EQ(status, 'E');
  // Resetting the status makes the next call an ordinary one, which finds the end of data again.
  // The failure after it depends on the 'E' the caller passes in, not on the layer having met the
  // end before.
  status = ' ';
  files.GET(1, area, 4, status);
  EXPECT_EQ(status, 'E');
  EXPECT_EQ(failureOf([&] { files.GET(1, area, 4, status); }), "GET issued for FILE1 after EOD.");
}

TEST(RecordFailure, MessagesInTheirCheckOrder) {
  MemoryFileSystem fs;
  fs.set("THERE.TXT", "X\r\n");
  fs.uncreatable.insert("NOROOM.TXT");
  RecordFiles files(fs);
  char area[8];
  char status = ' ';
  char ended = 'E';
  struct Case {
    std::function<void()> action;
    const char* message;
  };
  // The cases share one layer and run in this order. Several break two rules at once to show which
  // is checked first: file 4 with code 'X' reports the code, GET on file 4 with status 'E' reports
  // the number, and GET on the unopened file 2 with 'E' reports the end of data.
  const Case cases[] = {
      {[&] { files.OPEN(4, 'X'); }, "Invalid Disposition Code Specified For File OPEN"},
      {[&] { files.OPEN(0, 'O'); }, "Invalid File Specification By Calling Program"},
      {[&] { files.GET(4, area, 8, ended); }, "Invalid File Specification By Calling Program"},
      {[&] { files.PUT(-1, area, 8); }, "Invalid File Specification By Calling Program"},
      {[&] { files.CLOSE(4); }, "Invalid File Specification By Calling Program"},
      {[&] { files.DELETE(0); }, "Invalid File Specification By Calling Program"},
      {[&] { files.DSNAME(4, "X"); }, "Invalid File Specification By Calling Program"},
      {[&] { files.GET(2, area, 8, ended); }, "GET issued for FILE2 after EOD."},
      {[&] { files.GET(2, area, 8, status); }, "GET Issued For Unopened FILE2"},
      {[&] { files.PUT(3, area, 8); }, "PUT Issued For Unopened FILE3"},
      {[&] { files.CLOSE(1); }, "CLOSE Issued For Unopened FILE1"},
      {[&] {
         files.DSNAME(3, "MISSING.TXT");
         files.OPEN(3, 'O');
       },
       "FILE3 Dataset Not Found"},
      {[&] {
         files.DSNAME(1, "");
         files.OPEN(1, 'O');
       },
       "FILE1 Dataset Not Found"},
      {[&] {
         files.DSNAME(2, "NOROOM.TXT");
         files.OPEN(2, 'N');
       },
       "No Space For FILE2"},
      {[&] {
         files.DSNAME(2, "THERE.TXT");
         files.OPEN(2, 'O');
         // The first OPEN succeeds and the second is refused, leaving file 2 open. The last case
         // relies on this: a bad code on an open file is reported as a bad code, not as a
         // duplicate OPEN.
         files.OPEN(2, 'O');
       },
       "Duplicate OPEN For FILE2"},
      {[&] { files.OPEN(2, 'Q'); }, "Invalid Disposition Code Specified For File OPEN"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.action), c.message) << c.message;
  EXPECT_TRUE(files.isOpen(2));
  // An OPEN that fails leaves the file number closed; file 3 was refused for a missing data set.
  EXPECT_FALSE(files.isOpen(3));
}

TEST(RecordWrite, WritingAfterReadingAWholeBlockStaysInsideTheBuffer) {
  MemoryFileSystem fs;
  std::string block;
  for (int i = 0; i < 8; ++i) block += repeat('A', 62) + "\r\n";
  fs.set("MIXED.TXT", block);
  RecordFiles files(fs);
  files.DSNAME(1, "MIXED.TXT");
  files.OPEN(1, 'O');
  char area[80];
  char status = ' ';
  // Eight lines of 64 bytes use up the block, so the position stands at 512, just behind the last
  // byte of the buffer. The PUT has to begin a new block there: the file grows to 512 + 4 bytes
  // and the lines read before stay as they were.
  for (int i = 0; i < 8; ++i) files.GET(1, area, 80, status);
  ASSERT_EQ(status, ' ');
  files.PUT(1, "Z", 1);
  files.CLOSE(1);
  EXPECT_EQ(fs.get("MIXED.TXT"), block + "Z\r\n\x1A");
  EXPECT_EQ(files.drive(2), 2);
}

TEST(RecordFailure, GetBlanksTheAreaBeforeTheOpenCheck) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  char area[4] = {'#', '#', '#', '#'};
  char status = ' ';
  EXPECT_EQ(failureOf([&] { files.GET(1, area, 4, status); }), "GET Issued For Unopened FILE1");
  // The caller's area is overwritten even though the GET fails, so its former contents cannot be
  // relied on after a failure.
  EXPECT_EQ(std::string(area, 4), "    ");
}

TEST(RecordFailure, OutOfSpaceInPutAndInClose) {
  {
    MemoryFileSystem fs;
    fs.sizeLimit = 600;
    RecordFiles files(fs);
    files.DSNAME(3, "OUT.TXT");
    files.OPEN(3, 'N');
    std::string line = repeat('L', 80);
    EXPECT_EQ(failureOf([&] {
                // Twenty lines of 82 bytes make 1640 bytes, more than three blocks. The first
                // block of 512 fits under the limit of 600 and the second does not, so the failure
                // has to come up in a PUT, before any CLOSE.
                for (int i = 0; i < 20; ++i) files.PUT(3, line.data(), 80);
              }),
              "FILE3 PUT Out Of Space");
  }
  {
    MemoryFileSystem fs;
    fs.sizeLimit = 50;
    RecordFiles files(fs);
    files.DSNAME(2, "OUT.TXT");
    files.OPEN(2, 'N');
    std::string line = repeat('L', 80);
    // The 82 bytes stay in the buffer, so this PUT succeeds although the limit is 50. The lack of
    // space appears when CLOSE writes the block, and it is reported with the wording for PUT.
    files.PUT(2, line.data(), 80);
    EXPECT_EQ(failureOf([&] { files.CLOSE(2); }), "FILE2 PUT Out Of Space");
  }
}

TEST(RecordFailure, NothingPendingIsWrittenWhenTheRunEndsUnclosed) {
  MemoryFileSystem fs;
  {
    RecordFiles files(fs);
    files.DSNAME(3, "OUT.TXT");
    files.OPEN(3, 'N');
    std::string line = repeat('L', 80);
    // Three lines make 246 bytes, less than a block, so all of them are still pending when the
    // layer is destroyed. Its end releases the handle but writes nothing, so a run that breaks off
    // adds no partial block to its output.
    for (int i = 0; i < 3; ++i) files.PUT(3, line.data(), 80);
  }
  EXPECT_EQ(fs.get("OUT.TXT"), "");
  EXPECT_EQ(fs.openHandles(), 0);
}

TEST(DatasetInUse, ANewFileMayNotReplaceOneTheRunHasOpened) {
  MemoryFileSystem fs;
  fs.set("PROG.CBL", "SOURCE\r\n");
  RecordFiles files(fs);
  files.DSNAME(1, "PROG.CBL");
  files.OPEN(1, 'O');
  files.CLOSE(1);
  files.DSNAME(3, "PROG.CBL");
  // Closing the input does not free it: having been opened by this run is enough for a refusal.
  // The check must come before the file is emptied, or the run would destroy its own source, hence
  // the look at the contents below.
  EXPECT_EQ(failureOf([&] { files.OPEN(3, 'N'); }), "FILE3 Dataset In Use");
  EXPECT_EQ(fs.get("PROG.CBL"), "SOURCE\r\n");
  EXPECT_FALSE(files.isOpen(3));
  EXPECT_TRUE(fs.writes.empty());

  // A file this run created counts too; opening it as old stays allowed.
  writeFile(files, 2, "REWRITE.WRK", {"W"}, 1);
  files.OPEN(2, 'O');
  files.CLOSE(2);
  files.DSNAME(1, "REWRITE.WRK");
  // The file was used under number 2 and is refused under number 1, so the rule goes by the file
  // and not by the number.
  EXPECT_EQ(failureOf([&] { files.OPEN(1, 'N'); }), "FILE1 Dataset In Use");
  // Once erased it is no longer in use.
  files.DELETE(2);
  EXPECT_FALSE(fs.exists("REWRITE.WRK"));
  // Number 1 still carries the name from before the refused OPEN, so no new DSNAME is needed.
  files.OPEN(1, 'N');
  files.CLOSE(1);
  // A file the run never opened can be replaced.
  fs.set("OTHER.TXT", "old");
  files.DSNAME(1, "OTHER.TXT");
  files.OPEN(1, 'N');
  files.CLOSE(1);
  EXPECT_EQ(fs.get("OTHER.TXT"), "");
}

TEST(DatasetInUse, AFileAnotherRunLocksIsRefusedAndLeftAsItWas) {
  // Another run writing a file: neither reading nor replacing it is allowed.
  // Another run reading it: reading too is allowed, writing is not.
  struct Case {
    bool exclusive;
    char disposition;
    const char* message;
  };
  const Case cases[] = {
      {true, 'O', "FILE1 Dataset In Use"},
      {true, 'N', "FILE1 Dataset In Use"},
      {false, 'N', "FILE1 Dataset In Use"},
      {false, 'O', "(no failure)"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.set("SHARED.CBL", "SOURCE\r\n");
    // true stands for a run that writes the file, false for one that reads it.
    fs.otherRunLocks["SHARED.CBL"] = c.exclusive;
    RecordFiles files(fs);
    files.DSNAME(1, "SHARED.CBL");
    EXPECT_EQ(failureOf([&] { files.OPEN(1, c.disposition); }), c.message) << c.exclusive << c.disposition;
    EXPECT_EQ(fs.get("SHARED.CBL"), "SOURCE\r\n");
    EXPECT_EQ(files.isOpen(1), std::string(c.message) == "(no failure)");
  }
  // An old file opened while another run reads it is written only once that
  // run has let go: the first PUT fails while it still holds it.
  MemoryFileSystem fs;
  fs.set("SHARED.CBL", "SOURCE\r\n");
  fs.otherRunLocks["SHARED.CBL"] = false;
  RecordFiles files(fs);
  files.DSNAME(2, "SHARED.CBL");
  files.OPEN(2, 'O');
  // Opening as old takes no more than a reader's claim; the right to write is asked for at the
  // first PUT. The conflict is therefore reported there, before the record is accepted.
  EXPECT_EQ(failureOf([&] { files.PUT(2, "NEW", 3); }), "FILE2 Dataset In Use");
  EXPECT_EQ(fs.get("SHARED.CBL"), "SOURCE\r\n");
  fs.otherRunLocks.clear();
  // The failed PUT leaves the file open and nothing pending, so the same call can be repeated and
  // the record is in the file once.
  files.PUT(2, "NEW", 3);
  files.CLOSE(2);
  EXPECT_EQ(fs.get("SHARED.CBL").substr(0, 6), std::string("NEW\r\n\x1A"));
}

TEST(DatasetInUse, ACreatedFileStaysLockedFromItsCreationUntilItIsErased) {
  // Two runs on one file system: the work file of the first, closed after
  // pass 1 and opened again for pass 2, is the second's at no moment.
  MemoryFileSystem fs;
  RecordFiles first(fs);
  RecordFiles second(fs);
  second.DSNAME(2, "REWRITE.WRK");
  // The second run can try again and again with the same file number, since a refused OPEN leaves
  // it closed.
  auto secondTries = [&](char disposition) { return failureOf([&] { second.OPEN(2, disposition); }); };
  writeFile(first, 2, "REWRITE.WRK", {"PASS ONE"}, 8);
  const std::string written = fs.get("REWRITE.WRK");
  EXPECT_EQ(secondTries('N'), "FILE2 Dataset In Use");
  EXPECT_EQ(secondTries('O'), "FILE2 Dataset In Use");
  first.OPEN(2, 'O');
  EXPECT_EQ(readAll(first, 2, 8), Lines{"PASS ONE"});
  first.CLOSE(2);
  // Rewritten in place (as the report does) and read once more.
  first.OPEN(2, 'O');
  first.PUT(2, "REPORT", 6);
  first.CLOSE(2);
  EXPECT_EQ(secondTries('N'), "FILE2 Dataset In Use");
  first.OPEN(2, 'O');
  EXPECT_EQ(readAll(first, 2, 8), Lines{"REPORT"});
  first.CLOSE(2);
  EXPECT_EQ(fs.get("REWRITE.WRK").substr(0, 9), std::string("REPORT\r\n\x1A"));
  // "PASS ONE" with CR LF and end mark takes 11 bytes, "REPORT" takes 9. The length stays 11
  // because a file rewritten in place is not shortened.
  EXPECT_EQ(fs.get("REWRITE.WRK").size(), written.size());
  first.DELETE(2);
  EXPECT_FALSE(fs.exists("REWRITE.WRK"));
  // DELETE gives up the lock along with the file, so the name is free for the other run at once.
  second.OPEN(2, 'N');
  second.CLOSE(2);
  // One file number cannot open what another number of the same run holds
  // open; once closed it can.
  writeFile(first, 3, "OUT.CBL", {"X"}, 1);
  first.OPEN(3, 'O');
  first.DSNAME(1, "OUT.CBL");
  EXPECT_EQ(failureOf([&] { first.OPEN(1, 'O'); }), "FILE1 Dataset In Use");
  first.CLOSE(3);
  // The lock kept from the creation belongs to the run, so after the CLOSE of number 3 another
  // number can take the file over.
  first.OPEN(1, 'O');
  EXPECT_EQ(readAll(first, 1, 1), Lines{"X"});
  first.CLOSE(1);
}

TEST(DatasetInUse, EveryHandleIsReleasedWhenTheLayerEnds) {
  MemoryFileSystem fs;
  fs.set("IN.CBL", "A\r\n");
  {
    RecordFiles files(fs);
    writeFile(files, 2, "REWRITE.WRK", {"W"}, 1);  // kept after CLOSE
    files.DSNAME(1, "IN.CBL");
    files.OPEN(1, 'O');
    writeFile(files, 3, "OUT.CBL", {"O"}, 1);
    files.OPEN(3, 'O');
    // Three handles for three files: the work file's is kept after CLOSE, the input's is open, and
    // reopening OUT.CBL uses the kept handle instead of adding a fourth.
    EXPECT_EQ(fs.openHandles(), 3);
  }
  EXPECT_EQ(fs.openHandles(), 0);
  RecordFiles next(fs);
  next.DSNAME(2, "REWRITE.WRK");
  // The record of files in use ends with its layer, so a later run may replace a work file that an
  // earlier one left behind.
  next.OPEN(2, 'N');
}

TEST(ReadOnlyFile, OpensAsOldReadsAndRefusesAPut) {
  MemoryFileSystem fs;
  fs.set("RO.CBL", "LINE ONE\r\nLINE TWO\r\n");
  fs.readOnly.insert("RO.CBL");
  RecordFiles files(fs);
  files.DSNAME(1, "RO.CBL");
  files.OPEN(1, 'O');
  EXPECT_EQ(readAll(files, 1, 80), (Lines{"LINE ONE", "LINE TWO"}));
  files.CLOSE(1);
  files.DSNAME(3, "RO.CBL");
  files.OPEN(3, 'O');
  // One byte is far from filling a block, yet the PUT itself fails: write access is tested at the
  // first PUT and not when a block goes out. The message is the one for a write that fails.
  EXPECT_EQ(failureOf([&] { files.PUT(3, "X", 1); }), "FILE3 PUT Out Of Space");
  EXPECT_EQ(fs.get("RO.CBL"), "LINE ONE\r\nLINE TWO\r\n");
  EXPECT_TRUE(fs.writes.empty());
}

TEST(RecordDelete, OnlyAClosedFileIsErasedAndTheNameIsKept) {
  MemoryFileSystem fs;
  RecordFiles files(fs);
  writeFile(files, 2, "REWRITE.WRK", {"A", "B"}, 1);
  files.OPEN(2, 'O');  // the name survives CLOSE
  // DELETE on an open file does nothing and reports nothing; the file can still be read from its
  // first line afterwards.
  files.DELETE(2);
  EXPECT_TRUE(fs.exists("REWRITE.WRK"));
  EXPECT_EQ(readAll(files, 2, 1), (Lines{"A", "B"}));
  files.CLOSE(2);
  files.DELETE(2);
  EXPECT_FALSE(fs.exists("REWRITE.WRK"));
  files.DELETE(2);  // no longer there: nothing happens
  files.DSNAME(1, "");
  files.DELETE(1);
}

// The real file system, in a temporary current directory.
class PosixRecordFiles : public testing::Test {
 protected:
  // The names given to DSNAME are relative and too short for a temporary path, so the test moves
  // into the folder instead. The current directory belongs to the whole process and has to be
  // remembered for the tests that follow.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // gtest calls this before the fixture's members are destroyed, so the process has left the
  // folder while dir_ still exists.
  void TearDown() override { std::filesystem::current_path(previous_); }
  e2e::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(PosixRecordFiles, WritesAndReadsHostFiles) {
  RecordFiles files(posixFileSystem());
  // The drive letter is not part of the host name: the file appears as OUT.CBL in the current
  // directory.
  writeFile(files, 3, "C:OUT.CBL", {"LINE ONE", "LINE TWO"}, 10);
  EXPECT_EQ(e2e::readFile(dir_.file("OUT.CBL")), std::string("LINE ONE  \r\nLINE TWO  \r\n\x1A"));
  files.OPEN(3, 'O');
  EXPECT_EQ(readAll(files, 3, 80), (Lines{"LINE ONE", "LINE TWO"}));
  files.CLOSE(3);

  std::filesystem::create_directory("sub");
  writeFile(files, 1, "sub/X.TXT", {"IN SUB"}, 6);
  EXPECT_EQ(e2e::readFile(dir_.file("sub/X.TXT")), std::string("IN SUB\r\n\x1A"));
  files.DELETE(1);
  EXPECT_FALSE(e2e::fileExists(dir_.file("sub/X.TXT")));
}

TEST_F(PosixRecordFiles, HostErrorsMapOntoTheLayersMessages) {
  std::filesystem::create_directory("ADIR");
  RecordFiles files(posixFileSystem());
  files.DSNAME(1, "ADIR");
  EXPECT_EQ(failureOf([&] { files.OPEN(1, 'O'); }), "FILE1 Dataset Not Found");
  // The same folder gives two messages: opening as old reports that there is no such data set,
  // opening as new that the file cannot be created.
  EXPECT_EQ(failureOf([&] { files.OPEN(1, 'N'); }), "No Space For FILE1");
  // A zero byte in a name does not cut it short onto another file.
  e2e::writeFile(dir_.file("AB"), "X\r\n");
  // The explicit length keeps the zero byte and the "CD" behind it; a plain C string would end at
  // "AB" and name the file that exists.
  files.DSNAME(1, std::string_view("AB\0CD", 5));
  EXPECT_EQ(failureOf([&] { files.OPEN(1, 'O'); }), "FILE1 Dataset Not Found");
  files.DSNAME(2, "NODIR/X.TXT");
  EXPECT_EQ(failureOf([&] { files.OPEN(2, 'N'); }), "No Space For FILE2");
}

namespace {

// Runs the check in a child that has given up root for the user nobody
// (where the tests run as root, since root may write any file) and returns
// what it reports: empty when every step went as expected.
std::string asOrdinaryUser(const std::string& folder, const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  // The folder was made by root, so it is opened to everyone; otherwise the child could not enter
  // it or create files there.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  // The child works on a copy of the memory, so neither a result variable nor a gtest failure
  // recorded there would reach the parent. The text goes through this pipe.
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(report[0]);
    // The group has to change first: once the user is no longer root, the process may not change
    // its group any more.
    std::string message = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become nobody";
    if (!message.empty() && write(report[1], message.data(), message.size()) < 0) _exit(2);
    // _exit skips the exit handlers and the stdio buffers inherited from the parent, which would
    // otherwise run or be printed twice.
    _exit(0);
  }
  // The parent must close its own writing end, or the read below would never see the end of the
  // pipe and would wait for ever.
  close(report[1]);
  std::string message;
  char buffer[256];
  ssize_t n;
  while ((n = read(report[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(n));
  close(report[0]);
  int status = 0;
  // Waiting comes after reading to the end, since a child with more text than the pipe holds would
  // block in write and never exit.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) message += " (child ended badly)";
  return message;
}

}  // namespace

TEST_F(PosixRecordFiles, AFileThatMayNotBeWrittenIsOpenedForReading) {
  // Two runs may read it at once; a PUT to it fails as a write does; a
  // missing file or a folder is still not found.
  e2e::writeFile(dir_.file("RO.TXT"), "LINE ONE\r\nLINE TWO\r\n");
  chmod(dir_.file("RO.TXT").c_str(), 0444);
  std::filesystem::create_directory(dir_.file("ADIR"));
  const std::string message = asOrdinaryUser(dir_.path(), [] {
    std::string wrong;
    // Mismatches are collected as text because the check may run in the child, where an EXPECT
    // would go unnoticed by the parent.
    auto expect = [&](const std::string& got, const std::string& want, const char* what) {
      if (got != want) wrong += std::string(what) + ": \"" + got + "\" instead of \"" + want + "\"; ";
    };
    RecordFiles first(posixFileSystem());
    RecordFiles second(posixFileSystem());
    // Both layers have the file open before either reads it, which shows that the two openings do
    // not exclude each other.
    for (RecordFiles* files : {&first, &second}) {
      files->DSNAME(1, "RO.TXT");
      expect(failureOf([&] { files->OPEN(1, 'O'); }), "(no failure)", "OPEN");
    }
    Lines lines;
    expect(failureOf([&] { lines = readAll(second, 1, 80); }), "(no failure)", "GET");
    expect(lines.size() == 2 ? lines[1] : "", "LINE TWO", "second line");
    // The second layer is holding the file as well, yet the answer is not "Dataset In Use": the
    // missing right to write is what gets reported.
    expect(failureOf([&] { first.PUT(1, "X", 1); }), "FILE1 PUT Out Of Space", "PUT");
    expect(e2e::readFile("RO.TXT"), "LINE ONE\r\nLINE TWO\r\n", "file");
    RecordFiles third(posixFileSystem());
    for (const char* name : {"MISSING.TXT", "ADIR"}) {
      third.DSNAME(2, name);
      expect(failureOf([&] { third.OPEN(2, 'O'); }), "FILE2 Dataset Not Found", name);
    }
    return wrong;
  });
  EXPECT_EQ(message, "");
}

TEST_F(PosixRecordFiles, TwoLayersSideBySideKeepToTheirOwnFiles) {
  // Host locks belong to the open file, so two layers in one process
  // exclude each other as two runs do.
  e2e::writeFile(dir_.file("IN.CBL"), "SOURCE\r\n");
  RecordFiles first(posixFileSystem());
  RecordFiles second(posixFileSystem());
  first.DSNAME(1, "IN.CBL");
  second.DSNAME(1, "IN.CBL");
  first.OPEN(1, 'O');
  second.OPEN(1, 'O');  // a shared input
  second.DSNAME(3, "IN.CBL");
  EXPECT_EQ(failureOf([&] { second.OPEN(3, 'N'); }), "FILE3 Dataset In Use");
  RecordFiles third(posixFileSystem());
  third.DSNAME(3, "IN.CBL");
  // The third layer has never opened the file itself, so this refusal rests on the host locks of
  // the other two, whereas the second layer above already had the file open under number 1.
  EXPECT_EQ(failureOf([&] { third.OPEN(3, 'N'); }), "FILE3 Dataset In Use");
  EXPECT_EQ(e2e::readFile(dir_.file("IN.CBL")), "SOURCE\r\n");

  // The work file of the first, between its passes and after them.
  writeFile(first, 2, "REWRITE.WRK", {"PASS ONE"}, 8);
  const std::string written = e2e::readFile(dir_.file("REWRITE.WRK"));
  third.DSNAME(2, "REWRITE.WRK");
  EXPECT_EQ(failureOf([&] { third.OPEN(2, 'N'); }), "FILE2 Dataset In Use");
  EXPECT_EQ(failureOf([&] { third.OPEN(2, 'O'); }), "FILE2 Dataset In Use");
  EXPECT_EQ(e2e::readFile(dir_.file("REWRITE.WRK")), written);
  first.OPEN(2, 'O');
  EXPECT_EQ(readAll(first, 2, 8), Lines{"PASS ONE"});
  first.CLOSE(2);
  EXPECT_EQ(failureOf([&] { third.OPEN(2, 'N'); }), "FILE2 Dataset In Use");
  first.DELETE(2);
  EXPECT_FALSE(e2e::fileExists(dir_.file("REWRITE.WRK")));
  third.OPEN(2, 'N');
  third.CLOSE(2);
  // The roles are now exchanged: the third layer created the file and keeps it after CLOSE, so its
  // former owner is refused.
  EXPECT_EQ(failureOf([&] { first.OPEN(2, 'N'); }), "FILE2 Dataset In Use");
}

TEST_F(PosixRecordFiles, AnotherNameForAFileInUseIsRefused) {
  e2e::writeFile(dir_.file("PROG.CBL"), "SOURCE\r\n");
  // A hard link gives one file two unrelated names. Comparing names would let the OPEN as new
  // through and empty the source, so the layer has to recognise the file itself.
  ASSERT_EQ(link(dir_.file("PROG.CBL").c_str(), dir_.file("SAME.CBL").c_str()), 0);
  RecordFiles files(posixFileSystem());
  files.DSNAME(1, "PROG.CBL");
  files.OPEN(1, 'O');
  files.DSNAME(3, "SAME.CBL");
  EXPECT_EQ(failureOf([&] { files.OPEN(3, 'N'); }), "FILE3 Dataset In Use");
  EXPECT_EQ(e2e::readFile(dir_.file("PROG.CBL")), "SOURCE\r\n");
}

TEST_F(PosixRecordFiles, FileSizeLimitIsOutOfSpace) {
  RecordFiles files(posixFileSystem());  // also ignores SIGXFSZ
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without special rights.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  files.DSNAME(3, "BIG.CBL");
  files.OPEN(3, 'N');
  std::string line = repeat('B', 80);
  std::string message = failureOf([&] {
    // A hundred lines make 8200 bytes, well past 1024. Unless SIGXFSZ is ignored, the write beyond
    // the limit would end the whole test program instead of returning an error.
    for (int i = 0; i < 100; ++i) files.PUT(3, line.data(), 80);
  });
  // The limit holds for every file the process writes, so it is lifted before the check. failureOf
  // has caught the layer's failure, which is why this line is reached.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(message, "FILE3 PUT Out Of Space");
}
