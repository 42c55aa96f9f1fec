// fake/memory_file_system.cpp: the test file systems (see
// fake/memory_file_system.h).
#include "fake/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plix {
namespace {

// A link that leads back to itself would make resolve recurse without end; past this depth it
// answers ELOOP instead.
constexpr int kMaxLinks = 40;

// Empty parts are dropped, so "/A//B/" gives A and B, and "A" and "/A" come out the same: paths
// here have no current directory, relative ones begin at the root.
std::vector<std::string> componentsOf(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // With no further "/" the end becomes the path's size and start moves one past it, which ends
  // the loop; an empty path gives one empty part, which is dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The one spelling under which nodes_ holds a file: "/" for the root, else "/A/B" with no slash at
// the end. Lookups must use this form or they miss.
std::string keyOf(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string key;
  for (const std::string& p : parts) key += "/" + p;
  return key;
}

}  // namespace

// The root has to be there first: resolve looks up the parent of the first component under "/" and
// would answer ENOENT for any name without it.
MemoryFileSystem::MemoryFileSystem() {
  auto root = newInode();
  root->type = FileType::kDirectory;
  root->mode = 0755;
  nodes_["/"] = root;
}

// Turns a path into its key in nodes_, with links replaced by what they point at. Success does not
// mean the file is there: the last component may be missing, so that a new file can be created
// under the key, and callers look it up with find. A missing directory on the way is ENOENT, a
// file used as one ENOTDIR.
int MemoryFileSystem::resolve(const std::string& path, bool followLast, std::string* key,
                              int depth) const {
  if (depth > kMaxLinks) return ELOOP;
  if (path.empty()) return ENOENT;
  const std::vector<std::string> parts = componentsOf(path);
  std::vector<std::string> done;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == ".") continue;
    // At the root ".." stays at the root. Links before it have already been replaced, so it goes
    // up from the link's target, not from the directory holding the link.
    if (p == "..") {
      if (!done.empty()) done.pop_back();
      continue;
    }
    const std::shared_ptr<Inode> dir = find(keyOf(done));
    if (!dir) return ENOENT;
    if (dir->type != FileType::kDirectory) return ENOTDIR;
    done.push_back(p);
    const bool last = i + 1 == parts.size();
    const std::shared_ptr<Inode> here = find(keyOf(done));
    // A link in the middle of a path has to be followed to get any further; the last one is
    // followed only on request, so that callers can also look at, rename or remove the link
    // itself.
    if (here && here->type == FileType::kSymlink && (!last || followLast)) {
      // A relative target starts in the directory holding the link, so the link's own name is
      // taken off first. With /A/L pointing at "B", the path "/A/L/C" becomes "/A/B/C". A doubled
      // slash at the root does no harm, since componentsOf drops it.
      done.pop_back();
      std::string rest =
          here->target.front() == '/' ? here->target : keyOf(done) + "/" + here->target;
      for (size_t j = i + 1; j < parts.size(); ++j) rest += "/" + parts[j];
      // Begins again from the root, because the target may itself go through links.
      return resolve(rest, followLast, key, depth + 1);
    }
  }
  *key = keyOf(done);
  return 0;
}

// "/A/B" gives "/A"; "/A" gives "/", and so does the root itself.
std::string MemoryFileSystem::parentOf(const std::string& key) {
  const size_t slash = key.rfind('/');
  return slash == 0 ? "/" : key.substr(0, slash);
}

std::shared_ptr<MemoryFileSystem::Inode> MemoryFileSystem::find(const std::string& key) const {
  const auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : it->second;
}

