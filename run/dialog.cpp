/*
 * Puts the start-up questions to the user one after another and turns the answers into run
 * options, named files and loaded tables. Each question goes through one shared answer area, which
 * the next question overwrites, so an answer is taken out before anything else is asked. Files are
 * named, opened and loaded as soon as their question is answered, and a cancelled question leaves
 * by exception, with the earlier steps already done.
 */
#include "run/dialog.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal/decimal_field.h"
#include "files/indent_table.h"
#include "procedure_division/labels_table.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace {

constexpr int kAnswerArea = 30;
constexpr int kMessageRow = 23;
constexpr int kNameLength = 15;
constexpr int kLowestMargin = 25;
constexpr int kHighestMargin = 45;

class Dialog {
 public:
  explicit Dialog(RunContext& ctx) : ctx_(ctx), options_(ctx.options) {}
  void run();

 private:
  // Shows the prompt, fills the answer area with the preset and lets the
  // user edit the field; a keyboard that ended with nothing typed cancels.
  void ask(std::string_view prompt, int column, int length, std::string_view preset);
  // A file-name question: "#" first cancels; the name is stored up to the
  // answer's first blank, at most 15 characters.
  void askFileName(std::string_view prompt, int column, int length, std::string_view preset, char (&name)[kNameLength]);
  // Only the first character counts, so a blank answer means no.
  bool yes() const { return answer_[0] == 'Y' || answer_[0] == 'y'; }
  void askPictureMargin();
  // "ZR611 <text>" or "ZR612 <text>" into message_.
  std::string_view titled(std::string_view text);

  RunContext& ctx_;
  RunOptions& options_;
  char answer_[kAnswerArea];
  // titled() returns a view into this buffer, so its text lasts only until the next titled() call.
  char message_[48];
};

std::string_view Dialog::titled(std::string_view text) {
  std::size_t n = 0;
  for (const char* t = ctx_.programTitle(); *t && n < sizeof message_; ++t) message_[n++] = *t;
  if (n < sizeof message_) message_[n++] = ' ';
  for (char ch : text)
    if (n < sizeof message_) message_[n++] = ch;
  return std::string_view(message_, n);
}

// The column equals the length of the prompt up to the field, so a preset spelled out in the
// prompt is edited in place; rewording a prompt means changing its column too.
void Dialog::ask(std::string_view prompt, int column, int length, std::string_view preset) {
  // Blanks from the previous answer's end onward matter: the callers take a blank as "nothing
  // entered" or as the end of the answer.
  std::memset(answer_, ' ', sizeof answer_);
  std::memcpy(answer_, preset.data(), preset.size() < sizeof answer_ ? preset.size() : sizeof answer_);
  ctx_.console.showMessage(prompt);
  if (!ctx_.console.acceptField(answer_, kMessageRow, column, length)) throw RunCancelled{};
}

void Dialog::askFileName(std::string_view prompt, int column, int length, std::string_view preset,
                         char (&name)[kNameLength]) {
  ask(prompt, column, length, preset);
  if (answer_[0] == '#') throw RunCancelled{};
  // The name is blank-padded without a terminating zero, so users pass its length along:
  // C:LABELS.VRT is 12 characters and 3 blanks. An empty answer gives 15 blanks.
  std::memset(name, ' ', sizeof name);
  for (int i = 0; i < kNameLength && answer_[i] != ' '; ++i) name[i] = answer_[i];
}

// Asks until the field is left blank or holds an accepted number; a blank leaves both margin
// options as they were.
void Dialog::askPictureMargin() {
  DecimalField lowest, highest;
  readDecimal(std::string_view("25"), lowest);
  readDecimal(std::string_view("45"), highest);
  for (;;) {
    ask("Specify Picture Clause Margin (25-45):", 39, 2, "");
    if (answer_[0] == ' ') return;  // no margin
    int n = 0;
    while (n < kAnswerArea && answer_[n] != ' ') ++n;
    DecimalField margin;
    readDecimal(std::string_view(answer_, static_cast<std::size_t>(n)), margin);
    char belowLowest = ' ', aboveHighest = ' ';
    compareDecimal(margin, lowest, belowLowest);
    compareDecimal(margin, highest, aboveHighest);
    bool foreign = (margin.bytes[0] & 0x40) != 0;
    bool rejected = (margin.bytes[0] & 0x80) != 0;
    // Each compare reports the entry as higher, equal or lower than the bound. An entry of 45
    // gives H against 25 and E against 45 and passes; 46 gives H against 45 and fails.
    if (!foreign && !rejected && (belowLowest == 'H' || belowLowest == 'E') &&
        (aboveHighest == 'L' || aboveHighest == 'E')) {
      std::uint8_t binary[4] = {0, 0, 0, 0};
      decimalToBinary(binary, margin);
      // The four bytes come high-order first: 0, 0, 0, 30 make 30. The range is tested again on
      // this integer, since it is what gets stored.
      int value = (binary[0] << 24) | (binary[1] << 16) | (binary[2] << 8) | binary[3];
      if (value >= kLowestMargin && value <= kHighestMargin) {
        options_.pictureMargin = value;
        // A margin of 40 puts the clause in column 41.
        options_.clauseColumn = value + 1;
        return;
      }
    }
    ctx_.console.showMessage("Error in Margin Specification - Retry Entry");
  }
}

