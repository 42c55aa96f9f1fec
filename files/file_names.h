// files/file_names.h: the rules Load and Save share for the file name the
// user types: trimming, the bare drive that asks for the directory list, the
// default extension, the file kind chosen by the extension and the backup
// name.
//
// Names arrive as typed on the entry row (upper case, perhaps a drive letter
// "A:" and directories separated by "\" or "/").  The extension rules look at
// the last component only (the text behind the last "\", "/" or ":"), so a
// "." in a directory's name never counts as the file's extension.
//
// Pure text helpers: no workspace, no screen, no errors.
#pragma once

#include <string>
#include <string_view>

namespace plix {

// The kinds of file Load and Save tell apart by the extension.
enum class FileKind {
  kSheet,      // the spreadsheet's own format (any other extension, or none)
  kDif,        // ".DIF"
  kMailMerge,  // ".WS"
  kDatabase,   // ".HDR" (Load only; Save writes a sheet file for it)
  kCsv,        // ".CSV": comma-separated values as today's programs write them
  kWorkbook,   // ".XLSX": a workbook of today's spreadsheets, through plixconvert
};

// The name without the blanks around it.
std::string trimmedName(std::string_view typed);

// Empty, or a drive alone ("A:"): the prompt shows the directory instead.
bool isBareDrive(std::string_view name);

// Appends "." and the default extension when one is set (a leading "." of
// defaultExt is ignored) and the file's own name holds no "."; then removes a
// final ".", so that "BUDGET." means a file without an extension.
std::string withDefaultExtension(std::string_view name, std::string_view defaultExt);

// The text after the first "." of the file's own name; empty without one.
std::string extensionOf(std::string_view name);

// The kind by the extension: "DIF", "WS", "CSV", "XLSX" and, when forLoad, "HDR".
FileKind fileKindOf(std::string_view name, bool forLoad);

// The user's words for a kind: "DIF file", "Mail-merge file",
// "database file", "CSV file", "workbook"; empty for the sheet format.
std::string kindWords(FileKind kind);

// The backup name: without a "." in the file's own name the name followed by
// ".BAK", otherwise the name up to and including that first "." and "BAK"
// ("BUDGET.CAL" gives "BUDGET.BAK", "BUDGET" gives "BUDGET.BAK").
std::string backupName(std::string_view name);

// The sheet's name after loading the file `name`: the name itself, except
// that a recovery file (extension RCV) gives the sheet's own name back, with
// the default extension (CAL when none is set), so that Save does not write
// over the recovery file.
std::string sheetNameOfLoaded(std::string_view name, std::string_view defaultExt);

// The field the name prompts start with: the drive letter of defaultDrive
// and ":" (empty when no drive letter is set).
std::string defaultDrivePrefix(std::string_view defaultDrive);

}  // namespace plix
