// files/csv_file.cpp: CSV files (see csv_file.h).
#include "files/csv_file.h"

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "files/dif_file.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/dos_charset.h"

namespace plix {
namespace {

// The platform cuts lines at this length; a line that long lost its rest.
constexpr size_t kLongestLine = 65535;
// A field's bytes kept while reading: room for 255 characters of 4 bytes.
constexpr size_t kFieldBytes = 4 * Text::kMax;

bool readsAsNumber(std::string_view text, Decimal* value) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return false;
  size_t used = 0;
  *value = fileNumber(t, &used);
  return used == t.size();
}

void addText(std::string& out, std::string_view dos) {
  Decimal ignored;
  const bool quote = dos.find_first_of(",\"\r\n") != std::string_view::npos || dos.front() == ' ' ||
                     dos.back() == ' ' || readsAsNumber(dos, &ignored);
  const std::string utf8 = cp437ToUtf8(dos);
  if (!quote) {
    out += utf8;
    return;
  }
  out += '"';
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void addField(Pc& pc, std::string& out) {
  Workspace& ws = pc.ws;
  if (ws.cellType == ws.typeText && !ws.cellText.empty()) {
    addText(out, ws.cellText.view());
  } else if (ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula) {
    out += ws.cellValue.isErrorMarker() ? std::string("ERROR") : exchangeNumber(ws.cellValue);
  }
}

// One field being read: its bytes so far and how it was written.
struct Field {
  std::string bytes;
  bool quoted = false;
  bool inQuotes = false;  // inside the quotes: commas and line ends are text
  bool cut = false;

  void add(char c) {
    if (bytes.size() < kFieldBytes)
      bytes += c;
    else
      cut = true;
  }
  void clear() {
    bytes.clear();
    quoted = inQuotes = cut = false;
  }
};

class CsvReader {
 public:
  CsvReader(Pc& pc, const SideRange& range) : pc_(pc), placer_(pc, range) {
    placer_.countBeyondTheSheet();
  }

  // Takes one line of the file; false when the load must end.
  bool takeLine(std::string_view line) {
    if (!inRecord_) {
      if (!placer_.nextTuple()) return false;
      inRecord_ = true;
      field_.clear();
    }
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (field_.inQuotes) {
        if (c != '"') {
          field_.add(c);
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field_.add('"');
          ++i;
        } else {
          field_.inQuotes = false;
        }
      } else if (c == ',') {
        if (!endField()) return false;
      } else if (c == '"' && field_.bytes.empty() && !field_.quoted) {
        field_.quoted = field_.inQuotes = true;
      } else {
        field_.add(c);  // text after a closing quote, or a quote inside an unquoted field
      }
    }
    if (field_.inQuotes) {  // the line break belongs to the field
      field_.add('\n');
      return true;
    }
    inRecord_ = false;
    return endField();
  }

  // The end of the file: a field left open in quotes ends there, without
  // the line break that was kept for a line to come.
  bool finish() {
    if (!inRecord_) return true;
    if (field_.inQuotes && !field_.bytes.empty() && field_.bytes.back() == '\n')
      field_.bytes.pop_back();
    return endField();
  }

  int cutTexts() const { return result_.cutTexts; }

  SideLoadResult result() {
    placer_.report(&result_);
    return result_;
  }

 private:
  bool endField() {
    Workspace& ws = pc_.ws;
    clearCellRegisters(ws);
    Decimal value;
    if (!field_.quoted && readsAsNumber(field_.bytes, &value)) {
      ws.cellType = ws.typeValue;
      ws.cellValue = value;
      ws.cellText = valueText(value);
    } else if (!field_.bytes.empty()) {
      const std::string dos = toDosText(field_.bytes, &result_.unmapped);
      if (field_.cut || dos.size() > static_cast<size_t>(Text::kMax)) ++result_.cutTexts;
      ws.cellType = ws.typeText;
      ws.cellText = dos;
    }
    field_.clear();
    if (ws.cellType != 0) {
      bool failed = false;
      if (!placer_.place(&failed)) {
        result_.failed = failed;
        return false;
      }
    }
    placer_.advance();
    return true;
  }

  Pc& pc_;
  SidePlacer placer_;
  Field field_;
  bool inRecord_ = false;
  SideLoadResult result_;
};

}  // namespace

void writeCsvFile(Pc& pc, int fileNo, const SideRange& range) {
  writeTuples(
      pc, fileNo, range, "",
      [&](std::string& out, int k) {
        if (k > 0) out += ',';
        addField(pc, out);
      },
      "\r\n");
}

SideLoadResult readCsvFile(Pc& pc, int fileNo, const SideRange& range) {
  CsvReader reader(pc, range);
  std::string line;
  bool first = true, stopped = false, ended = false;
  int cutLines = 0;
  while (dosReadNextLine(pc, fileNo, &line)) {
    if (loadStopKey(pc)) {
      stopped = true;
      break;
    }
    std::string_view text = line;
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    first = false;
    const int cutBefore = reader.cutTexts();
    if (!reader.takeLine(text)) {
      ended = true;
      break;
    }
    // A line the platform cut lost its end: counted once, with the field
    // cut in it or alone.
    if (line.size() >= kLongestLine && reader.cutTexts() == cutBefore) ++cutLines;
  }
  if (!stopped && !ended) reader.finish();
  SideLoadResult result = reader.result();
  result.stopped = stopped;
  result.cutTexts += cutLines;
  return result;
}

}  // namespace plix
