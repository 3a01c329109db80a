// Record-file layer: block buffers, line packing and unpacking, the failure
// messages, and the identities of the host files a run has opened (with the
// handles it keeps on the files it created).
#include "files/record_file.h"

#include <cstring>

namespace {

constexpr int kBlockSize = 512;
// Blocks are fetched from the host this many bytes at a time and then taken
// one after the other, each exactly as a read of one block would give it.
constexpr int kReadAheadSize = 32 * kBlockSize;
constexpr int kFileCount = 3;
constexpr int kMaxIdentities = 32;
constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::uint8_t kCtrlZ = 0x1A;
// What the data stream gives when the data of the file has ended.
constexpr int kEndOfData = -1;
// Full blocks wait in a queue shared by the three files and go to the host
// in order, as many in one write as follow each other for the same file.
constexpr int kQueueBlocks = 32;

struct RecordFile {
  int drive = 2;
  char name[8];
  char extension[3];
  bool open = false;
  bool written = false;
  bool blockLoaded = false;
  bool endOfFile = false;
  int handle = -1;
  // The handle is one the run keeps on a file it created: CLOSE leaves it
  // open (and the file locked) for the next OPEN.
  bool kept = false;
  // PUT may write through the handle (its lock is the exclusive kind).
  bool writeReady = false;
  int position = 0;
  // Bytes of the loaded block that came from the file (512 but for a short
  // last block).
  int blockLength = 0;
  // The last byte taken from the data stream was a CR: an LF right after it
  // belongs to that line end.
  bool afterCR = false;
  std::uint8_t buffer[kBlockSize];
  // Bytes the host has promised can be written beyond the blocks queued.
  std::size_t writeRoom = 0;
  // Bytes fetched from the host and not yet taken as blocks.
  int aheadPosition = 0;
  int aheadLength = 0;
  std::uint8_t ahead[kReadAheadSize];
};

struct Identity {
  std::uint64_t device;
  std::uint64_t inode;
  // A file the run created: its handle, kept open from the OPEN that created
  // it until DELETE erases it or the layer ends, so that no other run takes
  // the file over between a CLOSE and the next OPEN. -1 for other files.
  int kept;
  // The file number that has the kept handle open, 0 while none has.
  int openAs;
};

// Blocks that PUT has finished, in the order they were finished, with the
// file number of each. A block counts as written when it enters the queue:
// the queue goes to the host before any other step that the host or the
// user could see (OPEN, CLOSE, DELETE, a failure, the end of the layer), so
// files and messages come out as if every block had been written at once.
struct BlockQueue {
  int count = 0;
  std::uint8_t fileOf[kQueueBlocks];
  std::uint8_t blocks[kQueueBlocks][kBlockSize];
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

// Writes the queued blocks to their files, in order; a block that cannot be
// written ends the run with the message for its file, and the blocks after
// it are dropped (a run that wrote block by block would have ended there).
void flushQueue(HostFileSystem& fs, BlockQueue& q, const RecordFile* files) {
  int i = 0;
  while (i < q.count) {
    int j = i + 1;
    while (j < q.count && q.fileOf[j] == q.fileOf[i]) ++j;
    const int n = q.fileOf[i];
    if (!fs.write(files[n - 1].handle, q.blocks[i], static_cast<std::size_t>(j - i) * kBlockSize)) {
      q.count = 0;
      fail("FILE1 PUT Out Of Space", n);
    }
    i = j;
  }
  q.count = 0;
}

// A failure of an operation: the queued blocks were written before it, so
// they go out first (a block that cannot be written is then the failure).
[[noreturn]] void failAfterQueue(HostFileSystem& fs, BlockQueue& q, const RecordFile* files, const char* text, int n) {
  flushQueue(fs, q, files);
  fail(text, n);
}

void checkNumberAfterQueue(HostFileSystem& fs, BlockQueue& q, const RecordFile* files, int n) {
  if (n < 1 || n > kFileCount) failAfterQueue(fs, q, files, "Invalid File Specification By Calling Program", n);
}

}  // namespace

struct RecordFiles::State {
  RecordFile files[kFileCount];
  BlockQueue queue;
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

  Identity* find(const Identity& id) {
    for (int i = 0; i < usedCount; ++i)
      if (used[i].device == id.device && used[i].inode == id.inode) return &used[i];
    return nullptr;
  }

