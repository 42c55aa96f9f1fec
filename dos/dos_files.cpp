// dos/dos_files.cpp: DOS file numbers and files, through the Pc's
// FileSystem.  See dos/dos_files.h for the contract.
#include "dos/dos_files.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "devices/file_system.h"
#include "dos/dos_names.h"
#include "dos/dos_slots.h"

namespace plix {

// Every errno a file call can return becomes one of the numbers the error
// routine has a message for: what is refused is "write-protected" (70), what
// is not there is "not found" (53), a device or network file system that
// does not answer is "not ready" (71), and anything else that goes wrong on
// the way to the disk is a disk error (57).  Only a descriptor the layer
// does not know (52) stays a program fault.
int dosErrorFor(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return err::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EACCES:
    case EROFS:
    case EPERM:
    case ETXTBSY:
    case EISDIR:
    case EEXIST:
    case EXDEV:
    case EBUSY:
    case ENOTEMPTY:
    case EMLINK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL: return err::kPermissionDenied;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ: return err::kBadFileName;
    case ENXIO:
    case ENODEV: return err::kDeviceUnavailable;
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case EAGAIN:  // EWOULDBLOCK too, on Linux
    case EDEADLK:
    case ENOLCK: return err::kDiskNotReady;
    case EBADF: return err::kBadFileNumber;
    case EIO:
    default: return err::kDeviceIo;
  }
}

void raiseErrno(int e, int line) { raise(dosErrorFor(e), line); }

namespace {

constexpr uint8_t kCtrlZ = 0x1A;    // DOS end-of-file mark in text files
constexpr size_t kMaxLine = 65535;  // longer lines are cut (the rest is skipped)

// This process's id.  The table is consulted for every line read and getpid
// is a system call, so the id is asked once per process; a child made by
// fork asks again (a program started by exec begins afresh anyway).
int32_t& cachedPid() {
  static int32_t pid = 0;  // constant-initialised: no guard on the way in
  return pid;
}

[[gnu::noinline]] int32_t askPid() {
  static const bool forkReset = [] {
    ::pthread_atfork(nullptr, nullptr, [] { cachedPid() = 0; });
    return true;
  }();
  (void)forkReset;
  cachedPid() = static_cast<int32_t>(::getpid());
  return cachedPid();
}

int32_t selfPid() {
  const int32_t pid = cachedPid();
  return pid != 0 ? pid : askPid();
}

bool isLive(const FileSlot& s) { return s.mode != FileMode::kClosed && s.ownerPid == selfPid(); }

}  // namespace

FileSlot& openSlot(Pc& pc, int fileNo) {
  if (fileNo < 1 || fileNo > kMaxFileNumbers) raise(err::kBadFileNumber);
  FileSlot& s = pc.m.pc.files.slot[fileNo];
  if (!isLive(s)) raise(err::kBadFileNumber);
  return s;
}

FileSlot& freeSlot(Pc& pc, int fileNo) {
  if (fileNo < 1 || fileNo > kMaxFileNumbers) raise(err::kBadFileNumber);
  FileSlot& s = pc.m.pc.files.slot[fileNo];
  if (isLive(s)) raise(err::kFileAlreadyOpen);
  return s;
}

void putSlotPath(char (&field)[kFilePathBytes], const std::string& path) {
  const size_t n = std::min(path.size(), static_cast<size_t>(kFilePathBytes - 1));
  std::memcpy(field, path.data(), n);
  field[n] = '\0';
}

void fillSlot(FileSlot& s, FileMode mode, int fd, const std::string& path) {
  // Everything but the read buffer, whose pages a run need not touch.
  std::memset(&s, 0, offsetof(FileSlot, buf));
  s.path[0] = s.target[0] = s.backup[0] = '\0';
  s.mode = mode;
  s.fd = fd;
  s.ownerPid = selfPid();
  putSlotPath(s.path, path);
}

void releaseSlot(FileSlot& s) {
  std::memset(&s, 0, offsetof(FileSlot, buf));
  s.path[0] = s.target[0] = s.backup[0] = '\0';
}

