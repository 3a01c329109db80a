// Record-file layer: block buffers, line packing and unpacking, the failure
// messages, and the identities of the host files a run has opened.
#include "files/record_file.h"

#include <cstring>

namespace {

constexpr int kBlockSize = 512;
constexpr int kFileCount = 3;
constexpr int kMaxIdentities = 32;
constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::uint8_t kCtrlZ = 0x1A;
// What the data stream gives when the data of the file has ended.
constexpr int kEndOfData = -1;

struct RecordFile {
  int drive = 2;
  char name[8];
  char extension[3];
  bool open = false;
  bool written = false;
  bool blockLoaded = false;
  bool endOfFile = false;
  int handle = -1;
  int position = 0;
  // Bytes of the loaded block that came from the file (512 but for a short
  // last block).
  int blockLength = 0;
  // The last byte taken from the data stream was a CR: an LF right after it
  // belongs to that line end.
  bool afterCR = false;
  std::uint8_t buffer[kBlockSize];
};

struct Identity {
  std::uint64_t device;
  std::uint64_t inode;
};

// The message with the digit after "FILE" replaced by the file number.
[[noreturn]] void fail(const char* text, int n) {
  std::string message(text);
  std::size_t at = message.find("FILE1");
  if (at != std::string::npos) message[at + 4] = static_cast<char>('0' + n);
  throw RecordFileFailure(message);
}

void checkNumber(int n) {
  if (n < 1 || n > kFileCount) throw RecordFileFailure("Invalid File Specification By Calling Program");
}

}  // namespace

struct RecordFiles::State {
  RecordFile files[kFileCount];
  Identity used[kMaxIdentities];
  int usedCount = 0;

  State() {
    for (RecordFile& f : files) {
      std::memset(f.name, ' ', sizeof f.name);
      std::memset(f.extension, ' ', sizeof f.extension);
      std::memset(f.buffer, 0, sizeof f.buffer);
    }
  }

  RecordFile& file(int n) { return files[n - 1]; }

  bool inUse(const Identity& id) const {
    for (int i = 0; i < usedCount; ++i)
      if (used[i].device == id.device && used[i].inode == id.inode) return true;
    return false;
  }

  void remember(const Identity& id) {
    if (inUse(id) || usedCount == kMaxIdentities) return;
    used[usedCount++] = id;
  }

  void forget(const Identity& id) {
    for (int i = 0; i < usedCount; ++i) {
      if (used[i].device == id.device && used[i].inode == id.inode) {
        used[i] = used[--usedCount];
        return;
      }
    }
  }
};

namespace {

// Host path of a file: name without trailing blanks, then "." and the
// extension without trailing blanks when it is not blank. Every drive is the
// current directory.
std::string pathOf(const RecordFile& f) {
  int nameLength = 8;
  while (nameLength > 0 && f.name[nameLength - 1] == ' ') --nameLength;
  int extensionLength = 3;
  while (extensionLength > 0 && f.extension[extensionLength - 1] == ' ') --extensionLength;
  std::string path(f.name, static_cast<std::size_t>(nameLength));
  if (extensionLength > 0) {
    path += '.';
    path.append(f.extension, static_cast<std::size_t>(extensionLength));
  }
  return path;
}

// Next byte of the file's data without taking it, or kEndOfData. Loads the
// next block when none is loaded or the loaded one is used up.
int peekByte(HostFileSystem& fs, RecordFile& f) {
  if (!f.blockLoaded) {
    if (f.endOfFile) return kEndOfData;
    long count = fs.read(f.handle, f.buffer, kBlockSize);
    if (count <= 0) {
      // No further block (a read error ends the data the same way).
      f.endOfFile = true;
      std::memset(f.buffer, 0, sizeof f.buffer);
      f.position = 0;
      return kEndOfData;
    }
    f.blockLength = static_cast<int>(count);
    std::memset(f.buffer + f.blockLength, 0, static_cast<std::size_t>(kBlockSize - f.blockLength));
    f.blockLoaded = true;
    f.position = 0;
  }
  // The end of a short last block ends the data.
  if (f.position >= f.blockLength) return kEndOfData;
  std::uint8_t b = f.buffer[f.position];
  if (b == kCtrlZ || b == 0) return kEndOfData;
  return b;
}

// Takes the byte that peekByte has just shown.
// A used-up block leaves the position at 0, so the buffer is never indexed
// at 512 (not even by a PUT that a caller mixes in after reading).
void takeByte(RecordFile& f, int b) {
  f.afterCR = (b == kCR);
  if (++f.position == kBlockSize) {
    f.blockLoaded = false;
    f.position = 0;
  }
}

void writeBlock(HostFileSystem& fs, RecordFile& f, int n, int size) {
  if (!fs.write(f.handle, f.buffer, static_cast<std::size_t>(size))) fail("FILE1 PUT Out Of Space", n);
}

}  // namespace

RecordFiles::RecordFiles(HostFileSystem& fileSystem) : fileSystem_(fileSystem), state_(new State) {}

RecordFiles::~RecordFiles() {
  // Host handles are released; pending records are deliberately not written.
  for (RecordFile& f : state_->files)
    if (f.open) fileSystem_.close(f.handle);
  delete state_;
}

