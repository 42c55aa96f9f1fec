// platform/dos_files.cpp: DOS file numbers, names and files on the host's
// file system.  See platform/dos_files.h for the contract.
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/error.h"
#include "platform/text.h"

namespace plix {
namespace {

constexpr uint8_t kCtrlZ = 0x1A;      // DOS end-of-file mark in text files
constexpr size_t kMaxLine = 65535;    // longer lines are cut (the rest is skipped)
constexpr size_t kMaxComponent = 255; // the host's longest name in a directory

// The error number for a failed host call.
int dosErrorFor(int e) {
  switch (e) {
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR: return err::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EACCES:
    case EROFS:
    case EPERM:
    case ETXTBSY:
    case EISDIR: return err::kPermissionDenied;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ: return err::kBadFileName;
    case ENXIO:
    case ENODEV: return err::kDeviceUnavailable;
    case EEXIST: return err::kFileExists;
    case EBADF: return err::kBadFileNumber;
    case EXDEV:
    case EBUSY: return err::kPathAccess;
    case EIO:
    default: return err::kDeviceIo;
  }
}

[[noreturn]] void raiseErrno(int e, int line = __builtin_LINE()) {
  raise(dosErrorFor(e), line);
}

// ---- names -----------------------------------------------------------------

// Characters DOS refuses in a name (wildcards only where a pattern is taken).
bool badNameChar(unsigned char c, bool wildcards) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '"': case '+': case ',': case ';': case '<': case '=': case '>':
    case '[': case ']': case '|': case ':':
      return true;
    case '*': case '?':
      return !wildcards;
    default:
      return false;
  }
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (toUpperAscii(a[i]) != toUpperAscii(b[i])) return false;
  return true;
}

