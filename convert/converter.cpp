// convert/converter.cpp: plixconvert (see converter.h).
#include "convert/converter.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/text.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "fake/offline_pc.h"
#include "files/file_names.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "files/sheet_file.h"
#include "files/side_dialog.h"
#include "files/side_format.h"
#include "formula/recompute.h"
#include "posix/helper_program.h"
#include "posix/posix_file_system.h"
#include "sheet/cell_store.h"
#include "ui/error_routine.h"
#include "ui/message_file.h"
#include "workbook/xlsx_reader.h"
#include "workbook/xlsx_writer.h"

namespace plix {
namespace {

// Turns one IN file into one OUT file by loading it into an in-memory sheet, recomputing, and
// saving that sheet in the other format. runConverter parses the arguments, maps the two
// directories to drives I: and O:, and hands both names to a Conversion, whose run calls read,
// recomputeSheet and write in that order and stops at the first failure. The steps share no data
// but the workspace inside pc_: read fills it and write takes the cells from it. MessageKeyboard
// stands in for the user, so a message that waits for a key becomes a line on the error stream.
constexpr std::string_view kUsage =
    "usage: plixconvert [--at CELL] [--cells-only] IN OUT\n"
    "  converts IN to OUT, each by its extension: .XLSX (a workbook), .CSV, .DIF, .WS,\n"
    "  .HDR (a database, read only), any other a PLIX sheet file\n"
    "  --at CELL     places a workbook's or a side format's cells from CELL on (A1)\n"
    "  --cells-only  writes a sheet file without the sheet's settings\n";

// A user who answers every message with ENTER, each message written to the
// error stream as it waits.
class MessageKeyboard : public Keyboard {
 public:
  explicit MessageKeyboard(std::ostream& err) : err_(err) {}
  // Delivers one ENTER for each waitForKey and nothing otherwise. Since peek keeps its default of
  // false, a look at the keyboard during work finds no key, and a load or redraw is not cut short.
  bool poll(Machine&, KeyStroke* key) override {
    if (!waiting_) return false;
    waiting_ = false;
    *key = {13, 28};
    return true;
  }
  void waitForKey(Machine& m) override {
    // waits_ is not reset between messages, so the limit counts the waits of the whole conversion.
    if (++waits_ > 1000) throw RunEnded{1};  // a prompt that never lets go
    waiting_ = true;
    const std::string screen = screenText(m, m.ws.screenLines);
    // The two message rows.
    size_t from = 0;
    for (int row = 1; row <= m.ws.screenLines && from < screen.size(); ++row) {
      // On a last line without a newline, end is npos: substr then takes the rest of the screen,
      // and from moves to the end, which stops the loop.
      const size_t end = screen.find('\n', from);
      std::string line = screen.substr(from, end - from);
      from = end == std::string::npos ? screen.size() : end + 1;
      if (row != m.ws.messageRow && row != m.ws.messageRow + 1) continue;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      line = line.substr(first);
      // A line equal to the one handled just before it is not repeated, as when the same message
      // waits twice. With two message rows A and B the comparison is against the other row, so A,
      // B, A, B is written in full.
      if (line != last_) err_ << "plixconvert: " << line << "\n";
      last_ = line;
      shown = true;
    }
  }
  bool shown = false;

 private:
  std::ostream& err_;
  bool waiting_ = false;
  int waits_ = 0;
  std::string last_;
};

struct Names {
  std::string host;   // the path as given
  std::string typed;  // the name for the DOS layer: drive letter and file name
  FileKind kind = FileKind::kSheet;
};

// The directory of path becomes drive `drive`.
Names mapToDrive(const std::string& path, char drive, bool forLoad) {
  Names n;
  n.host = path;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string var = std::string("PLIX_DRIVE_") + drive;
  ::setenv(var.c_str(), dir.c_str(), 1);
  n.typed = std::string(1, drive) + ":" + file;
  // Only this copy is put in capitals, to find the kind; typed keeps the case of the name as
  // given.
  std::string upper = file;
  for (char& c : upper) c = toUpperAscii(c);
  n.kind = fileKindOf(upper, forLoad);
  return n;
}

// Reads letters, then digits, with nothing before, between or after them. Columns count in base 26
// without a zero: "AB12" gives 1, then 1 * 26 + 2 = 28, and row 12. "A", "12" and "A0" are
// refused.
bool readCell(std::string_view text, int* col, int* row) {
  size_t i = 0;
  int c = 0, r = 0;
  while (i < text.size() &&
         ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
    c = c * 26 + (toUpperAscii(text[i]) - 'A' + 1);
    // Stopping at a million keeps the next multiplication by 26 within an int; the row has the
    // same bound.
    if (c > 1000000) return false;
    ++i;
  }
  if (i == 0 || i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    r = r * 10 + (text[i] - '0');
    if (r > 1000000) return false;
  }
  *col = c;
  *row = r;
  return c >= 1 && r >= 1;
}

class Conversion {
 public:
  Conversion(std::ostream& err)
      : err_(err),
        keys_(err),
        pc_(*off_.machine, keys_, off_.display, off_.printer, off_.clock, posixFileSystem()),
        ws_(pc_.ws) {
    ZAP(pc_);
    // The result of the trap is not looked at: a message file that fails to open does not stop the
    // conversion, and the error code is cleared so that the work starts without one.
    trap(pc_, [&] { openMessageFile(pc_, ws_.msgFile); });
    ws_.errCode = 0;
  }

  int run(const Names& in, const Names& out, int startCol, int startRow, bool cellsOnly) {
    // Tested here and not in readCell, because the sheet's limits are known only once the
    // workspace exists.
    if (startCol > ws_.maxCols || startRow > ws_.maxRows)
      return fail("the starting cell lies beyond the sheet");
    if (!read(in, startCol, startRow)) return 1;
    recomputeSheet(pc_);
    if (!write(out, cellsOnly)) return 1;
    return 0;
  }

