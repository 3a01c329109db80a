// Pass 2 preparation of statement text: blank normalisation, relabelling
// through the paragraph table, and the table search that relabelling uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "procedure_division/paragraph_table.h"
#include "procedure_division/relabel.h"
#include "procedure_division/work_record.h"
#include "run/run_context.h"

namespace {

struct QuietConsole : Console {
  void showMessage(std::string_view) override {}
  void writeAt(int, int, std::string_view) override {}
  bool acceptField(char*, int, int, int) override { return false; }
  bool keyWaiting() override { return false; }
  Key readKey() override { return {}; }
  void showFailure(std::string_view) override {}
  void finish() override {}
};

struct Context {
  QuietConsole console;
  std::unique_ptr<RunContext> ctx;
  explicit Context(Variant v) : ctx(std::make_unique<RunContext>(v, console, posixFileSystem())) {
    if (v == Variant::Zr611) {
      clearParagraphTable611(ctx->paragraphs);
    } else {
      for (ParagraphEntry& e : ctx->paragraphs.entries) std::memset(e.bytes, 0xFF, 10);
    }
  }
  // Registers the names in this order (labels 1, 2, ... or the given codes)
  // and sorts the table as the end of pass 1 does.
  void registerNames(const std::vector<std::string>& names, const std::vector<std::string>& codes = {}) {
    ParagraphTable& t = ctx->paragraphs;
    for (std::size_t i = 0; i < names.size(); ++i) {
      ParagraphEntry& e = t.entries[t.used];
      std::memset(e.bytes, ' ', 7);
      std::memcpy(e.bytes, names[i].data(), names[i].size());
      int n = ++t.used;
      if (ctx->is612()) {
        e.bytes[7] = 0xFF;
        e.bytes[8] = codes[i][0];
        e.bytes[9] = codes[i][1];
      } else {
        e.bytes[7] = static_cast<std::uint8_t>((n / 100000 % 10) << 4 | (n / 10000 % 10));
        e.bytes[8] = static_cast<std::uint8_t>((n / 1000 % 10) << 4 | (n / 100 % 10));
        e.bytes[9] = static_cast<std::uint8_t>((n / 10 % 10) << 4 | (n % 10));
      }
    }
    sortParagraphsByName(*ctx);
  }
  std::string labelOf(const std::string& name) {
    char key[7];
    std::memset(key, ' ', 7);
    std::memcpy(key, name.data(), name.size());
    const ParagraphEntry* e = findParagraph(*ctx, key);
    if (!e) return "-";
    char label[6];
    labelText(*ctx, *e, label);
    return std::string(label, 6);
  }
  std::string prepare(const std::string& text) {
    std::vector<char> normal(text.size() + 1);
    int n = normaliseStatementText(text.data(), static_cast<int>(text.size()), ctx->options.quoteChar, normal.data());
    std::vector<char> out(text.size() * 4 + 8);
    int m = relabelStatementText(*ctx, normal.data(), n, out.data(), static_cast<int>(out.size()));
    return std::string(out.data(), m);
  }
};

std::string name(int i) {
  // Distinct names of 1 to 7 characters.
  std::string s = "P" + std::to_string(i);
  return s.substr(0, 7);
}

}  // namespace

TEST(Normalise, BlanksShrinkOutsideLiteralsAndEndMarksVanish) {
  const std::string mark(1, kEndMark);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"   MOVE   A  TO B.  ", "MOVE A TO B. "},
      {mark + mark + "  X" + mark + mark + "  Y", "X Y"},
      {"DISPLAY 'A   B'   C", "DISPLAY 'A   B' C"},
      {"DISPLAY 'IT''S  X'  Y", "DISPLAY 'IT''S  X' Y"},
      {"DISPLAY 'OPEN   TO THE END", "DISPLAY 'OPEN   TO THE END"},
      {"     ", ""},
      {mark + mark + mark, ""},
  };
  Context c(Variant::Zr611);
  for (const Case& k : cases) {
    std::string out(k.in.size(), '?');
    int n = normaliseStatementText(k.in.data(), static_cast<int>(k.in.size()), '\'', out.data());
    EXPECT_EQ(out.substr(0, n), k.out) << k.in;
  }
}

