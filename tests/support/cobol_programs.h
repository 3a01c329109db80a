// Compiling and running COBOL programs in tests, and the programs to run.
// Wraps the compiler (cobc, fixed format) behind a shell call, reads the data
// layout out of its symbol table, compiles and runs a program in a fresh
// folder holding the corpus data files, and lists the programs of the
// project's corpus (tests/corpus) and of the course corpus that lies beside
// the project or beside the folder holding it (a worktree). Nothing here
// writes outside the folders it is given or the temporary folders it makes;
// a missing compiler is told by haveCobc(), never by a crash.
#pragma once

#include <string>
#include <vector>

namespace cobol {

// The compiler as every test calls it.
inline const std::string kCobc = "cobc -fixed -flisting-statements=ok";

bool haveCobc();

struct Shell {
  int status;          // exit status, -1 when the command did not exit normally
  std::string output;  // standard output and error together
};

// Runs `command` with /bin/sh in `folder`.
Shell shell(const std::string& folder, const std::string& command);

// The symbol table of a compile listing, page headers left out. With
// `shortFiller` the items that the short form names FIL count as FILLER, and
// runs of blanks are squeezed to one.
std::string symbolTable(const std::string& listing, bool shortFiller = false);

// The symbol table (short form folded) of `source`, compiled in `folder`.
std::string symbols(const std::string& folder, const std::string& source);

// Copies the data and copy files of the project's corpus into a folder.
void copySupportFiles(const std::string& folder);

struct ProgramRun {
  bool compiled = false;
  std::string compilerOutput;  // when it did not compile
  int status = -1;             // the run's exit status
  // "status N", the display output, then "== NAME" and the contents of each
  // *.OUT file the run wrote, by name; empty when it did not compile.
  std::string result;
};

// Compiles and runs `source` in a fresh folder with the corpus data files.
ProgramRun compileAndRun(const std::string& source);

// The project's corpus folder.
std::string corpusFolder();
// The course corpus folder, or "" when there is none beside the project.
std::string sharedCorpusFolder();

struct CorpusProgram {
  std::string label;  // shown in notes: "NAME" or "shared/NAME", see Label
  std::string path;
  std::string name;  // program name: the first 8 characters of the file's stem
};

// How a program is labelled: by the file's stem or its whole name.
enum class Label { Stem, FileName };

// Every *.CBL of the project's corpus and every *.cobol of the course
// corpus, sorted by label.
std::vector<CorpusProgram> corpusPrograms(Label label);

}  // namespace cobol
