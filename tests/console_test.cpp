// Console: key decoding, field editing, message scrolling, the transcript and
// the ANSI screen, and standard input as a key source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "run/keyboard_stdin.h"
#include "run/screen_renderers.h"
#include "tests/support/scripted_console.h"

namespace {

// Decodes the bytes until the first EndOfInput, which ends the loop and is not put in the list.
// Only the kinds are kept, so a case cannot tell one Character from another; the next test
// compares the characters themselves.
std::vector<Key::Kind> kindsOf(const std::string& bytes) {
  scripted::StringBytes source(bytes);
  KeyDecoder decoder(source, 0);
  std::vector<Key::Kind> kinds;
  for (;;) {
    Key k = decoder.readKey();
    if (k.kind == Key::EndOfInput) break;
    kinds.push_back(k.kind);
  }
  return kinds;
}

TEST(KeyDecoding, BytesAndSequences) {
  using K = Key;
  // In a new case, a hex digit straight after a \x escape is read as part of that escape. "\x1bx"
  // and "\x1bOUT" work because x and O are not hex digits; an Esc followed by A would need two
  // joined literals.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Key::Kind> kinds;
  } cases[] = {
      {"CR, LF and CR LF are one Enter each", "\r\n\n\r", {K::Enter, K::Enter, K::Enter}},
      {"CR CR is two Enters", "\r\r", {K::Enter, K::Enter}},
      {"DEL is Backspace, BS a character", "\x7f\x08", {K::Backspace, K::Character}},
      {"Tab", "\t", {K::Tab}},
      {"arrows, both forms", "\x1b[D\x1b[C\x1bOD\x1bOC", {K::Left, K::Right, K::Left, K::Right}},
      {"Delete", "\x1b[3~", {K::Delete}},
      {"lone Esc at the end", "\x1b", {K::Escape}},
      {"Esc then a letter", "\x1bx", {K::Escape, K::Character}},
      {"Esc Esc", "\x1b\x1b", {K::Escape, K::Escape}},
      {"Esc then O typed", "\x1bOUT", {K::Escape, K::Character, K::Character, K::Character}},
      {"Esc then O at the end", "\x1bO", {K::Escape, K::Character}},
      {"Esc then an arrow", "\x1b\x1b[C", {K::Escape, K::Right}},
      {"other sequences have no identity",
       "\x1b[A\x1b[1;5C\x1b[15~\x1bOP",
       {K::NoIdentity, K::NoIdentity, K::NoIdentity, K::NoIdentity}},
      {"broken sequence keeps the next byte", "\x1b[3\r", {K::NoIdentity, K::Enter}},
      {"sequence cut by the end", "\x1b[", {K::NoIdentity}},
  };
  for (const auto& c : cases) EXPECT_EQ(kindsOf(c.bytes), c.kinds) << c.name;
}

// The decoder passes a control byte such as \x01 on as a Character; it is the field editor that
// ignores it. The end is read twice because a later question must meet it again instead of waiting
// for more input.
TEST(KeyDecoding, CharactersAndEndStaysEnded) {
  scripted::StringBytes source("a~ \x01");
  KeyDecoder decoder(source, 0);
  for (char expected : {'a', '~', ' ', '\x01'}) {
    Key k = decoder.readKey();
    EXPECT_EQ(k.kind, Key::Character);
    EXPECT_EQ(k.ch, expected);
  }
  EXPECT_EQ(decoder.readKey().kind, Key::EndOfInput);
  EXPECT_EQ(decoder.readKey().kind, Key::EndOfInput);
  EXPECT_FALSE(decoder.keyWaiting());
}

// An answer area of 30 positions filled the way the dialog fills it.
struct Area {
  // Has no terminating NUL, so str() passes the size explicitly. The blanks go in before the
  // preset, which may therefore be shorter than the area but must not exceed 30 characters.
  char text[30];
  explicit Area(const char* preset = "") {
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, preset, std::strlen(preset));
  }
  std::string str() const { return std::string(text, sizeof text); }
};

