// posix/posix_file_system.cpp: the operating system's FileSystem: POSIX calls
// (see devices/file_system.h for the contract).
#include "posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace plix {
namespace {

FileType typeOf(mode_t m) {
  if (S_ISREG(m)) return FileType::kRegular;
  if (S_ISDIR(m)) return FileType::kDirectory;
  if (S_ISLNK(m)) return FileType::kSymlink;
  if (S_ISFIFO(m)) return FileType::kFifo;
  if (S_ISCHR(m) || S_ISBLK(m)) return FileType::kDevice;
  return FileType::kOther;
}

void describe(const struct stat& st, FileInfo* info) {
  info->type = typeOf(st.st_mode);
  info->mode = static_cast<uint32_t>(st.st_mode & 07777);
  info->size = static_cast<int64_t>(st.st_size);
  info->owner = static_cast<uint32_t>(st.st_uid);
  info->links = static_cast<uint32_t>(st.st_nlink);
  info->device = static_cast<uint64_t>(st.st_dev);
  info->inode = static_cast<uint64_t>(st.st_ino);
  info->modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// flock, EINTR retried.
int lockFile(int fd, int how) {
  for (;;) {
    if (::flock(fd, how) == 0) return 0;
    if (errno != EINTR) return errno == EAGAIN ? EWOULDBLOCK : errno;
  }
}

// The directory part of a path, for O_TMPFILE ("." for a bare name).
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A system call's result as the interface gives it: 0 or errno.
int status(long result) { return result < 0 ? errno : 0; }

class PosixFileSystem final : public FileSystem {
 public:
  int openMemoryFile(int* fd) override {
    const int got = ::memfd_create("plix-file", 0);  // no MFD_CLOEXEC: as open()
    if (got < 0) return errno;
    ::fchmod(got, 0600);
    *fd = got;
    return 0;
  }
  int open(const std::string& path, OpenFor how, int* fd) override {
    // O_NONBLOCK: opening a FIFO never waits for the other end; the DOS
    // layer refuses anything but a regular file after the open, and on a
    // regular file the flag means nothing.
    int flags = O_NOCTTY | O_NONBLOCK;  // no O_CLOEXEC: open files survive a hand-over
    mode_t mode = 0666;
    switch (how) {
      case OpenFor::kRead: flags |= O_RDONLY; break;
      case OpenFor::kReadNoFollow: flags |= O_RDONLY | O_NOFOLLOW; break;
      case OpenFor::kWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
      case OpenFor::kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
      case OpenFor::kReadWrite: flags |= O_RDWR | O_CREAT; break;
      case OpenFor::kCreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
        mode = 0600;
        break;
    }
    for (;;) {
      const int got = ::open(path.c_str(), flags, mode);
      if (got >= 0) {
        // Reads and writes of a regular file wait as usual.
        ::fcntl(got, F_SETFL, ::fcntl(got, F_GETFL) & ~O_NONBLOCK);
        *fd = got;
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }

  int close(int fd) override {
    // Linux releases the descriptor even when close reports EINTR: no retry.
    return status(::close(fd));
  }

  int read(int fd, void* buf, size_t n, size_t* done) override {
    return transfer([&] { return ::read(fd, buf, n); }, done);
  }
  int write(int fd, const void* buf, size_t n, size_t* done) override {
    return transfer([&] { return ::write(fd, buf, n); }, done);
  }
  int readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) override {
    return transfer([&] { return ::pread(fd, buf, n, static_cast<off_t>(at)); }, done);
  }
  int writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) override {
    return transfer([&] { return ::pwrite(fd, buf, n, static_cast<off_t>(at)); }, done);
  }

  int sync(int fd) override {
    for (;;) {
      if (::fsync(fd) == 0) return 0;
      if (errno == EINVAL || errno == EROFS) return 0;  // a file that cannot be synced
      if (errno != EINTR) return errno;
    }
  }

  int fileInfo(int fd, FileInfo* info) override {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    describe(st, info);
    return 0;
  }

  int setMode(int fd, uint32_t mode) override {
    return status(::fchmod(fd, static_cast<mode_t>(mode & 07777)));
  }

  int createLocked(const std::string& path, int* fd) override {
    // An unnamed file in the directory, locked, then given its name: it is
    // never seen unlocked.  Where the file system has no unnamed files (or
    // /proc is not there to name one by), the named file is created and
    // locked at once.
    int got = -1;
    do {
      got = ::open(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_NOCTTY, 0600);
    } while (got < 0 && errno == EINTR);
    if (got >= 0) {
      if (const int e = lockFile(got, LOCK_SH)) {
        ::close(got);
        return e;
      }
      const std::string self = "/proc/self/fd/" + std::to_string(got);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        *fd = got;
        return 0;
      }
      const int e = errno;
      ::close(got);
      if (e != ENOENT && e != EPERM && e != EOPNOTSUPP && e != EXDEV) return e;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      return errno;
    }
    if (const int e = open(path, OpenFor::kCreateNew, &got)) return e;
    if (const int e = lockFile(got, LOCK_SH)) {
      ::close(got);
      ::unlink(path.c_str());
      return e;
    }
    *fd = got;
    return 0;
  }

  int lockShared(int fd) override { return lockFile(fd, LOCK_SH); }

  int tryLockExclusive(int fd) override { return lockFile(fd, LOCK_EX | LOCK_NB); }

  int pathInfo(const std::string& path, bool followLinks, FileInfo* info) override {
    struct stat st;
    const int r = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0) return errno;
    describe(st, info);
    return 0;
  }

