// Labels table (zr612): codes of the labels file into the paragraph table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "procedure_division/labels_table.h"
#include "run/run_context.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/silent_console.h"

namespace {

class LabelsTableTest : public InTempDirTest {
 protected:
  // Loads the lines as the dialog does: FILE1 named and opened old first.
  std::vector<std::string> load(const std::vector<std::string>& lines) {
    e2e::writeFile("LABELS.VRT", e2e::crlfLines(lines));
    ctx_.files.DSNAME(1, "C:LABELS.VRT");
    ctx_.files.OPEN(1, 'O');
    ctx_.paragraphs.used = 7;
    loadLabelCodes(ctx_);
    EXPECT_FALSE(ctx_.files.isOpen(1));
    EXPECT_EQ(ctx_.paragraphs.used, 0);
    std::vector<std::string> codes;
    for (const ParagraphEntry& e : ctx_.paragraphs.entries) {
      for (int b = 0; b < 8; ++b) EXPECT_EQ(e.bytes[b], 0xFF);
      if (e.bytes[8] == 0xFF && e.bytes[9] == 0xFF) break;
      codes.emplace_back(reinterpret_cast<const char*>(e.bytes + 8), 2);
    }
    return codes;
  }

  SilentContext context_{Variant::Zr612};
  RunContext& ctx_ = *context_;
};

using Codes = std::vector<std::string>;

TEST_F(LabelsTableTest, SlotsOfALine) {
  struct Case {
    std::vector<std::string> lines;
    Codes codes;
  } cases[] = {
      {{"A1B2  C3"}, {"A1", "B2", "C3"}},
      {{" X"}, {}},
      {{"A B C"}, {"A ", "B ", "C "}},  // a blank second character stays in the code
      {{"11223344556677889900"}, {"11", "22", "33", "44", "55", "66", "77"}},  // columns 1-14 only
      {{"ZZ", "", "AA"}, {"ZZ", "AA"}},
      {{}, {}},
      {{"Q1Q1"}, {"Q1", "Q1"}},  // nothing checks that codes differ
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.lines), c.codes) << (c.lines.empty() ? "" : c.lines[0]);
}

TEST_F(LabelsTableTest, AtMost1024CodesTheRestIgnored) {
  std::vector<std::string> lines(150, "A1A2A3A4A5A6A7");  // 1050 codes
  Codes codes = load(lines);
  EXPECT_EQ(codes.size(), 1024u);
  for (int i = 1024; i < kParagraphEntries611; ++i)
    for (int b = 0; b < 10; ++b) ASSERT_EQ(ctx_.paragraphs.entries[i].bytes[b], 0xFF);
}

}  // namespace
