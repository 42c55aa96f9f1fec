// posix/regular_file.cpp: reading a named regular file (see regular_file.h).
#include "posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plix {
namespace {

// Only an exact multiple of 1048576 is given in MB: 1048576 becomes "1 MB", while 1048577 becomes
// "1048577 bytes".
std::string sizeText(size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool readRegularFile(const std::string& path, size_t limit, std::string* bytes, std::string* why) {
  // O_NONBLOCK: opening a FIFO never waits for a writer; it is refused below.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    why->clear();
    return false;
  }
  // The checks look at the open descriptor and not at the path again, so the file examined is the
  // one read below even when the name is given to another file meanwhile.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *why = S_ISDIR(st.st_mode) ? "is a directory, not a file"
                               : "is not a regular file (a device, a pipe or a socket)";
    return false;
  }
  // A size equal to limit passes.
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    *why = "is larger than " + sizeText(limit);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The caller's string is emptied only once the file is accepted; a refusal above leaves it as it
  // was, while a failure in the loop leaves the part read so far.
  bytes->clear();
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why->clear();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes->append(block, static_cast<size_t>(n));
    if (bytes->size() > limit) {  // it grew while being read
      *why = "is larger than " + sizeText(limit);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace plix
