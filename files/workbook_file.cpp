// files/workbook_file.cpp: Load and Save of a workbook (see workbook_file.h).
#include "files/workbook_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/load_command.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "posix/helper_program.h"
#include "sheet/coord_text.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Saves and loads workbooks through a separate converter program, with a sheet file as the step
// between. A save writes the sheet into a private directory, converts it there and passes the
// resulting bytes to writeSideFile; a load converts the workbook into a sheet file there and reads
// that with loadHostSheetFile. The PrivateDirectory object must outlive every use of its files,
// since its destructor removes them on each way out.
constexpr std::string_view kConverter = "plixconvert";
// 512 shifted left by 20 bits is 536,870,912 bytes, the limit for reading a converted workbook
// back into memory.
constexpr size_t kMaxWorkbookBytes = size_t{512} << 20;

// The private directory of one conversion, removed at the end.
class PrivateDirectory {
 public:
  PrivateDirectory() : path_(makePrivateDirectory(&why_)) {}
  ~PrivateDirectory() { removePrivateDirectory(path_); }
  // A copy would remove the same directory a second time, perhaps while the other object still
  // needs it.
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& why() const { return why_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  // Must stay declared before path_: members are initialized in declaration order, and the
  // initializer of path_ writes the reason into why_.
  std::string why_;
  std::string path_;
};

constexpr size_t kRowText = 74;  // what one message row shows of a text

// Shows text on the message row, a row's width at a time (cut at blanks),
// each part waiting for ENTER.
void tellAndWait(Pc& pc, const std::string& text) {
  Workspace& ws = pc.ws;
  size_t from = 0;
  while (from < text.size()) {
    size_t n = std::min(kRowText, text.size() - from);
    if (from + n < text.size()) {
      // The search starts one past the row, so a part of exactly 74 characters followed by a blank
      // stays whole. With blanks at 70 and 80 in a text of 100, the first part is 70 characters
      // and the next starts at 71.
      const size_t blank = text.rfind(' ', from + n);
      // A blank at from itself would give an empty part and no progress; a word longer than the
      // row is cut at 74.
      if (blank != std::string::npos && blank > from) n = blank - from;
    }
    ws.msgText = text.substr(from, n);
    from += n;
    while (from < text.size() && text[from] == ' ') ++from;
    getKey(pc);
    while (ws.cmdKey != ws.keyEnter) getKey(pc);
  }
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
}

// The converter's lines, without its name in front (nor a file's, which here
// is a private one), joined.
std::string converterSays(const std::string& errors, const std::vector<std::string>& files) {
  std::string out;
  size_t from = 0;
  while (from < errors.size()) {
    size_t end = errors.find('\n', from);
    if (end == std::string::npos) end = errors.size();
    std::string line = errors.substr(from, end - from);
    from = end + 1;
    const std::string prefix = std::string(kConverter) + ": ";
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    // The program name has to go first, as a file name is matched only at the start of the line:
    // "plixconvert: BOOK: bad entry" becomes "bad entry" when BOOK is among the arguments.
    for (const std::string& f : files)
      if (line.compare(0, f.size() + 2, f + ": ") == 0) line.erase(0, f.size() + 2);
    if (line.empty() || line.compare(0, 6, "usage:") == 0) continue;
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

// Runs the converter; false (the reason shown) when it failed.  *remarks:
// what it said about a conversion that went through.
bool convert(Pc& pc, const std::vector<std::string>& args, std::string* remarks) {
  const HelperRun run = runHelperProgram(kConverter, args);
  if (!run.started) {
    tellAndWait(pc, "The workbook converter " + helperProgramPath(kConverter) +
                        " cannot be started (" + run.errors + "). Press ENTER.");
    return false;
  }
  const std::string said = converterSays(run.errors, args);
  // The exit status alone decides; with status 0 the same text becomes *remarks, which the caller
  // shows once its own work is done.
  if (run.status != 0) {
    tellAndWait(
        pc, "Not converted: " + (said.empty() ? "the converter failed" : said) + ". Press ENTER.");
    return false;
  }
  *remarks = said;
  return true;
}

}  // namespace

bool saveWorkbookFile(Pc& pc, std::string_view name, bool backup) {
  Workspace& ws = pc.ws;
  showNow(pc, "Saving workbook . . .");
  const PrivateDirectory dir;
  if (!dir.ok()) {
    tellAndWait(pc, "No private directory for the workbook (" + dir.why() + "). Press ENTER.");
    return false;
  }
  const std::string sheet = dir.file("SHEET.CAL"), book = dir.file("BOOK.XLSX");
  dosClose(pc, ws.fileNo);
  const bool written = trap(pc, [&] {
    dosOpenHostText(pc, ws.fileNo, sheet, /*forWriting=*/true);
    writeSheetFile(pc, ws.fileNo);
    dosClose(pc, ws.fileNo);
  });
  // The close inside the trap makes an error in closing count as a failed write; this one covers
  // an error that left the trap early.
  dosClose(pc, ws.fileNo);
  if (!written) return false;  // reported
  std::string remarks, bytes;
  if (!convert(pc, {sheet, book}, &remarks)) return false;
  // Exit status 0 is not taken as proof of a result: the book must also be readable within the
  // limit.
  if (!readWholeHostFile(book, kMaxWorkbookBytes, &bytes)) {
    tellAndWait(pc, "The converter wrote no workbook. Press ENTER.");
    return false;
  }
  // The target is first touched here, so every failure above leaves the user's file as it was.
  if (!writeSideFile(pc, name, backup, [&](int fileNo) { dosWrite(pc, fileNo, bytes); }))
    return false;
  if (!remarks.empty()) tellAndWait(pc, remarks + ". Press ENTER.");
  return true;
}

bool loadWorkbookFile(Pc& pc, std::string_view name, const SideRange& range) {
  Workspace& ws = pc.ws;
  showNow(pc, "Loading workbook . . .");
  std::string source;
  if (!trap(pc, [&] { source = dosResolve(pc, name); })) return false;
  const PrivateDirectory dir;
  if (!dir.ok()) {
    tellAndWait(pc, "No private directory for the workbook (" + dir.why() + "). Press ENTER.");
    return false;
  }
  const std::string sheet = dir.file("SHEET.CAL");
  const CellArea& a = range.area;
  std::string remarks;
  // The converter and loadHostSheetFile below are given the same starting corner; a change to one
  // needs the same change in the other.
  if (!convert(pc, {"--at", coordinateText(a.col1, a.row1), "--cells-only", source, sheet},
               &remarks))
    return false;
  // The columns left of the starting cell keep their widths.
  std::vector<int16_t> widths(ws.colWidth, ws.colWidth + a.col1);
  const LoadOutcome out =
      loadHostSheetFile(pc, sheet, name, LoadMode::kPart, {a.col1, a.row1, a.col2, a.row2});
  // For a start at column 3, entries 0 to 2 are put back. This stands before the outcome test so
  // that a failed load restores them too.
  std::copy(widths.begin(), widths.end(), ws.colWidth);
  if (out != LoadOutcome::kLoaded) return false;
  if (!remarks.empty()) tellAndWait(pc, remarks + ". Press ENTER.");
  // Stands in for finishSideLoad, which loadSideFile does not reach for a workbook; bordersDrawn
  // is not changed here.
  ws.windowLeftCol = 0;
  ws.sheetName = name;
  ws.redrawPending = 1;
  return true;
}

}  // namespace plix
