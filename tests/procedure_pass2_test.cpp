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
#include "tests/support/silent_console.h"

namespace {

struct Context {
  SilentContext ctx;
  explicit Context(Variant v) : ctx(v) {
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

TEST(Normalise, BlanksShrinkOutsideLiteralsAndOtherBytesStay) {
  const std::string mark(1, kEndMark);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"   MOVE   A  TO B.  ", "MOVE A TO B. "},
      {"  X  " + mark + mark + "  Y" + mark, "X " + mark + mark + " Y" + mark},  // 0xFC is text here
      {"DISPLAY 'A   B'   C", "DISPLAY 'A   B' C"},
      {"DISPLAY 'IT''S  X'  Y", "DISPLAY 'IT''S  X' Y"},
      {"DISPLAY 'OPEN   TO THE END", "DISPLAY 'OPEN   TO THE END"},
      {"     ", ""},
      {mark + mark + mark, mark + mark + mark},
  };
  Context c(Variant::Zr611);
  for (const Case& k : cases) {
    std::string out(k.in.size(), '?');
    int n = normaliseStatementText(k.in.data(), static_cast<int>(k.in.size()), '\'', out.data());
    EXPECT_EQ(out.substr(0, n), k.out) << k.in;
  }
}

// Normalising piece by piece, as pass 2 does while it collects the text,
// gives what normalising the joined pieces gives, wherever they are cut.
TEST(Normalise, PieceByPieceAsWhole) {
  std::mt19937 random(72);
  const char alphabet[] = {' ', ' ', ' ', 'A', 'B', '\'', '.', kEndMark};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % sizeof alphabet];
    if (round % 7 == 0) text.insert(0, std::string(random() % 20, ' '));
    std::string whole(text.size(), '?');
    whole.resize(static_cast<std::size_t>(
        normaliseStatementText(text.data(), static_cast<int>(text.size()), '\'', whole.data())));
    std::string pieces(text.size(), '?');
    int written = 0;
    bool inLiteral = false;
    for (int at = 0; at < static_cast<int>(text.size());) {
      const int piece = std::min(static_cast<int>(text.size()) - at, static_cast<int>(random() % 12));
      normaliseAppend(text.data() + at, piece, '\'', pieces.data(), written, inLiteral);
      at += piece;
    }
    pieces.resize(static_cast<std::size_t>(written));
    ASSERT_EQ(pieces, whole) << "'" << text << "'";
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

// The name set only rules names out: with it, every lookup gives the entry
// the probes alone give, names registered twice or more among them.
TEST(FindParagraph, NameSetGivesWhatTheProbesGive) {
  std::mt19937 random(612);
  for (Variant v : {Variant::Zr611, Variant::Zr612}) {
    for (int size : {1, 3, 17, 600, 900}) {
      Context c(v);
      std::vector<std::string> names, codes;
      for (int i = 0; i < size; ++i) names.push_back(name(static_cast<int>(random() % (size / 2 + 1))));
      for (int i = 0; i < size; ++i) codes.push_back(std::string{char('A' + i % 26), char('A' + i / 26 % 26)});
      c.registerNames(names, codes);
      ASSERT_TRUE(c.ctx->paragraphs.nameSetBuilt);
      std::vector<const ParagraphEntry*> withSet;
      std::vector<std::string> keys = names;
      for (int i = 0; i < 50; ++i) keys.push_back(name(size + i));
      for (const std::string& k : keys) {
        char key[7];
        std::memset(key, ' ', 7);
        std::memcpy(key, k.data(), k.size());
        withSet.push_back(findParagraph(*c.ctx, key));
        if (withSet.back()) {
          ASSERT_TRUE(mayBeParagraphName(c.ctx->paragraphs, k[0], static_cast<int>(k.size()))) << k;
        }
      }
      EXPECT_FALSE(mayBeParagraphName(c.ctx->paragraphs, 'P', 7));  // the names are P0 ... P99999
      EXPECT_FALSE(mayBeParagraphName(c.ctx->paragraphs, 'Q', 2));
      c.ctx->paragraphs.nameSetBuilt = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        char key[7];
        std::memset(key, ' ', 7);
        std::memcpy(key, keys[i].data(), keys[i].size());
        ASSERT_EQ(withSet[i], findParagraph(*c.ctx, key)) << keys[i] << " in " << size;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Whole division runs: pass 1, pass 2 and the end of the run.

#include "procedure_division/procedure_scan.h"
#include "tests/support/run_harness.h"
#include "tests/support/source_lines.h"

namespace {

using cards::src;

// A numbered output line: the sequence number, then columns 7-72, then the
// program name.
std::string out(int number, const std::string& fromColumn7 = "") {
  return cards::numbered(number, fromColumn7, "PROCTEST");
}
std::string outAt8(int number, const std::string& fromColumn8) { return out(number, " " + fromColumn8); }

struct Division {
  harness::RunOutcome outcome;
  std::string lastPrepared;  // the last text handed to the statement layout
  bool prefixBlank = false;
};

Division runDivision(const std::vector<std::string>& lines, Variant variant = Variant::Zr611) {
  harness::RunSetup setup;
  setup.variant = variant;
  RunOptions::setName(setup.options.workFileName, "C:WORK.WRK");
  std::memcpy(setup.options.programName, "PROCTEST", 8);
  setup.input = lines;
  setup.currentCard = src("PROCEDURE DIVISION.");
  Division d;
  setup.inspect = [&d](RunContext& ctx) {
    d.lastPrepared = std::string(ctx.procedure.prepared + 2);
    d.prefixBlank = ctx.procedure.prepared[0] == ' ' && ctx.procedure.prepared[1] == ' ';
  };
  d.outcome = harness::run(setup, harness::fromStage(Stage::ProcedureScan, [](RunContext& ctx) {
                             std::memset(ctx.procedure.prepared, 0, sizeof ctx.procedure.prepared);
                           }));
  return d;
}

}  // namespace

TEST(PassTwo, HeadersCommentsCopiedLinesAndLabelsWithoutText) {
  Division d = runDivision({src("MAIN SECTION."), src("P1."), src("COMMENT", '*'), src("+COPIED"), src("P2."),
                            src("LONGPARAGRAPH."), src("P3.")});
  EXPECT_EQ(d.outcome.exitStatus, 0);
  std::vector<std::string> expected = {
      out(1),
      outAt8(2, "    EJECT"),
      out(3),
      outAt8(4, "PROCEDURE DIVISION."),
      out(5),
      outAt8(6, "MAIN SECTION."),
      outAt8(7, "TAG001."),  // a label whose paragraph has no text stands alone
      out(8, "*COMMENT"),
      outAt8(9, "+COPIED"),
      outAt8(10, "TAG002."),
      out(11),
      outAt8(12, "LONGPARAGRAPH."),
      outAt8(13, "TAG003."),
      out(14),
      outAt8(15, "END-OF-SOURCE-LISTING."),
  };
  EXPECT_EQ(d.outcome.output, expected);
  EXPECT_FALSE(d.outcome.exists("WORK.WRK"));
}

TEST(PassTwo, ContinuedLiteralJoinsAndAPeriodInColumn72EndsItsSentence) {
  std::string literal = "    DISPLAY 'ABC" + std::string(49, 'X');  // to column 72
  std::string period = "    MOVE " + std::string(55, 'A') + ".";    // period in column 72
  Division first = runDivision({src(literal), src("    'DEF' UPON X.", '-')});
  EXPECT_EQ(first.lastPrepared, "DISPLAY 'ABC" + std::string(49, 'X') + "DEF' UPON X. ");
  EXPECT_TRUE(first.prefixBlank);
  Division second = runDivision({src("P1."), src(period), src("    GO TO P1.")});
  EXPECT_EQ(second.lastPrepared, "MOVE " + std::string(55, 'A') + ". GO TO TAG001. ");
  // The end of the line separates a word ending in column 72 from the next
  // line's first word.
  std::string word = "    MOVE " + std::string(56, 'A');
  Division third = runDivision({src("P1."), src(word), src("    BC TO X.")});
  EXPECT_EQ(third.lastPrepared, "MOVE " + std::string(56, 'A') + " BC TO X. ");
  // Text that ends inside an open literal takes the next line on directly.
  Division fourth = runDivision({src("P1."), src(literal), src("    DEF' UPON X.")});
  EXPECT_EQ(fourth.lastPrepared, "DISPLAY 'ABC" + std::string(49, 'X') + "DEF' UPON X. ");
}

TEST(PassTwo, ContinuationWithoutQuoteWritesTheErrorBlockAroundAPendingLabel) {
  Division d = runDivision({src("P1."), src("    MORE TEXT", '-'), src("P2.")});
  EXPECT_EQ(d.outcome.exitStatus, 1);
  std::vector<std::string> expected = {
      out(1),
      outAt8(2, "    EJECT"),
      out(3),
      outAt8(4, "PROCEDURE DIVISION."),
      out(5, "*"),
      out(6, "*** ERROR ***"),
      out(7, "*"),
      outAt8(8, "    MORE TEXT"),
      out(9, "*"),
      out(10, "*************"),
      out(11, "*"),
      outAt8(12, "TAG001."),  // the label waited outside the block
      outAt8(13, "TAG002."),
      out(14),
      outAt8(15, "END-OF-SOURCE-LISTING."),
  };
  EXPECT_EQ(d.outcome.output, expected);
  ASSERT_FALSE(d.outcome.messages.empty());
  EXPECT_EQ(d.outcome.messages.back(), "ZR611 Terminating With Error(s).");
  EXPECT_FALSE(d.outcome.exists("WORK.WRK"));
}

TEST(PassTwo, StatementTextOf10000CharactersEndsTheRunWithM) {
  // Each line adds columns 12-72: 61 characters. 163 lines hold 9943.
  // A continuation line adds what follows its first quote: with the quote in
  // column 16, 56 characters (9999 in all); in column 15, 57 (10000).
  std::vector<std::string> lines(163, src("    MOVE A TO B"));
  lines.push_back(src("        'X", '-'));
  EXPECT_EQ(runDivision(lines).outcome.exitStatus, 0);
  lines.back() = src("       'X", '-');
  EXPECT_EQ(runDivision(lines).outcome.exitStatus, 1);
  lines.back() = src("    MOVE C TO D");
  Division d = runDivision(lines);
  EXPECT_EQ(d.outcome.exitStatus, 1);
  const std::vector<std::string>& output = d.outcome.output;
  ASSERT_GE(output.size(), 2u);
  EXPECT_EQ(output[output.size() - 2], e2e::card(src("    MOVE C TO D")));  // the last line read
  EXPECT_EQ(output.back(), e2e::card("TERMINATING WITH ERROR M"));
}
