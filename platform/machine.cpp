// platform/machine.cpp: creating, checking and mapping the machine file.
#include "platform/machine.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace plix {
namespace {

// Builds Machine images and controls how their files get mapped. create() makes a private
// directory, sizes a new file in it to one whole Machine, maps it and stamps the header; open()
// reads the header of an existing file with pread and maps it only when magic, layout version and
// both sizes match this program. Either way the result is a MappedMachine that owns a shared
// mapping, while the file itself stays on disk until remove(). newMachine() does without a file
// and shares only the stamping.
constexpr char kMagic[8] = {'P', 'L', 'I', 'X', 'M', 'A', 'C', 'H'};

// The failure paths call this before unlink and rmdir, which could replace the errno it reports.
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

// The magic comes first, so that version and size are quoted only from something that is a machine
// at all.
static std::string checkHeaderFields(const MachineHeader& h, size_t size) {
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
    return "the file is not a machine (its header is damaged)";
  if (h.layoutVersion != kMachineLayoutVersion)
    return "the machine has layout version " + std::to_string(h.layoutVersion) +
           ", this program needs " + std::to_string(kMachineLayoutVersion);
  // Both the recorded size and the real one must match. A truncated file can still carry an intact
  // header, and touching mapped pages past the end of a file raises SIGBUS.
  if (h.size != sizeof(Machine) || size != sizeof(Machine))
    return "the machine is " + std::to_string(size) + " bytes (its header says " +
           std::to_string(h.size) + "), this program needs " + std::to_string(sizeof(Machine));
  return {};
}

std::string checkHeader(const void* image, size_t size) {
  if (size < sizeof(MachineHeader)) return "the file is too short to hold a machine header";
  // A copy, because image need not be aligned for a MachineHeader.
  MachineHeader h;
  std::memcpy(&h, image, sizeof h);
  return checkHeaderFields(h, size);
}

std::unique_ptr<MappedMachine> MappedMachine::create(std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, so from then on templ
  // is the real directory name.
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/plix-machine-XXXXXX";
  if (!mkdtemp(templ.data())) {  // mkdtemp makes the directory with mode 0700
    *error = systemError("cannot create the machine directory " + templ);
    return nullptr;
  }
  const std::string path = templ + "/machine";
  // O_EXCL makes the open fail if the name already exists, so the file mapped below is a new one.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = systemError("cannot create the machine file " + path);
    ::rmdir(templ.c_str());
    return nullptr;
  }
  if (::ftruncate(fd, sizeof(Machine)) != 0) {
    *error = systemError("cannot size the machine file " + path);
    ::close(fd);
    ::unlink(path.c_str());
    ::rmdir(templ.c_str());
    return nullptr;
  }
  // The mapping holds its own reference to the file, so the descriptor can be closed at once.
  void* p = ::mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    *error = systemError("cannot map the machine file " + path);
    ::unlink(path.c_str());
    ::rmdir(templ.c_str());
    return nullptr;
  }
  auto* m = static_cast<Machine*>(p);  // the file is zero-filled: a fresh machine
  stampHeader(*m);
  // The constructor is private, which rules out make_unique here.
  return std::unique_ptr<MappedMachine>(new MappedMachine(m, path));
}

std::unique_ptr<MappedMachine> MappedMachine::open(const std::string& path, std::string* error) {
  // With O_NOFOLLOW the open fails when the last part of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    *error = systemError("cannot open the machine file " + path);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "the machine " + path + " is not a regular file";
    ::close(fd);
    return nullptr;
  }
  // Read the header before mapping anything: a machine of another layout or
  // a damaged header is refused, never mapped.
  MachineHeader h{};
  const ssize_t got = ::pread(fd, &h, sizeof h, 0);
  std::string why = got == static_cast<ssize_t>(sizeof h)
                        ? checkHeaderFields(h, static_cast<size_t>(st.st_size))
                        : "the file is too short to hold a machine header";
  if (!why.empty()) {
    *error = "refusing the machine " + path + ": " + why;
    ::close(fd);
    return nullptr;
  }
  void* p = ::mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    *error = systemError("cannot map the machine file " + path);
    return nullptr;
  }
  return std::unique_ptr<MappedMachine>(new MappedMachine(static_cast<Machine*>(p), path));
}

MappedMachine::~MappedMachine() {
  if (machine_) ::munmap(machine_, sizeof(Machine));
}

void MappedMachine::remove() {
  // path_ is emptied at the end, so a second call does nothing. The mapping outlives the unlinked
  // file and stays usable until destruction.
  if (path_.empty()) return;
  const std::filesystem::path dir = std::filesystem::path(path_).parent_path();
  ::unlink(path_.c_str());
  ::unlink((dir / kRecordBufferFileName).c_str());
  ::unlink((dir / kUndoFileName).c_str());
  ::rmdir(dir.c_str());  // only when empty: nothing of anyone else's is removed
  path_.clear();
}

}  // namespace plix
