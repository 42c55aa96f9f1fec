// dos/dos_replace.cpp: writing a whole file in place of another (see
// dos/dos_replace.h).
#include "dos/dos_replace.h"

#include <cerrno>
#include <random>
#include <string>

#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/dos_slots.h"
#include "base/error.h"
#include "devices/file_system.h"
#include "machine/pc.h"

namespace plix {
namespace {

constexpr int kMaxLinks = 40;        // symlinks followed before the name counts as bad
constexpr int kNameAttempts = 100;   // unique names tried before giving up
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

// Creates a new file of a unique name in dir, exclusively; its descriptor in
// *fd, its path returned.
std::string createUnique(FileSystem& fs, const std::string& dir, int* fd) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = uniqueName(dir);
    const int e = fs.open(path, OpenFor::kCreateNew, fd);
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

// A copy of the file `from` under a fresh name in dir, flushed and closed:
// the backup where a second name cannot be made (another file system, or
// one without hard links).
std::string copyUnique(FileSystem& fs, const std::string& from, const std::string& dir) {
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
    const int closing = out;
    out = -1;
    if (const int e = fs.close(closing)) raiseErrno(e);
    fs.close(in);
    return path;
  } catch (...) {
    discard(fs, &out, path);
    if (in >= 0) fs.close(in);
    throw;
  }
}

// The old file under a fresh name beside the backup: a second name of it
// where the file system allows, else a copy.
std::string keepOldFile(FileSystem& fs, const std::string& target, const std::string& backup) {
  const std::string dir = directoryPart(backup);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = uniqueName(dir);
    const int e = fs.link(target, path);
    if (e == 0) return path;
    if (e == EEXIST) continue;
    if (e == EXDEV || e == EPERM || e == EMLINK || e == ENOTSUP || e == ENOSYS)
      return copyUnique(fs, target, dir);
    raiseErrno(e);
  }
  raise(err::kFileExists);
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
      if (fs.pathInfo(backup, true, &b) == 0 && b.type != FileType::kRegular)
        raise(err::kNotAFile);
    }
  }
  int fd = -1;
  const std::string temp = createUnique(fs, directoryPart(target), &fd);
  fillSlot(s, FileMode::kOutput, fd, temp);
  s.replacing = 1;
  putSlotPath(s.target, target);
  putSlotPath(s.backup, backup);
}

void dosCommitReplacement(Pc& pc, int fileNo) {
  FileSystem& fs = *pc.fs;
  FileSlot& s = openSlot(pc, fileNo);
  if (!s.replacing) raise(err::kBadFileMode);
  const std::string temp = s.path, target = s.target, backup = s.backup;
  int fd = s.fd;
  // The number is given up now: whatever follows, it ends closed, and the
  // steps below own the descriptor and the temporary.
  releaseSlot(s);
  std::string kept;  // the old file under a fresh name, until it is the backup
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
    const uint32_t mode = exists ? info.mode : fs.newFileMode();
    if (const int me = fs.setMode(fd, mode)) raiseErrno(me);
    const int closing = fd;
    fd = -1;
    if (const int ce = fs.close(closing)) raiseErrno(ce);
    if (exists && !backup.empty()) kept = keepOldFile(fs, target, backup);
    if (const int re = fs.rename(temp, target, /*replace=*/true)) raiseErrno(re);
  } catch (...) {
    discard(fs, &fd, temp);
    if (!kept.empty()) fs.remove(kept);
    throw;
  }
  if (kept.empty()) return;
  if (const int e = fs.rename(kept, backup, /*replace=*/true)) {
    // The backup cannot be put in place: the old file goes back under its
    // name, so that both names are as they were.
    if (fs.rename(kept, target, /*replace=*/true) != 0) fs.remove(kept);
    raiseErrno(e);
  }
}

void writeReplacing(Pc& pc, int fileNo, std::string_view name, std::string_view backupName,
                    const std::function<void()>& write) {
  dosOpenReplacement(pc, fileNo, name, backupName);
  try {
    write();
  } catch (...) {
    dosClose(pc, fileNo);
    throw;
  }
  dosCommitReplacement(pc, fileNo);
}

}  // namespace plix