// Adding or taking away a name changes the directory, so it is the directory's owner write bit
// that counts here, not the file's.
int MemoryFileSystem::parentWritable(const std::string& key) const {
  const std::shared_ptr<Inode> dir = find(parentOf(key));
  if (!dir) return ENOENT;
  if (dir->type != FileType::kDirectory) return ENOTDIR;
  return (dir->mode & 0200) ? 0 : EACCES;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::file(int fd) {
  const auto it = open_.find(fd);
  return it == open_.end() ? nullptr : &it->second;
}

std::shared_ptr<MemoryFileSystem::Inode> MemoryFileSystem::newInode() {
  auto n = std::make_shared<Inode>();
  n->number = nextInode_++;
  // Times are ticks of a counter, not of a real clock, so inodes made one after another differ in
  // time and test runs repeat exactly.
  n->modified = ++clock_;
  return n;
}

void MemoryFileSystem::describe(const Inode& n, FileInfo* info) const {
  info->type = n.type;
  info->mode = n.mode;
  info->size = static_cast<int64_t>(n.bytes.size());
  info->owner = n.owner;
  // The link count is not stored but counted from the names sharing the inode. It is 0 for a file
  // removed while open or made by openMemoryFile. With one device number for all, the inode number
  // alone tells files apart.
  info->links = 0;
  for (const auto& [key, node] : nodes_)
    if (node.get() == &n) ++info->links;
  info->device = 1;
  info->inode = n.number;
  info->modifiedNs = n.modified;
}

// Failure is silent: where the parent directory is missing nothing is added, so a test adds
// directories before their files. An existing name is replaced, a link included, but descriptors
// open on the old inode keep it.
void MemoryFileSystem::put(const std::string& path, std::shared_ptr<Inode> inode) {
  std::string key;
  if (resolve(path, false, &key) != 0) return;
  nodes_[key] = std::move(inode);
}

void MemoryFileSystem::addFile(const std::string& path, std::string_view bytes, uint32_t mode) {
  auto n = newInode();
  n->bytes = std::string(bytes);
  n->mode = mode;
  put(path, n);
}

void MemoryFileSystem::addDirectory(const std::string& path, uint32_t mode) {
  auto n = newInode();
  n->type = FileType::kDirectory;
  n->mode = mode;
  put(path, n);
}

void MemoryFileSystem::addSymlink(const std::string& path, const std::string& target) {
  auto n = newInode();
  n->type = FileType::kSymlink;
  n->mode = 0777;
  n->target = target;
  put(path, n);
}

void MemoryFileSystem::addNode(const std::string& path, FileType type) {
  auto n = newInode();
  n->type = type;
  n->mode = 0666;
  put(path, n);
}

void MemoryFileSystem::chmod(const std::string& path, uint32_t mode) {
  std::string key;
  if (resolve(path, true, &key) != 0) return;
  if (auto n = find(key)) n->mode = mode & 07777;
}

// Unlike chmod and touch, this does not follow a final link: the link itself gets the owner.
void MemoryFileSystem::setOwner(const std::string& path, uint32_t owner) {
  std::string key;
  if (resolve(path, false, &key) != 0) return;
  if (auto n = find(key)) n->owner = owner;
}

void MemoryFileSystem::touch(const std::string& path) {
  std::string key;
  if (resolve(path, true, &key) != 0) return;
  if (auto n = find(key)) changed(*n);
}

bool MemoryFileSystem::isLocked(const std::string& path) const {
  std::string key;
  if (resolve(path, true, &key) != 0) return false;
  const auto n = find(key);
  return n && (n->sharedLocks > 0 || n->exclusiveLock);
}

// A missing file and an empty one both give an empty string; exists tells them apart.
std::string MemoryFileSystem::contents(const std::string& path) const {
  std::string key;
  if (resolve(path, true, &key) != 0) return {};
  const auto n = find(key);
  return n && n->type == FileType::kRegular ? n->bytes : std::string();
}

// The last link is not followed, so a dangling link counts as existing.
bool MemoryFileSystem::exists(const std::string& path) const {
  std::string key;
  return resolve(path, false, &key) == 0 && find(key) != nullptr;
}

uint32_t MemoryFileSystem::modeOf(const std::string& path) const {
  std::string key;
  if (resolve(path, false, &key) != 0) return 0;
  const auto n = find(key);
  return n ? n->mode : 0;
}

std::vector<std::string> MemoryFileSystem::names(const std::string& dir) const {
  std::vector<DirEntry> entries;
  // The cast is needed because listDirectory is not const, though it changes no member. Its error
  // is dropped: a directory that cannot be listed gives no names.
  const_cast<MemoryFileSystem*>(this)->listDirectory(dir, &entries);
  std::vector<std::string> out;
  for (const DirEntry& e : entries) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

int MemoryFileSystem::open(const std::string& path, OpenFor how, int* fd) {
  std::string key;
  const bool exclusive = how == OpenFor::kCreateNew;
  const bool noFollow = how == OpenFor::kReadNoFollow;
  // An exclusive create must see a link, even a dangling one, as a name already taken (EEXIST) and
  // not create the file behind it; a no-follow open must see it to refuse it with ELOOP.
  if (const int e = resolve(path, !exclusive && !noFollow, &key)) return e;
  std::shared_ptr<Inode> n = find(key);
  if (n && noFollow && n->type == FileType::kSymlink) return ELOOP;
  const bool reading = how == OpenFor::kRead || noFollow;
  const bool writing = !reading;
  if (n && exclusive) return EEXIST;
  if (n && n->type == FileType::kDirectory && writing) return EISDIR;
  // Permissions are looked at only here. A descriptor once open goes on working whatever mode the
  // file is given later.
  if (n && writing && !(n->mode & 0200)) return EACCES;
  if (n && !writing && !(n->mode & 0400)) return EACCES;
  if (!n) {
    if (reading) return ENOENT;
    if (const int e = parentWritable(key)) return e;
    n = newInode();
    // An exclusively created file is private until setMode gives it its final mode.
    n->mode = exclusive ? 0600 : newFileMode();
    nodes_[key] = n;
  } else if (how == OpenFor::kWrite && n->type == FileType::kRegular) {
    n->bytes.clear();
    changed(*n);
  }
  // Position and lock belong to the descriptor, bytes and mode to the inode, so two opens of one
  // file move apart but see the same content.
  OpenFile f;
  f.inode = n;
  f.readable = reading || how == OpenFor::kReadWrite;
  f.writable = writing;
  f.append = how == OpenFor::kAppend;
  *fd = nextFd_++;
  open_[*fd] = f;
  return 0;
}

void MemoryFileSystem::closeAll() {
  // The numbers are gathered first because close erases from open_, which would upset a loop still
  // walking it.
  std::vector<int> fds;
  for (const auto& [fd, f] : open_) fds.push_back(fd);
  for (int fd : fds) close(fd);
}

int MemoryFileSystem::openMemoryFile(int* fd) {
  OpenFile f;
  // The descriptor holds the only reference, so the bytes go when it is closed.
  f.inode = newInode();  // in no directory: it has no name
  f.inode->mode = 0600;
  f.readable = f.writable = true;
  *fd = nextFd_++;
  open_[*fd] = f;
  return 0;
}

int MemoryFileSystem::close(int fd) {
  OpenFile* f = file(fd);
  if (!f) return EBADF;
  // A descriptor's lock is 0 for none, 1 for shared and 2 for exclusive. It must be given back
  // before the erase, which ends the life of f and may free the inode as well.
  if (f->lock == 1) --f->inode->sharedLocks;
  if (f->lock == 2) f->inode->exclusiveLock = false;
  open_.erase(fd);
  return 0;
}

int MemoryFileSystem::read(int fd, void* buf, size_t n, size_t* done) {
  OpenFile* f = file(fd);
  *done = 0;
  if (!f || !f->readable) return EBADF;
  // At the end of the file readAt succeeds with 0 bytes done, which is how copying loops know to
  // stop.
  if (const int e = readAt(fd, buf, n, static_cast<int64_t>(f->pos), done)) return e;
  f->pos += *done;
  return 0;
}

int MemoryFileSystem::write(int fd, const void* buf, size_t n, size_t* done) {
  OpenFile* f = file(fd);
  *done = 0;
  if (!f || !f->writable) return EBADF;
  // The end is looked up anew at each write, so bytes another descriptor has added meanwhile are
  // not overwritten.
  if (f->append) f->pos = f->inode->bytes.size();
  if (const int e = writeAt(fd, buf, n, static_cast<int64_t>(f->pos), done)) return e;
  f->pos += *done;
  return 0;
}

int MemoryFileSystem::readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) {
  OpenFile* f = file(fd);
  *done = 0;
  if (!f || !f->readable) return EBADF;
  if (f->inode->type != FileType::kRegular) return EIO;  // a FIFO or device never answers here
  const std::string& bytes = f->inode->bytes;
  if (at < 0) return EINVAL;
  if (static_cast<size_t>(at) >= bytes.size()) return 0;
  *done = std::min(n, bytes.size() - static_cast<size_t>(at));
  std::memcpy(buf, bytes.data() + at, *done);
  return 0;
}

int MemoryFileSystem::writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) {
  OpenFile* f = file(fd);
  *done = 0;
  if (!f || !f->writable) return EBADF;
  if (f->inode->type != FileType::kRegular) return EIO;
  if (at < 0) return EINVAL;
  std::string& bytes = f->inode->bytes;
  // Writing past the end fills the gap with zeros: 2 bytes at 5 in a file of 3 make it 7 long,
  // with bytes 3 and 4 zero.
  if (bytes.size() < static_cast<size_t>(at) + n) bytes.resize(static_cast<size_t>(at) + n, '\0');
  std::memcpy(bytes.data() + at, buf, n);
  *done = n;
  changed(*f->inode);
  return 0;
}

