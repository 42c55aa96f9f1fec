// dos/dos_replace.cpp: writing a whole file in place of another (see
// dos/dos_replace.h).
#include "dos/dos_replace.h"

#include <cerrno>
#include <random>
#include <string>

#include "base/error.h"
#include "devices/file_system.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/dos_slots.h"
#include "machine/pc.h"

namespace plix {
namespace {

constexpr int kMaxLinks = 40;       // symlinks followed before the name counts as bad
constexpr int kNameAttempts = 100;  // unique names tried before giving up
constexpr size_t kCopyBlock = 65536;

std::string directoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a typed name's host path finally stands for: symlinks followed
// (a dangling one to the name it points at).  *exists tells whether it is
// there; *info describes it then.
std::string finalTarget(FileSystem& fs, std::string path, bool* exists, FileInfo* info) {
  for (int hops = 0;; ++hops) {
    const int e = fs.pathInfo(path, false, info);
    if (e == ENOENT) {
      *exists = false;
      return path;
    }
    if (e != 0) raiseErrno(e);
    if (info->type != FileType::kSymlink) {
      *exists = true;
      return path;
    }
    if (hops == kMaxLinks) raise(err::kBadFileName);
    std::string link;
    if (const int le = fs.readLink(path, &link)) raiseErrno(le);
    if (link.empty()) raise(err::kBadFileName);
    path = link.front() == '/' ? link : directoryPart(path) + link;
    if (path.size() >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  }
}

// A fresh name in dir: "PLIX", four random letters or digits, ".$$$".
std::string uniqueName(const std::string& dir) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device rd;
  std::string name = dir + "PLIX";
  uint32_t bits = rd();
  for (int i = 0; i < 4; ++i) {
    name += kChars[bits % 36];
    bits /= 36;
  }
  name += ".$$$";
  if (name.size() >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  return name;
}

// Creates a new file of a unique name in dir, exclusively, locked before it
// has its name (so that a sweep never takes it for a dead writer's); its
// descriptor in *fd, its path returned.
std::string createUnique(FileSystem& fs, const std::string& dir, int* fd) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = uniqueName(dir);
    const int e = fs.createLocked(path, fd);
    if (e == 0) return path;
    if (e != EEXIST) raiseErrno(e);
  }
  raise(err::kFileExists);
}

// Closes fd and removes path, whatever state they are in; for clean-up only.
void discard(FileSystem& fs, int* fd, const std::string& path) {
  if (*fd >= 0) fs.close(*fd);
  *fd = -1;
  if (!path.empty()) fs.remove(path);
}

void closeQuietly(FileSystem& fs, int* fd) {
  if (*fd >= 0) fs.close(*fd);
  *fd = -1;
}

// A copy of the file `from` under a fresh name in dir, flushed: the backup
// where a second name cannot be made (another file system, or one without
// hard links).  *lockFd keeps the copy open and locked.
std::string copyUnique(FileSystem& fs, const std::string& from, const std::string& dir,
                       int* lockFd) {
  int in = -1, out = -1;
  std::string path;
  try {
    if (const int e = fs.open(from, OpenFor::kRead, &in)) raiseErrno(e);
    path = createUnique(fs, dir, &out);
    std::string block(kCopyBlock, '\0');
    for (;;) {
      size_t got = 0;
      if (const int e = fs.read(in, block.data(), block.size(), &got)) raiseErrno(e);
      if (got == 0) break;
      for (size_t done = 0; done < got;) {
        size_t put = 0;
        if (const int e = fs.write(out, block.data() + done, got - done, &put)) raiseErrno(e);
        if (put == 0) raise(err::kDiskFull);
        done += put;
      }
    }
    FileInfo info;
    if (const int e = fs.fileInfo(in, &info)) raiseErrno(e);
    if (const int e = fs.setMode(out, info.mode)) raiseErrno(e);
    if (const int e = fs.sync(out)) raiseErrno(e);
    fs.close(in);
    *lockFd = out;
    return path;
  } catch (...) {
    discard(fs, &out, path);
    if (in >= 0) fs.close(in);
    throw;
  }
}

// The old file under a fresh name beside the backup: a second name of it
// where the file system allows, else a copy.  *lockFd: the old file (or
// the copy) open and share-locked from before it has the fresh name, so
// that a sweep leaves the name alone while this writer lives.
std::string keepOldFile(FileSystem& fs, const std::string& target, const std::string& backup,
                        int* lockFd) {
  const std::string dir = directoryPart(backup);
  int fd = -1;
  if (const int e = fs.open(target, OpenFor::kRead, &fd)) raiseErrno(e);
  if (const int e = fs.lockShared(fd)) {
    fs.close(fd);
    raiseErrno(e);
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = uniqueName(dir);
    const int e = fs.link(target, path);
    if (e == 0) {
      *lockFd = fd;
      return path;
    }
    if (e == EEXIST) continue;
    fs.close(fd);
    if (e == EXDEV || e == EPERM || e == EMLINK || e == ENOTSUP || e == ENOSYS)
      return copyUnique(fs, target, dir, lockFd);
    raiseErrno(e);
  }
  fs.close(fd);
  raise(err::kFileExists);
}

bool sameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

// "PLIX", four letters or digits, ".$$$": a name uniqueName makes.
bool isTemporaryName(std::string_view name) {
  if (name.size() != 12 || name.substr(0, 4) != "PLIX" || name.substr(8) != ".$$$") return false;
  for (char c : name.substr(4, 4))
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

constexpr int64_t kLargestKept = 64 << 20;  // bigger than any sheet: not one
constexpr int kKeptNames = 99;

// The whole contents of the open file fd, or false when it cannot be read
// or is larger than any file worth keeping.
bool readAll(FileSystem& fs, int fd, int64_t size, std::string* bytes) {
  if (size > kLargestKept) return false;
  bytes->clear();
  std::string block(kCopyBlock, '\0');
  for (;;) {
    size_t got = 0;
    if (fs.read(fd, block.data(), block.size(), &got) != 0) return false;
    if (got == 0) return true;
    bytes->append(block, 0, got);
    if (static_cast<int64_t>(bytes->size()) > kLargestKept) return false;
  }
}

// Looks at one temporary; the name it was kept under, or empty.
std::string sweepOne(FileSystem& fs, const std::string& dir, const std::string& name,
                     const std::function<bool(std::string_view)>& isWhole) {
  const std::string path = dir + name;
  int fd = -1;
  if (fs.open(path, OpenFor::kReadNoFollow, &fd) != 0) return {};
  std::string kept;
  FileInfo info, now;
  // Only this user's regular files, locked by no one, and still the file of
  // that name once locked (not swapped for another since the open).
  if (fs.fileInfo(fd, &info) == 0 && info.type == FileType::kRegular && info.owner == fs.userId() &&
      fs.tryLockExclusive(fd) == 0 && fs.pathInfo(path, false, &now) == 0 &&
      now.type == FileType::kRegular && sameFile(info, now)) {
    std::string bytes;
    if (now.links > 1 || !readAll(fs, fd, now.size, &bytes) || !isWhole(bytes)) {
      fs.remove(path);
    } else {
      for (int n = 1; n <= kKeptNames && kept.empty(); ++n) {
        const std::string plain = std::string("PLIX$") + static_cast<char>('0' + n / 10) +
                                  static_cast<char>('0' + n % 10) + ".CAL";
        const int e = fs.rename(path, dir + plain, /*replace=*/false);
        if (e == 0)
          kept = plain;
        else if (e != EEXIST)
          break;
      }
    }
  }
  fs.close(fd);
  return kept;
}

}  // namespace

void dosOpenReplacement(Pc& pc, int fileNo, std::string_view name, std::string_view backupName) {
  FileSystem& fs = *pc.fs;
  FileSlot& s = freeSlot(pc, fileNo);
  const std::string typedPath = resolveTypedName(fs, name);
  bool exists = false;
  FileInfo info;
  const std::string target = finalTarget(fs, typedPath, &exists, &info);
  if (exists) {
    if (info.type != FileType::kRegular) raise(err::kNotAFile);
    if (const int e = fs.mayWrite(target)) raiseErrno(e);
  }
  std::string backup;
  if (!backupName.empty()) {
    backup = resolveTypedName(fs, backupName);
    if (backup == typedPath || backup == target) {
      backup.clear();  // the name is its own backup: none is kept
    } else {
      FileInfo b;
      if (fs.pathInfo(backup, true, &b) == 0 && b.type != FileType::kRegular) raise(err::kNotAFile);
    }
  }
  int fd = -1;
  const std::string temp = createUnique(fs, directoryPart(target), &fd);
  fillSlot(s, FileMode::kOutput, fd, temp);
  s.replacing = 1;
  putSlotPath(s.target, target);
  putSlotPath(s.backup, backup);
}

void dosCommitReplacement(Pc& pc, int fileNo, uint32_t modeIfNew) {
  FileSystem& fs = *pc.fs;
  FileSlot& s = openSlot(pc, fileNo);
  if (!s.replacing) raise(err::kBadFileMode);
  const std::string temp = s.path, target = s.target, backup = s.backup;
  int fd = s.fd;
  // The number is given up now: whatever follows, it ends closed, and the
  // steps below own the descriptor and the temporary.
  releaseSlot(s);
  std::string kept;  // the old file under a fresh name, until it is the backup
  int keptFd = -1;   // the old file (or its copy), locked while kept is about
  try {
    if (const int e = fs.sync(fd)) raiseErrno(e);
    FileInfo info;
    bool exists = false;
    const int e = fs.pathInfo(target, true, &info);
    if (e == 0) {
      if (info.type != FileType::kRegular) raise(err::kNotAFile);
      exists = true;
    } else if (e != ENOENT) {
      raiseErrno(e);
    }
    const uint32_t mode = exists                        ? info.mode
                          : modeIfNew == kModeFromUmask ? fs.newFileMode()
                                                        : modeIfNew;
    if (const int me = fs.setMode(fd, mode)) raiseErrno(me);
    const int closing = fd;
    fd = -1;
    if (const int ce = fs.close(closing)) raiseErrno(ce);
    if (exists && !backup.empty()) {
      // The backup first: from the moment the name holds the new file, the
      // backup name holds the old one.
      kept = keepOldFile(fs, target, backup, &keptFd);
      if (const int re = fs.rename(kept, backup, /*replace=*/true)) raiseErrno(re);
      // Where the backup already was the old file (a hard link of it, or
      // another session's backup of the same save) the rename did nothing:
      // the fresh name is a third name of it and goes.
      FileInfo keptInfo, old;
      if (fs.pathInfo(kept, false, &keptInfo) == 0 && fs.fileInfo(keptFd, &old) == 0 &&
          sameFile(keptInfo, old))
        fs.remove(kept);
      kept.clear();
    }
    if (const int re = fs.rename(temp, target, /*replace=*/true)) raiseErrno(re);
  } catch (...) {
    discard(fs, &fd, temp);
    if (!kept.empty()) fs.remove(kept);
    closeQuietly(fs, &keptFd);
    throw;
  }
  closeQuietly(fs, &keptFd);
}

std::vector<std::string> sweepTemporaries(Pc& pc, std::string_view name,
                                          const std::function<bool(std::string_view)>& isWhole) {
  FileSystem& fs = *pc.fs;
  std::vector<std::string> kept;
  try {
    bool exists = false;
    FileInfo info;
    const std::string dir =
        directoryPart(finalTarget(fs, resolveTypedName(fs, name), &exists, &info));
    std::vector<DirEntry> entries;
    if (fs.listDirectory(dir, &entries) != 0) return kept;
    for (const DirEntry& e : entries) {
      if (e.type != FileType::kRegular || !isTemporaryName(e.name)) continue;
      std::string plain = sweepOne(fs, dir, e.name, isWhole);
      if (!plain.empty()) kept.push_back(std::move(plain));
    }
  } catch (const PlixError&) {
    // A name that cannot be resolved: its writer reports it.
  }
  return kept;
}

void writeReplacing(Pc& pc, int fileNo, std::string_view name, std::string_view backupName,
                    const std::function<void()>& write, uint32_t modeIfNew) {
  dosOpenReplacement(pc, fileNo, name, backupName);
  try {
    write();
  } catch (...) {
    dosClose(pc, fileNo);
    throw;
  }
  dosCommitReplacement(pc, fileNo, modeIfNew);
}

}  // namespace plix
