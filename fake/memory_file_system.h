// fake/memory_file_system.h: file systems for tests.
//
// MemoryFileSystem keeps a whole tree in memory: directories, regular files
// (a second name made by link shares the bytes), symlinks, and FIFO and
// device nodes that can be named but never read.  Paths are taken from "/",
// which is also the current directory.  Permissions are those of an ordinary
// user, for everyone, root included: a file without the owner's write bit
// cannot be opened for writing, and a directory without it takes no new,
// renamed or removed name.  New files get 0666 less the umask (022).  Files
// belong to user 1000, the user the file system runs as, unless a test
// gives one to another (setOwner).  Locks are kept per file, as flock keeps
// them; a file's modification time is a counter that every change of its
// bytes (and touch) moves on.
//
// FailingFileSystem wraps another file system and fails calls on request:
// the n-th call of all (so that a test can fail every call in turn), the
// n-th call of one kind, or every write past a number of bytes (a disk that
// fills up).  A failed call does nothing, but for close, which still
// releases the descriptor, as Linux does.
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/file_system.h"

namespace plix {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();

  // Setting up (parent directories must exist; an existing name is replaced).
  void addFile(const std::string& path, std::string_view bytes, uint32_t mode = 0644);
  void addDirectory(const std::string& path, uint32_t mode = 0755);
  void addSymlink(const std::string& path, const std::string& target);
  void addNode(const std::string& path, FileType type);  // a FIFO or device
  void chmod(const std::string& path, uint32_t mode);
  void setOwner(const std::string& path, uint32_t owner);
  // The file's contents count as changed (its modification time moves on).
  void touch(const std::string& path);
  // Whether an exclusive lock could be taken on the file now.
  bool isLocked(const std::string& path) const;

  // Looking: the bytes of a regular file (through symlinks; empty when there
  // is none), whether a name is there (a symlink itself counts), a name's
  // mode, the names in a directory (sorted), descriptors open.
  std::string contents(const std::string& path) const;
  bool exists(const std::string& path) const;
  uint32_t modeOf(const std::string& path) const;
  std::vector<std::string> names(const std::string& dir) const;
  int openCount() const { return static_cast<int>(open_.size()); }
  // Closes every descriptor, as the system does for a process that died
  // (its locks go with them).
  void closeAll();

  int open(const std::string& path, OpenFor how, int* fd) override;
  int openMemoryFile(int* fd) override;
  int close(int fd) override;
  int read(int fd, void* buf, size_t n, size_t* done) override;
  int write(int fd, const void* buf, size_t n, size_t* done) override;
  int readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) override;
  int writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) override;
  int sync(int fd) override;
  int fileInfo(int fd, FileInfo* info) override;
  int setMode(int fd, uint32_t mode) override;
  int createLocked(const std::string& path, int* fd) override;
  int lockShared(int fd) override;
  int tryLockExclusive(int fd) override;
  int pathInfo(const std::string& path, bool followLinks, FileInfo* info) override;
  int readLink(const std::string& path, std::string* target) override;
  int mayWrite(const std::string& path) override;
  int rename(const std::string& from, const std::string& to, bool replace) override;
  int link(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int listDirectory(const std::string& dir, std::vector<DirEntry>* entries) override;
  uint32_t newFileMode() override { return 0644; }
  uint32_t userId() override { return kUser; }

  static constexpr uint32_t kUser = 1000;

 private:
  // A file, directory, symlink or node; the names of a hard-linked file
  // share one.
  struct Inode {
    FileType type = FileType::kRegular;
    uint32_t mode = 0644;
    std::string bytes;   // regular files
    std::string target;  // symlinks
    uint32_t owner = kUser;
    uint64_t number = 0;   // the inode number
    int64_t modified = 0;  // the modification counter
    int sharedLocks = 0;
    bool exclusiveLock = false;
  };
  struct OpenFile {
    std::shared_ptr<Inode> inode;
    size_t pos = 0;
    bool readable = false, writable = false, append = false;
    int lock = 0;  // 0 none, 1 shared, 2 exclusive
  };
  std::shared_ptr<Inode> newInode();
  void describe(const Inode& n, FileInfo* info) const;
  void changed(Inode& n) { n.modified = ++clock_; }

  // The key of a path ("/a/b"): "." and ".." applied, symlinks followed in
  // the directories (and in the last component with followLast).  0 or an
  // errno value (ENOENT, ENOTDIR, ELOOP).
  int resolve(const std::string& path, bool followLast, std::string* key, int depth = 0) const;
  static std::string parentOf(const std::string& key);
  // 0 when the parent directory of key exists and takes changes.
  int parentWritable(const std::string& key) const;
  std::shared_ptr<Inode> find(const std::string& key) const;
  OpenFile* file(int fd);
  void put(const std::string& path, std::shared_ptr<Inode> inode);

  std::map<std::string, std::shared_ptr<Inode>> nodes_;
  std::map<int, OpenFile> open_;
  int nextFd_ = 3;
  uint64_t nextInode_ = 1;
  int64_t clock_ = 0;
};

