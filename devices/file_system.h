// devices/file_system.h: the system calls of the DOS file layer, behind one
// small interface, so that every file the programs touch goes through calls a
// test can watch and fail.
//
// posixFileSystem() (posix/posix_file_system.h) is the real one: POSIX calls
// on the operating system's file system.  fake/ holds an in-memory one
// (MemoryFileSystem) and a wrapper that fails any call on request
// (FailingFileSystem).  A Pc carries the one its routines use (Pc::fs); the
// DOS file layer (dos/dos_files.h, dos/dos_names.h,
// dos/dos_replace.h) is the only code that calls it.
//
// Every call returns 0 or an errno value (EINTR already retried) and never
// raises: turning a failure into an error number is the DOS layer's job.  A
// descriptor is whatever the implementation hands out; the real one's are
// host descriptors, inherited across a hand-over.  Paths are host paths,
// relative ones taken from the current directory.  Opening never follows a
// FIFO into a wait: reads and writes of the DOS layer are meant for regular
// files only, and it checks the type of what it opened (fileInfo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plix {

enum class FileType : uint8_t {
  kRegular,
  kDirectory,
  kSymlink,  // only from pathInfo without following links, or a listing
  kFifo,
  kDevice,  // character or block device
  kOther,   // socket, or unknown
};

struct FileInfo {
  FileType type = FileType::kOther;
  uint32_t mode = 0;  // the permission bits (07777)
  int64_t size = 0;
  uint32_t owner = 0;  // the owning user's id
  uint32_t links = 1;  // how many names the file has
  // Which file it is: two names with the same device and inode are one file.
  uint64_t device = 0, inode = 0;
  int64_t modifiedNs = 0;  // when its contents last changed, in nanoseconds
};

struct DirEntry {
  std::string name;
  FileType type = FileType::kOther;  // a symlink is reported as kSymlink
};

// How a file is opened.
enum class OpenFor : uint8_t {
  kRead,          // reading, an existing file
  kWrite,         // writing; created (0666 less the umask) or truncated
  kAppend,        // writing at the end; created when missing
  kReadWrite,     // reading and writing; created when missing
  kCreateNew,     // writing a new file of mode 0600: EEXIST when the name is
                  // taken, even by a symlink (never follows one)
  kReadNoFollow,  // reading an existing file, never through a symlink (ELOOP)
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const std::string& path, OpenFor how, int* fd) = 0;
  // A new empty file for reading and writing that has no name and lives in
  // memory (mode 0600, this user's); it is gone when its last descriptor is
  // closed.  Like every open file it survives a hand-over.
  virtual int openMemoryFile(int* fd) = 0;
  // A failed close may mean the data never reached the disk.
  virtual int close(int fd) = 0;
  // *done: the bytes moved (0 from read: the end of the file).
  virtual int read(int fd, void* buf, size_t n, size_t* done) = 0;
  virtual int write(int fd, const void* buf, size_t n, size_t* done) = 0;
  virtual int readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) = 0;
  virtual int writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) = 0;
  // Flushes the file's data to the disk.
  virtual int sync(int fd) = 0;
  virtual int fileInfo(int fd, FileInfo* info) = 0;
  virtual int setMode(int fd, uint32_t mode) = 0;

  // Creates a new file of mode 0600 for writing at path (EEXIST when the
  // name is taken, even by a symlink) and takes a shared lock on it before
  // it has the name, where the system allows: no one can lock it
  // exclusively from the moment it can be seen until fd is closed.
  virtual int createLocked(const std::string& path, int* fd) = 0;
  // A shared lock on the open file fd, waiting while an exclusive one is
  // held.  Held until fd is closed.
  virtual int lockShared(int fd) = 0;
  // An exclusive lock on fd if no one holds any lock on the file: 0, or
  // EWOULDBLOCK when someone does.  Held until fd is closed.
  virtual int tryLockExclusive(int fd) = 0;

  // With followLinks false a symlink itself is described.
  virtual int pathInfo(const std::string& path, bool followLinks, FileInfo* info) = 0;
  virtual int readLink(const std::string& path, std::string* target) = 0;
  // 0 when this user may write the existing file path, EACCES or EROFS when
  // not.  A file without any write permission bit counts as read-only even
  // for a user whom the system would let write it (root).
  virtual int mayWrite(const std::string& path) = 0;
  // Renames in one step.  With replace false an existing `to` is EEXIST.
  virtual int rename(const std::string& from, const std::string& to, bool replace) = 0;
  // A second name (hard link) `to` for the file `from`; EEXIST when taken.
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // The entries of a directory but "." and "..", in no particular order.
  virtual int listDirectory(const std::string& dir, std::vector<DirEntry>* entries) = 0;
  // The mode a new file gets: 0666 less the process's umask.
  virtual uint32_t newFileMode() = 0;
  // The id of the user this program runs as (the owner of the files it
  // makes).
  virtual uint32_t userId() = 0;
};

}  // namespace plix