TEST(Relabel, ReplacesWordsThatAreParagraphNames) {
  Context c(Variant::Zr611);
  c.registerNames({"P1", "INIT", "P2", "EXIT-7", "LONGER7"});
  struct Case {
    std::string in, out;
  } cases[] = {
      {"PERFORM P1.", "PERFORM TAG001."},
      {"PERFORM INIT THRU EXIT-7.", "PERFORM TAG002 THRU TAG004."},
      {"GO TO P1 P2 DEPENDING ON X.", "GO TO TAG001 TAG003 DEPENDING ON X."},
      {"GO TO P1,P2 DEPENDING ON X.", "GO TO TAG001,TAG003 DEPENDING ON X."},
      {"GO TO P1;P2", "GO TO TAG001;TAG003"},
      {"MOVE A(P1) TO B(P2 , 3)", "MOVE A(TAG001) TO B(TAG003 , 3)"},
      {"MOVE X-P1 TO +P1", "MOVE X-P1 TO +P1"},
      {"DISPLAY 'P1' P1 'GO TO P2'", "DISPLAY 'P1' TAG001 'GO TO P2'"},
      {"DISPLAY 'P1 P1", "DISPLAY 'P1 P1"},  // an open literal runs to the end
      {"P1", "TAG001"},                      // the start counts as after a blank
      {"PERFORM LONGER7 LONGER77 P1X P1.P2", "PERFORM TAG005 LONGER77 P1X TAG001.P2"},
      {"MOVE TABLE-ENTRY(P2) TO Z", "MOVE TABLE-ENTRY(TAG003) TO Z"},
      {"MOVE A(P1(2)) TO Z", "MOVE A(P1(2)) TO Z"},  // "(" does not end a word
  };
  for (const Case& k : cases) EXPECT_EQ(c.prepare(k.in), k.out) << k.in;
}

TEST(Relabel, QuotationMarkDelimitsLiteralsWhenChosen) {
  Context c(Variant::Zr611);
  c.ctx->options.quoteChar = '"';
  c.registerNames({"P1"});
  // The apostrophe is then an ordinary character: 'P1' is one word, and the
  // P1 after it is written against a preceding character.
  EXPECT_EQ(c.prepare("DISPLAY \"P1\"  'P1' P1 'P1"), "DISPLAY \"P1\" 'P1' TAG001 'P1");
}

TEST(Relabel, Zr612UsesTheTwoCharacterCode) {
  Context c(Variant::Zr612);
  c.registerNames({"P1", "P2"}, {"ZZ", "AA"});
  EXPECT_EQ(c.prepare("PERFORM P1 THRU P2."), "PERFORM ZZ THRU AA.");
}

TEST(Relabel, TextGrowsPastTheStatementLimitWithoutBeingCut) {
  Context c(Variant::Zr611);
  c.registerNames({"A"});
  std::string text;
  while (text.size() < kStatementLimit - 2) text += "A ";
  std::string out = c.prepare(text);
  std::string expected;
  for (std::size_t i = 0; i < text.size() / 2; ++i) expected += "TAG001 ";
  EXPECT_TRUE(out == expected);
  EXPECT_GT(out.size(), 30000u);
  EXPECT_LE(out.size() + 2, static_cast<std::size_t>(kPreparedSize));
}

TEST(FindParagraph, FindsEveryDistinctNameAtEveryTableSize) {
  for (Variant v : {Variant::Zr611, Variant::Zr612}) {
    int limit = v == Variant::Zr611 ? kRegisterLimit611 : kRegisterLimit612;
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 32, 33, 100, 511, 512, 513, 899, 900, 1023, 1500, 2047}) {
      if (size > limit) continue;
      Context c(v);
      std::vector<std::string> names, codes;
      for (int i = 0; i < size; ++i) names.push_back(name(i));
      std::shuffle(names.begin(), names.end(), random);
      for (int i = 0; i < size; ++i) codes.push_back(std::string{char('A' + i % 26), char('A' + i / 26 % 26)});
      c.registerNames(names, codes);
      for (const std::string& n : names) ASSERT_NE(c.labelOf(n), "-") << n << " in " << size;
      for (const char* absent : {"A", "P", "ZZZZZZZ", "P10000", "       "})
        EXPECT_EQ(c.labelOf(absent), "-") << absent << " in " << size;
    }
  }
}

TEST(FindParagraph, NameRegisteredTwiceGivesTheEntryTheProbesMeetFirst) {
  // Sorted: P1 (TAG002), P1 (TAG003), Q (TAG001). The probes come down from
  // entry 1023 to entry 1, the second P1.
  Context c(Variant::Zr611);
  c.registerNames({"Q", "P1", "P1"});
  EXPECT_EQ(c.labelOf("P1"), "TAG003");
  // Sorted: B, B, B: the probes come down to entry 3 (free), then entry 1.
  Context d(Variant::Zr611);
  d.registerNames({"B", "B", "B"});
  EXPECT_EQ(d.labelOf("B"), "TAG002");
  // Sorted: A, B, B, B: entry 3 is the last B.
  Context e(Variant::Zr611);
  e.registerNames({"A", "B", "B", "B"});
  EXPECT_EQ(e.labelOf("B"), "TAG004");
  // zr612 starts at entry 511 and meets entry 1 the same way.
  Context f(Variant::Zr612);
  f.registerNames({"B", "B", "B"}, {"X1", "X2", "X3"});
  EXPECT_EQ(f.labelOf("B"), "X2    ");
}