// Needs s to be at most 30 characters: the subtraction is unsigned, and a longer s would ask for a
// huge string and throw.
std::string padded(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

TEST(AcceptField, EditingRules) {
  struct Case {
    const char* name;
    const char* preset;
    // The cursor can reach one position past this length, and a character typed there overwrites
    // in place. With length 2 at column 10, the keys 1 2 3 fill columns 10 to 12, the cursor stays
    // at 12, and 4 replaces the 3, giving "124".
    int length;
    std::string keys;
    std::string answer;
    int cursorColumn;  // screen column of the cursor at the end (field at 10)
  } cases[] = {
      {"Enter at once keeps the area", "C:INDENT1.VRT", 13, "\n", "C:INDENT1.VRT", 10},
      {"one letter over a default", "C:INDENT1.VRT", 13, "D\n", "D:INDENT1.VRT", 11},
      {"length 2: 1 2 3 4", "", 2, "1234\n", "124", 12},
      {"Backspace moves, erases nothing", "", 3, "ABC\x1b[D\x7f\n", "ABC", 11},
      {"Delete blanks the position it moves to", "", 3, "ABC\x1b[D\x1b[3~\n", "A C", 11},
      {"Backspace and Delete stop at position 1", "XY", 3, "\x7f\x1b[D\x1b[3~Z\n", "ZY", 11},
      {"Right moves over the text, up to length+1", "ABCD", 2, "\x1b[C\x1b[C\x1b[C\x1b[CZ\n", "ABZD", 12},
      {"Tab, Ctrl+H, Esc, controls and high bytes ignored", "AB", 2, "\t\x08\x1b\x01\xc3\xa9\x1b[A\n", "AB", 10},
      {"lower case kept", "", 4, "yes\n", "yes", 13},
      {"Delete at length+1 blanks the last field position", "", 2, "12Q\x1b[3~\n", "1 Q", 11},
  };
  // Each case gets its own console and area, so unread keys or screen contents cannot leak into
  // the next one. Delete first steps left and then blanks: after ABC and Left the cursor is at
  // column 12, Delete moves it to 11 and blanks the B, leaving "A C".
  for (const auto& c : cases) {
    ScriptedConsole console(c.keys);
    Area area(c.preset);
    EXPECT_TRUE(console.acceptField(area.text, 23, 10, c.length)) << c.name;
    EXPECT_EQ(area.str(), padded(c.answer)) << c.name;
    EXPECT_EQ(console.screen().cursorRow(), 23) << c.name;
    EXPECT_EQ(console.screen().cursorColumn(), c.cursorColumn) << c.name;
  }
}

TEST(AcceptField, ShowsTypedCharactersOnlyAndLeavesTheRestOfTheRow) {
  ScriptedConsole console("AB\x1b[D\x1b[3~\n");
  // Puts the default on the screen, where the field starts at column 8, right after "Prompt: ".
  // The z still on the row at the end comes from this message, while the z in the answer comes
  // from the area's preset.
  console.showMessage("Prompt: xyz");
  Area area("xyz");
  ASSERT_TRUE(console.acceptField(area.text, 23, 8, 3));
  // Typed A B, then Delete blanked position 1 on screen and in the answer.
  EXPECT_EQ(console.row(23), "Prompt:  Bz");
  EXPECT_EQ(area.str(), padded(" Bz"));
}

TEST(AcceptField, EndOfInput) {
  {  // nothing typed: no answer
    ScriptedConsole console("");
    Area area("N");
    EXPECT_FALSE(console.acceptField(area.text, 23, 40, 3));
    EXPECT_EQ(area.str(), padded("N"));
  }
  {  // cursor keys alone are not an answer
    // Backspace counts as a cursor key here, since it changes no character of the field.
    ScriptedConsole console("\x1b[C\x7f");
    Area area;
    EXPECT_FALSE(console.acceptField(area.text, 23, 0, 3));
  }
  {  // typed characters count, as if Enter followed; the next question gets nothing
    ScriptedConsole console("IN.CBL");
    Area area;
    EXPECT_TRUE(console.acceptField(area.text, 23, 27, 15));
    EXPECT_EQ(area.str(), padded("IN.CBL"));
    Area next;
    EXPECT_FALSE(console.acceptField(next.text, 23, 28, 15));
  }
  {  // Enter, then the end: the first answer is complete, the second empty
    ScriptedConsole console("Y\n");
    Area a, b;
    EXPECT_TRUE(console.acceptField(a.text, 23, 41, 1));
    EXPECT_FALSE(console.acceptField(b.text, 23, 26, 15));
  }
}

// Only columns 76 to 79 are left for a field of length 15. A to D fill them, then E, F and G each
// overwrite column 79, so the row ends in "ABCG".
TEST(AcceptField, FieldNearTheRightEdgeStaysOnTheScreen) {
  ScriptedConsole console("ABCDEFG\n");
  Area area;
  ASSERT_TRUE(console.acceptField(area.text, 23, 76, 15));
  EXPECT_EQ(console.row(23), std::string(76, ' ') + "ABCG");
  EXPECT_EQ(console.screen().cursorColumn(), 79);
}

TEST(Messages, ScrollWriteAndTranscript) {
  ScriptedConsole console("ab\n");
  // Writing in place does not scroll, so the transcript is still empty afterwards. A row is
  // printed when a later message pushes it off row 23, by which time it also holds the typed
  // answer, as in "Name: ab".
  console.writeAt(23, 0, "ZR611 Starting");
  EXPECT_EQ(console.row(23), "ZR611 Starting");
  EXPECT_EQ(console.transcript(), "");
  console.showMessage("Title");
  EXPECT_EQ(console.row(22), "ZR611 Starting");
  EXPECT_EQ(console.row(23), "Title");
  EXPECT_EQ(console.row(24), "");
  EXPECT_EQ(console.screen().cursorColumn(), 5);
  console.showMessage("Name: ");
  Area area;
  ASSERT_TRUE(console.acceptField(area.text, 23, 6, 8));
  console.showMessage("");  // a blank row leaving row 23 is not printed
  console.showMessage("Done.");
  EXPECT_EQ(console.transcript(), "ZR611 Starting\nTitle\nName: ab\n");
  // "Done." is still on row 23 with no later message to push it out, so finish() has to print it.
  console.finish();
  EXPECT_EQ(console.transcript(), "ZR611 Starting\nTitle\nName: ab\nDone.\n");
  console.finish();  // once only
  EXPECT_EQ(console.transcript(), "ZR611 Starting\nTitle\nName: ab\nDone.\n");
}

TEST(Messages, LongTextIsCutAtColumn79AndOldRowsLeaveTheTop) {
  ScriptedConsole console;
  // Messages scroll through rows 0 to 23, which is 24 rows. Of the 30 messages numbered 0 to 29,
  // the first six are gone and 6 is at the top.
  for (int i = 0; i < 30; ++i) console.showMessage(std::to_string(i));
  EXPECT_EQ(console.row(0), "6");
  EXPECT_EQ(console.row(23), "29");
  console.showMessage(std::string(100, 'x'));
  EXPECT_EQ(console.row(23), std::string(80, 'x'));
  EXPECT_EQ(console.screen().cursorColumn(), 79);
}

TEST(Messages, FailureReportEndsOnRows23And24) {
  ScriptedConsole console;
  console.showMessage("Specify Input File DSNAME: NONE.CBL");
  // The earlier message moves up two rows, from 23 to 21, which leaves a blank row above the
  // failure text. That blank row does not appear in the transcript.
  console.showFailure("FILE1 Dataset Not Found");
  EXPECT_EQ(console.row(21), "Specify Input File DSNAME: NONE.CBL");
  EXPECT_EQ(console.row(22), "");
  EXPECT_EQ(console.row(23), "FILE1 Dataset Not Found");
  EXPECT_EQ(console.row(24), "Program Terminated By WK305 (QSAM)");
  console.finish();
  EXPECT_EQ(console.transcript(),
            "Specify Input File DSNAME: NONE.CBL\nFILE1 Dataset Not Found\nProgram Terminated By WK305 (QSAM)\n");
}

// Polling does not consume a key, and hiding keys from the poll does not discard them: the Esc is
// still there to be read once polling is turned on again.
TEST(Messages, PollSeesScriptedKeysUnlessTurnedOff) {
  ScriptedConsole console("x\x1b");
  EXPECT_TRUE(console.keyWaiting());
  EXPECT_EQ(console.readKey().ch, 'x');
  console.setKeysVisibleToPoll(false);
  EXPECT_FALSE(console.keyWaiting());
  console.setKeysVisibleToPoll(true);
  EXPECT_TRUE(console.keyWaiting());
  EXPECT_EQ(console.readKey().kind, Key::Escape);
  EXPECT_FALSE(console.keyWaiting());
}

TEST(AnsiScreen, DrawsChangedRowsAndPlacesTheCursor) {
  scripted::StringSink sink;
  AnsiRenderer ansi(sink, 40);
  scripted::StringBytes none("");
  KeyDecoder keys(none, 0);
  {
    // Lives in an inner block so that its destructor writes the closing sequence while the sink,
    // renderer and decoder still exist. The sink is cleared after each check, so every expectation
    // sees only the bytes of the latest step.
    ScreenConsole console(keys, ansi);
    console.showMessage("Hello");
    // Screen rows and columns count from 0 but the escape sequences count from 1: row 23 becomes
    // 24, and the cursor at column 5, after "Hello", becomes 6.
    EXPECT_EQ(sink.text, "\x1b[0m\x1b[H\x1b[2J\x1b[24;1HHello\x1b[K\x1b[24;6H");
    sink.text.clear();
    console.writeAt(23, 6, "you");  // only row 23 is redrawn
    EXPECT_EQ(sink.text, "\x1b[24;1HHello you\x1b[K\x1b[24;10H");
    sink.text.clear();
    // After 80 characters the cursor rests on the last column, where an erase to the end of the
    // line could wipe the final z.
    console.showMessage(std::string(80, 'z'));  // a full row is not erased after
    EXPECT_EQ(sink.text, "\x1b[23;1HHello you\x1b[K\x1b[24;1H" + std::string(80, 'z') + "\x1b[24;80H");
    sink.text.clear();
  }
  // Finish: the cursor goes under the screen.
  EXPECT_EQ(sink.text, "\x1b[24;80H\x1b[25;1H\x1b[0m\r\n");
}

TEST(AnsiScreen, ShortTerminalShowsTheBottomRows) {
  scripted::StringSink sink;
  AnsiRenderer ansi(sink, 10);
  scripted::StringBytes none("");
  KeyDecoder keys(none, 0);
  ScreenConsole console(keys, ansi);
  console.writeAt(0, 0, "top");  // above the terminal: not drawn
  EXPECT_EQ(sink.text.find("top"), std::string::npos);
  console.showMessage("bottom");
  EXPECT_NE(sink.text.find("\x1b[9;1Hbottom"), std::string::npos);
}

TEST(StandardInput, PipeBytesAreAnswersNotWaitingKeys) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "ab\x1b", 3), 3);
  // Closing the write end before reading lets the decoder meet the end right after the Esc, which
  // settles it as a lone Escape.
  close(fds[1]);
  StdinBytes bytes(fds[0], false);
  KeyDecoder keys(bytes);
  // False although three bytes are ready, because the source was created as not interactive.
  // Reading 'a' next shows that the poll took nothing.
  EXPECT_FALSE(keys.keyWaiting());  // and nothing was read by asking
  EXPECT_EQ(keys.readKey().ch, 'a');
  EXPECT_EQ(keys.readKey().ch, 'b');
  EXPECT_EQ(keys.readKey().kind, Key::Escape);  // the end follows at once
  EXPECT_EQ(keys.readKey().kind, Key::EndOfInput);
  EXPECT_EQ(keys.readKey().kind, Key::EndOfInput);
  close(fds[0]);
}