// The calls a FailingFileSystem tells apart.
enum class FsCall {
  kOpen,
  kClose,
  kRead,
  kWrite,
  kReadAt,
  kWriteAt,
  kSync,
  kFileInfo,
  kSetMode,
  kPathInfo,
  kReadLink,
  kMayWrite,
  kRename,
  kLink,
  kRemove,
  kListDirectory,
  kCreateLocked,
  kLockShared,
  kTryLockExclusive,
};

class FailingFileSystem final : public FileSystem {
 public:
  explicit FailingFileSystem(FileSystem& base) : base_(base) {}

  // Call number n (1-based, counting every call from now) fails with error.
  void failCall(long n, int error = EIO);
  // The n-th call (1-based, from now) of one kind fails with error.
  void failOn(FsCall call, int n, int error = EIO);
  // Writes may put `bytes` more bytes; the write that passes puts what fits,
  // the next fails with ENOSPC.  Negative: no limit.
  void limitWrites(long long bytes) { writeRoom_ = bytes; }
  // From call number n (1-based, from now) on, every call fails with EIO
  // and does nothing, close included: the writer was killed before call n.
  // The descriptors stay open in the base until it closes them
  // (MemoryFileSystem::closeAll).
  void dieAt(long n) { deadFrom_ = calls_ + n; }
  // Every fault off, the counts from zero.
  void reset();
  long calls() const { return calls_; }
  long calls(FsCall call) const { return kindCalls_[static_cast<int>(call)]; }

  int open(const std::string& path, OpenFor how, int* fd) override;
  int openMemoryFile(int* fd) override;
  int close(int fd) override;
  int read(int fd, void* buf, size_t n, size_t* done) override;
  int write(int fd, const void* buf, size_t n, size_t* done) override;
  int readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) override;
  int writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) override;
  int sync(int fd) override;
  int fileInfo(int fd, FileInfo* info) override;
  int setMode(int fd, uint32_t mode) override;
  int createLocked(const std::string& path, int* fd) override;
  int lockShared(int fd) override;
  int tryLockExclusive(int fd) override;
  int pathInfo(const std::string& path, bool followLinks, FileInfo* info) override;
  int readLink(const std::string& path, std::string* target) override;
  int mayWrite(const std::string& path) override;
  int rename(const std::string& from, const std::string& to, bool replace) override;
  int link(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int listDirectory(const std::string& dir, std::vector<DirEntry>* entries) override;
  uint32_t newFileMode() override { return base_.newFileMode(); }
  uint32_t userId() override { return base_.userId(); }

 private:
  static constexpr int kKinds = static_cast<int>(FsCall::kTryLockExclusive) + 1;
  // Counts the call; its injected error, or 0 to pass it on.
  int fault(FsCall call);
  // The bytes of an n-byte write that fit the limit (n when unlimited).
  size_t room(size_t n) const;
  void spend(size_t n);

  FileSystem& base_;
  long calls_ = 0;
  long kindCalls_[kKinds] = {};
  long failAt_ = 0;
  int failError_ = 0;
  FsCall failKind_ = FsCall::kOpen;
  long failKindAt_ = 0;
  int failKindError_ = 0;
  long long writeRoom_ = -1;
  long deadFrom_ = 0;
};

}  // namespace plix