// Nothing is buffered here, so only the descriptor is checked.
int MemoryFileSystem::sync(int fd) { return file(fd) ? 0 : EBADF; }

int MemoryFileSystem::fileInfo(int fd, FileInfo* info) {
  OpenFile* f = file(fd);
  if (!f) return EBADF;
  // Describes the inode the descriptor holds, whatever has become of its name. The sweep compares
  // this with pathInfo to see whether the name still means the same file.
  describe(*f->inode, info);
  return 0;
}

int MemoryFileSystem::setMode(int fd, uint32_t mode) {
  OpenFile* f = file(fd);
  if (!f) return EBADF;
  f->inode->mode = mode & 07777;
  return 0;
}

// The lock cannot be refused, as the inode is new and no other descriptor has it. When the open
// fails, *fd is left as it was.
int MemoryFileSystem::createLocked(const std::string& path, int* fd) {
  if (const int e = open(path, OpenFor::kCreateNew, fd)) return e;
  return lockShared(*fd);
}

int MemoryFileSystem::lockShared(int fd) {
  OpenFile* f = file(fd);
  if (!f) return EBADF;
  // A descriptor that already has a lock keeps it as it is; an exclusive one is not turned into a
  // shared one.
  if (f->lock != 0) return 0;
  // One process: an exclusive lock held here would never be let go.
  if (f->inode->exclusiveLock) return EDEADLK;
  ++f->inode->sharedLocks;
  f->lock = 1;
  return 0;
}

