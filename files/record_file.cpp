// Placeholder until this module is built.
#include "files/record_file.h"

struct RecordFiles::State {};
RecordFiles::RecordFiles(HostFileSystem& fs) : fileSystem_(fs), state_(new State) {}
RecordFiles::~RecordFiles() { delete state_; }
void RecordFiles::DSNAME(int, std::string_view) {}
void RecordFiles::OPEN(int, char) {}
void RecordFiles::GET(int, char*, int, char& status) { status = 'E'; }
void RecordFiles::PUT(int, const char*, int) {}
void RecordFiles::CLOSE(int) {}
void RecordFiles::DELETE(int) {}
bool RecordFiles::isOpen(int) const { return false; }
std::string RecordFiles::hostPath(int) const { return {}; }