  // Records a file the run has opened; false when the list is full.
  bool remember(const Identity& id) {
    if (find(id)) return true;
    if (usedCount == kMaxIdentities) return false;
    used[usedCount++] = id;
    return true;
  }

  // Drops the file from the list; a kept handle that no file number has open
  // is closed (one that is open is closed by its CLOSE).
  void forget(HostFileSystem& fs, const Identity& id) {
    Identity* at = find(id);
    if (!at) return;
    if (at->kept >= 0 && at->openAs == 0) fs.close(at->kept);
    *at = used[--usedCount];
  }

  // The entry whose kept handle this is, or nullptr.
  Identity* keeping(int handle) {
    for (int i = 0; i < usedCount; ++i)
      if (used[i].kept == handle) return &used[i];
    return nullptr;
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

// Reads the next block of the file into its buffer: up to 512 bytes, fewer
// only at the end of the file; 0 at the end, -1 on a read error. The host is
// asked for many blocks at once; a regular file then gives the same blocks
// as one read per block would.
long readBlock(HostFileSystem& fs, RecordFile& f) {
  if (f.aheadPosition == f.aheadLength) {
    long count = fs.read(f.handle, f.ahead, kReadAheadSize);
    if (count <= 0) return count;
    f.aheadLength = static_cast<int>(count);
    f.aheadPosition = 0;
  }
  int available = f.aheadLength - f.aheadPosition;
  int take = available < kBlockSize ? available : kBlockSize;
  std::memcpy(f.buffer, f.ahead + f.aheadPosition, static_cast<std::size_t>(take));
  f.aheadPosition += take;
  return take;
}

// Loads the next block into the buffer; false when there is none (which
// sets the end-of-file flag).
[[gnu::noinline]] bool loadBlock(HostFileSystem& fs, RecordFile& f) {
  long count = readBlock(fs, f);
  if (count <= 0) {
    // No further block (a read error ends the data the same way).
    f.endOfFile = true;
    std::memset(f.buffer, 0, sizeof f.buffer);
    f.position = 0;
    return false;
  }
  f.blockLength = static_cast<int>(count);
  std::memset(f.buffer + f.blockLength, 0, static_cast<std::size_t>(kBlockSize - f.blockLength));
  f.blockLoaded = true;
  f.position = 0;
  return true;
}

// Next byte of the file's data without taking it, or kEndOfData. Loads the
// next block when none is loaded or the loaded one is used up.
inline int peekByte(HostFileSystem& fs, RecordFile& f) {
  if (!f.blockLoaded) {
    if (f.endOfFile || !loadBlock(fs, f)) return kEndOfData;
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

// A byte that goes into the line as it is: anything but CR, LF, and the
// Ctrl-Z and zero byte that end the data.
bool isLineByte(std::uint8_t b) { return b > kCtrlZ || (b != 0 && b != kCR && b != kLF && b != kCtrlZ); }

// The first byte from `from` on that is not a line byte, or `end`. Eight
// bytes at a time while none of them is below 0x1B (every byte of source
// text is); a word that holds such a byte is looked at byte by byte.
const std::uint8_t* skipLineBytes(const std::uint8_t* from, const std::uint8_t* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint8_t* at = from;
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    // Nonzero exactly when some byte of the word is below 0x1B.
    if (((word - kOnes * (kCtrlZ + 1)) & ~word & kHighs) != 0) break;
    at += 8;
  }
  while (at < end && isLineByte(*at)) ++at;
  return at;
}

// Writes the full block buffer of file n: into the queue (which goes to the
// host when it is full) while the host has promised room for it, else to
// the host at once, after the queue, so that a block that cannot be
// written fails here as it would without the queue.
void queueBlock(HostFileSystem& fs, BlockQueue& q, RecordFile* files, RecordFile& f, int n) {
  if (f.writeRoom < kBlockSize) {
    flushQueue(fs, q, files);
    f.writeRoom = fs.writeRoom(f.handle);
    if (f.writeRoom < kBlockSize) {
      writeBlock(fs, f, n, kBlockSize);
      return;
    }
  }
  f.writeRoom -= kBlockSize;
  std::memcpy(q.blocks[q.count], f.buffer, kBlockSize);
  q.fileOf[q.count] = static_cast<std::uint8_t>(n);
  if (++q.count == kQueueBlocks) flushQueue(fs, q, files);
}

// Appends bytes to the block buffer; every time it is full it is written
// as the next block, zeroed, and filling goes on from its start.
void appendBytes(HostFileSystem& fs, BlockQueue& q, RecordFile* files, RecordFile& f, int n, const std::uint8_t* bytes,
                 int count) {
  while (count > 0) {
    int room = kBlockSize - f.position;
    int take = count < room ? count : room;
    std::memcpy(f.buffer + f.position, bytes, static_cast<std::size_t>(take));
    f.position += take;
    bytes += take;
    count -= take;
    if (f.position == kBlockSize) {
      queueBlock(fs, q, files, f, n);
      std::memset(f.buffer, 0, sizeof f.buffer);
      f.position = 0;
    }
  }
}

}  // namespace

RecordFiles::RecordFiles(HostFileSystem& fileSystem) : fileSystem_(fileSystem), state_(std::make_unique<State>()) {}

RecordFiles::~RecordFiles() {
  // Queued blocks count as written and go out; records still in a block
  // buffer are deliberately not written. Host handles are released.
  try {
    flushQueue(fileSystem_, state_->queue, state_->files);
  } catch (const RecordFileFailure&) {
    // Nothing is left to report it to.
  }
  for (RecordFile& f : state_->files)
    if (f.open) fileSystem_.close(f.handle);
  for (int i = 0; i < state_->usedCount; ++i)
    if (state_->used[i].kept >= 0 && state_->used[i].openAs == 0) fileSystem_.close(state_->used[i].kept);
}

void RecordFiles::DSNAME(int n, std::string_view nameField) {
  checkNumberAfterQueue(fileSystem_, state_->queue, state_->files, n);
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
  flushQueue(fileSystem_, state_->queue, state_->files);
  if (disposition != 'O' && disposition != 'N')
    throw RecordFileFailure("Invalid Disposition Code Specified For File OPEN");
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (f.open) fail("Duplicate OPEN For FILE1", n);
  std::string path = pathOf(f);
  Identity id{0, 0, -1, 0};
  const bool named = fileSystem_.identify(path, id.device, id.inode);
  Identity* known = named ? state_->find(id) : nullptr;
  if (disposition == 'O') {
    if (known && known->kept >= 0 && known->openAs == 0 && fileSystem_.rewind(known->kept)) {
      // A file this run created and still holds: opened again through the
      // handle it kept.
      f.handle = known->kept;
      known->openAs = n;
      f.kept = true;
      f.writeReady = true;
    } else {
      f.handle = fileSystem_.openExisting(path);
      if (f.handle == HostFileSystem::kInUse) fail("FILE1 Dataset In Use", n);
      if (f.handle < 0) fail("FILE1 Dataset Not Found", n);
      f.kept = false;
      f.writeReady = false;
      if (named && !known) state_->remember(id);
    }
  } else {
    if (known) fail("FILE1 Dataset In Use", n);
    f.handle = fileSystem_.create(path);
    if (f.handle == HostFileSystem::kInUse) fail("FILE1 Dataset In Use", n);
    if (f.handle < 0) fail("No Space For FILE1", n);
    f.writeReady = true;
    Identity created{0, 0, f.handle, n};
    f.kept = fileSystem_.identify(path, created.device, created.inode) && state_->remember(created);
  }
  f.open = true;
  f.written = false;
  f.blockLoaded = false;
  f.endOfFile = false;
  f.afterCR = false;
  f.position = 0;
  f.blockLength = 0;
  f.aheadPosition = 0;
  f.aheadLength = 0;
  f.writeRoom = 0;
  std::memset(f.buffer, 0, sizeof f.buffer);
}

void RecordFiles::GET(int n, char* area, int length, RecordStatus& status) {
  BlockQueue& q = state_->queue;
  checkNumberAfterQueue(fileSystem_, q, state_->files, n);
  if (status == RecordStatus::EndOfData)
    failAfterQueue(fileSystem_, q, state_->files, "GET issued for FILE1 after EOD.", n);
  if (length < 0) length = 0;
  std::memset(area, ' ', static_cast<std::size_t>(length));
  RecordFile& f = state_->file(n);
  if (!f.open) failAfterQueue(fileSystem_, q, state_->files, "GET Issued For Unopened FILE1", n);

  int characters = 0;
  bool sawCR = false;
  for (;;) {
    int b = peekByte(fileSystem_, f);
    if (b == kEndOfData) {
      status = RecordStatus::EndOfData;
      return;
    }
    if (isLineByte(static_cast<std::uint8_t>(b))) {
      // A run of line characters in the loaded block, taken at once.
      const std::uint8_t* from = f.buffer + f.position;
      const std::uint8_t* end = f.buffer + f.blockLength;
      const std::uint8_t* at = skipLineBytes(from, end);
      const int run = static_cast<int>(at - from);
      if (characters < length) {
        const int room = length - characters;
        std::memcpy(area + characters, from, static_cast<std::size_t>(run < room ? run : room));
      }
      // Counted only up to the record length: that is all the end of the
      // line needs to know, and a huge line cannot overflow the count.
      characters = run < length - characters ? characters + run : length;
      f.afterCR = false;
      f.position += run;
      if (f.position == kBlockSize) {
        f.blockLoaded = false;
        f.position = 0;
      }
      continue;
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
  BlockQueue& q = state_->queue;
  checkNumberAfterQueue(fileSystem_, q, state_->files, n);
  RecordFile& f = state_->file(n);
  if (!f.open) failAfterQueue(fileSystem_, q, state_->files, "PUT Issued For Unopened FILE1", n);
  if (!f.writeReady) {
    // An old file is written only once this run alone may use it, and never
    // through a handle that was opened for reading only.
    const int ready = fileSystem_.beginWriting(f.handle);
    if (ready == HostFileSystem::kInUse) failAfterQueue(fileSystem_, q, state_->files, "FILE1 Dataset In Use", n);
    if (ready < 0) failAfterQueue(fileSystem_, q, state_->files, "FILE1 PUT Out Of Space", n);
    f.writeReady = true;
  }
  if (length < 0) length = 0;
  // The line's characters (up to an embedded CR, which is the line's own CR),
  // then CR LF or only LF.
  const void* cr = std::memchr(area, kCR, static_cast<std::size_t>(length));
  const bool endedAtCR = cr != nullptr;
  if (!endedAtCR && f.position + length + 2 < kBlockSize) {
    // The whole line and its CR LF fit in the block without filling it.
    std::memcpy(f.buffer + f.position, area, static_cast<std::size_t>(length));
    f.buffer[f.position + length] = kCR;
    f.buffer[f.position + length + 1] = kLF;
    f.position += length + 2;
    f.written = true;
    return;
  }
  const int characters = endedAtCR ? static_cast<int>(static_cast<const char*>(cr) - area) + 1 : length;
  appendBytes(fileSystem_, q, state_->files, f, n, reinterpret_cast<const std::uint8_t*>(area), characters);
  static constexpr std::uint8_t kLineEnd[2] = {kCR, kLF};
  if (endedAtCR)
    appendBytes(fileSystem_, q, state_->files, f, n, kLineEnd + 1, 1);
  else
    appendBytes(fileSystem_, q, state_->files, f, n, kLineEnd, 2);
  f.written = true;
}

void RecordFiles::CLOSE(int n) {
  flushQueue(fileSystem_, state_->queue, state_->files);
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (!f.open) fail("CLOSE Issued For Unopened FILE1", n);
  if (f.written) {
    // The final block ends with its Ctrl-Z; every earlier block is whole.
    f.buffer[f.position] = kCtrlZ;
    writeBlock(fileSystem_, f, n, f.position + 1);
  }
  Identity* keeping = f.kept ? state_->keeping(f.handle) : nullptr;
  if (keeping)
    keeping->openAs = 0;  // stays open, and the file locked, until DELETE
  else
    fileSystem_.close(f.handle);
  f.handle = -1;
  f.kept = false;
  f.open = false;
  f.written = false;
  f.blockLoaded = false;
  f.endOfFile = false;
}

void RecordFiles::DELETE(int n) {
  flushQueue(fileSystem_, state_->queue, state_->files);
  checkNumber(n);
  RecordFile& f = state_->file(n);
  if (f.open) return;
  std::string path = pathOf(f);
  Identity id{0, 0, -1, 0};
  const bool named = fileSystem_.identify(path, id.device, id.inode);
  // Erased before a kept handle lets go of it, so that no other run can
  // open the file in between and lose it.
  fileSystem_.remove(path);
  if (named) state_->forget(fileSystem_, id);
}

bool RecordFiles::isOpen(int n) const { return n >= 1 && n <= kFileCount && state_->files[n - 1].open; }

std::string RecordFiles::hostPath(int n) const {
  if (n < 1 || n > kFileCount) return {};
  return pathOf(state_->files[n - 1]);
}

int RecordFiles::drive(int n) const {
  if (n < 1 || n > kFileCount) return -1;
  return state_->files[n - 1].drive;
}
