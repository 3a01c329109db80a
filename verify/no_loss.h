// The no-loss check: compares an original program with its reformatted
// form token by token and reports every token of the original that the
// reformatted program does not hold ("lost") and every token it holds that
// the original does not ("added").
//
// Both files are cut by the one tokenizer of verify/tokens.h. The
// comparison allows exactly the changes the house layout makes, and nothing
// else (docs/VERIFY.md lists them for the manual):
// - paragraph names replaced by labels, one consistent mapping per program;
// - level numbers rewritten, one consistent mapping per program;
// - the clauses of an entry (SELECT, FD/SD, data description) in another
//   order, and the paragraphs of the Identification Division in another
//   order: such text is compared as a multiset;
// - the entries of the FILE-CONTROL paragraph, and the COPY statements
//   among them, in another order;
// - the keyword spellings and optional words the layout normalises in the
//   entries it rebuilds;
// - the lines the layout writes of its own: the REMARKS. header before
//   copied remarks, a division header with nothing under it, EJECT lines
//   and the END-OF-SOURCE-LISTING. line.
//
// Promise to callers: any two byte strings give a finding list (empty when
// nothing was lost or added); the work is bounded for any input size. The
// findings come in the order of the original's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verify {

struct Finding {
  enum class Kind { Lost, Added };
  Kind kind = Kind::Lost;
  std::string text;          // the token as written in the file that holds it
  long line = 0;             // line in the original (see below)
  long reformattedLine = 0;  // line in the reformatted program; 0 for a lost token
};
// `line` of a lost token is the line of the original that holds it. For an
// added token it is the line of the original where the token was added: in
// an entry or paragraph compared as a multiset, the first line of the
// original's entry; in a sequence (the Procedure Division), the line of the
// original token the added one follows (or precedes, at the start); for a
// whole added part, the line of the original's last token before it.

std::vector<Finding> compare(std::string_view original, std::string_view reformatted);

// One finding as the command prints it:
//   NAME:LINE: lost "WORD"   or   NAME:LINE: added "WORD"
std::string formatFinding(std::string_view originalName, const Finding& finding);

}  // namespace verify