void refuseNonFile(Pc& pc, const std::string& path) {
  FileInfo info;
  if (pc.fs->pathInfo(path, true, &info) == 0 && info.type != FileType::kRegular)
    raise(err::kNotAFile);
}

namespace {

// Opens a host path for the DOS layer: only a regular file is taken (a
// directory, FIFO or device is refused with kNotAFile, and opening one never
// waits), and one without write permission only for reading (70).  Returns
// the descriptor.
int openRegular(Pc& pc, const std::string& path, OpenFor how) {
  refuseNonFile(pc, path);
  // A file without write permission is read-only, for root too.
  if (how != OpenFor::kRead) {
    const int e = pc.fs->mayWrite(path);
    if (e != 0 && e != ENOENT) raiseErrno(e);
  }
  int fd = -1;
  if (const int e = pc.fs->open(path, how, &fd)) {
    if (e == EISDIR) raise(err::kNotAFile);
    raiseErrno(e);
  }
  FileInfo info;
  const int e = pc.fs->fileInfo(fd, &info);
  if (e != 0 || info.type != FileType::kRegular) {  // swapped for another kind since
    pc.fs->close(fd);
    if (e != 0) raiseErrno(e);
    raise(err::kNotAFile);
  }
  return fd;
}

void openSequential(Pc& pc, int fileNo, std::string_view name, FileMode mode, OpenFor how) {
  FileSlot& s = freeSlot(pc, fileNo);
  const std::string path = resolveTypedName(*pc.fs, name);
  const int fd = openRegular(pc, path, how);
  fillSlot(s, mode, fd, path);
}

void openRecords(Pc& pc, int fileNo, const std::string& path, int recordLength, bool readOnly) {
  FileSlot& s = freeSlot(pc, fileNo);
  if (recordLength < 1 || recordLength > 32767) raise(err::kIllegalFunction);
  refuseNonFile(pc, path);
  int fd = -1;
  if (!readOnly) {
    try {
      fd = openRegular(pc, path, OpenFor::kReadWrite);
    } catch (const PlixError& e) {
      // A file we may only read is still readable by record.
      if (e.code != err::kPermissionDenied) throw;
      readOnly = true;
    }
  }
  if (readOnly) fd = openRegular(pc, path, OpenFor::kRead);
  fillSlot(s, FileMode::kRandom, fd, path);
  s.recordLength = static_cast<uint16_t>(recordLength);
  s.readOnly = readOnly ? 1 : 0;
}

// Input: makes sure a byte other than Ctrl-Z waits in the buffer.  False at
// the end of the file (the end is then remembered).
bool fillInput(Pc& pc, FileSlot& s) {
  if (s.atEof) return false;
  if (s.bufPos >= s.bufLen) {
    size_t got = 0;
    if (const int e = pc.fs->read(s.fd, s.buf, sizeof s.buf, &got)) raiseErrno(e);
    s.bufPos = 0;
    s.bufLen = static_cast<uint16_t>(got);
    if (got == 0) {
      s.atEof = 1;
      return false;
    }
  }
  if (s.buf[s.bufPos] == kCtrlZ) {
    s.atEof = 1;
    s.bufPos = s.bufLen;
    return false;
  }
  return true;
}

// Input: makes sure a byte other than Ctrl-Z waits in the buffer, past the
// LF of a CR LF line end.  False at the end of the file.
bool moreInput(Pc& pc, FileSlot& s) {
  for (;;) {
    if (!fillInput(pc, s)) return false;
    if (!s.afterCr) return true;
    // A CR ended the last line: a LF right after it is part of that line end.
    s.afterCr = 0;
    if (s.buf[s.bufPos] != '\n') return true;
    ++s.bufPos;
  }
}

// The position of the first CR, LF or Ctrl-Z in p[0, n), n when there is
// none.  Every line read passes here: memchr finds the LF, then each search
// looks only before what the last one found.
size_t lineEndIn(const uint8_t* p, size_t n) {
  size_t end = n;
  for (const uint8_t c : {uint8_t{'\n'}, uint8_t{'\r'}, kCtrlZ}) {
    const void* at = std::memchr(p, c, end);
    if (at) end = static_cast<size_t>(static_cast<const uint8_t*>(at) - p);
  }
  return end;
}

// Consumes the line end at s.buf[pos] (CR, LF or Ctrl-Z, which stays to end
// the file): lines end at CR LF, LF or a CR alone, as DOS line input ended
// them.  The LF of a CR LF is skipped by moreInput, even in the next buffer.
void passLineEnd(FileSlot& s, size_t pos) {
  const uint8_t c = s.buf[pos];
  s.bufPos = static_cast<uint16_t>(pos + (c == kCtrlZ ? 0 : 1));
  if (c == '\r') s.afterCr = 1;
}

// Appends the next line of the file to the empty *line, without its line
// end: the line end is consumed, a Ctrl-Z stays to end the file.  Bytes past
// kMaxLine are skipped.  REQUIRES: moreInput(s).
void takeLine(Pc& pc, FileSlot& s, std::string* line) {
  for (;;) {
    const uint8_t* p = s.buf + s.bufPos;
    const size_t n = s.bufLen - s.bufPos;
    const size_t i = lineEndIn(p, n);
    const size_t room = kMaxLine - std::min(kMaxLine, line->size());
    line->append(reinterpret_cast<const char*>(p), std::min(i, room));
    if (i < n) {
      passLineEnd(s, s.bufPos + i);
      break;
    }
    s.bufPos = s.bufLen;
    if (!fillInput(pc, s)) break;  // the last line has no line end
  }
}

// The next line of the input file into *line as takeLine gives it, cut to
// the text's 255 characters; false at the end of the file.  A line that
// lies whole in the buffer, nearly every one, is copied from it directly.
bool takeTextLine(Pc& pc, FileSlot& s, Text* line, int* cutLines) {
  // moreInput's own test, without the call while bytes wait in the buffer.
  const bool waiting = !s.atEof && !s.afterCr && s.bufPos < s.bufLen && s.buf[s.bufPos] != kCtrlZ;
  if (!waiting && !moreInput(pc, s)) return false;
  const uint8_t* p = s.buf + s.bufPos;
  const size_t n = s.bufLen - s.bufPos;
  const size_t i = lineEndIn(p, n);
  if (i == n) {  // the line goes on past the buffer: the general way
    std::string whole;
    takeLine(pc, s, &whole);
    if (cutLines && whole.size() > static_cast<size_t>(Text::kMax)) ++*cutLines;
    *line = whole;
    return true;
  }
  if (cutLines && i > static_cast<size_t>(Text::kMax)) ++*cutLines;
  *line = std::string_view(reinterpret_cast<const char*>(p), i);
  passLineEnd(s, s.bufPos + i);
  return true;
}

void writeAll(Pc& pc, int fd, const char* data, size_t size) {
  while (size > 0) {
    size_t put = 0;
    if (const int e = pc.fs->write(fd, data, size, &put)) raiseErrno(e);
    if (put == 0) raise(err::kDiskFull);
    data += put;
    size -= put;
  }
}

FileSlot& writableSlot(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kOutput && s.mode != FileMode::kAppend) raise(err::kBadFileMode);
  return s;
}

