// Paragraph references of the extended dialect.
#include "procedure_division/paragraph_references.h"

#include <cstring>

#include "procedure_division/procedure_context.h"

namespace {

// The word SECTION begins no further right than column 57.
constexpr int kSectionWordLastOffset = 57 - 8;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the text is folded to upper case, so `word` must be given in capitals.
bool sameWord(const char* text, int length, const char* word) {
  int n = static_cast<int>(std::strlen(word));
  if (length != n) return false;
  for (int i = 0; i < n; ++i)
    if (upper(text[i]) != word[i]) return false;
  return true;
}

bool sameName(const char* a, int aLength, const char* b, int bLength) {
  if (aLength != bLength) return false;
  for (int i = 0; i < aLength; ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool isDigits(const char* text, int length) {
  // An empty text is no number; an all-blank name, stripped to length 0, therefore does not count
  // as a digit name.
  if (length == 0) return false;
  for (int i = 0; i < length; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

// --- Where a procedure name stands --------------------------------------

enum class ReferenceScanner::Kind : unsigned char {
  // None must stay first: its value is zero, which is what a default Seen{} holds at the start and
  // after each sentence end.
  None,  // nothing seen since the sentence began
  Other,
  Literal,
  Perform,
  Go,
  To,
  Thru,
  Alter,
  Proceed,
  Procedure,
  Is,
  Debugging,
  On,
  Qualifier,  // IN, OF
  Times,
};

namespace {

using Kind = ReferenceScanner::Kind;

Kind kindOfWord(const char* text, int length) {
  struct Keyword {
    const char* word;
    Kind kind;
  };
  static constexpr Keyword keywords[] = {
      {"PERFORM", Kind::Perform}, {"GO", Kind::Go},
      {"TO", Kind::To},           {"THRU", Kind::Thru},
      {"THROUGH", Kind::Thru},    {"ALTER", Kind::Alter},
      {"PROCEED", Kind::Proceed}, {"PROCEDURE", Kind::Procedure},
      {"IS", Kind::Is},           {"DEBUGGING", Kind::Debugging},
      {"ON", Kind::On},           {"IN", Kind::Qualifier},
      {"OF", Kind::Qualifier},    {"TIMES", Kind::Times},
  };
  for (const Keyword& k : keywords)
    if (sameWord(text, length, k.word)) return k.kind;
  return Kind::Other;
}

// The period is missing here because its meaning depends on the character after it; nextToken
// decides that.
bool separates(char c) { return c == ' ' || c == ',' || c == ';' || c == '(' || c == ')'; }

}  // namespace

bool ReferenceScanner::nextToken(int from, Token& token) const {
  const char* text = text_;
  const int length = length_;
  // In "3.5" the period is followed by a digit and stays inside the word; in "3. " or at the very
  // end of the text it becomes a token of its own.
  auto endsSentence = [&](int p) { return text[p] == '.' && (p + 1 == length || text[p + 1] == ' '); };
  int p = from;
  while (p < length && separates(text[p])) ++p;
  if (p >= length) return false;
  token = Token{};
  token.start = p;
  if (endsSentence(p)) {
    token.sentenceEnd = true;
    token.end = p + 1;
  } else if (text[p] == quote_) {
    token.literal = true;
    ++p;
    while (p < length && text[p] != quote_) ++p;
    // A literal without a closing quote runs to the end of the text, so no word inside it is taken
    // for a name.
    token.end = p < length ? p + 1 : p;
  } else {
    while (p < length && !separates(text[p]) && text[p] != quote_ && !endsSentence(p)) ++p;
    token.end = p;
  }
  return true;
}

ReferenceScanner::Kind ReferenceScanner::kindAt(const Token& token) const {
  if (token.literal) return Kind::Literal;
  return kindOfWord(text_ + token.start, token.end - token.start);
}

// Judges a token from the two before it, last_ and before_, and changes neither, so referenceAt
// can ask about a word without consuming it.
ReferenceScanner::Seen ReferenceScanner::judge(const Token& token, bool& qualifierName) const {
  qualifierName = false;
  Seen seen;
  seen.kind = kindAt(token);
  // A keyword is not a reference itself. In PERFORM A THRU B, THRU moves A into before_, where the
  // Thru case below finds its reference flag and passes it on to B.
  if (seen.kind != Kind::Other) return seen;
  if (last_.kind == Kind::Qualifier && before_.reference) {
    // The section name of a qualified reference carries the reference on:
    // a THRU or the rest of a GO TO list may follow.
    qualifierName = true;
    seen.reference = true;
    seen.inGoList = before_.inGoList;
    return seen;
  }
  switch (last_.kind) {
    case Kind::Perform: {
      // PERFORM 3 TIMES: the digits are the count of an in-line PERFORM.
      Token next;
      // The count is recognised only by looking one token ahead; in PERFORM 3 THRU 5 the next word
      // is not TIMES, so 3 is a procedure name.
      seen.reference = !(nextToken(token.end, next) && !next.sentenceEnd && kindAt(next) == Kind::Times);
      break;
    }
    case Kind::Go: seen.reference = seen.inGoList = true; break;
    case Kind::Alter:
    case Kind::Procedure: seen.reference = true; break;
    case Kind::Is: seen.reference = before_.kind == Kind::Procedure; break;
    case Kind::On: seen.reference = before_.kind == Kind::Debugging; break;
    case Kind::To:
      // GO TO, PROCEED TO, and ALTER name TO name.
      seen.reference = before_.kind == Kind::Go || before_.kind == Kind::Proceed || before_.reference;
      seen.inGoList = before_.kind == Kind::Go;
      break;
    case Kind::Thru: seen.reference = before_.reference; break;
    case Kind::Other:
      // GO TO name name ... DEPENDING ON
      seen.reference = seen.inGoList = last_.reference && last_.inGoList;
      break;
    default: break;
  }
  return seen;
}

void ReferenceScanner::take(const Token& token) {
  if (token.sentenceEnd) {
    // Both tokens are forgotten, so a verb cannot influence words beyond the period that ends its
    // sentence.
    last_ = before_ = Seen{};
    return;
  }
  bool qualifierName;
  Seen seen = judge(token, qualifierName);
  before_ = last_;
  last_ = seen;
}

// Takes the tokens before `start` but leaves the one at `start` untaken, so the same position may
// be asked for again. An earlier position may not: its token is already passed, and the answer
// would be true without any judgement.
bool ReferenceScanner::referenceAt(int start) {
  Token token;
  while (nextToken(position_, token) && token.start < start) {
    take(token);
    position_ = token.end;
  }
  if (!nextToken(position_, token) || token.start != start) return true;
  bool qualifierName;
  Seen seen = judge(token, qualifierName);
  // In GO TO 3 IN 5 the 5 carries the reference on for later words, but it names a section and so
  // gives false here.
  return seen.reference && !qualifierName;
}

namespace {

// --- Qualified references -----------------------------------------------

bool endsName(char c) { return c == ' ' || c == ',' || c == '.' || c == ';' || c == ')'; }

// " IN NAME" or " OF NAME" right after a word that ends at `end`: the
// section name's span, and the position after it.
bool qualifierAfter(const char* text, int length, int end, int& nameStart, int& nameEnd) {
  // Just one blank is accepted on either side of IN or OF, so runs of blanks must already be
  // reduced to one. The two output positions mean something only when the result is true.
  int p = end;
  if (p >= length || text[p] != ' ') return false;
  ++p;
  int word = p;
  while (p < length && !endsName(text[p])) ++p;
  if (!sameWord(text + word, p - word, "IN") && !sameWord(text + word, p - word, "OF")) return false;
  if (p >= length || text[p] != ' ') return false;
  ++p;
  nameStart = p;
  while (p < length && !endsName(text[p])) ++p;
  nameEnd = p;
  return nameEnd > nameStart;
}

// Ordinal of the named section, 0 when no section of that name is known.
std::uint32_t sectionNamed(const ParagraphReferences& refs, const char* name, int length) {
  // sectionsScanned goes on counting past the array, so it is capped before it serves as a loop
  // bound. When two sections share a name, the first one wins.
  std::uint32_t known = refs.sectionsScanned < kSectionNameCapacity ? refs.sectionsScanned : kSectionNameCapacity;
  for (std::uint32_t i = 0; i < known; ++i)
    if (sameName(refs.sections[i].text, refs.sections[i].length, name, length)) return i + 1;
  return 0;
}

bool registeredTwice(const ProcedureContext& ctx, const ParagraphEntry& found) {
  const ParagraphEntry* entries = ctx.paragraphs.entries;
  const ParagraphEntry* entry = &found;
  // `found` must be an element of the table itself, not a copy, because its index comes from
  // pointer subtraction. With the table sorted by name, equal names are neighbours, so looking one
  // entry up and down is enough.
  const int index = static_cast<int>(entry - entries);
  const int used = ctx.paragraphs.used;
  if (index < 0 || index >= used) return false;
  return (index > 0 && std::memcmp(entries[index - 1].bytes, found.bytes, kParagraphNameLength) == 0) ||
         (index + 1 < used && std::memcmp(entries[index + 1].bytes, found.bytes, kParagraphNameLength) == 0);
}

// The label of the name's definition in `section`, if there is one.
bool labelInSection(const ParagraphReferences& refs, const ParagraphEntry& found, std::uint32_t section,
                    char (&label)[6]) {
  // Registrations stand in source order, so a name defined twice within one section gives the
  // label of its first definition.
  for (int i = 0; i < refs.registered; ++i) {
    const ParagraphReferences::Registration& r = refs.registrations[i];
    if (r.section == section && std::memcmp(r.name, found.bytes, kParagraphNameLength) == 0) {
      std::memcpy(label, r.label, sizeof label);
      return true;
    }
  }
  return false;
}

}  // namespace

void resetParagraphReferences(ParagraphReferences& refs) {
  // Setting the counters to zero is enough: they bound every search of the arrays, so old contents
  // are not reached.
  refs.sectionsScanned = 0;
  refs.currentSection = 0;
  refs.registered = 0;
  refs.digitNames = false;
}

// Only the position goes back to the start; the names and registrations of pass 1 must survive for
// pass 2 to resolve against.
void beginReferenceLayout(ParagraphReferences& refs) { refs.currentSection = 0; }

int sectionHeaderNameLength(const char* text, int length) {
  int n = 0;
  while (n < length && text[n] != '.' && text[n] != ' ') ++n;
  if (n == 0 || n >= length || text[n] != ' ') return 0;
  int word = n;
  while (word < length && word <= kSectionWordLastOffset && text[word] == ' ') ++word;
  // The length test comes before the comparison so that nothing past `length` is read. "MAIN
  // SECTION" gives n = 4 and word = 5, and 4 is returned.
  if (word > kSectionWordLastOffset || word + 7 > length || std::memcmp(text + word, "SECTION", 7) != 0) return 0;
  return n;
}

void rememberSection(ParagraphReferences& refs, const char* name, int length) {
  if (refs.sectionsScanned < kSectionNameCapacity) {
    ParagraphReferences::SectionName& s = refs.sections[refs.sectionsScanned];
    // A name longer than any COBOL word is kept with a length that no
    // qualifier matches.
    s.length = length;
    std::memcpy(s.text, name, static_cast<std::size_t>(length < kSectionNameLength ? length : kSectionNameLength));
    if (length > kSectionNameLength) s.length = kSectionNameLength + 1;
  }
  // Counted even when the name was not stored, so later ordinals still agree with pass 2. The
  // count stops at its maximum, since wrapping to 0 would mean "no section".
  if (refs.sectionsScanned < UINT32_MAX) ++refs.sectionsScanned;
}

void rememberRegistration(ParagraphReferences& refs, const char (&name)[kParagraphNameLength], const char (&label)[6]) {
  // Registrations beyond the limit are dropped silently; such a definition can then get its label
  // only from the table entry.
  if (refs.registered >= kRegisterLimit611) return;
  ParagraphReferences::Registration& r = refs.registrations[refs.registered++];
  std::memcpy(r.name, name, sizeof r.name);
  std::memcpy(r.label, label, sizeof r.label);
  // A header must be remembered before the paragraphs under it; those ahead of the first header
  // get section 0.
  r.section = refs.sectionsScanned;
  int length = kParagraphNameLength;
  while (length > 0 && name[length - 1] == ' ') --length;
  // With its trailing blanks cut off, "3" padded to seven characters has length 1 and sets the
  // flag, which turns on the digit check in resolveParagraphReference.
  if (isDigits(name, length)) refs.digitNames = true;
}

void enterHeaderRecord(ParagraphReferences& refs, const char* text, int length) {
  // END DECLARATIVES., END PROGRAM ...: the scan keeps them apart from
  // section headers.
  if (length >= 4 && std::memcmp(text, "END ", 4) == 0) return;
  // This must count the same headers that pass 1 remembered; one more or less would shift every
  // later ordinal and pick labels from the wrong section.
  if (sectionHeaderNameLength(text, length) > 0 && refs.currentSection < UINT32_MAX) ++refs.currentSection;
}

bool resolveParagraphReference(const ProcedureContext& ctx, ReferenceScanner& scanner, const char* text, int length,
                               int start, int end, const ParagraphEntry& found, char (&label)[6], int& resume) {
  const ParagraphReferences& refs = ctx.procedure.references;
  resume = end;
  // Without digit names the scanner is not moved at all, which spares the walk over the text.
  if (refs.digitNames && isDigits(text + start, end - start)) {
    // A decimal point right after the digits makes them a number.
    if (end + 1 < length && text[end] == '.' && text[end + 1] != ' ') return false;
    if (!scanner.referenceAt(start)) return false;
  }
  int nameStart = 0, nameEnd = 0;
  const bool qualified = qualifierAfter(text, length, end, nameStart, nameEnd);
  // The section name is skipped even when the paragraph name is unique; otherwise relabelling
  // would go on inside the qualifier and could replace a section name that equals a paragraph
  // name.
  if (qualified) resume = nameEnd;
  if (registeredTwice(ctx, found)) {
    std::uint32_t section = refs.currentSection;
    if (qualified) section = sectionNamed(refs, text + nameStart, nameEnd - nameStart);
    // Section 0 is valid for an unqualified name, standing for the text before the first header;
    // for a qualified one it means the section is unknown.
    if ((!qualified || section != 0) && labelInSection(refs, found, section, label)) return true;
  }
  // Reached for names defined once and for duplicates that the section did not settle; the label
  // then comes from the entry the table search returned.
  labelText(ctx, found, label);
  return true;
}
