// files/dif_file.cpp: DIF files (see dif_file.h).
#include "files/dif_file.h"

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "dos/dos_files.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"

namespace plix {
namespace {

// Writes a range of cells as DIF text and reads such text back into a range. Both directions pass
// each cell through the current-cell members of the workspace: addCellItem turns them into two
// lines, and readDifFile fills them before the placer stores the cell. Position in the file
// decides the position in the sheet, so each data item moves the placer on by one cell, and a
// "BOT" item moves it to the next tuple.
constexpr std::string_view kErrorText = "ERROR";

void addLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void addHeaderItem(std::string& out, std::string_view topic, int number) {
  addLine(out, topic);
  addLine(out, "0," + std::to_string(number));
  addLine(out, "\"\"");
}

// The two lines of the current cell.
void addCellItem(Pc& pc, std::string& out) {
  Workspace& ws = pc.ws;
  const bool number = ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula;
  // Tested before the plain number case, which would otherwise write the error marker out as if it
  // were a value.
  if (number && ws.cellValue.isErrorMarker()) {
    addLine(out, "1,0");
    out += '"';
    out += kErrorText;
    addLine(out, "\"");
  } else if (number) {
    addLine(out, "0," + exchangeNumber(ws.cellValue));
    addLine(out, "V");
  } else {
    addLine(out, "1,0");
    out += '"';
    // A cell of no type leaves just the two quotes, which readDifFile takes as an item that places
    // nothing.
    if (ws.cellType == ws.typeText) out += ws.cellText.view();
    addLine(out, "\"");
  }
}

// The first line of an item: its type indicator and value.
enum class ItemType { kSpecial, kNumber, kString, kOther };

// The defaults stand for a line whose type cannot be read: such an item places nothing but still
// takes up a cell.
struct ItemHead {
  ItemType type = ItemType::kOther;
  Decimal value;
};

// A number that fills the whole text, blanks around it allowed.
bool wholeNumber(std::string_view text, Decimal* value) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return false;
  size_t used = 0;
  *value = fileNumber(t, &used);
  // Anything left over after the number makes the whole text unreadable as a number.
  return used == t.size();
}

ItemHead readHead(std::string_view line) {
  ItemHead h;
  const size_t comma = line.find(',');
  // Without a comma, find gives npos and substr takes the whole line as the type.
  const std::string_view typeText = line.substr(0, comma);
  Decimal type;
  if (!wholeNumber(typeText, &type)) return h;
  const int t = fileInteger(typeText);
  h.type = t < 0    ? ItemType::kSpecial
           : t == 0 ? ItemType::kNumber
           : t == 1 ? ItemType::kString
                    : ItemType::kOther;
  const std::string_view valueText =
      comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  // An empty value text fails too, so "0" without a comma becomes a number item holding the error
  // marker.
  if (!wholeNumber(valueText, &h.value)) h.value = Decimal::errorMarker();
  return h;
}

}  // namespace

// For example, ".5" becomes "0.5" and "-.25" becomes "-0.25"; other texts pass unchanged.
std::string exchangeNumber(const Decimal& value) {
  std::string text = valueText(value);
  if (!text.empty() && text[0] == '.')
    text.insert(0, "0");
  else if (text.size() > 1 && text[0] == '-' && text[1] == '.')
    text.insert(1, "0");
  return text;
}

void writeDifFile(Pc& pc, int fileNo, const SideRange& range) {
  const int tuples = tupleCount(range), length = tupleLength(range);
  std::string out;
  addHeaderItem(out, "TABLE", 1);
  addHeaderItem(out, "VECTORS", length);
  addHeaderItem(out, "TUPLES", tuples);
  addLine(out, "DATA");
  addLine(out, "0,0");
  addLine(out, "\"\"");
  dosWrite(pc, fileNo, out);
  // The same string collects the closing lines below, so the header must be emptied out of it or
  // it would be written twice.
  out.clear();
  writeTuples(
      pc, fileNo, range, "-1,0\r\nBOT\r\n", [&](std::string& item, int) { addCellItem(pc, item); },
      "");
  addLine(out, "-1,0");
  addLine(out, "EOD");
  dosWrite(pc, fileNo, out);
}

SideLoadResult readDifFile(Pc& pc, int fileNo, const SideRange& range) {
  Workspace& ws = pc.ws;
  SideLoadResult result;
  SideLineReader lines(pc, fileNo);
  std::string line, second;
  // Every return goes through here, so the count of cut lines is reported even when the data was
  // never reached and there is no placer.
  auto finish = [&](SidePlacer* placer) {
    result.cutTexts = lines.cutLines();
    if (placer) placer->report(&result);
    return result;
  };
  // The header, up to "DATA"; its counts are not trusted.
  for (;;) {
    if (!lines.next(&line) || trimBlanks(line) == "EOD") return finish(nullptr);
    if (trimBlanks(line) == "DATA") break;
  }
  // In a file from writeDifFile these four lines are "0,0", the empty string, "-1,0" and "BOT".
  // The first tuple's start is thus already used up, which is why the placer is set on the first
  // cell below instead of by nextTuple.
  for (int i = 0; i < 4; ++i)
    if (!lines.next(&line)) return finish(nullptr);

  SidePlacer placer(pc, range);
  placer.startAtFirstCell();
  placer.countBeyondTheSheet();
  for (;;) {
    if (!lines.next(&line)) break;
    if (loadStopKey(pc)) {
      result.stopped = true;
      break;
    }
    const ItemHead head = readHead(line);
    if (!lines.next(&second)) second.clear();  // an item cut short by the end of the file
    if (head.type == ItemType::kSpecial) {
      const std::string_view word = trimBlanks(second);
      if (word == "EOD") break;
      // A tuple beyond the range ends the load; other special items are passed over without moving
      // the placer.
      if (word == "BOT" && !placer.nextTuple()) break;
      continue;
    }
    clearCellRegisters(ws);
    if (head.type == ItemType::kNumber) {
      ws.cellType = ws.typeValue;
      ws.cellValue = head.value;
      ws.cellText = head.value.isErrorMarker() ? std::string(kErrorText) : valueText(head.value);
    } else if (head.type == ItemType::kString) {
      std::string_view text = second;
      // A lone quote is removed here and leaves an empty text, so the second test must check for
      // empty again. Quotes inside the text stay.
      if (!text.empty() && text.front() == '"') text.remove_prefix(1);
      if (!text.empty() && text.back() == '"') text.remove_suffix(1);
      if (!text.empty()) {
        ws.cellType = ws.typeText;
        ws.cellText = text;
      }
    }
    if (ws.cellType != 0) {
      bool failed = false;
      if (!placer.place(&failed)) {
        result.failed = failed;
        break;
      }
    }
    // Done for items that placed nothing as well. An empty string followed by 5 must put the 5 in
    // the second cell, not the first.
    placer.advance();
  }
  return finish(&placer);
}

}  // namespace plix
