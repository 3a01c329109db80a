/*
 * Runs the whole command and returns its exit status. The verify subcommand goes straight to
 * verifyFiles; otherwise runCommand checks the options, works out a Target with paths, settings
 * and tables for each input, and hands the list to runAll. Refusals of the whole command come
 * before any file is written, while trouble with one file is kept in its Target or Result so that
 * the others still run. The configuration and table caches are used by the main thread alone
 * before the workers start; during the run the workers share the TempFiles registry and the result
 * slots, which a mutex guards.
 */
#include "zrfmt/command.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "files/host_file_system.h"
#include "verify/no_loss.h"
#include "zrfmt/config_file.h"
#include "zrfmt/job.h"
#include "zrfmt/safe_write.h"
#include "zrfmt/settings.h"
#include "zrfmt/unified_diff.h"

#ifndef ZRFMT_VERSION
#define ZRFMT_VERSION "1.0.0"
#endif

namespace zrfmt {
namespace {

namespace fs = std::filesystem;

// 64u << 20 is 67,108,864 bytes. An input of exactly this size passes, one byte more is refused.
// Indent tables and labels files are held to the same limit, because they are read through
// readInput too.
constexpr std::size_t kLargestInput = 64u << 20;
constexpr std::size_t kProgressFrom = 4;  // files; fewer show no progress line
constexpr const char* kStdinName = "<stdin>";

// --check and --diff together give CheckDiff, which prints diffs as Diff does but also lets a
// change set exit status 1.
enum class Mode { Write, Check, Diff, CheckDiff };

// settings holds only what was typed as options, so that it can be laid over a configuration file.
// jobs stays 0 when -j is not given, and then coreCount decides.
struct CommandLine {
  Settings settings;
  std::vector<std::string> files;
  std::string output;  // -o
  std::string xref;
  bool check = false;
  bool diff = false;
  unsigned jobs = 0;
  std::string config;
  bool noConfig = false;
};

// Counts the CPUs this process may run on, which an affinity mask can make fewer than the machine
// has. hardware_concurrency is the fallback when that call fails; it may return 0, so the result
// is raised to at least 1.
unsigned coreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

// ---------------------------------------------------------------- files

struct FileId {
  // Device and inode together identify a file whatever path leads to it, so two spellings, a
  // symbolic link and a hard link to one file compare equal. The ordering is there for use as a
  // map key.
  dev_t device;
  ino_t inode;
  bool operator<(const FileId& o) const { return device != o.device ? device < o.device : inode < o.inode; }
  bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

std::optional<FileId> idOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct ReadResult {
  std::string bytes;
  std::string error;
  mode_t mode = 0644;
  bool readOnly = false;
};

// Reads a whole regular file of at most kLargestInput bytes.
ReadResult readInput(const std::string& path) {
  ReadResult r;
  // O_NONBLOCK keeps the open from waiting on a FIFO that nobody writes to; the checks below then
  // refuse it as not regular. fstat looks at the open descriptor, so the file examined is the file
  // that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = std::string("cannot read: ") + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.error = "is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    r.error = "not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > kLargestInput) {
    r.error = "too large (more than 64 MiB)";
  }
  if (!r.error.empty()) {
    ::close(fd);
    return r;
  }
  r.mode = st.st_mode & 07777;
  // Both tests are needed: access lets root write a file that has no write bits, while write bits
  // meant for someone else do not let this user write it.
  r.readOnly = (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
  r.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // End of file shows only when read returns 0, and that needs room in the buffer. A file of 100
  // bytes fills its 100, the buffer grows to 65,636, the next read returns 0 and the final resize
  // goes back to 100. A file that keeps growing ends the loop once a full buffer is larger than
  // the limit.
  for (;;) {
    if (done == r.bytes.size()) {
      if (r.bytes.size() > kLargestInput) break;
      r.bytes.resize(r.bytes.size() + 65536);  // the file grew while it is read
    }
    ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = std::string("cannot read: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  r.bytes.resize(done);
  if (r.error.empty() && done > kLargestInput) r.error = "too large (more than 64 MiB)";
  return r;
}

// Standard input gives no dependable size beforehand, so the limit is tested after each block. On
// failure the bytes read so far are still returned, and the caller has to go by error.
std::string readStdin(std::string& error) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read standard input: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLargestInput) {
      error = "too large (more than 64 MiB)";
      break;
    }
  }
  return bytes;
}

// write may take only part of the bytes or be interrupted by a signal, so the loop goes on from
// what was taken. A result of 0 counts as failure, since trying again might never end.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The folder of the running program.
std::string programFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

// The shipped indent tables: share/zrfmt beside an installed bin/, or in
// the build tree beside the program.
std::optional<std::array<std::string, 2>> shippedTables() {
  // Both tables must be regular files in the same folder; where one is missing, the next folder is
  // tried. For a program in /usr/local/bin the first try is /usr/local/bin/../share/zrfmt, which
  // lexically_normal turns into /usr/local/share/zrfmt in the paths returned.
  std::string folder = programFolder();
  if (folder.empty()) return std::nullopt;
  for (const fs::path& dir : {fs::path(folder) / ".." / "share" / "zrfmt", fs::path(folder) / "share" / "zrfmt"}) {
    fs::path primary = dir / "INDENT1.VRT", auxiliary = dir / "INDENT2.VRT";
    struct stat a {
    }, b{};
    if (::stat(primary.c_str(), &a) == 0 && ::stat(auxiliary.c_str(), &b) == 0 && S_ISREG(a.st_mode) &&
        S_ISREG(b.st_mode))
      return std::array<std::string, 2>{primary.lexically_normal().string(), auxiliary.lexically_normal().string()};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- jobs

struct Target {
  std::string input;   // path as given, or "" for standard input
  std::string output;  // where the result goes ("" standard output)
  std::string xref;    // report path, "" for none
  bool inPlace = false;
  JobSettings settings;
  // Targets with the same table paths share one copy; it is const because several workers read it
  // at once.
  std::shared_ptr<const TableBytes> tables;
  std::string setupError;  // a refusal found before the job runs
};

// Workers collect their text here instead of printing it, so that files finished at the same time
// do not mix their output. The exception is a reformatted program bound for standard output, which
// runTarget writes itself.
struct Result {
  std::string out;  // for standard output, in order
  std::string err;  // for standard error, in order
  bool failed = false;
  bool changed = false;
};

std::string errorLine(const std::string& name, long line, const std::string& what) {
  std::string s = name;
  if (line > 0) s += ":" + std::to_string(line);
  return s + ": error: " + what + "\n";
}

mode_t newFileMode(mode_t mask) { return 0666 & ~mask; }

// Takes one target from reading to writing, on whichever thread drew it. The setup error, the
// read-only test, the job and the no-loss check all come before the first write, so a target
// refused by one of them leaves its output path untouched.
Result runTarget(const Target& t, Mode mode, TempFiles& temps, mode_t mask) {
  Result r;
  const std::string name = t.input.empty() ? kStdinName : t.input;
  auto fail = [&](long line, const std::string& what) {
    r.err += errorLine(name, line, what);
    r.failed = true;
    return r;
  };
  if (!t.setupError.empty()) return fail(0, t.setupError);
  ReadResult in;
  if (t.input.empty()) {
    std::string error;
    in.bytes = readStdin(error);
    if (!error.empty()) return fail(0, error);
  } else {
    in = readInput(t.input);
    if (!in.error.empty()) return fail(0, in.error);
  }
  if (t.inPlace && mode == Mode::Write && in.readOnly)
    return fail(0, "read-only: not reformatted in place (use -o PATH or --check)");
  bool wantXref = !t.xref.empty() && mode == Mode::Write;
  JobOutcome outcome = runJob(t.settings, in.bytes, *t.tables, wantXref, nullptr);
  if (!outcome.ok) return fail(outcome.line, outcome.error);
  if (t.settings.verify) {
    std::vector<verify::Finding> findings = verify::compare(in.bytes, outcome.output);
    for (const verify::Finding& f : findings) r.err += verify::formatFinding(name, f) + "\n";
    // With allowLoss the findings stay in r.err, but the file does not count as failed, so they do
    // not affect the exit status by themselves.
    if (!findings.empty() && !t.settings.allowLoss)
      return fail(0, "the no-loss check found " + std::to_string(findings.size()) +
                         (findings.size() == 1 ? " difference" : " differences") +
                         "; nothing was written (--allow-loss writes it anyway)");
  }
  r.changed = outcome.output != in.bytes;
  switch (mode) {
    case Mode::Check:
    case Mode::CheckDiff:
      // Check prints the name and stops at the break; CheckDiff passes both lines and falls
      // through, so it prints the diff instead.
      if (r.changed && mode == Mode::Check) r.out += (t.input.empty() ? "-" : t.input) + "\n";
      if (mode == Mode::Check) break;
      [[fallthrough]];
    case Mode::Diff: r.out += unifiedDiff(in.bytes, outcome.output, name, name); break;
    case Mode::Write: {
      if (t.output.empty() && !t.inPlace) {
        if (!writeAll(1, outcome.output)) return fail(0, "cannot write standard output");
      } else if (r.changed || !t.inPlace) {
        // An in-place file gets here only when its text changed, so an unchanged one is not
        // rewritten. A separate output is written even without a change, because the result has to
        // exist there.
        std::optional<FileId> existing = idOf(t.output);
        // An in-place file keeps the permission bits it was read with, an output that already
        // exists keeps its own, and a new one gets 0666 less the umask: 0644 for a mask of 022.
        mode_t bits = t.inPlace ? in.mode : newFileMode(mask);
        if (!t.inPlace && existing) {
          struct stat st {};
          if (::stat(t.output.c_str(), &st) == 0) bits = st.st_mode & 07777;
        }
        std::string error = writeReplacing(temps, t.output, outcome.output, bits);
        if (!error.empty()) return fail(0, error + (t.inPlace ? "; the file is left as it was" : ""));
      }
      if (wantXref) {
        std::string error = writeReplacing(temps, t.xref, outcome.xref, newFileMode(mask));
        if (!error.empty()) return fail(0, "XREF report: " + error);
      }
      break;
    }
  }
  return r;
}

// Runs the targets on `jobs` threads and hands each result to `report` in
// the targets' order, as soon as it and all before it are done.
template <typename Report>
void runAll(const std::vector<Target>& targets, unsigned jobs, Mode mode, TempFiles& temps, mode_t mask,
            Report report) {
  std::vector<std::optional<Result>> results(targets.size());
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (;;) {
      // fetch_add gives each index to one worker without taking the lock. A worker stops when it
      // draws a number past the end, so next finishes above the number of targets.
      std::size_t i = next.fetch_add(1);
      if (i >= targets.size()) return;
      Result r = runTarget(targets[i], mode, temps, mask);
      // Only the hand-over is locked; the job has already run, so workers do not wait for each
      // other's files.
      std::lock_guard<std::mutex> lock(mutex);
      results[i] = std::move(r);
      ready.notify_all();
    }
  };
  std::vector<std::thread> threads;
  // There are never more threads than targets: 8 jobs for 3 files start 3 threads. For a single
  // thread the calling thread does the work itself.
  unsigned n = jobs < targets.size() ? jobs : static_cast<unsigned>(targets.size());
  if (n <= 1)
    work();
  else
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(work);
  // Waits for slot i even when later slots are full, which keeps the order. The result is moved
  // out under the lock and reported outside it, so a slow report does not hold up the workers.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    Result r;
    {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return results[i].has_value(); });
      r = std::move(*results[i]);
      results[i].reset();
    }
    report(i, r);
  }
  for (std::thread& t : threads) t.join();
}