std::string joinPath(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out = dir;
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

const char* dirForOpen(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

// A typed name taken apart: the drive's directory and the components.
struct TypedName {
  std::string base;                // the drive's directory; empty: the current one
  std::vector<std::string> parts;  // at least one; each non-empty
};

// The directory a drive letter stands for.  Raises 71 for a drive that is not
// mapped (any but C:) or whose directory is missing.
std::string driveDirectory(char letter) {
  char var[] = "PLIX_DRIVE_?";
  var[sizeof var - 2] = letter;
  const char* dir = std::getenv(var);
  if (dir && *dir) {
    struct stat st;
    if (::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) raise(err::kDiskNotReady);
    return dir;
  }
  if (letter == 'C') return {};
  raise(err::kDiskNotReady);
}

// Takes a typed name apart.  A leading separator means the drive's own
// directory (its root); "." and ".." are kept as typed.  With wildcards, "*"
// and "?" may stand in the last component.  Raises 64 for a bad name, 71 for
// a drive that is not ready.
TypedName parseTypedName(std::string_view typed, bool wildcards) {
  if (typed.find('\0') != std::string_view::npos) raise(err::kBadFileName);
  std::string_view s = trimBlanks(typed);
  TypedName out;
  char drive = 0;
  if (s.size() >= 2 && s[1] == ':') {
    drive = toUpperAscii(s[0]);
    if (!isUpperLetter(static_cast<uint8_t>(drive))) raise(err::kBadFileName);
    s.remove_prefix(2);
  }
  // A name beginning with "/" is a host path (the host names its own files,
  // the message file and the record buffer, so); a leading backslash means
  // the drive's own directory.
  const bool hostPath = !drive && !s.empty() && s.front() == '/';
  if (!s.empty() && isSeparator(s.front())) s.remove_prefix(1);
  if (s.empty()) raise(err::kBadFileName);
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < s.size() && !isSeparator(s[end])) ++end;
    std::string_view part = s.substr(start, end - start);
    if (part.empty() || part.size() > kMaxComponent) raise(err::kBadFileName);
    out.parts.emplace_back(part);
    if (end == s.size()) break;
    start = end + 1;
  }
  for (size_t i = 0; i < out.parts.size(); ++i) {
    const bool wildOk = wildcards && i + 1 == out.parts.size();
    for (char c : out.parts[i])
      if (badNameChar(static_cast<unsigned char>(c), wildOk)) raise(err::kBadFileName);
  }
  if (drive) out.base = driveDirectory(drive);  // the name is sound: now the drive
  if (hostPath) out.base.assign(1, '/');  // not = "/": GCC 12 warns falsely of overlap
  // The host path is as long as the typed one; it must fit a file slot.
  size_t length = out.base.size();
  for (const std::string& part : out.parts) length += part.size() + 1;
  if (length >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  return out;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir that a typed component names: the exact name when it is
// there, else the first (in byte order) that matches case-insensitively.
// With wantDirectory only directories count.  Nothing when none matches.
std::optional<std::string> findEntry(const std::string& dir, const std::string& typed,
                                     bool wantDirectory) {
  if (typed == "." || typed == "..") return typed;
  struct stat st;
  const std::string exact = joinPath(dir, typed);
  if (::lstat(exact.c_str(), &st) == 0 && (!wantDirectory || isDirectory(exact))) return typed;
  DIR* d = ::opendir(dirForOpen(dir));
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (!equalFold(name, typed)) continue;
    if (best && name >= *best) continue;
    if (wantDirectory && !isDirectory(joinPath(dir, name))) continue;
    best = std::string(name);
  }
  ::closedir(d);
  return best;
}

// The host directory holding the last component of a typed name.  A missing
// directory raises 53 (or sets *missing when given), one that is a file 76.
std::string resolveDirectories(const TypedName& n, bool* missing = nullptr) {
  std::string dir = n.base;
  for (size_t i = 0; i + 1 < n.parts.size(); ++i) {
    auto found = findEntry(dir, n.parts[i], /*wantDirectory=*/true);
    if (!found) {
      if (findEntry(dir, n.parts[i], false)) raise(err::kPathNotFound);  // a file, not a directory
      if (missing) {
        *missing = true;
        return {};
      }
      raise(err::kFileNotFound);
    }
    dir = joinPath(dir, *found);
    if (dir.size() >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  }
  return dir;
}

// The full resolution of a typed file name; see dosResolve.
std::string resolveName(std::string_view typed, bool* missingDirectory = nullptr) {
  const TypedName n = parseTypedName(typed, /*wildcards=*/false);
  const std::string dir = resolveDirectories(n, missingDirectory);
  if (missingDirectory && *missingDirectory) return {};
  const std::string& last = n.parts.back();
  const std::string path = joinPath(dir, findEntry(dir, last, false).value_or(last));
  if (path.size() >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  return path;
}

// DOS wildcard match of one part (name or extension), ASCII case folded:
// "*" matches any run, "?" one character or nothing at the end of the part.
bool matchWild(std::string_view pat, std::string_view s) {
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < pat.size() && pat[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < pat.size() && (pat[pi] == '?' || toUpperAscii(pat[pi]) == toUpperAscii(s[si]))) {
      ++pi;
      ++si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < pat.size() && (pat[pi] == '*' || pat[pi] == '?')) ++pi;
  return pi == pat.size();
}

// A name's base and extension, split at its last dot.
std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
  const size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

// Does a file name match a DOS pattern?  Name and extension are matched
// apart, so "*.*" takes every name and "*" only names without an extension.
bool matchPattern(std::string_view pattern, std::string_view name) {
  const auto [pBase, pExt] = splitExtension(pattern);
  const auto [nBase, nExt] = splitExtension(name);
  return matchWild(pBase, nBase) && matchWild(pExt, nExt);
}

// ---- the table ---------------------------------------------------------------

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

bool isLive(const FileSlot& s) {
  return s.mode != FileMode::kClosed && s.ownerPid == selfPid();
}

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

int openRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void fillSlot(FileSlot& s, FileMode mode, int fd, const std::string& path) {
  std::memset(&s, 0, sizeof s);
  s.mode = mode;
  s.fd = fd;
  s.ownerPid = selfPid();
  std::memcpy(s.path, path.data(), path.size());  // resolveName keeps it < kFilePathBytes
  s.path[path.size()] = '\0';
}

// Opens a sequential file on a free number.  A directory of that name is no
// file: not found for input, refused otherwise.
void openSequential(Pc& pc, int fileNo, std::string_view name, FileMode mode, int flags) {
  FileSlot& s = freeSlot(pc, fileNo);
  const std::string path = resolveName(name);
  const int fd = openRetrying(path, flags);
  if (fd < 0) raiseErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    raise(mode == FileMode::kInput ? err::kFileNotFound : err::kPermissionDenied);
  }
  fillSlot(s, mode, fd, path);
}

// Input: makes sure a byte other than Ctrl-Z waits in the buffer.  False at
// the end of the file (the end is then remembered).
bool fillInput(FileSlot& s) {
  if (s.atEof) return false;
  if (s.bufPos >= s.bufLen) {
    ssize_t got;
    do {
      got = ::read(s.fd, s.buf, sizeof s.buf);
    } while (got < 0 && errno == EINTR);
    if (got < 0) raiseErrno(errno);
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
bool moreInput(FileSlot& s) {
  for (;;) {
    if (!fillInput(s)) return false;
    if (!s.afterCr) return true;
    // A CR ended the last line: a LF right after it is part of that line end.
    s.afterCr = 0;
    if (s.buf[s.bufPos] != '\n') return true;
    ++s.bufPos;
  }
}

// The position of the first CR, LF or Ctrl-Z in p[0, n), n when there is
// none.  Every line read passes here; most bytes are printable.
size_t lineEndIn(const uint8_t* p, size_t n) {
  size_t i = 0;
  for (;; ++i) {
    while (i < n && p[i] > kCtrlZ) ++i;  // no line end among these bytes
    if (i == n || p[i] == '\n' || p[i] == '\r' || p[i] == kCtrlZ) return i;
  }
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
// end: a line feed is consumed, a Ctrl-Z stays to end the file.  Bytes past
// kMaxLine are skipped.  REQUIRES: moreInput(s).
void takeLine(FileSlot& s, std::string* line) {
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
    if (!fillInput(s)) break;  // the last line has no line end
  }
}

// The next line of the input file into *line as takeLine gives it, cut to
// the text's 255 characters; false at the end of the file.  A line that
// lies whole in the buffer, nearly every one, is copied from it directly.
bool takeTextLine(FileSlot& s, Text* line) {
  // moreInput's own test, without the call while bytes wait in the buffer.
  const bool waiting = !s.atEof && !s.afterCr && s.bufPos < s.bufLen && s.buf[s.bufPos] != kCtrlZ;
  if (!waiting && !moreInput(s)) return false;
  const uint8_t* p = s.buf + s.bufPos;
  const size_t n = s.bufLen - s.bufPos;
  const size_t i = lineEndIn(p, n);
  if (i == n) {  // the line goes on past the buffer: the general way
    std::string whole;
    takeLine(s, &whole);
    *line = whole;
    return true;
  }
  *line = std::string_view(reinterpret_cast<const char*>(p), i);
  passLineEnd(s, s.bufPos + i);
  return true;
}

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (put == 0) raise(err::kDiskFull);
    data += put;
    size -= static_cast<size_t>(put);
  }
}

// writeAll within the test hook's limit (dosSetWriteLimit): what fits is
// written, then the disk counts as full.
void writeLimited(Pc& pc, int fd, const char* data, size_t size) {
  if (pc.writeLimit < 0) {
    writeAll(fd, data, size);
    return;
  }
  const size_t fits = static_cast<size_t>(std::min<long long>(pc.writeLimit, static_cast<long long>(size)));
  writeAll(fd, data, fits);
  pc.writeLimit -= static_cast<long long>(fits);
  if (fits < size) raise(err::kDiskFull);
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

off_t recordOffset(const FileSlot& s, int recNo) {
  return static_cast<off_t>(recNo - 1) * static_cast<off_t>(s.recordLength);
}

}  // namespace

// ---- opening and closing ----------------------------------------------------

void dosOpenInput(Pc& pc, int fileNo, std::string_view name) {
  openSequential(pc, fileNo, name, FileMode::kInput, O_RDONLY);
}

void dosOpenOutput(Pc& pc, int fileNo, std::string_view name) {
  openSequential(pc, fileNo, name, FileMode::kOutput, O_WRONLY | O_CREAT | O_TRUNC);
}

void dosOpenAppend(Pc& pc, int fileNo, std::string_view name) {
  openSequential(pc, fileNo, name, FileMode::kAppend, O_WRONLY | O_CREAT | O_APPEND);
}

void dosOpenRandom(Pc& pc, int fileNo, std::string_view name, int recordLength) {
  FileSlot& s = freeSlot(pc, fileNo);
  if (recordLength < 1 || recordLength > 32767) raise(err::kIllegalFunction);
  const std::string path = resolveName(name);
  bool readOnly = false;
  int fd = openRetrying(path, O_RDWR | O_CREAT);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    // A file we may only read (the message file where the programs are
    // installed) is still readable by record.
    const int first = errno;
    fd = openRetrying(path, O_RDONLY);
    if (fd < 0) errno = first;
    readOnly = true;
  }
  if (fd < 0) raiseErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    raise(err::kPermissionDenied);
  }
  fillSlot(s, FileMode::kRandom, fd, path);
  s.recordLength = static_cast<uint16_t>(recordLength);
  s.readOnly = readOnly ? 1 : 0;
}