int MemoryFileSystem::tryLockExclusive(int fd) {
  OpenFile* f = file(fd);
  if (!f) return EBADF;
  if (f->lock == 2) return 0;
  // The descriptor's own share does not stand in its way. With one share held by a live writer and
  // none here, 1 > 0 refuses, so the sweep leaves that temporary alone; if the one share is its
  // own, 1 > 1 is false and it is upgraded.
  if (f->inode->exclusiveLock || f->inode->sharedLocks > (f->lock == 1 ? 1 : 0)) return EWOULDBLOCK;
  // The share is given up in the upgrade, since close will give back only the exclusive lock.
  if (f->lock == 1) --f->inode->sharedLocks;
  f->inode->exclusiveLock = true;
  f->lock = 2;
  return 0;
}

int MemoryFileSystem::pathInfo(const std::string& path, bool followLinks, FileInfo* info) {
  std::string key;
  if (const int e = resolve(path, followLinks, &key)) return e;
  const auto n = find(key);
  if (!n) return ENOENT;
  describe(*n, info);
  return 0;
}

int MemoryFileSystem::readLink(const std::string& path, std::string* target) {
  std::string key;
  if (const int e = resolve(path, false, &key)) return e;
  const auto n = find(key);
  if (!n) return ENOENT;
  if (n->type != FileType::kSymlink) return EINVAL;
  *target = n->target;
  return 0;
}

int MemoryFileSystem::mayWrite(const std::string& path) {
  std::string key;
  if (const int e = resolve(path, true, &key)) return e;
  const auto n = find(key);
  if (!n) return ENOENT;
  return (n->mode & 0200) ? 0 : EACCES;
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to, bool replace) {
  std::string src, dst;
  // Neither final link is followed: a link is moved, or replaced, as itself.
  if (const int e = resolve(from, false, &src)) return e;
  if (const int e = resolve(to, false, &dst)) return e;
  const auto n = find(src);
  if (!n) return ENOENT;
  if (const int e = parentWritable(src)) return e;
  if (const int e = parentWritable(dst)) return e;
  if (src == dst) return 0;
  const auto old = find(dst);
  if (old == n) return 0;  // two names of one file: nothing happens, as rename(2) says
  if (old && !replace) return EEXIST;
  if (old && old->type == FileType::kDirectory) return EISDIR;
  if (n->type == FileType::kDirectory) return EINVAL;  // not needed by the DOS layer
  // The replaced inode only loses this name: its other names, such as a backup, and descriptors
  // open on it still give the old bytes.
  nodes_[dst] = n;
  nodes_.erase(src);
  return 0;
}

