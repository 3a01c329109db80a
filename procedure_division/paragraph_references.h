// Paragraph references of the extended dialect: which label a word that
// equals a registered paragraph name receives, where the classic rule (every
// such word takes the label the table search finds) breaks real programs.
//
// - A paragraph name made of digits only ("3.") takes its label only where a
//   procedure name stands (after PERFORM, GO [TO], THRU, ALTER ... [PROCEED]
//   TO, INPUT/OUTPUT PROCEDURE [IS], DEBUGGING ON, the list of a GO TO ...
//   DEPENDING); elsewhere the digits are a number and stay as written.
// - A name defined in several sections keeps one label per definition. A
//   reference NAME IN SECTION (or OF) takes the label of the paragraph in the
//   named section, and the qualifier is written as it stands; an unqualified
//   reference takes the label of the paragraph in the section it stands in.
//   Where neither tells, the table search decides as in the classic rule.
//
// Promise to callers: the scan records registrations and section headers in
// source order (pass 1), pass 2 enters the same section headers in the same
// order; resolving reads the text only and writes nothing but the label.
// The state is fixed-size; sections beyond its capacity are counted but
// cannot be named by a qualifier. Used only in the extended dialect.
#pragma once

#include <cstdint>

#include "procedure_division/paragraph_table.h"

struct ProcedureContext;

constexpr int kSectionNameCapacity = 1024;
constexpr int kSectionNameLength = 31;

struct ParagraphReferences {
  struct SectionName {
    char text[kSectionNameLength];
    int length;
  };
  struct Registration {
    char name[kParagraphNameLength];
    std::uint32_t section;  // ordinal of the section it stands in; 0: none
    char label[6];
  };
  SectionName sections[kSectionNameCapacity];  // names of sections 1, 2, ...
  std::uint32_t sectionsScanned = 0;           // pass 1: sections met so far
  std::uint32_t currentSection = 0;            // pass 2: the section in hand
  Registration registrations[kRegisterLimit611];
  int registered = 0;
  bool digitNames = false;  // some registered name is made of digits only
};

// Pass 1 start and pass 2 start.
void resetParagraphReferences(ParagraphReferences& refs);
void beginReferenceLayout(ParagraphReferences& refs);

// The length of the section name when `text` (from column 8 of a header, at
// most `length` characters) is a section header: a name, blanks, and the
// word SECTION beginning no further than offset 49; 0 otherwise.
int sectionHeaderNameLength(const char* text, int length);

// Pass 1: a section header met (its name from column 8), and a short name
// registered with its label (the section it belongs to is the last met).
void rememberSection(ParagraphReferences& refs, const char* name, int length);
void rememberRegistration(ParagraphReferences& refs, const char (&name)[kParagraphNameLength], const char (&label)[6]);

// Pass 2: a header record's text (from column 8); a section header makes its
// section the one in hand.
void enterHeaderRecord(ParagraphReferences& refs, const char* text, int length);

// Walks one statement text token by token (blanks, commas, semicolons and
// parentheses separate; a period before a blank ends a sentence; literals
// are tokens), remembering what the last two tokens were, to tell whether a
// word stands where a procedure name stands. Positions are asked for in
// ascending order; each token is looked at about once.
class ReferenceScanner {
 public:
  ReferenceScanner(const char* text, int length, char quote) : text_(text), length_(length), quote_(quote) {}
  // The token that begins at `start` stands where a procedure name stands
  // (not as the section name of a qualifier). A start that begins no token
  // counts as one.
  bool referenceAt(int start);

  enum class Kind : unsigned char;
  struct Token {
    int start = 0;
    int end = 0;
    bool sentenceEnd = false;
    bool literal = false;
  };
  struct Seen {
    Kind kind{};
    bool reference = false;  // where a procedure name stands, or its qualifier
    bool inGoList = false;   // ... in the list of a GO TO
  };

 private:
  bool nextToken(int from, Token& token) const;
  Kind kindAt(const Token& token) const;
  Seen judge(const Token& token, bool& qualifierName) const;
  void take(const Token& token);

  const char* text_;
  int length_;
  char quote_;
  int position_ = 0;
  Seen last_, before_;
};

// A word of the statement text, text[start, end), that findParagraph found
// as `found`. Returns false when the word is to stay as written (digits
// where a number stands). Otherwise `label` holds the label to write and
// `resume` the position after which relabelling goes on: `end`, or the end
// of a qualifier (IN/OF and the section name), which is written unchanged.
// `scanner` walks the same text.
bool resolveParagraphReference(const ProcedureContext& ctx, ReferenceScanner& scanner, const char* text, int length,
                               int start, int end, const ParagraphEntry& found, char (&label)[6], int& resume);
