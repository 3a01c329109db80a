// Record-file layer: the three numbered sequential files FILE1-FILE3 through
// which all file traffic of a run goes. Lines are packed into 512-byte blocks
// with CR LF line ends and a Ctrl-Z end mark; every block but the last of a
// written file is 512 bytes, the last one ends with its Ctrl-Z.
//
// Promise to callers: an operation either completes or throws
// RecordFileFailure with the layer's message (naming FILE1/FILE2/FILE3); the
// caller never handles file errors. The run's top level shows the message and
// "Program Terminated By WK305 (QSAM)" and ends without flushing anything:
// nothing is written on a failure, and the destructor only releases host
// handles (records still in a block buffer are not written).
//
// Full blocks reach the host in order, several in one write while the host
// promises room for them (HostFileSystem::writeRoom), and always before the
// layer's next OPEN, CLOSE or DELETE and before any failure it reports (the
// destructor writes any still waiting): what the files hold and which
// message a failure gives are those of writing every block at once.
//
// No file of a run overwrites another: OPEN 'N' of a host file the run has
// already opened (same device and inode) fails with "FILEn Dataset In Use".
// Nor do two runs side by side: an open file is locked (see HostFileSystem),
// shared by OPEN 'O' and exclusive for OPEN 'N' and for the first PUT to an
// old file, and an OPEN or PUT whose lock another run's conflicts with fails
// with "FILEn Dataset In Use", leaving the file as it was. A file the run
// created stays locked from its OPEN 'N' until DELETE erases it or the layer
// ends, across its CLOSE and later OPENs. OPEN 'O' opens a file that may not
// be written for reading only; a PUT to it fails with "FILEn PUT Out Of
// Space".
// GET and PUT allocate nothing; each file number has one fixed 512-byte buffer
// (and a fixed read-ahead area: reading asks the host for 32 blocks at once),
// and one fixed queue of 32 full blocks serves all three.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/host_file_system.h"

struct RecordFileFailure : std::runtime_error {
  explicit RecordFileFailure(const std::string& message) : std::runtime_error(message) {}
};

// The three file numbers. Which use a number serves is its users' matter
// (the source layer names FILE1 the input, FILE2 the work file, FILE3 the
// output; FILE1 also reads the tables and writes the XREF report).
enum class FileNumber : int { File1 = 1, File2 = 2, File3 = 3 };

// What a GET found: a record, or the end of the data.
enum class RecordStatus : char { Ready = ' ', EndOfData = 'E' };

class RecordFiles {
 public:
  explicit RecordFiles(HostFileSystem& fileSystem);
  ~RecordFiles();
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // Names file n: the characters up to the first blank, at most 15.
  void DSNAME(int n, std::string_view nameField);
  // Disposition 'O' (old, must exist) or 'N' (new: created or emptied).
  void OPEN(int n, char disposition);
  // Delivers the next line into area[0..length) blank-padded, or sets
  // status to EndOfData ('E') at end of data.
  void GET(int n, char* area, int length, RecordStatus& status);
  void GET(int n, char* area, int length, char& status) {
    RecordStatus code = static_cast<RecordStatus>(status);
    GET(n, area, length, code);
    status = static_cast<char>(code);
  }
  // Adds length characters of area as one line.
  void PUT(int n, const char* area, int length);
  void CLOSE(int n);
  // Erases the named file if file n is closed; nothing if it is open.
  void DELETE(int n);

  bool isOpen(int n) const;
  // Host path that file n is named with (for messages and tests): the name
  // without trailing blanks, then "." and the extension unless it is blank.
  std::string hostPath(int n) const;
  // Drive number of file n (0 current drive, 1 = A, ...; 2 before any
  // DSNAME gave a drive letter); -1 for a number other than 1 to 3.
  int drive(int n) const;

  // The same operations by FileNumber and RecordStatus. (The plain numbers
  // remain for numbers outside 1-3, which the layer refuses with its
  // invalid-number message.)
  void DSNAME(FileNumber n, std::string_view nameField) { DSNAME(number(n), nameField); }
  void OPEN(FileNumber n, char disposition) { OPEN(number(n), disposition); }
  void GET(FileNumber n, char* area, int length, RecordStatus& status) { GET(number(n), area, length, status); }
  void PUT(FileNumber n, const char* area, int length) { PUT(number(n), area, length); }
  void CLOSE(FileNumber n) { CLOSE(number(n)); }
  void DELETE(FileNumber n) { DELETE(number(n)); }
  bool isOpen(FileNumber n) const { return isOpen(number(n)); }
  std::string hostPath(FileNumber n) const { return hostPath(number(n)); }

 private:
  static int number(FileNumber n) { return static_cast<int>(n); }
  struct State;
  HostFileSystem& fileSystem_;
  std::unique_ptr<State> state_;
};
