// Pass 1 building blocks: labels, the paragraph table's free entries and its
// stable sorts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "procedure_division/paragraph_table.h"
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

ParagraphEntry entry611(const char* name, int number) {
  ParagraphEntry e;
  std::memset(e.bytes, ' ', 7);
  std::memcpy(e.bytes, name, std::strlen(name));
  e.bytes[7] = static_cast<std::uint8_t>((number / 100000 % 10) << 4 | (number / 10000 % 10));
  e.bytes[8] = static_cast<std::uint8_t>((number / 1000 % 10) << 4 | (number / 100 % 10));
  e.bytes[9] = static_cast<std::uint8_t>((number / 10 % 10) << 4 | (number % 10));
  return e;
}

std::string label(const RunContext& ctx, const ParagraphEntry& e) {
  char text[6];
  labelText(ctx, e, text);
  return std::string(text, 6);
}

}  // namespace

TEST(LabelText, GeneratedLabelsAndCodes) {
  QuietConsole console;
  auto ctx = std::make_unique<RunContext>(Variant::Zr611, console, posixFileSystem());
  struct Case {
    int number;
    const char* label;
  } cases[] = {{1, "TAG001"}, {42, "TAG042"}, {999, "TAG999"}, {1000, "TG1000"}, {2047, "TG2047"}};
  for (const Case& k : cases) EXPECT_EQ(label(*ctx, entry611("P", k.number)), k.label) << k.number;

  auto ctx612 = std::make_unique<RunContext>(Variant::Zr612, console, posixFileSystem());
  ParagraphEntry e;
  std::memcpy(e.bytes, "P1     \xFFZ9", 10);
  EXPECT_EQ(label(*ctx612, e), "Z9    ");
  EXPECT_EQ(labelLength(*ctx612), 2);
  EXPECT_EQ(labelLength(*ctx), 6);
}

TEST(ParagraphTableSort, ByNameThenByLabelKeepsEqualKeysInOrder) {
  QuietConsole console;
  auto ctx = std::make_unique<RunContext>(Variant::Zr611, console, posixFileSystem());
  clearParagraphTable611(ctx->paragraphs);
  EXPECT_EQ(usedParagraphs(*ctx), 0);
  const char* names[] = {"B1", "A1", "C1", "A1", "A"};
  for (int i = 0; i < 5; ++i) ctx->paragraphs.entries[i] = entry611(names[i], i + 1);
  EXPECT_EQ(usedParagraphs(*ctx), 5);
  sortParagraphsByName(*ctx);
  const char* byName[] = {"A     TAG005", "A1    TAG002", "A1    TAG004", "B1    TAG001", "C1    TAG003"};
  for (int i = 0; i < 5; ++i) {
    const ParagraphEntry& e = ctx->paragraphs.entries[i];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.bytes), 6) + label(*ctx, e), byName[i]);
  }
  EXPECT_EQ(ctx->paragraphs.entries[5].bytes[0], 0xFF);  // free entries stay behind
  sortParagraphsByLabel(*ctx);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(label(*ctx, ctx->paragraphs.entries[i]), "TAG00" + std::to_string(i + 1));

  auto ctx612 = std::make_unique<RunContext>(Variant::Zr612, console, posixFileSystem());
  for (ParagraphEntry& e : ctx612->paragraphs.entries) std::memset(e.bytes, 0xFF, 10);
  std::memcpy(ctx612->paragraphs.entries[0].bytes, "P1     \xFFZZ", 10);
  std::memcpy(ctx612->paragraphs.entries[1].bytes, "P2     \xFF" "AA", 10);
  std::memcpy(ctx612->paragraphs.entries[2].bytes, "P0     \xFFZZ", 10);
  sortParagraphsByLabel(*ctx612);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[0].bytes), 2), "P2");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[1].bytes), 2), "P1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[2].bytes), 2), "P0");
}