FileSlot& randomSlot(Pc& pc, int fileNo, int recNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kRandom) raise(err::kBadFileMode);
  if (recNo < 1) raise(err::kBadRecordNumber);
  return s;
}

int64_t recordOffset(const FileSlot& s, int recNo) {
  return static_cast<int64_t>(recNo - 1) * static_cast<int64_t>(s.recordLength);
}

}  // namespace

// ---- opening and closing ----------------------------------------------------

void dosOpenInput(Pc& pc, int fileNo, std::string_view name) {
  openSequential(pc, fileNo, name, FileMode::kInput, OpenFor::kRead);
}

void dosOpenOutput(Pc& pc, int fileNo, std::string_view name) {
  openSequential(pc, fileNo, name, FileMode::kOutput, OpenFor::kWrite);
}

void dosOpenRandom(Pc& pc, int fileNo, std::string_view name, int recordLength) {
  freeSlot(pc, fileNo);
  openRecords(pc, fileNo, resolveTypedName(*pc.fs, name), recordLength, false);
}

void dosOpenHostRecords(Pc& pc, int fileNo, const std::string& hostPath, int recordLength,
                        bool readOnly) {
  if (hostPath.empty() || hostPath.size() >= static_cast<size_t>(kFilePathBytes) ||
      hostPath.find('\0') != std::string::npos)
    raise(err::kBadFileName);
  openRecords(pc, fileNo, hostPath, recordLength, readOnly);
}