int MemoryFileSystem::link(const std::string& from, const std::string& to) {
  std::string src, dst;
  if (const int e = resolve(from, false, &src)) return e;
  if (const int e = resolve(to, false, &dst)) return e;
  const auto n = find(src);
  if (!n) return ENOENT;
  if (n->type == FileType::kDirectory) return EPERM;
  if (find(dst)) return EEXIST;
  if (const int e = parentWritable(dst)) return e;
  // Both keys now share one inode, so bytes, mode and locks are common to them and describe counts
  // one link more.
  nodes_[dst] = n;
  return 0;
}

int MemoryFileSystem::remove(const std::string& path) {
  std::string key;
  if (const int e = resolve(path, false, &key)) return e;
  const auto n = find(key);
  if (!n) return ENOENT;
  if (n->type == FileType::kDirectory) return EISDIR;
  // The file's own mode does not matter: a read-only file can be removed from a writable
  // directory. Only the name goes; other names and open descriptors keep the inode.
  if (const int e = parentWritable(key)) return e;
  nodes_.erase(key);
  return 0;
}

int MemoryFileSystem::listDirectory(const std::string& dir, std::vector<DirEntry>* entries) {
  std::string key;
  // An empty name is the root, in line with relative paths, which start there; a path without a
  // slash has an empty directory part.
  if (const int e = resolve(dir.empty() ? "/" : dir, true, &key)) return e;
  const auto d = find(key);
  if (!d) return ENOENT;
  if (d->type != FileType::kDirectory) return ENOTDIR;
  entries->clear();
  const std::string prefix = key == "/" ? "/" : key + "/";
  // The keys are in order, so all that lies below the directory is one run starting at the prefix,
  // and the first key without it ends the search.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    const std::string rest = it->first.substr(prefix.size());
    // Listing the root meets its own key "/", which leaves nothing after the prefix. Deeper files
    // are passed over: for "/A", the key "/A/B" gives "B" but "/A/B/C" leaves "B/C".
    if (rest.empty() || rest.find('/') != std::string::npos) continue;
    entries->push_back({rest, it->second->type});
  }
  return 0;
}

// ---- FailingFileSystem ----------------------------------------------------------

void FailingFileSystem::failCall(long n, int error) {
  // Counted from now: after 5 calls, n = 1 sets 6, and the very next call fails. It fails once,
  // since the count then moves past it.
  failAt_ = calls_ + n;
  failError_ = error;
}

// Works like failCall but counts calls of one kind. One such fault is pending at a time: a second
// failOn replaces the first. A failCall fault can wait beside it.
void FailingFileSystem::failOn(FsCall call, int n, int error) {
  failKind_ = call;
  failKindAt_ = kindCalls_[static_cast<int>(call)] + n;
  failKindError_ = error;
}

// Clears counts and planned faults but not base_, so the files stay as the failed run left them
// and can be looked at.
void FailingFileSystem::reset() {
  calls_ = 0;
  std::fill(std::begin(kindCalls_), std::end(kindCalls_), 0);
  failAt_ = failKindAt_ = 0;
  writeRoom_ = -1;
  deadFrom_ = 0;
}

// Both counts go up even when the call fails, so a test can count the calls of a good run and then
// fail them one by one. Death comes first and lasts: with deadFrom_ at 4, calls 4, 5 and on give
// EIO.
int FailingFileSystem::fault(FsCall call) {
  ++calls_;
  const long kindCount = ++kindCalls_[static_cast<int>(call)];
  if (deadFrom_ != 0 && calls_ >= deadFrom_) return EIO;
  if (failAt_ != 0 && calls_ == failAt_) return failError_;
  if (failKindAt_ != 0 && call == failKind_ && kindCount == failKindAt_) return failKindError_;
  return 0;
}

size_t FailingFileSystem::room(size_t n) const {
  // A negative writeRoom_ means no limit.
  if (writeRoom_ < 0) return n;
  return static_cast<size_t>(std::min<long long>(writeRoom_, static_cast<long long>(n)));
}

void FailingFileSystem::spend(size_t n) {
  if (writeRoom_ >= 0) writeRoom_ -= static_cast<long long>(n);
}

int FailingFileSystem::open(const std::string& path, OpenFor how, int* fd) {
  // The fault is drawn before base_ is touched, here and in the other wrappers except close, so a
  // failed call has changed no file.
  if (const int e = fault(FsCall::kOpen)) return e;
  return base_.open(path, how, fd);
}

int FailingFileSystem::openMemoryFile(int* fd) {
  // Counted as kOpen together with open, which matters when choosing n for failOn.
  if (const int e = fault(FsCall::kOpen)) return e;
  return base_.openMemoryFile(fd);
}

