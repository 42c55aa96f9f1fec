// dos/dos_names.cpp: typed names, drives and their host paths (see
// dos/dos_names.h).
#include "dos/dos_names.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "devices/file_system.h"
#include "machine/file_table.h"

namespace plix {
namespace {

constexpr size_t kMaxComponent = 255;  // the host's longest name in a directory

// Characters DOS refuses in a name (wildcards only where a pattern is taken).
bool badNameChar(unsigned char c, bool wildcards) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
    case ':': return true;
    case '*':
    case '?': return !wildcards;
    default: return false;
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

// A typed name taken apart: the drive's directory and the components below
// it, "." and ".." already applied.
struct TypedName {
  std::string base;                // the drive's directory; empty: the current one
  std::vector<std::string> parts;  // at least one; each non-empty
};

// The directory a drive letter stands for.  Raises 71 for a drive that is not
// mapped (any but C:) or whose directory is missing.
std::string driveDirectory(FileSystem& fs, char letter) {
  char var[] = "PLIX_DRIVE_?";
  var[sizeof var - 2] = letter;
  const char* dir = std::getenv(var);
  if (dir && *dir) {
    FileInfo info;
    if (fs.pathInfo(dir, true, &info) != 0 || info.type != FileType::kDirectory)
      raise(err::kDiskNotReady);
    return dir;
  }
  if (letter == 'C') return {};
  raise(err::kDiskNotReady);
}

// Takes a typed name apart.  With wildcards, "*" and "?" may stand in the
// last component.  Raises 64 for a bad name, 71 for a drive not ready.
TypedName parseTypedName(FileSystem& fs, std::string_view typed, bool wildcards) {
  if (typed.find('\0') != std::string_view::npos) raise(err::kBadFileName);
  std::string_view s = trimBlanks(typed);
  char drive = 0;
  if (s.size() >= 2 && s[1] == ':') {
    drive = toUpperAscii(s[0]);
    if (!isUpperLetter(static_cast<uint8_t>(drive))) raise(err::kBadFileName);
    s.remove_prefix(2);
  }
  // A leading separator is the drive's own directory, as no separator is.
  if (!s.empty() && isSeparator(s.front())) s.remove_prefix(1);
  if (s.empty()) raise(err::kBadFileName);
  std::vector<std::string_view> typedParts;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < s.size() && !isSeparator(s[end])) ++end;
    const std::string_view part = s.substr(start, end - start);
    if (part.empty() || part.size() > kMaxComponent) raise(err::kBadFileName);
    typedParts.push_back(part);
    if (end == s.size()) break;
    start = end + 1;
  }
  for (size_t i = 0; i < typedParts.size(); ++i) {
    const bool wildOk = wildcards && i + 1 == typedParts.size();
    for (char c : typedParts[i])
      if (badNameChar(static_cast<unsigned char>(c), wildOk)) raise(err::kBadFileName);
  }
  // "." stays, ".." goes up, but never above the drive's directory.  The
  // last component must name something.
  TypedName out;
  for (const std::string_view part : typedParts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
      continue;
    }
    out.parts.emplace_back(part);
  }
  if (out.parts.empty() || typedParts.back() == "." || typedParts.back() == "..")
    raise(err::kBadFileName);
  if (drive) out.base = driveDirectory(fs, drive);  // the name is sound: now the drive
  // The host path is as long as the typed one; it must fit a file slot.
  size_t length = out.base.size();
  for (const std::string& part : out.parts) length += part.size() + 1;
  if (length >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  return out;
}

bool isDirectory(FileSystem& fs, const std::string& path) {
  FileInfo info;
  return fs.pathInfo(path, true, &info) == 0 && info.type == FileType::kDirectory;
}

// The entry of dir that a typed component names: the exact name when it is
// there, else the first (in byte order) that matches case-insensitively.
// With wantDirectory only directories count.  Nothing when none matches.
std::optional<std::string> findEntry(FileSystem& fs, const std::string& dir,
                                     const std::string& typed, bool wantDirectory) {
  FileInfo info;
  const std::string exact = joinPath(dir, typed);
  if (fs.pathInfo(exact, false, &info) == 0 && (!wantDirectory || isDirectory(fs, exact)))
    return typed;
  std::vector<DirEntry> entries;
  if (fs.listDirectory(dir, &entries) != 0) return std::nullopt;
  std::optional<std::string> best;
  for (const DirEntry& e : entries) {
    if (!equalFold(e.name, typed)) continue;
    if (best && e.name >= *best) continue;
    if (wantDirectory && !isDirectory(fs, joinPath(dir, e.name))) continue;
    best = e.name;
  }
  return best;
}

// The host directory holding the last component of a typed name.  A missing
// directory raises 53 (or sets *missing when given), one that is a file 76.
std::string resolveDirectories(FileSystem& fs, const TypedName& n, bool* missing) {
  std::string dir = n.base;
  for (size_t i = 0; i + 1 < n.parts.size(); ++i) {
    auto found = findEntry(fs, dir, n.parts[i], /*wantDirectory=*/true);
    if (!found) {
      if (findEntry(fs, dir, n.parts[i], false))
        raise(err::kPathNotFound);  // a file, not a directory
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

// DOS wildcard match of one part (name or extension), ASCII case folded:
// "*" matches any run, "?" one character or nothing at the end of the part.
bool matchWild(std::string_view pat, std::string_view s) {
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < pat.size() && pat[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < pat.size() &&
               (pat[pi] == '?' || toUpperAscii(pat[pi]) == toUpperAscii(s[si]))) {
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

}  // namespace

std::string resolveTypedName(FileSystem& fs, std::string_view typed, bool* missingDirectory) {
  const TypedName n = parseTypedName(fs, typed, /*wildcards=*/false);
  const std::string dir = resolveDirectories(fs, n, missingDirectory);
  if (missingDirectory && *missingDirectory) return {};
  const std::string& last = n.parts.back();
  const std::string path = joinPath(dir, findEntry(fs, dir, last, false).value_or(last));
  if (path.size() >= static_cast<size_t>(kFilePathBytes)) raise(err::kBadFileName);
  return path;
}

DosPattern resolveTypedPattern(FileSystem& fs, std::string_view pattern) {
  if (pattern.find('\0') != std::string_view::npos) raise(err::kBadFileName);
  std::string p(trimBlanks(pattern));
  if (p.empty() || isSeparator(p.back()) || (p.size() == 2 && p[1] == ':')) p += "*.*";
  const TypedName n = parseTypedName(fs, p, /*wildcards=*/true);
  DosPattern out;
  out.directory = resolveDirectories(fs, n, nullptr);
  out.names = n.parts.back();
  return out;
}

bool matchDosPattern(std::string_view pattern, std::string_view name) {
  const auto [pBase, pExt] = splitExtension(pattern);
  const auto [nBase, nExt] = splitExtension(name);
  return matchWild(pBase, nBase) && matchWild(pExt, nExt);
}

}  // namespace plix
