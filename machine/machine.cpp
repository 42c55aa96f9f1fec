// machine/machine.cpp: the session: its directory and lock, the machine in
// memory, attaching it after a hand-over, and sweeping ended sessions.
#include "machine/machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "machine/machine_check.h"

namespace plix {
namespace {

constexpr char kMagic[8] = {'P', 'L', 'I', 'X', 'M', 'A', 'C', 'H'};

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

void stampHeader(Machine& m) {
  std::memcpy(m.header.magic, kMagic, sizeof kMagic);
  m.header.layoutVersion = kMachineLayoutVersion;
  m.header.size = sizeof(Machine);
}

std::unique_ptr<Machine> newMachine() {
  // Value-initialised: every member is zero, as a fresh machine is.
  auto m = std::make_unique<Machine>();
  stampHeader(*m);
  return m;
}

static std::string checkHeaderFields(const MachineHeader& h, size_t size) {
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
    return "the file is not a machine (its header is damaged)";
  if (h.layoutVersion != kMachineLayoutVersion)
    return "the machine has layout version " + std::to_string(h.layoutVersion) +
           ", this program needs " + std::to_string(kMachineLayoutVersion);
  if (h.size != sizeof(Machine) || size != sizeof(Machine))
    return "the machine is " + std::to_string(size) + " bytes (its header says " +
           std::to_string(h.size) + "), this program needs " + std::to_string(sizeof(Machine));
  return {};
}

std::string checkHeader(const void* image, size_t size) {
  if (size < sizeof(MachineHeader)) return "the file is too short to hold a machine header";
  MachineHeader h;
  std::memcpy(&h, image, sizeof h);
  return checkHeaderFields(h, size);
}

namespace {

constexpr const char* kSessionPrefix = "plix-machine-";

bool isDirectory(const char* path) {
  struct stat st;
  return path && *path == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Where sessions live: TMPDIR as the user set it, else a directory in memory
// (the user's runtime directory, or the shared-memory file system), so that
// the session's files cost no disk writes.
std::string temporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (isDirectory(runtime)) return runtime;
  if (isDirectory("/dev/shm")) return "/dev/shm";
  return "/tmp";
}

// The owner and the permissions a session's files must have: the user's
// own, closed to everyone else.
bool privateTo(const struct stat& st) {
  return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The memory the machine lives in: an anonymous memory file, or where there
// is none, a file in the session directory that has no name from the start.
int newMemoryFile(const std::string& dir) {
#ifdef MFD_CLOEXEC
  const int fd = ::memfd_create("plix-machine", MFD_CLOEXEC);
  if (fd >= 0 || errno != ENOSYS) return fd;
#endif
  return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// The shared memory segment a session made instead of a memory file (the
// mark's second line, "shm ID"); -1 when none.  dirFd is the directory.
int markedSegment(int dirFd) {
  const int fd = ::openat(dirFd, kSessionMarkName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[64] = {};
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  const char* line = got > 0 ? std::strstr(text, "\nshm ") : nullptr;
  return line ? std::atoi(line + 5) : -1;
}

// A shared memory segment that may hold a machine of this user's.
bool ownSegment(int id, struct shmid_ds* ds) {
  return id >= 0 && ::shmctl(id, IPC_STAT, ds) == 0 && ds->shm_perm.uid == ::geteuid() &&
         ds->shm_perm.cuid == ::geteuid() && (ds->shm_perm.mode & 077) == 0 &&
         ds->shm_segsz == sizeof(Machine);
}

// Removes what the session put in its directory (the files in it: the
// directory is the session's alone), a shared memory segment it made, and
// the directory.  dirFd is the directory, parentFd and name where it is
// found.  A directory in it is left, and so the directory stays.
void removeSessionFiles(int dirFd, int parentFd, const char* name) {
  struct shmid_ds ds;
  const int segment = markedSegment(dirFd);
  if (ownSegment(segment, &ds)) ::shmctl(segment, IPC_RMID, nullptr);
  if (DIR* list = ::fdopendir(::dup(dirFd))) {
    while (const dirent* e = ::readdir(list)) {
      struct stat st;
      if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
        ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(list);
  }
  ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

// The machine's memory named in a handle: a descriptor of a memory file, or
// ("s" and a number) a shared memory segment.
struct Memory {
  bool segment = false;
  int id = -1;
};

std::string memoryText(const Memory& mem) {
  return (mem.segment ? "s" : "") + std::to_string(mem.id);
}

// "M:L:DIR" (or "M:M:=INO", a session without a directory whose memory
// file has inode INO: *dir is then "" and *inode set) into its parts; false
// when it is not of that form.
bool parseHandle(std::string_view handle, Memory* mem, int* lockFd, std::string* dir,
                 unsigned long long* inode = nullptr) {
  mem->segment = !handle.empty() && handle.front() == 's';
  if (mem->segment) handle.remove_prefix(1);
  int numbers[2];
  for (int& n : numbers) {
    const size_t colon = handle.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon > 9) return false;
    n = 0;
    for (char c : handle.substr(0, colon)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    handle.remove_prefix(colon + 1);
  }
  mem->id = numbers[0];
  *lockFd = numbers[1];
  if (!mem->segment && handle.size() > 1 && handle.size() <= 21 && handle.front() == '=' &&
      numbers[0] == numbers[1]) {
    unsigned long long n = 0;
    for (char c : handle.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (inode) *inode = n;
    dir->clear();
    return true;
  }
  if (handle.empty() || handle.front() != '/') return false;
  *dir = std::string(handle);
  return true;
}

void setCloseOnExec(const Memory& mem, int lockFd, bool close) {
  const int flags = close ? FD_CLOEXEC : 0;
  if (!mem.segment) ::fcntl(mem.id, F_SETFD, flags);
  if (mem.segment || lockFd != mem.id) ::fcntl(lockFd, F_SETFD, flags);
}

// Why a directory named as a session's cannot be this process's session.
std::string whyNotHandedOver(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "its session has ended (" + dir + " is gone)";
  struct stat st;
  std::string why;
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
    why = "it belongs to another user";
  else if (!privateTo(st))
    why = "others can read or write its directory " + dir;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    why = "it is in use by another session; a second plix2 cannot share it";
  else
    why = "its session has ended";
  ::close(fd);
  return why;
}

// Maps a memory file; null with *why when it is not a machine of this layout
// for this user.
Machine* mapMemoryFile(int fd, std::string* why) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "the machine itself was not handed over";
    return nullptr;
  }
  if (st.st_uid != ::geteuid()) {
    *why = "it belongs to another user";
    return nullptr;
  }
  if (!privateTo(st)) {
    *why = "others can read or write it";
    return nullptr;
  }
  // The header is read before anything is mapped: a machine of another
  // layout or a damaged header is refused, never mapped.
  MachineHeader h{};
  const ssize_t got = ::pread(fd, &h, sizeof h, 0);
  *why = got == static_cast<ssize_t>(sizeof h)
             ? checkHeaderFields(h, static_cast<size_t>(st.st_size))
             : "the file is too short to hold a machine header";
  if (!why->empty()) return nullptr;
  void* p = ::mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p != MAP_FAILED) return static_cast<Machine*>(p);
  *why = systemError("cannot map it");
  return nullptr;
}

// Attaches a shared memory segment; null with *why as for mapMemoryFile.
// The header is checked through a read-only attachment first.
Machine* attachSegment(int id, std::string* why) {
  struct shmid_ds ds;
  if (::shmctl(id, IPC_STAT, &ds) != 0) {
    *why = "its session has ended";
    return nullptr;
  }
  if (ds.shm_perm.uid != ::geteuid() || ds.shm_perm.cuid != ::geteuid()) {
    *why = "it belongs to another user";
    return nullptr;
  }
  if ((ds.shm_perm.mode & 077) != 0) {
    *why = "others can read or write it";
    return nullptr;
  }
  void* view = ::shmat(id, nullptr, SHM_RDONLY);
  if (view == reinterpret_cast<void*>(-1)) {
    *why = systemError("cannot attach it");
    return nullptr;
  }
  *why = checkHeader(view, ds.shm_segsz);
  ::shmdt(view);
  if (!why->empty()) return nullptr;
  void* p = ::shmat(id, nullptr, 0);
  if (p != reinterpret_cast<void*>(-1)) return static_cast<Machine*>(p);
  *why = systemError("cannot attach it");
  return nullptr;
}

void release(Machine* m, bool segment) {
  if (!m) return;
  if (segment)
    ::shmdt(m);
  else
    ::munmap(m, sizeof(Machine));
}

}  // namespace

void clearMachineMemory(void* p, size_t n) {
  auto* at = static_cast<uint8_t*>(p);
  const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t begin = reinterpret_cast<uintptr_t>(at), end = begin + n;
  const uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
  if (first >= last) {
    std::memset(at, 0, n);
    return;
  }
  std::memset(at, 0, first - begin);
  std::memset(reinterpret_cast<uint8_t*>(last), 0, end - last);
  // Memory that is not a memory file's (a machine on the heap) is written.
  if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_REMOVE) != 0)
    std::memset(reinterpret_cast<void*>(first), 0, last - first);
}

MappedMachine::MappedMachine(Machine* m, bool segment, int memId, int lockFd, std::string dir)
    : machine_(m), segment_(segment), memId_(memId), lockFd_(lockFd), dir_(std::move(dir)) {
  handle_ = memoryText({segment_, memId_}) + ":" + std::to_string(lockFd_) + ":";
  if (!dir_.empty()) {
    handle_ += dir_;
  } else {
    struct stat st {};
    ::fstat(memId_, &st);
    handle_ += "=" + std::to_string(static_cast<unsigned long long>(st.st_ino));
  }
}

namespace {

// A session without a directory: the machine in a memory file that is
// locked itself.  Null with *error set when the system has no memory files
// (ENOSYS) or the machine does not fit under the file-size limit (EFBIG):
// *fallBack is then set, and a session with a directory is made instead.
Machine* newMemorySession(int* memFd, bool* fallBack, std::string* error) {
  *fallBack = false;
#ifdef MFD_CLOEXEC
  const int fd = ::memfd_create("plix-machine", MFD_CLOEXEC);
#else
  const int fd = -1;
  errno = ENOSYS;
#endif
  const auto fail = [&](const std::string& what) -> Machine* {
    *fallBack = errno == ENOSYS || errno == EFBIG;
    *error = systemError(what);
    if (fd >= 0) ::close(fd);
    return nullptr;
  };
  if (fd < 0) return fail("cannot create the machine in memory");
  if (::fchmod(fd, 0600) != 0) return fail("cannot make the machine private");
  if (::ftruncate(fd, sizeof(Machine)) != 0) return fail("cannot size the machine");
  // The lock on the memory file is the session's: every program of it takes
  // it again through the descriptor it was handed; no other can.
  if (::flock(fd, LOCK_EX) != 0) return fail("cannot lock the machine");
  void* p = ::mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return fail("cannot map the machine");
  *memFd = fd;
  return static_cast<Machine*>(p);
}

}  // namespace

std::unique_ptr<MappedMachine> MappedMachine::create(std::string* error) {
  int memory = -1;
  bool fallBack = false;
  if (Machine* m = newMemorySession(&memory, &fallBack, error)) {
    stampHeader(*m);  // the memory is zero-filled: a fresh machine
    return std::unique_ptr<MappedMachine>(new MappedMachine(m, false, memory, memory, ""));
  }
  if (!fallBack) return nullptr;
  error->clear();
  std::string dir = temporaryDirectory() + "/" + kSessionPrefix + "XXXXXX";
  if (!mkdtemp(dir.data())) {  // mkdtemp makes the directory with mode 0700
    *error = systemError("cannot create the machine directory " + dir);
    return nullptr;
  }
  int lockFd = -1, memFd = -1, segment = -1;
  const auto fail = [&](const std::string& what) {
    *error = systemError(what);
    if (memFd >= 0) ::close(memFd);
    if (segment >= 0) ::shmctl(segment, IPC_RMID, nullptr);
    if (lockFd >= 0) {
      removeSessionFiles(lockFd, AT_FDCWD, dir.c_str());
      ::close(lockFd);
    } else {
      ::rmdir(dir.c_str());
    }
    return nullptr;
  };
  lockFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A blocking lock: a sweep that is looking at the new directory lets go at
  // once, seeing no mark in it.
  if (lockFd < 0 || ::flock(lockFd, LOCK_EX) != 0)
    return fail("cannot lock the machine directory " + dir);

  std::string mark = std::to_string(::getpid()) + "\n";
  memFd = newMemoryFile(dir);
  if (memFd < 0) return fail("cannot create the machine in memory");
  if (::fchmod(memFd, 0600) != 0) return fail("cannot make the machine private");
  if (::ftruncate(memFd, sizeof(Machine)) != 0) {
    // A file-size limit (ulimit -f) below the machine's size holds for every
    // file, memory files too, but not for a shared memory segment.
    if (errno != EFBIG) return fail("cannot size the machine");
    ::close(memFd);
    memFd = -1;
    segment = ::shmget(IPC_PRIVATE, sizeof(Machine), IPC_CREAT | IPC_EXCL | 0600);
    if (segment < 0) return fail("cannot create the machine in memory");
    mark += "shm " + std::to_string(segment) + "\n";
  }
  // The mark comes last: a directory with it is whole, and names all there
  // is to remove.
  const int markFd =
      ::openat(lockFd, kSessionMarkName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (markFd < 0) return fail("cannot mark the machine directory " + dir);
  const bool marked =
      ::write(markFd, mark.data(), mark.size()) == static_cast<ssize_t>(mark.size());
  if (::close(markFd) != 0 || !marked) return fail("cannot mark the machine directory " + dir);

  void* p = segment >= 0
                ? ::shmat(segment, nullptr, 0)
                : ::mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, memFd, 0);
  if (p == MAP_FAILED || p == reinterpret_cast<void*>(-1)) return fail("cannot map the machine");
  auto* m = static_cast<Machine*>(p);  // the memory is zero-filled: a fresh machine
  stampHeader(*m);
  const bool isSegment = segment >= 0;
  return std::unique_ptr<MappedMachine>(
      new MappedMachine(m, isSegment, isSegment ? segment : memFd, lockFd, dir));
}

std::unique_ptr<MappedMachine> MappedMachine::attach(const std::string& handle,
                                                     std::string* error) {
  Memory mem;
  int lockFd;
  std::string dir;
  unsigned long long inode = 0;
  if (!parseHandle(handle, &mem, &lockFd, &dir, &inode)) {
    *error = "refusing the machine \"" + handle + "\": PLIX_MACHINE names no machine of plix2";
    return nullptr;
  }
  if (dir.empty()) return attachMemorySession(mem.id, inode, error);
  const auto refuse = [&](const std::string& why) {
    *error = "refusing the machine " + dir + ": " + why;
    return nullptr;
  };
  // The session's locked directory must be among this process's descriptors,
  // as the hand-over passed it on; a program started any other way has none.
  struct stat held, named;
  if (::fstat(lockFd, &held) != 0 || !S_ISDIR(held.st_mode) || ::lstat(dir.c_str(), &named) != 0 ||
      held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    return refuse(whyNotHandedOver(dir));
  if (held.st_uid != ::geteuid()) return refuse("it belongs to another user");
  if (!privateTo(held)) return refuse("others can read or write its directory");
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
    return refuse("it is in use by another session; a second plix2 cannot share it");
  // A segment must be the one the session made (its mark names it).
  if (mem.segment && markedSegment(lockFd) != mem.id)
    return refuse("the machine itself was not handed over");

  std::string why;
  Machine* m = mem.segment ? attachSegment(mem.id, &why) : mapMemoryFile(mem.id, &why);
  if (!m) return refuse(why);
  const std::string damage = checkMachine(*m);
  if (!damage.empty()) {
    release(m, mem.segment);
    return refuse("it is damaged: " + damage);
  }
  // Closed on exec from now on, as if this process had opened them: only a
  // hand-over passes them on.
  setCloseOnExec(mem, lockFd, true);
  return std::unique_ptr<MappedMachine>(new MappedMachine(m, mem.segment, mem.id, lockFd, dir));
}

std::unique_ptr<MappedMachine> MappedMachine::attachMemorySession(int fd, unsigned long long inode,
                                                                  std::string* error) {
  const auto refuse = [&](const std::string& why) {
    *error = "refusing the machine in memory: " + why;
    return nullptr;
  };
  // The memory file must be among this process's descriptors, as the
  // hand-over passed it on: a program started any other way has none, or
  // another file under that number.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_ino) != inode)
    return refuse(
        "it was not handed over to this program: a second plix2 cannot share a "
        "session (or the session has ended)");
  if (st.st_uid != ::geteuid()) return refuse("it belongs to another user");
  if (!privateTo(st)) return refuse("others can read or write it");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return refuse("it is in use by another session; a second plix2 cannot share it");
  std::string why;
  Machine* m = mapMemoryFile(fd, &why);
  if (!m) return refuse(why);
  const std::string damage = checkMachine(*m);
  if (!damage.empty()) {
    release(m, false);
    return refuse("it is damaged: " + damage);
  }
  setCloseOnExec({false, fd}, fd, true);
  return std::unique_ptr<MappedMachine>(new MappedMachine(m, false, fd, fd, ""));
}

MappedMachine::~MappedMachine() {
  release(machine_, segment_);
  if (!segment_) ::close(memId_);
  if (segment_ || lockFd_ != memId_) ::close(lockFd_);
}

void MappedMachine::keepOpenAcrossExec(bool keep) const {
  setCloseOnExec({segment_, memId_}, lockFd_, !keep);
}

void keepMachineOpenAcrossExec(std::string_view handle, bool keep) {
  Memory mem;
  int lockFd;
  std::string dir;  // empty for a session without a directory
  if (parseHandle(handle, &mem, &lockFd, &dir)) setCloseOnExec(mem, lockFd, !keep);
}

void MappedMachine::remove() {
  if (dir_.empty()) return;
  removeSessionFiles(lockFd_, AT_FDCWD, dir_.c_str());
  dir_.clear();
}

int removeEndedSessions() {
  const std::string parent = temporaryDirectory();
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  DIR* list = ::fdopendir(::dup(parentFd));
  if (!list) {
    ::close(parentFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* e = ::readdir(list)) {
    if (std::strncmp(e->d_name, kSessionPrefix, std::strlen(kSessionPrefix)) != 0) continue;
    const int fd = ::openat(parentFd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st, mark;
    // Ours, private, not locked by a live session, and made whole.
    if (::fstat(fd, &st) == 0 && privateTo(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(fd, kSessionMarkName, &mark, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(mark.st_mode)) {
      removeSessionFiles(fd, parentFd, e->d_name);
      ++removed;
    }
    ::close(fd);
  }
  ::closedir(list);
  ::close(parentFd);
  return removed;
}

}  // namespace plix