void dosClose(Pc& pc, int fileNo) {
  if (fileNo < 1 || fileNo > kMaxFileNumbers) return;
  FileSlot& s = pc.m.pc.files.slot[fileNo];
  // A leftover slot of another process names a descriptor that is not ours.
  if (isLive(s)) ::close(s.fd);
  std::memset(&s, 0, sizeof s);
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
  return !moreInput(s);
}

std::string dosReadLine(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput) raise(err::kBadFileMode);
  if (!moreInput(s)) raise(err::kReadPastEnd);
  std::string line;
  takeLine(s, &line);
  return line;
}

bool dosReadNextLine(Pc& pc, int fileNo, std::string* line) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput || !moreInput(s)) return false;
  line->clear();
  takeLine(s, line);
  return true;
}

bool dosReadNextLine(Pc& pc, int fileNo, Text* line) {
  return dosReadLines(pc, fileNo, &line, 1) == 1;
}

int dosReadLines(Pc& pc, int fileNo, Text* const* lines, int count) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kInput) return 0;
  for (int k = 0; k < count; ++k)
    if (!takeTextLine(s, lines[k])) return k;
  return count;
}

void dosWrite(Pc& pc, int fileNo, std::string_view text) {
  FileSlot& s = writableSlot(pc, fileNo);
  writeLimited(pc, s.fd, text.data(), text.size());
}

