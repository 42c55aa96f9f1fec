// files/file_names.cpp: the file-name rules of Load and Save (see file_names.h).
#include "files/file_names.h"

#include "base/text.h"

namespace plix {
namespace {

// Where the file's own name begins: behind the last "\", "/" or ":".
size_t ownNameStart(std::string_view name) {
  // The last separator of the three kinds wins: in "B:\OLD.DIR\BUDGET" the own name starts at 11,
  // so the "." of the directory lies before it.
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

// The position of the first "." of the file's own name, or npos.
size_t firstDot(std::string_view name) {
  const size_t start = ownNameStart(name);
  // A name that ends in a separator gives a start equal to its length; find accepts that and
  // returns npos.
  const size_t dot = name.find('.', start);
  return dot;
}

}  // namespace

std::string trimmedName(std::string_view typed) { return std::string(trimBlanks(typed)); }

bool isBareDrive(std::string_view name) {
  // Blanks must be trimmed off first, since " " or "B: " would not match. The character before ":"
  // is not checked to be a letter.
  return name.empty() || (name.size() == 2 && name[1] == ':');
}

std::string withDefaultExtension(std::string_view name, std::string_view defaultExt) {
  std::string out(name);
  std::string_view ext = trimBlanks(defaultExt);
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  if (!ext.empty() && firstDot(out) == std::string::npos) {
    out += '.';
    out += ext;
  }
  // This has to follow the append: the final "." of "BUDGET." first keeps the default extension
  // away and is then dropped, leaving "BUDGET".
  if (!out.empty() && out.back() == '.' && out.size() > ownNameStart(out)) out.pop_back();
  return out;
}

std::string extensionOf(std::string_view name) {
  const size_t dot = firstDot(name);
  // Everything behind the first "." counts, so "DATA.CSV.OLD" gives "CSV.OLD", which fileKindOf
  // takes as a sheet.
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

FileKind fileKindOf(std::string_view name, bool forLoad) {
  // The comparisons are case-sensitive and rely on names arriving in upper case.
  const std::string ext = extensionOf(name);
  if (ext == "DIF") return FileKind::kDif;
  if (ext == "WS") return FileKind::kMailMerge;
  if (ext == "CSV") return FileKind::kCsv;
  if (ext == "XLSX") return FileKind::kWorkbook;
  if (forLoad && ext == "HDR") return FileKind::kDatabase;
  return FileKind::kSheet;
}

std::string kindWords(FileKind kind) {
  switch (kind) {
    case FileKind::kDif: return "DIF file";
    case FileKind::kMailMerge: return "Mail-merge file";
    case FileKind::kDatabase: return "database file";
    case FileKind::kCsv: return "CSV file";
    case FileKind::kWorkbook: return "workbook";
    case FileKind::kSheet: break;
  }
  return {};
}

std::string backupName(std::string_view name) {
  const size_t dot = firstDot(name);
  if (dot == std::string_view::npos) return std::string(name) + ".BAK";
  return std::string(name.substr(0, dot + 1)) + "BAK";
}

std::string sheetNameOfLoaded(std::string_view name, std::string_view defaultExt) {
  std::string ext = extensionOf(name);
  for (char& c : ext) c = toUpperAscii(c);
  if (ext != "RCV") return std::string(name);
  const std::string_view own = trimBlanks(defaultExt);
  // The RCV match proves that a "." exists, so firstDot is not npos here; "B:BUDGET.RCV" with a
  // blank default becomes "B:BUDGET.CAL".
  return std::string(name.substr(0, firstDot(name) + 1)) + (own.empty() ? "CAL" : std::string(own));
}

std::string defaultDrivePrefix(std::string_view defaultDrive) {
  const std::string_view d = trimBlanks(defaultDrive);
  if (d.empty()) return {};
  // Only the first character counts, so "b:\WORK" gives "B:"; the empty check above keeps front()
  // valid.
  const char letter = toUpperAscii(d.front());
  if (!isUpperLetter(static_cast<uint8_t>(letter))) return {};
  return std::string(1, letter) + ":";
}

}  // namespace plix