// ---------------------------------------------------------------- setup

struct Refusal {
  std::string message;
};

// Table bytes by path pair, read once per command.
class TableCache {
 public:
  // The labels path is part of the key only for variant 612, the one case where that file is read,
  // so other targets share an entry whatever their labels setting. A failed load is cached with
  // its error, and later targets with the same paths get the same message without another read.
  std::shared_ptr<const TableBytes> get(const JobSettings& s, std::string& error) {
    std::string key = s.tables[0] + '\n' + s.tables[1] + '\n' + (s.variant == Variant::Zr612 ? s.labels : "");
    auto it = cache_.find(key);
    if (it != cache_.end()) {
      error = it->second.second;
      return it->second.first;
    }
    auto tables = std::make_shared<TableBytes>();
    error = load(s.tables[0], "indent table", tables->primary);
    if (error.empty()) error = load(s.tables[1], "indent table", tables->auxiliary);
    if (error.empty() && s.variant == Variant::Zr612) error = load(s.labels, "labels file", tables->labels);
    cache_[key] = {tables, error};
    return tables;
  }

 private:
  static std::string load(const std::string& path, const char* what, std::string& into) {
    ReadResult r = readInput(path);
    if (!r.error.empty()) return std::string("cannot read ") + what + " " + path + ": " + r.error;
    into = std::move(r.bytes);
    return "";
  }
  std::map<std::string, std::pair<std::shared_ptr<const TableBytes>, std::string>> cache_;
};