void dosOpenHostText(Pc& pc, int fileNo, const std::string& hostPath, bool forWriting) {
  if (hostPath.empty() || hostPath.size() >= static_cast<size_t>(kFilePathBytes) ||
      hostPath.find('\0') != std::string::npos)
    raise(err::kBadFileName);
  FileSlot& s = freeSlot(pc, fileNo);
  const int fd = openRegular(pc, hostPath, forWriting ? OpenFor::kCreateNew : OpenFor::kRead);
  fillSlot(s, forWriting ? FileMode::kOutput : FileMode::kInput, fd, hostPath);
}

void dosOpenMemoryRecords(Pc& pc, int fileNo, int recordLength) {
  FileSlot& s = freeSlot(pc, fileNo);
  if (recordLength < 1 || recordLength > 32767) raise(err::kIllegalFunction);
  int fd = -1;
  if (const int e = pc.fs->openMemoryFile(&fd)) raiseErrno(e);
  fillSlot(s, FileMode::kRandom, fd, "(memory)");
  s.recordLength = static_cast<uint16_t>(recordLength);
  s.readOnly = 0;
}

void dosClose(Pc& pc, int fileNo) {
  if (fileNo < 1 || fileNo > kMaxFileNumbers) return;
  FileSlot& s = pc.m.pc.files.slot[fileNo];
  // A leftover slot of another process names a descriptor that is not ours.
  if (isLive(s)) {
    // A replacement never committed: its temporary file goes, while its
    // lock still tells a sweep that it is not a dead writer's.
    if (s.replacing) pc.fs->remove(s.path);
    pc.fs->close(s.fd);
  }
  releaseSlot(s);
}

bool dosIsOpen(const Pc& pc, int fileNo) {
  return fileNo >= 1 && fileNo <= kMaxFileNumbers && isLive(pc.m.pc.files.slot[fileNo]);
}

int dosFreeFileNumber(const Pc& pc) {
  for (int n = 1; n <= kMaxFileNumbers; ++n)
    if (!isLive(pc.m.pc.files.slot[n])) return n;
  raise(err::kTooManyFiles);
}

// ---- sequential files -------------------------------------------------------

bool dosEof(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput) return true;
  return !moreInput(pc, s);
}

std::string dosReadLine(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput) raise(err::kBadFileMode);
  if (!moreInput(pc, s)) raise(err::kReadPastEnd);
  std::string line;
  takeLine(pc, s, &line);
  return line;
}

bool dosReadNextLine(Pc& pc, int fileNo, std::string* line) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput || !moreInput(pc, s)) return false;
  line->clear();
  takeLine(pc, s, line);
  return true;
}

bool dosReadNextLine(Pc& pc, int fileNo, Text* line) {
  return dosReadLines(pc, fileNo, &line, 1) == 1;
}

int dosReadLines(Pc& pc, int fileNo, Text* const* lines, int count, int* cutLines) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput) return 0;
  for (int k = 0; k < count; ++k)
    if (!takeTextLine(pc, s, lines[k], cutLines)) return k;
  return count;
}

void dosWrite(Pc& pc, int fileNo, std::string_view text) {
  FileSlot& s = writableSlot(pc, fileNo);
  writeAll(pc, s.fd, text.data(), text.size());
}

void dosWriteLine(Pc& pc, int fileNo, std::string_view text) {
  FileSlot& s = writableSlot(pc, fileNo);
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  writeAll(pc, s.fd, line.data(), line.size());
}

// ---- record files -----------------------------------------------------------

void dosGetRecord(Pc& pc, int fileNo, int recNo, uint8_t* buf) {
  FileSlot& s = randomSlot(pc, fileNo, recNo);
  const size_t len = s.recordLength;
  const int64_t at = recordOffset(s, recNo);
  size_t got = 0;
  while (got < len) {
    size_t n = 0;
    if (const int e = pc.fs->readAt(s.fd, buf + got, len - got, at + static_cast<int64_t>(got), &n))
      raiseErrno(e);
    if (n == 0) break;
    got += n;
  }
  std::memset(buf + got, 0, len - got);  // past the end of the file: zeros
}

