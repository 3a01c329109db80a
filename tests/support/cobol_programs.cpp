/*
 * Compiles and runs COBOL programs with GnuCOBOL and turns the results into text that tests can
 * compare. compileAndRun works in a new folder with the corpus support files and joins exit
 * status, printed output and .OUT files into one string. symbols gets a program's data layout from
 * a compiler listing, which symbolTable strips of page headings. Both start the compiler through
 * shell, which returns output and status together.
 */
#include "tests/support/cobol_programs.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/e2e.h"

namespace fs = std::filesystem;

namespace cobol {

bool haveCobc() { return std::system("command -v cobc >/dev/null 2>&1") == 0; }

// Status is -1 if the pipe cannot be opened or the shell does not exit normally. The added
// redirection applies to the last command of the string only.
Shell shell(const std::string& folder, const std::string& command) {
  std::string full = "cd '" + folder + "' && " + command + " 2>&1";
  Shell result{-1, {}};
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string symbolTable(const std::string& listing, bool shortFiller) {
  std::istringstream in(listing);
  std::string line, table;
  bool inTable = false;
  while (std::getline(in, line)) {
    // A form feed can precede the first text of a page; it has to go before the prefix tests
    // below.
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    if (line.rfind("SIZE  TYPE", 0) == 0) inTable = true;
    if (line.rfind("Error/Warning summary", 0) == 0) inTable = false;
    if (!inTable) continue;
    if (line.rfind("GnuCOBOL ", 0) == 0 || line.empty()) continue;
    if (line.find("in compilation group") != std::string::npos) continue;
    if (shortFiller) {
      std::size_t at = line.find(" FIL ");
      // Only a FIL in this column range is renamed, not one elsewhere in the line. The longer word
      // shifts the rest, so runs of blanks are then squeezed to one.
      if (at != std::string::npos && at > 20 && at < 30) line.replace(at, 5, " FILLER ");
      std::string squeezed;
      for (char c : line)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
      line = squeezed;
    }
    table += line + "\n";
  }
  return table;
}

std::string symbols(const std::string& folder, const std::string& source) {
  shell(folder, kCobc + " -fsyntax-only -ftsymbols -t SYMBOLS.LST '" + source + "'");
  std::string table = symbolTable(e2e::readFile(folder + "/SYMBOLS.LST"), true);
  // Removed so that a later call in the same folder cannot read an old listing.
  std::remove((folder + "/SYMBOLS.LST").c_str());
  return table;
}

std::string corpusFolder() { return std::string(ZR_SOURCE_DIR) + "/tests/corpus"; }

std::string sharedCorpusFolder() {
  // The parent of the root is the root itself, so the path is emptied there to end the loop.
  for (fs::path up = fs::path(ZR_SOURCE_DIR).parent_path(); !up.empty();
       up = up == up.parent_path() ? fs::path() : up.parent_path())
    if (fs::exists(up / "shared" / "corpus")) return (up / "shared" / "corpus").string();
  return {};
}

void copySupportFiles(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(corpusFolder())) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".CBL" || name == "MANIFEST") continue;
    fs::copy_file(entry.path(), fs::path(folder) / name, fs::copy_options::overwrite_existing);
  }
}

ProgramRun compileAndRun(const std::string& source) {
  e2e::TempDir run;
  copySupportFiles(run.path());
  fs::copy_file(source, fs::path(run.path()) / "PROG.CBL");
  ProgramRun ran;
  Shell compile = shell(run.path(), kCobc + " -x -o prog PROG.CBL");
  if (compile.status != 0) {
    ran.compilerOutput = compile.output;
    return ran;
  }
  ran.compiled = true;
  // Empty input keeps a program from waiting at the terminal; timeout ends it after 20 seconds
  // with status 124.
  Shell exec = shell(run.path(), "timeout 20 ./prog </dev/null");
  ran.status = exec.status;
  ran.result = "status " + std::to_string(exec.status) + "\n" + exec.output;
  std::vector<std::string> outputs;
  for (const auto& entry : fs::directory_iterator(run.path()))
    if (entry.path().extension() == ".OUT") outputs.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes equal runs give equal strings.
  std::sort(outputs.begin(), outputs.end());
  for (const auto& name : outputs) ran.result += "== " + name + "\n" + e2e::readFile(run.file(name));
  return ran;
}

std::vector<CorpusProgram> corpusPrograms(Label label) {
  auto labelOf = [label](const fs::path& path) {
    return label == Label::Stem ? path.stem().string() : path.filename().string();
  };
  std::vector<CorpusProgram> list;
  for (const auto& entry : fs::directory_iterator(corpusFolder()))
    if (entry.path().extension() == ".CBL")
      list.push_back({labelOf(entry.path()), entry.path().string(), entry.path().stem().string()});
  std::string shared = sharedCorpusFolder();
  if (!shared.empty())
    for (const auto& entry : fs::directory_iterator(shared))
      if (entry.path().extension() == ".cobol")
        list.push_back(
            {"shared/" + labelOf(entry.path()), entry.path().string(), entry.path().stem().string().substr(0, 8)});
  std::sort(list.begin(), list.end(), [](const CorpusProgram& a, const CorpusProgram& b) { return a.label < b.label; });
  return list;
}

}  // namespace cobol