// The pointers handed out stay valid as long as the cache, because std::map does not move its
// elements when others are added. A container that relocates elements would leave byFolder_ and
// the callers with dangling pointers.
class ConfigCache {
 public:
  // The configuration for files in `folder`, or null.
  const ConfigFile* forFolder(const std::string& folder) {
    auto it = byFolder_.find(folder);
    if (it != byFolder_.end()) return it->second;
    // A folder without a configuration is remembered as null, so the search is not repeated for
    // it. Folders that lead to the same path share one ConfigFile.
    std::optional<std::string> path = findConfig(folder);
    const ConfigFile* config = path ? named(*path) : nullptr;
    byFolder_[folder] = config;
    return config;
  }
  const ConfigFile* named(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) it = files_.emplace(path, readConfig(path)).first;
    return &it->second;
  }

 private:
  std::map<std::string, ConfigFile> files_;
  std::map<std::string, const ConfigFile*> byFolder_;
};

// For standard input the path is empty, and a made-up name x in the current folder takes its place
// so that parent_path yields that folder. The file need not exist.
std::string absoluteFolderOf(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path.empty() ? fs::path(".") / "x" : fs::path(path), ec);
  return p.parent_path().lexically_normal().string();
}

// CLI11 keeps references to these variables and fills them in while it parses, so they must stay
// alive and in place until then. values[name] creates its entry here, and std::map keeps it where
// it is as others are added.
void addOptions(CLI::App& app, CommandLine& cl, std::map<std::string, std::string>& values,
                std::map<std::string, bool>& flags, std::vector<std::string>& tableValues) {
  app.add_option("FILE", cl.files, "Programs to reformat in place; none or '-': standard input to standard output")
      ->type_name("");
  app.add_option("-o,--output", cl.output,
                 "Write elsewhere instead of in place: a file for one input, a folder for several "
                 "(default: in place)")
      ->type_name("PATH");
  app.add_flag("--check", cl.check,
               "Write nothing; print the name of every file that would change; exit status 1 if any would");
  app.add_flag("--diff", cl.diff, "Write nothing; print a unified diff for every file that would change");
  app.add_option("-j,--jobs", cl.jobs, "Files reformatted at once (default: the number of cores)")->type_name("N");
  app.add_option("--config", cl.config,
                 "Use this configuration file for every file (default: .zrfmt.toml in the file's folder "
                 "or the nearest parent, up to the repository root)")
      ->type_name("FILE");
  app.add_flag("--no-config", cl.noConfig, "Use no configuration file");
  auto value = [&](const char* name, const char* type, const std::string& help) {
    app.add_option(std::string("--") + name, values[name], help)->type_name(type);
  };
  value("variant", "611|612", "Label style: 611 (TAG001, ...) or 612 (codes from the labels file) (default: 611)");
  value("labels", "FILE", "Labels file of variant 612 (default: LABELS.VRT)");
  value("program-name", "NAME",
        "Name for columns 73-80 and the PROGRAM-ID, first 8 characters; \"\" gives the dialog's blank name "
        "(default: the name in the program's PROGRAM-ID paragraph)");
  value("quote", "apostrophe|quote|auto",
        "Quote character of literals; auto: the one that opens more literals in the program (default: auto)");
  value("levels", "LIST",
        "The six level numbers beyond 01, typed over 03,05,07,09,11,13 as in the dialog "
        "(default: 03,05,07,09,11,13)");
  value("margin", "25-45|none", "Picture clause margin (default: none)");
  value("b-margin", "12|16", "Procedure Division B margin; variant 612 always uses 12 (default: 12)");
  value("dialect", "extended|classic",
        "Source rules: extended (also what COBOL-85 allows and the classic rules refuse) or classic "
        "(exactly the dialog programs' rules) (default: extended)");
  // The --no- form has a flag of its own, so that "switched off" can be told from "not given",
  // where a configuration file may decide.
  auto flag = [&](const char* name, const std::string& help) {
    std::string n(name);
    app.add_flag_callback(
        "--" + n, [&flags, n] { flags[n] = true; }, help);
    app.add_flag_callback(
        "--no-" + n, [&flags, n] { flags["no-" + n] = true; }, "Undo --" + n + " (over a configuration file)");
  };
  flag("procedure-only", "Reformat the Procedure Division only; copy the rest as it stands (default: off)");
  flag("short-filler", "Write FILLER as FIL (default: off, FIL is written FILLER)");
  flag("short-picture", "Write PICTURE as PIC (default: off, PIC is written PICTURE)");
  flag("dos",
       "Write what the dialog programs write: CR LF lines in 512-byte blocks with a Ctrl-Z end mark, "
       "for the program and the XREF report (default: off, the input's line ends, no end mark)");
  flag("verify",
       "Check that no source text was lost: a file whose reformatted text lacks a token of the "
       "original or adds one is not written, and every such token is reported (default: on)");
  app.add_flag("--allow-loss", flags["allow-loss"],
               "Write even where the no-loss check finds lost or added tokens (they are still reported)");
  app.add_option("--tables", tableValues, "Primary and auxiliary indent tables (default: the shipped tables)")
      ->type_name("PRIMARY AUX")
      ->expected(2);
  app.add_option("--xref", cl.xref,
                 "Write the XREF report to FILE; a folder for several inputs, one "
                 "NAME.xref per input (default: no report)")
      ->type_name("FILE");
  app.footer(
      "Exit status: 0 done, 1 --check found files that would change, 2 a file failed or the command line was "
      "refused.\nSettings in .zrfmt.toml use the long option names (margin = 40, short-picture = true, "
      "tables = [\"P.VRT\", \"A.VRT\"]); command-line options override them.");
}