void RecordFiles::DSNAME(int n, std::string_view nameField) {
  checkNumber(n);
  RecordFile& f = state_->file(n);
  // The characters up to the first blank, at most 15.
  char text[15];
  int length = 0;
  while (length < 15 && static_cast<std::size_t>(length) < nameField.size() && nameField[length] != ' ') {
    text[length] = nameField[length];
    ++length;
  }
  char slots[11];
  std::memset(slots, ' ', sizeof slots);
  int at = 0;
  if (length >= 2 && text[1] == ':') {
    f.drive = static_cast<unsigned char>(text[0]) & 0x0F;
    at = 2;
  }
  int filled = 0;
  bool first = true;
  for (; at < length; ++at) {
    char c = text[at];
    if (!first && c == '.') {
      // The three characters after the point are the extension.
      for (int k = 0; k < 3; ++k) {
        int from = at + 1 + k;
        slots[8 + k] = from < length ? text[from] : ' ';
      }
      break;
    }
    first = false;
    if (filled < 11) slots[filled++] = c;
  }
  std::memcpy(f.name, slots, 8);
  std::memcpy(f.extension, slots + 8, 3);
}

void RecordFiles::OPEN(int n, char disposition) {
  if (disposition != 'O' && disposition != 'N')
    throw RecordFileFailure("Invalid Disposition Code Specified For File OPEN");
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (f.open) fail("Duplicate OPEN For FILE1", n);
  std::string path = pathOf(f);
  Identity id{};
  if (disposition == 'O') {
    f.handle = fileSystem_.openExisting(path);
    if (f.handle < 0) fail("FILE1 Dataset Not Found", n);
  } else {
    if (fileSystem_.identify(path, id.device, id.inode) && state_->inUse(id))
      fail("FILE1 Dataset In Use", n);
    f.handle = fileSystem_.create(path);
    if (f.handle < 0) fail("No Space For FILE1", n);
  }
  if (fileSystem_.identify(path, id.device, id.inode)) state_->remember(id);
  f.open = true;
  f.written = false;
  f.blockLoaded = false;
  f.endOfFile = false;
  f.afterCR = false;
  f.position = 0;
  f.blockLength = 0;
  std::memset(f.buffer, 0, sizeof f.buffer);
}

void RecordFiles::GET(int n, char* area, int length, char& status) {
  checkNumber(n);
  if (status == 'E') fail("GET issued for FILE1 after EOD.", n);
  if (length < 0) length = 0;
  for (int i = 0; i < length; ++i) area[i] = ' ';
  RecordFile& f = state_->file(n);
  if (!f.open) fail("GET Issued For Unopened FILE1", n);

  int characters = 0;
  bool sawCR = false;
  for (;;) {
    int b = peekByte(fileSystem_, f);
    if (b == kEndOfData) {
      status = 'E';
      return;
    }
    bool lineFeedOfCR = (b == kLF && f.afterCR);
    takeByte(f, b);
    if (b == kCR) {
      sawCR = true;
      break;
    }
    if (b == kLF) {
      if (lineFeedOfCR) continue;
      break;  // a lone LF ends the line as CR LF does
    }
    if (characters < length) area[characters] = static_cast<char>(b);
    ++characters;
  }
  if (sawCR) {
    // The byte after the CR is taken to be its LF.
    int b = peekByte(fileSystem_, f);
    if (b != kEndOfData) takeByte(f, b);
  }
  if (characters >= length) {
    // A filled record area: a control byte right after the line end goes too.
    int b = peekByte(fileSystem_, f);
    if (b != kEndOfData && b < 0x20) takeByte(f, b);
  }
}

void RecordFiles::PUT(int n, const char* area, int length) {
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (!f.open) fail("PUT Issued For Unopened FILE1", n);
  if (length < 0) length = 0;
  // The line's characters (up to an embedded CR, which is the line's own CR),
  // then CR LF or only LF.
  bool endedAtCR = false;
  int i = 0;
  auto append = [&](std::uint8_t b) {
    f.buffer[f.position++] = b;
    if (f.position == kBlockSize) {
      writeBlock(fileSystem_, f, n, kBlockSize);
      std::memset(f.buffer, 0, sizeof f.buffer);
      f.position = 0;
    }
  };
  for (; i < length; ++i) {
    std::uint8_t b = static_cast<std::uint8_t>(area[i]);
    append(b);
    if (b == kCR) {
      endedAtCR = true;
      break;
    }
  }
  if (!endedAtCR) append(kCR);
  append(kLF);
  f.written = true;
}

void RecordFiles::CLOSE(int n) {
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (!f.open) fail("CLOSE Issued For Unopened FILE1", n);
  if (f.written) {
    // The final block ends with its Ctrl-Z; every earlier block is whole.
    f.buffer[f.position] = kCtrlZ;
    writeBlock(fileSystem_, f, n, f.position + 1);
  }
  fileSystem_.close(f.handle);
  f.handle = -1;
  f.open = false;
  f.written = false;
  f.blockLoaded = false;
  f.endOfFile = false;
}

void RecordFiles::DELETE(int n) {
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (f.open) return;
  std::string path = pathOf(f);
  Identity id{};
  if (fileSystem_.identify(path, id.device, id.inode)) state_->forget(id);
  fileSystem_.remove(path);
}

bool RecordFiles::isOpen(int n) const {
  return n >= 1 && n <= kFileCount && state_->files[n - 1].open;
}

std::string RecordFiles::hostPath(int n) const {
  if (n < 1 || n > kFileCount) return {};
  return pathOf(state_->files[n - 1]);
}

int RecordFiles::drive(int n) const {
  if (n < 1 || n > kFileCount) return -1;
  return state_->files[n - 1].drive;
}