int FailingFileSystem::close(int fd) {
  const int e = fault(FsCall::kClose);
  if (deadFrom_ != 0 && calls_ >= deadFrom_) return e;  // a dead writer closes nothing
  const int closed = base_.close(fd);                   // released even when the close fails
  // The planned error wins over what the real close said.
  return e ? e : closed;
}

int FailingFileSystem::read(int fd, void* buf, size_t n, size_t* done) {
  *done = 0;
  if (const int e = fault(FsCall::kRead)) return e;
  return base_.read(fd, buf, n, done);
}

int FailingFileSystem::write(int fd, const void* buf, size_t n, size_t* done) {
  *done = 0;
  if (const int e = fault(FsCall::kWrite)) return e;
  // A nearly full disk takes part of the bytes: with room for 3, a write of 10 succeeds with 3
  // done and the next one gives ENOSPC. Callers must therefore look at *done and loop.
  const size_t fits = room(n);
  if (n > 0 && fits == 0) return ENOSPC;
  const int e = base_.write(fd, buf, fits, done);
  // Only bytes really written use up room, so a write refused by base_ costs nothing.
  spend(*done);
  return e;
}

int FailingFileSystem::readAt(int fd, void* buf, size_t n, int64_t at, size_t* done) {
  *done = 0;
  if (const int e = fault(FsCall::kReadAt)) return e;
  return base_.readAt(fd, buf, n, at, done);
}

int FailingFileSystem::writeAt(int fd, const void* buf, size_t n, int64_t at, size_t* done) {
  *done = 0;
  if (const int e = fault(FsCall::kWriteAt)) return e;
  // Draws on the same room as write. Overwriting bytes already there is charged too, though the
  // file does not grow.
  const size_t fits = room(n);
  if (n > 0 && fits == 0) return ENOSPC;
  const int e = base_.writeAt(fd, buf, fits, at, done);
  spend(*done);
  return e;
}

int FailingFileSystem::sync(int fd) {
  if (const int e = fault(FsCall::kSync)) return e;
  return base_.sync(fd);
}

int FailingFileSystem::fileInfo(int fd, FileInfo* info) {
  if (const int e = fault(FsCall::kFileInfo)) return e;
  return base_.fileInfo(fd, info);
}

int FailingFileSystem::setMode(int fd, uint32_t mode) {
  if (const int e = fault(FsCall::kSetMode)) return e;
  return base_.setMode(fd, mode);
}

int FailingFileSystem::createLocked(const std::string& path, int* fd) {
  if (const int e = fault(FsCall::kCreateLocked)) return e;
  // The open and the lock inside happen in base_ and are not counted, so this is one call of its
  // own kind.
  return base_.createLocked(path, fd);
}

int FailingFileSystem::lockShared(int fd) {
  if (const int e = fault(FsCall::kLockShared)) return e;
  return base_.lockShared(fd);
}

int FailingFileSystem::tryLockExclusive(int fd) {
  if (const int e = fault(FsCall::kTryLockExclusive)) return e;
  return base_.tryLockExclusive(fd);
}

int FailingFileSystem::pathInfo(const std::string& path, bool followLinks, FileInfo* info) {
  if (const int e = fault(FsCall::kPathInfo)) return e;
  return base_.pathInfo(path, followLinks, info);
}

int FailingFileSystem::readLink(const std::string& path, std::string* target) {
  if (const int e = fault(FsCall::kReadLink)) return e;
  return base_.readLink(path, target);
}

int FailingFileSystem::mayWrite(const std::string& path) {
  if (const int e = fault(FsCall::kMayWrite)) return e;
  return base_.mayWrite(path);
}

int FailingFileSystem::rename(const std::string& from, const std::string& to, bool replace) {
  if (const int e = fault(FsCall::kRename)) return e;
  return base_.rename(from, to, replace);
}

int FailingFileSystem::link(const std::string& from, const std::string& to) {
  if (const int e = fault(FsCall::kLink)) return e;
  return base_.link(from, to);
}

int FailingFileSystem::remove(const std::string& path) {
  // A planned failure leaves the name in place, as when a writer's clean-up does not succeed.
  if (const int e = fault(FsCall::kRemove)) return e;
  return base_.remove(path);
}

int FailingFileSystem::listDirectory(const std::string& dir, std::vector<DirEntry>* entries) {
  if (const int e = fault(FsCall::kListDirectory)) return e;
  return base_.listDirectory(dir, entries);
}

}  // namespace plix