// zrfmt verify ORIGINAL REFORMATTED: the no-loss check on two files.
int verifyFiles(const std::string& original, const std::string& reformatted) {
  // Findings go to standard output here, unlike in a reformatting run, and carry the name of the
  // original. A finding and an unreadable file both give 2, because 1 is the status of --check for
  // files that would change.
  ReadResult a = readInput(original), b = readInput(reformatted);
  for (const auto& [path, read] : {std::pair{&original, &a}, std::pair{&reformatted, &b}})
    if (!read->error.empty()) {
      std::fputs(errorLine(*path, 0, read->error).c_str(), stderr);
      return 2;
    }
  std::vector<verify::Finding> findings = verify::compare(a.bytes, b.bytes);
  std::string out;
  for (const verify::Finding& f : findings) out += verify::formatFinding(original, f) + "\n";
  writeAll(1, out);
  return findings.empty() ? 0 : 2;
}

}  // namespace

int runCommand(int argc, char** argv) {
  CLI::App app{"zrfmt: reformats fixed-format COBOL programs in the house layout", "zrfmt"};
  app.set_version_flag("--version", std::string("zrfmt ") + ZRFMT_VERSION);
  app.get_formatter()->column_width(34);
  CommandLine cl;
  std::map<std::string, std::string> values;
  std::map<std::string, bool> flags;
  std::vector<std::string> tableValues;
  addOptions(app, cl, values, flags, tableValues);
  std::vector<std::string> verifyPair;
  CLI::App* verifyCommand =
      app.add_subcommand("verify",
                         "Compare ORIGINAL with REFORMATTED token by token and print every token lost or added "
                         "(exit status 0 none, 2 some, or a file could not be read)");
  verifyCommand->add_option("ORIGINAL REFORMATTED", verifyPair, "The two programs")->expected(2)->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive here as a ParseError and give 0. The other codes of CLI11
    // are folded into 2, the status for a refused command line.
    int status = app.exit(e);
    return status == 0 ? 0 : 2;
  }
  if (verifyCommand->parsed()) return verifyFiles(verifyPair[0], verifyPair[1]);
  auto usage = [](const std::string& message) {
    std::fprintf(stderr, "zrfmt: %s\n", message.c_str());
    return 2;
  };
  // Values given on the command line, each checked by its parser.
  Settings& s = cl.settings;
  auto given = [&](const char* name) { return app.get_option(std::string("--") + name)->count() > 0; };
  // The parser fills a temporary, and the setting is assigned only after it succeeds. An option
  // that was not given leaves its setting empty, so that a configuration value can show through.
  auto parse = [&](const char* name, auto parser, auto& into) -> std::string {
    if (!given(name)) return "";
    std::remove_reference_t<decltype(*into)> v{};
    std::string error = parser(values[name], v);
    if (!error.empty()) return std::string("--") + name + ": " + error;
    into = v;
    return "";
  };
  for (std::string error : {parse("variant", parseVariant, s.variant), parse("quote", parseQuote, s.quote),
                            parse("levels", parseLevels, s.levels), parse("margin", parseMargin, s.margin),
                            parse("b-margin", parseBMargin, s.bMargin), parse("dialect", parseDialect, s.dialect),
                            parse("program-name", parseProgramName, s.programName)})
    if (!error.empty()) return usage(error);
  if (given("labels")) s.labels = values["labels"];
  if (given("tables")) {
    if (tableValues.size() != 2) return usage("--tables: give two files, PRIMARY AUXILIARY");
    s.tables = std::array<std::string, 2>{tableValues[0], tableValues[1]};
  }
  struct FlagSetting {
    const char* name;
    std::optional<bool>& into;
  } flagSettings[] = {{"procedure-only", s.procedureOnly},
                      {"short-filler", s.shortFiller},
                      {"short-picture", s.shortPicture},
                      {"dos", s.dos},
                      {"verify", s.verify}};
  // Each into refers to a member of cl.settings: --dos makes it true, --no-dos false, and with
  // neither it stays unset for the layers below.
  for (const FlagSetting& f : flagSettings) {
    std::string n = f.name;
    if (flags[n] && flags["no-" + n]) return usage("--" + n + " and --no-" + n + " exclude each other");
    if (flags[n]) f.into = true;
    if (flags["no-" + n]) f.into = false;
  }
  if (cl.jobs > 1024) return usage("--jobs: at most 1024");
  if (flags["allow-loss"]) s.allowLoss = true;
  if (cl.noConfig && !cl.config.empty()) return usage("--config and --no-config exclude each other");

  Mode mode = cl.check ? (cl.diff ? Mode::CheckDiff : Mode::Check) : cl.diff ? Mode::Diff : Mode::Write;
  bool fromStdin = cl.files.empty() || (cl.files.size() == 1 && cl.files[0] == "-");
  for (const std::string& f : cl.files)
    if (f == "-" && cl.files.size() > 1) return usage("'-' (standard input) cannot be given with other files");
  if (mode != Mode::Write && !cl.output.empty()) return usage("-o: --check and --diff write nothing");
  if (mode != Mode::Write && !cl.xref.empty()) return usage("--xref: --check and --diff write nothing");
  std::size_t inputs = fromStdin ? 1 : cl.files.size();
  // A single input may also go into an existing folder: -o build writes build/A.cbl when build is
  // a folder and the file build otherwise.
  bool outputFolder = !cl.output.empty() && (inputs > 1 || isDirectory(cl.output));
  if (inputs > 1 && !cl.output.empty() && !isDirectory(cl.output))
    return usage("-o " + cl.output + ": several inputs need an existing folder");
  bool xrefFolder = !cl.xref.empty() && (inputs > 1 || isDirectory(cl.xref));
  if (inputs > 1 && !cl.xref.empty() && !isDirectory(cl.xref))
    return usage("--xref " + cl.xref + ": several inputs need an existing folder");

  // Where everything goes, and the refusals that stop the whole command.
  std::vector<Target> targets(inputs);
  // The ids of all inputs are collected before any output is checked, because an output may name
  // an input that comes later in the list.
  std::map<FileId, std::size_t> inputIds;
  for (std::size_t i = 0; i < inputs; ++i) {
    Target& t = targets[i];
    if (!fromStdin) t.input = cl.files[i];
    std::string base = fs::path(t.input).filename().string();
    if (cl.output.empty()) {
      t.inPlace = !fromStdin;
      if (t.inPlace) {
        // Symbolic links are resolved so that the path written is the file a link leads to, not
        // the link. When that fails, as for a missing file, the path stays as given and runTarget
        // reports the error on reading.
        std::error_code ec;
        fs::path real = fs::canonical(t.input, ec);
        t.output = ec ? t.input : real.string();
      }
    } else {
      t.output = outputFolder ? (fs::path(cl.output) / (fromStdin ? "stdin.cbl" : base)).string() : cl.output;
    }
    if (!cl.xref.empty())
      t.xref =
          xrefFolder ? (fs::path(cl.xref) / ((fromStdin ? std::string("stdin") : base) + ".xref")).string() : cl.xref;
    if (!fromStdin) {
      // One file given twice, even through different paths, would be rewritten by two workers. A
      // file that stat cannot reach has no id and is left for runTarget to report.
      if (std::optional<FileId> id = idOf(t.input)) {
        auto [it, fresh] = inputIds.emplace(*id, i);
        if (!fresh)
          return usage(t.input + " and " + targets[it->second].input + " are the same file; nothing was written");
      }
    }
  }
  std::map<std::string, std::size_t> outputs;
  for (std::size_t i = 0; i < inputs; ++i) {
    for (const std::string* path : {&targets[i].output, &targets[i].xref}) {
      if (path->empty() || (targets[i].inPlace && path == &targets[i].output)) continue;
      if (std::optional<FileId> id = idOf(*path); id && inputIds.count(*id))
        return usage((path == &targets[i].output ? "-o " : "--xref ") + *path + " names an input; nothing was written");
      // An output may not exist yet and then has no id, so outputs are compared by normalised
      // absolute path. With -o out, src/A.cbl and old/A.cbl both lead to out/A.cbl, which is
      // refused.
      std::string key = fs::absolute(*path).lexically_normal().string();
      if (!outputs.emplace(key, i).second) return usage(*path + " would be written twice; nothing was written");
    }
  }

  // Settings per file: shipped defaults, then the configuration, then the
  // command line.
  std::optional<std::array<std::string, 2>> shipped = shippedTables();
  ConfigCache configs;
  TableCache tables;
  // An error in this loop does not end the command: it goes into setupError, runTarget turns it
  // into a failed result, and the other targets still run.
  for (Target& t : targets) {
    Settings layers;
    std::string configError;
    if (!cl.noConfig) {
      const ConfigFile* config =
          !cl.config.empty() ? configs.named(cl.config) : configs.forFolder(absoluteFolderOf(t.input));
      if (config && !config->error.empty()) configError = "configuration " + config->path + ": " + config->error;
      if (config) layers = config->settings;
    }
    layers = overlay(layers, cl.settings);
    std::string error = configError.empty() ? resolve(layers, t.settings) : configError;
    if (error.empty() && t.settings.tables[0].empty()) {
      if (shipped)
        t.settings.tables = *shipped;
      else
        error = "the shipped indent tables were not found; give --tables PRIMARY AUXILIARY";
    }
    if (error.empty()) t.tables = tables.get(t.settings, error);
    t.setupError = error;
    // Keeps the pointer from being null for a target whose setup failed; runTarget returns on
    // setupError before it uses the tables.
    if (!t.tables) t.tables = std::make_shared<TableBytes>();
  }

  // From here on files are written: signals clean up first. The registry
  // lives as long as the process, because the signal thread that uses it
  // does (runCommand runs once per process).
  static TempFiles temps;
  watchSignals(temps);
  ::signal(SIGPIPE, SIG_IGN);
  ignoreFileSizeSignal();
  // The umask can only be read by setting it, so it is set to 0 and put back at once. It belongs
  // to the whole process, which is why this is done before the workers create files.
  mode_t mask = ::umask(0);
  ::umask(mask);

  unsigned jobs = cl.jobs > 0 ? cl.jobs : coreCount();
  bool progress = targets.size() >= kProgressFrom && ::isatty(2);
  bool anyFailed = false, anyChanged = false;
  bool stdoutOpen = true;
  if (progress) std::fprintf(stderr, "zrfmt: 0/%zu done, %s", targets.size(), targets[0].input.c_str());
  // runAll calls this on the main thread only, so the variables it changes need no lock. The
  // carriage return and the escape sequence wipe the progress line before other text is printed.
  runAll(targets, jobs, mode, temps, mask, [&](std::size_t i, const Result& r) {
    if (progress) std::fputs("\r\033[K", stderr);
    if (!r.err.empty()) std::fputs(r.err.c_str(), stderr);
    if (stdoutOpen && !r.out.empty()) {
      // writeAll bypasses the stdio buffer, so buffered text has to go out first to keep the
      // order. After a failed write, such as to a pipe whose reader has gone, later output is
      // dropped while the remaining files are still processed.
      std::fflush(stdout);
      stdoutOpen = writeAll(1, r.out);
    }
    anyFailed = anyFailed || r.failed;
    anyChanged = anyChanged || r.changed;
    if (progress) {
      if (i + 1 < targets.size())
        std::fprintf(stderr, "zrfmt: %zu/%zu done, %s", i + 1, targets.size(), targets[i + 1].input.c_str());
      std::fflush(stderr);
    }
  });
  // Failure outranks change: a --check run with one unreadable file and one that would change
  // returns 2.
  if (anyFailed) return 2;
  if ((mode == Mode::Check || mode == Mode::CheckDiff) && anyChanged) return 1;
  return 0;
}

}  // namespace zrfmt