void Dialog::run() {
  Console& console = ctx_.console;
  console.writeAt(kMessageRow, 0, titled("Starting"));
  console.showMessage("Bramox COBOL Source Program Reiteration");

  ask("Specify Program Name:", 22, 8, "");
  std::memcpy(options_.programName, answer_, sizeof options_.programName);

  ask("Specify Quote Symbol (S or D):", 31, 1, "");
  // A blank, S or s selects the apostrophe; anything else, not just D, selects the double quote.
  options_.quoteChar = (answer_[0] == ' ' || answer_[0] == 'S' || answer_[0] == 's') ? '\'' : '"';

  ask("Recompose Procedure Division Only(Y/N)? N", 40, 3, "N");
  options_.procedureDivisionOnly = yes();

  if (!options_.procedureDivisionOnly) {
    console.showMessage("Specify the lowest 6 data level-numbers beyond 01 to be used in the program,");
    ask("by overkeying where required: 03,05,07,09,11,13", 30, 17, "03,05,07,09,11,13");
    // Each number takes two characters and a separator, so number i starts at 3 * i: the third,
    // 07, is at offset 6. The separators are skipped unchecked.
    for (int i = 0; i < 6; ++i) std::memcpy(options_.levelTable[i], answer_ + 3 * i, 2);

    ask("Use Short Form of FILLER (Y/N)?", 32, 4, "");
    if (yes()) std::memcpy(options_.fillerWord, "FIL    ", sizeof options_.fillerWord);

    ask("Use Short Form of PICTURE (Y/N)?", 33, 4, "");
    if (yes()) std::memcpy(options_.pictureWord, "PIC     ", sizeof options_.pictureWord);

    askPictureMargin();
  }

  if (ctx_.is612()) {
    // This variant is not asked for the margin; it is fixed at 12.
    options_.procedureBMargin = 12;
    askFileName("Specify Labels File DSNAME: C:LABELS.VRT", 28, 15, "C:LABELS.VRT", options_.labelsFileName);
    ctx_.files.DSNAME(FileNumber::File1, std::string_view(options_.labelsFileName, kNameLength));
    ctx_.files.OPEN(FileNumber::File1, 'O');
    loadLabelCodes(ctx_);
  } else {
    ask("Specify Procedure Division B Margin (12/16): 12", 45, 2, " 2");
    // The preset leaves the first position blank, and only the second is tested: 2 gives 12,
    // anything else 16.
    options_.procedureBMargin = answer_[1] == '2' ? 12 : 16;
  }

  askFileName("Specify Primary Indent Table DSNAME: C:INDENT1.VRT", 37, 13, "C:INDENT1.VRT", options_.primaryTableName);
  loadIndentTable(ctx_, ctx_.primaryTable, options_.primaryTableName);

  askFileName("Specify Auxilliary Indent Table DSNAME: C:INDENT2.VRT", 40, 13, "C:INDENT2.VRT",
              options_.auxiliaryTableName);
  loadIndentTable(ctx_, ctx_.auxiliaryTable, options_.auxiliaryTableName);

  askFileName("Specify Input File DSNAME:", 27, 15, "", options_.inputFileName);
  ctx_.files.DSNAME(kInputFile, std::string_view(options_.inputFileName, kNameLength));
  ctx_.files.OPEN(kInputFile, 'O');

  askFileName("Specify Workfile DSNAME: C:REWRITE.WRK", 25, 15, "C:REWRITE.WRK", options_.workFileName);
  // The work file is only named here, while the input and output files are also opened.
  ctx_.files.DSNAME(kWorkFile, std::string_view(options_.workFileName, kNameLength));

  askFileName("Specify Output File DSNAME:", 28, 15, "", options_.outputFileName);
  ctx_.files.DSNAME(kOutputFile, std::string_view(options_.outputFileName, kNameLength));
  ctx_.files.OPEN(kOutputFile, 'N');

  ask("Do you want Statement XREF Report (Y/N)?", 41, 1, "");
  options_.xrefAnswer = answer_[0];

  console.showMessage(titled("Beginning Reiteration Run"));
}

}  // namespace

void runDialog(RunContext& ctx) { Dialog(ctx).run(); }