  int readLink(const std::string& path, std::string* target) override {
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n < 0) return errno;
    if (static_cast<size_t>(n) == sizeof buf) return ENAMETOOLONG;
    target->assign(buf, static_cast<size_t>(n));
    return 0;
  }

  int mayWrite(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    if ((st.st_mode & 0222) == 0) return EACCES;
    return status(::access(path.c_str(), W_OK));
  }

  int rename(const std::string& from, const std::string& to, bool replace) override {
    if (replace) return status(::rename(from.c_str(), to.c_str()));
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // No RENAME_NOREPLACE on this file system: a second name, then the first
    // goes; without hard links either, a look and then the rename.
    if (::link(from.c_str(), to.c_str()) == 0) return status(::unlink(from.c_str()));
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) return errno;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return status(::rename(from.c_str(), to.c_str()));
  }

  int link(const std::string& from, const std::string& to) override {
    return status(::link(from.c_str(), to.c_str()));
  }

  int remove(const std::string& path) override { return status(::unlink(path.c_str())); }

  int listDirectory(const std::string& dir, std::vector<DirEntry>* entries) override {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return errno;
    entries->clear();
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      DirEntry entry;
      entry.name = std::string(name);
      switch (e->d_type) {
        case DT_REG: entry.type = FileType::kRegular; break;
        case DT_DIR: entry.type = FileType::kDirectory; break;
        case DT_LNK: entry.type = FileType::kSymlink; break;
        case DT_FIFO: entry.type = FileType::kFifo; break;
        case DT_CHR:
        case DT_BLK: entry.type = FileType::kDevice; break;
        case DT_UNKNOWN: {
          FileInfo info;
          const std::string path = (dir.empty() ? std::string() : dir + "/") + entry.name;
          if (pathInfo(path, false, &info) == 0) entry.type = info.type;
          break;
        }
        default: break;
      }
      entries->push_back(std::move(entry));
    }
    ::closedir(d);
    return 0;
  }

  uint32_t newFileMode() override {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<uint32_t>(0666 & ~mask);
  }

  uint32_t userId() override { return static_cast<uint32_t>(::geteuid()); }

 private:
  template <typename Call>
  static int transfer(Call call, size_t* done) {
    for (;;) {
      const ssize_t n = call();
      if (n >= 0) {
        *done = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) {
        *done = 0;
        return errno;
      }
    }
  }
};

}  // namespace

FileSystem& posixFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace plix