TEST(StandardInput, InteractivePollIsCheapAndLoneEscWaitsBriefly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinBytes bytes(fds[0], true);  // treated as a terminal
  // The 20 is how long the decoder waits for more bytes after an Esc before reporting it as a key
  // of its own.
  KeyDecoder keys(bytes, 20);
  EXPECT_FALSE(keys.keyWaiting());
  ASSERT_EQ(write(fds[1], "\x1b", 1), 1);
  // Right after a look the descriptor is not looked at again.
  EXPECT_FALSE(keys.keyWaiting());
  // Sleeps 10 ms so that the next poll looks at the descriptor again. The poll before it has to
  // follow the first one closely, or it would already see the Esc.
  usleep(10000);
  EXPECT_TRUE(keys.keyWaiting());
  EXPECT_EQ(keys.readKey().kind, Key::Escape);  // nothing followed within the wait
  // The whole sequence is written at once, so its remaining bytes are there when the decoder looks
  // past the Esc and it becomes Right, not Escape.
  ASSERT_EQ(write(fds[1], "\x1b[C", 3), 3);
  EXPECT_EQ(keys.readKey().kind, Key::Right);
  close(fds[1]);
  EXPECT_EQ(keys.readKey().kind, Key::EndOfInput);
  close(fds[0]);
}

}  // namespace
