// Test support: temporary folders, file images and runs of the real zr611 /
// zr612 binaries with answers piped to their standard input.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A fresh folder under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int exitStatus = -1;  // -1 when killed by the time limit or a signal
  bool timedOut = false;
  std::string transcript;  // standard output
};

// Runs build/<program> ("zr611" or "zr612") in `folder` with `answers` on its
// standard input; kills it after timeoutSeconds. A fileSizeLimit above 0 caps
// the size of files the program may write (bytes, as `ulimit -f` does).
RunResult runProgram(const std::string& program, const std::string& folder, const std::string& answers,
                     int timeoutSeconds = 20, long fileSizeLimit = 0);

// The answers of a run that takes every default: program name, then Enter at
// each question up to the file names, the given input and output, no XREF.
// In zr612 the labels question stands where zr611 asks for the B margin.
// As runProgram, but where the tests run as root the program runs as the
// user nobody (the folder is opened to every user first), so that file
// permissions hold for it; otherwise as the user the tests run as.
RunResult runProgramAsNobody(const std::string& program, const std::string& folder, const std::string& answers,
                             int timeoutSeconds = 20);

std::string defaultAnswers(const std::string& input, const std::string& output,
                           const std::string& programName = "TESTPROG", const std::string& labelsFile = "");

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// The lines joined with CR LF after each (a source file as the tool reads it).
std::string crlfLines(const std::vector<std::string>& lines);
// Splits a file written by the tool into its lines: CR LF ends removed, the
// Ctrl-Z end mark and anything after it dropped.
std::vector<std::string> outputLines(const std::string& bytes);
// Splits text at each "\n" (a fixture file, a transcript, a screen capture):
// the pieces without their "\n"; a last "\n" opens no further piece.
std::vector<std::string> splitLines(const std::string& text);
// A card image: text padded to 80 columns (longer text is kept as it is).
std::string card(const std::string& text);

// One indent table line, without its line end: the key padded to 20
// columns, the class code, a blank and the two key-length columns (given, or
// the key's own length).
std::string indentEntry(const std::string& key, char code, const std::string& length);
std::string indentEntry(const std::string& key, char code);

// The folder with the shipped indent tables and sample (data/ in the tree).
std::string dataDir();
// Copies the shipped INDENT1.VRT and INDENT2.VRT into the folder.
void copyDefaultTables(const std::string& folder);

}  // namespace e2e
