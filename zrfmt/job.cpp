/*
 * Runs one program through the engine entirely in memory. runJob prepares the bytes, derives the
 * options, puts tables and input into a MemoryFiles, runs the engine over it and takes the results
 * from the same object. Failures return early with ok still false and no output, so ok is set
 * last. An error block gets its line number from a separate search over the prepared input.
 */
#include "zrfmt/job.h"

#include "files/memory_file_system.h"

namespace zrfmt {
namespace {

// The first continuation line of the Procedure Division that holds no
// quote character (what an error block stands for), or 0.
long unquotedContinuationLine(std::string_view engineBytes, char quote) {
  bool inProcedure = false;
  long line = 0;
  std::size_t start = 0;
  while (start < engineBytes.size()) {
    std::size_t end = engineBytes.find("\r\n", start);
    if (end == std::string_view::npos) end = engineBytes.size();
    std::string_view text = engineBytes.substr(start, end - start);
    start = end + 2;
    // Counted before any skip, so comment lines and short lines keep the numbering true to the
    // input.
    ++line;
    // Index 6 is column 7, the indicator column. The length test also keeps substr(7) below in
    // range.
    if (text.size() <= 6 || text[6] == '*' || text[6] == '/') continue;
    // Columns 8 to 72; a quote character from column 73 on does not count.
    std::string_view body = text.substr(7, 65);
    if (!inProcedure) {
      std::size_t at = body.find_first_not_of(' ');
      if (at != std::string_view::npos && body.substr(at).starts_with("PROCEDURE DIVISION")) inProcedure = true;
      continue;
    }
    if (text[6] == '-' && body.find(quote) == std::string_view::npos) return line;
  }
  return 0;
}

}  // namespace

JobOutcome runJob(const JobSettings& settings, std::string_view fileBytes, const TableBytes& tables, bool wantXref,
                  engine::KeyPoll* keys) {
  JobOutcome outcome;
  PreparedInput input = prepareInput(fileBytes);
  if (!input.error.empty()) {
    outcome.error = input.error;
    outcome.line = input.errorLine;
    return outcome;
  }
  // This must come before the move below, since the program name and the automatic quote choice
  // are read from input.engineBytes.
  RunOptions options = runOptionsFor(settings, input.engineBytes, wantXref);
  MemoryFiles files;
  files.put(names::kPrimary, tables.primary);
  files.put(names::kAuxiliary, tables.auxiliary);
  // Under variant 611 the labels file does not exist in the job's file system, whatever
  // tables.labels holds.
  if (settings.variant == Variant::Zr612) files.put(names::kLabels, tables.labels);
  std::string engineBytes = std::move(input.engineBytes);
  // The input stays readable for the error-line search below.
  files.put(names::kInput, engineBytes);

  engine::RunResult result = engine::reformat(options, settings.variant, files, wantXref ? names::kXref : "", keys);
  switch (result.end) {
    case engine::RunEnd::Finished: break;
    case engine::RunEnd::SourceError: {
      std::string_view what = engine::sourceErrorText(result.errorLetter);
      // The letter is always appended, so a code without a text still gives, for J, "fatal source
      // error [J]".
      outcome.error =
          std::string(what.empty() ? "fatal source error" : what) + " [" + std::string(1, result.errorLetter) + "]";
      outcome.line = result.errorLine;
      return outcome;
    }
    case engine::RunEnd::Cancelled:
      outcome.error = "interrupted";
      outcome.cancelled = true;
      return outcome;
    case engine::RunEnd::FileFailure: outcome.error = "the run failed: " + result.failure; return outcome;
  }
  // Tested before the output is fetched, so text holding an error block is never passed on as a
  // result.
  if (result.errorBlock) {
    outcome.error = "continuation line without a quote character in the PROCEDURE DIVISION";
    outcome.line = unquotedContinuationLine(engineBytes, options.quoteChar);
    return outcome;
  }
  const std::string* output = files.find(names::kOutput);
  if (!output) {
    outcome.error = "the run wrote no output";
    return outcome;
  }
  LineEnds ends = lineEndsOf(fileBytes);
  // With dos the engine's bytes go out untouched; otherwise they are converted using the line ends
  // found in the original file bytes.
  outcome.output = settings.dos ? *output : plainText(*output, ends);
  if (wantXref) {
    const std::string* xref = files.find(names::kXref);
    // A missing report does not fail the job; xref just stays empty.
    if (xref) outcome.xref = settings.dos ? *xref : plainText(*xref, ends);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace zrfmt