 private:
  // Returns the exit status 1, so that run can return it directly; the bool methods ignore it and
  // return false.
  int fail(const std::string& why) {
    err_ << "plixconvert: " << why << "\n";
    return 1;
  }

  // The area from the starting cell to the last cell of the sheet.
  SideRange fromCell(int col, int row) const {
    SideRange r;
    r.area = {col, row, ws_.maxCols, ws_.maxRows};
    return r;
  }

  bool read(const Names& in, int col, int row) {
    bool exists = false;
    if (!trap(pc_, [&] { exists = dosExists(pc_, in.typed); })) return false;
    if (!exists) {
      fail("there is no file " + in.host);
      return false;
    }
    switch (in.kind) {
      case FileKind::kWorkbook: {
        WorkbookReadReport report;
        std::string error;
        std::string path;  // the file the name stands for, found as the DOS layer finds it
        if (!trap(pc_, [&] { path = dosResolve(pc_, in.typed); })) return false;
        if (!readWorkbook(pc_, path, col, row, true, &report, &error)) {
          fail(in.host + ": " + error);
          return false;
        }
        const std::string remarks = readRemarks(report);
        if (!remarks.empty()) err_ << "plixconvert: " << remarks << "\n";
        if (ws_.titleRowFirst == 0 && ws_.titleColFirst == 0) ws_.windowLeftCol = 0;
        return true;
      }
      // A sheet file is loaded over the whole sheet; the starting cell is not used for it.
      case FileKind::kSheet: {
        const LoadOutcome o =
            loadSheetFile(pc_, in.typed, LoadMode::kAll, {1, 1, ws_.maxCols, ws_.maxRows});
        // Only this outcome gets a line here; any other outcome but kLoaded just makes read return
        // false.
        if (o == LoadOutcome::kNotSheet) fail(in.host + ": " + std::string(kNotSheetText));
        return o == LoadOutcome::kLoaded;
      }
      default: return loadSideFile(pc_, in.typed, in.kind, fromCell(col, row));
    }
  }

  bool write(const Names& out, bool cellsOnly) {
    SideRange used;
    // An empty sheet still gives the area 1,1 to 1,1, not one that ends before it starts.
    used.area = {1, 1, std::max<int>(1, ws_.usedCols), std::max<int>(1, ws_.usedRows)};
    switch (out.kind) {
      case FileKind::kWorkbook: return writeWorkbookFile(out);
      case FileKind::kSheet:
        return writeSideFile(pc_, out.typed, false,
                             [&](int fileNo) { writeSheetFile(pc_, fileNo, !cellsOnly); });
      case FileKind::kDatabase: fail("a database is read only"); return false;
      default: return saveSideFile(pc_, out.typed, out.kind, used, false);
    }
  }

  // Builds the workbook in a private directory, reads it back whole, and only then writes its
  // bytes to OUT through writeSideFile, as a sheet file is written. A failure while it is built
  // therefore leaves OUT untouched.
  bool writeWorkbookFile(const Names& out) {
    std::string why;
    const std::string dir = makePrivateDirectory(&why);
    if (dir.empty()) {
      fail("no private directory for the workbook: " + why);
      return false;
    }
    WorkbookWriteReport report;
    std::string bytes;
    const std::string scratch = dir + "/BOOK.XLSX";
    const bool written = writeWorkbook(pc_, scratch, dir, &report, &why) &&
                         readWholeHostFile(scratch, size_t{1} << 31, &bytes);
    // Removed before the result is tested, so that the directory goes on failure as well as on
    // success.
    removePrivateDirectory(dir);
    if (!written) {
      fail(out.host + ": " +
           (why.empty() ? std::string("the workbook could not be written") : why));
      return false;
    }
    const std::string remarks = writeRemarks(report);
    if (!remarks.empty()) err_ << "plixconvert: " << remarks << "\n";
    return writeSideFile(pc_, out.typed, false, [&](int fileNo) { dosWrite(pc_, fileNo, bytes); });
  }

  // The order of these members matters: pc_ is built from off_ and keys_, and ws_ refers into pc_,
  // so each must be declared after what it uses.
  std::ostream& err_;
  OfflinePc off_;
  MessageKeyboard keys_;
  Pc pc_;
  Workspace& ws_;
};

}  // namespace

int runConverter(const std::vector<std::string>& args, std::ostream& err) {
  int startCol = 1, startRow = 1;
  bool cellsOnly = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--at" && i + 1 < args.size()) {
      // The increment takes the cell out of the list of files, and it leaves args[i] on the cell's
      // text for the message below.
      if (!readCell(args[++i], &startCol, &startRow)) {
        err << "plixconvert: " << args[i] << " is no cell\n" << kUsage;
        return 2;
      }
    } else if (args[i] == "--cells-only") {
      cellsOnly = true;
    } else if (args[i] == "--help" || args[i] == "-h") {
      err << kUsage;
      return 0;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    err << kUsage;
    return 2;
  }
  // Both drives are set before the Conversion exists, so its file calls find them in place.
  const Names in = mapToDrive(files[0], 'I', true);
  const Names out = mapToDrive(files[1], 'O', false);
  // The constructor is inside the try as well, because no trap stops a RunEnded, and a message may
  // already wait for a key while the message file is opened.
  try {
    Conversion c(err);
    return c.run(in, out, startCol, startRow, cellsOnly);
  } catch (const RunEnded& e) {
    err << "plixconvert: the conversion ended early\n";
    return e.status == 0 ? 1 : 1;
  }
}

}  // namespace plix