void dosWriteLine(Pc& pc, int fileNo, std::string_view text) {
  FileSlot& s = writableSlot(pc, fileNo);
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  writeLimited(pc, s.fd, line.data(), line.size());
}

// ---- record files -----------------------------------------------------------

void dosGetRecord(Pc& pc, int fileNo, int recNo, uint8_t* buf) {
  FileSlot& s = randomSlot(pc, fileNo, recNo);
  const size_t len = s.recordLength;
  const off_t at = recordOffset(s, recNo);
  size_t got = 0;
  while (got < len) {
    const ssize_t n = ::pread(s.fd, buf + got, len - got, at + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  std::memset(buf + got, 0, len - got);  // past the end of the file: zeros
}

void dosPutRecord(Pc& pc, int fileNo, int recNo, const uint8_t* buf) {
  FileSlot& s = randomSlot(pc, fileNo, recNo);
  if (s.readOnly) raise(err::kPermissionDenied);
  const size_t len = s.recordLength;
  const off_t at = recordOffset(s, recNo);
  if (pc.writeLimit >= 0) {
    if (pc.writeLimit < static_cast<long long>(len)) raise(err::kDiskFull);
    pc.writeLimit -= static_cast<long long>(len);
  }
  size_t put = 0;
  while (put < len) {
    const ssize_t n = ::pwrite(s.fd, buf + put, len - put, at + static_cast<off_t>(put));
    if (n < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (n == 0) raise(err::kDiskFull);
    put += static_cast<size_t>(n);
  }
}

int dosRecordCount(Pc& pc, int fileNo) {
  FileSlot& s = openSlot(pc, fileNo);
  if (s.mode != FileMode::kRandom) raise(err::kBadFileMode);
  struct stat st;
  if (::fstat(s.fd, &st) != 0) raiseErrno(errno);
  const off_t count = (st.st_size + s.recordLength - 1) / s.recordLength;
  return static_cast<int>(std::min<off_t>(count, INT_MAX));
}

// ---- names and directories --------------------------------------------------

std::string dosResolve(Pc&, std::string_view name) { return resolveName(name); }

bool dosExists(Pc&, std::string_view name) {
  bool missingDirectory = false;
  const std::string path = resolveName(name, &missingDirectory);
  if (missingDirectory) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void dosDelete(Pc&, std::string_view name) {
  const std::string path = resolveName(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) raiseErrno(errno);
  if (S_ISDIR(st.st_mode)) raise(err::kFileNotFound);
  if (::unlink(path.c_str()) != 0) raiseErrno(errno);
}

namespace {

// The host path of an existing file that a rename takes from: a directory,
// or no file at all, is not found.
std::string renameSource(std::string_view from) {
  std::string src = resolveName(from);
  struct stat st;
  if (::lstat(src.c_str(), &st) != 0) raiseErrno(errno);
  if (S_ISDIR(st.st_mode)) raise(err::kFileNotFound);
  return src;
}

}  // namespace

void dosRename(Pc&, std::string_view from, std::string_view to) {
  const std::string src = renameSource(from);
  const std::string dst = resolveName(to);
  struct stat st;
  // As on DOS, a name already taken (in any case) is never overwritten.
  if (::lstat(dst.c_str(), &st) == 0) raise(err::kFileExists);
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) raiseErrno(errno);
  if (::rename(src.c_str(), dst.c_str()) != 0) raiseErrno(errno);  // no RENAME_NOREPLACE here
}

void dosReplace(Pc&, std::string_view from, std::string_view to) {
  const std::string src = renameSource(from);
  const std::string dst = resolveName(to);
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) raise(err::kPermissionDenied);
  if (::rename(src.c_str(), dst.c_str()) != 0) raiseErrno(errno);
}

void dosSetWriteLimit(Pc& pc, long long bytes) { pc.writeLimit = bytes < 0 ? -1 : bytes; }

std::vector<std::string> dosDirectory(Pc&, std::string_view pattern) {
  if (pattern.find('\0') != std::string_view::npos) raise(err::kBadFileName);
  std::string p(trimBlanks(pattern));
  // A bare drive, a bare directory or nothing at all: every file there.
  if (p.empty() || isSeparator(p.back()) || (p.size() == 2 && p[1] == ':')) p += "*.*";
  const TypedName n = parseTypedName(p, /*wildcards=*/true);
  const std::string dir = resolveDirectories(n);
  const std::string& pat = n.parts.back();

  DIR* d = ::opendir(dirForOpen(dir));
  if (!d) raiseErrno(errno);
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.empty() || name.front() == '.') continue;  // ".", ".." and hidden files
    if (!matchPattern(pat, name)) continue;
    bool file = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      file = ::stat(joinPath(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (file) names.push_back(upperAscii(name));
  }
  ::closedir(d);
  if (names.empty()) raise(err::kFileNotFound);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plix