int dosRecordCount(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kRandom) raise(err::kBadFileMode);
  FileInfo info;
  if (const int e = pc.fs->fileInfo(s.fd, &info)) raiseErrno(e);
  const int64_t count = (info.size + s.recordLength - 1) / s.recordLength;
  return static_cast<int>(std::min<int64_t>(count, INT_MAX));
}

// ---- names and directories --------------------------------------------------

std::string dosResolve(Pc& pc, std::string_view name) { return resolveTypedName(*pc.fs, name); }

bool dosExists(Pc& pc, std::string_view name) {
  bool missingDirectory = false;
  const std::string path = resolveTypedName(*pc.fs, name, &missingDirectory);
  if (missingDirectory) return false;
  FileInfo info;
  return pc.fs->pathInfo(path, true, &info) == 0 && info.type != FileType::kDirectory;
}

bool dosFileInfo(Pc& pc, std::string_view name, FileInfo* info) {
  bool missingDirectory = false;
  const std::string path = resolveTypedName(*pc.fs, name, &missingDirectory);
  if (missingDirectory) return false;
  return pc.fs->pathInfo(path, true, info) == 0 && info->type != FileType::kDirectory;
}

namespace {

// The host path and description of the file a name stands for; false when
// there is none or the name cannot be resolved.
bool lookAtSheetFile(Pc& pc, std::string_view name, std::string* path, FileInfo* info) {
  try {
    bool missingDirectory = false;
    *path = resolveTypedName(*pc.fs, name, &missingDirectory);
    return !missingDirectory && pc.fs->pathInfo(*path, true, info) == 0 &&
           info->type == FileType::kRegular;
  } catch (const PlixError&) {
    return false;
  }
}

}  // namespace

void dosNoteSheetFile(Pc& pc, std::string_view name) {
  FileStamp& st = pc.m.pc.files.sheetFile;
  std::string path;
  FileInfo info;
  st.noted = 0;
  if (!lookAtSheetFile(pc, name, &path, &info) || path.size() >= sizeof st.path) return;
  putSlotPath(st.path, path);
  st.device = info.device;
  st.inode = info.inode;
  st.modifiedNs = info.modifiedNs;
  st.size = info.size;
  st.noted = 1;
}

bool dosChangedSinceNoted(Pc& pc, std::string_view name) {
  const FileStamp& st = pc.m.pc.files.sheetFile;
  if (!st.noted) return false;
  std::string path;
  FileInfo info;
  if (!lookAtSheetFile(pc, name, &path, &info)) return false;
  if (path != std::string_view(st.path, strnlen(st.path, sizeof st.path))) return false;
  return info.device != st.device || info.inode != st.inode || info.modifiedNs != st.modifiedNs ||
         info.size != st.size;
}

bool dosHostFileExists(Pc& pc, const std::string& hostPath) {
  FileInfo info;
  return pc.fs->pathInfo(hostPath, true, &info) == 0 && info.type != FileType::kDirectory;
}

std::vector<std::string> dosDirectory(Pc& pc, std::string_view pattern) {
  const DosPattern p = resolveTypedPattern(*pc.fs, pattern);
  std::vector<DirEntry> entries;
  if (const int e = pc.fs->listDirectory(p.directory, &entries)) raiseErrno(e);
  std::vector<std::string> names;
  for (const DirEntry& e : entries) {
    if (e.name.empty() || e.name.front() == '.') continue;  // hidden files
    if (!matchDosPattern(p.names, e.name)) continue;
    bool file = e.type == FileType::kRegular;
    if (e.type == FileType::kSymlink) {
      FileInfo info;
      const std::string path = p.directory.empty() ? e.name : p.directory + "/" + e.name;
      file = pc.fs->pathInfo(path, true, &info) == 0 && info.type == FileType::kRegular;
    }
    if (file) names.push_back(upperAscii(e.name));
  }
  if (names.empty()) raise(err::kFileNotFound);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plix
