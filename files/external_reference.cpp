// files/external_reference.cpp: XTERNAL (see external_reference.h).
#include "files/external_reference.h"

#include <string>
#include <vector>

#include "base/decimal.h"
#include "dos/dos_files.h"
#include "files/database_file.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "ui/error_routine.h"

namespace plix {
namespace {

// Characters from..to (1-based, inclusive) of text; shorter where it ends.
std::string_view positions(std::string_view text, size_t from, size_t to) {
  // The test comes first because substr throws when its start lies beyond the end. Positions 2 to
  // 15 are 14 characters from index 1.
  if (text.size() < from) return {};
  return text.substr(from - 1, to - from + 1);
}

// Replaces whatever a failed search left in the current cell, so partly set content does not
// survive.
void notFound(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.refOutOfRange = ws.trueValue;
  ws.cellHasExtRef = ws.trueValue;
  ws.cellType = ws.typeValue;
  ws.cellValue = Decimal::errorMarker();
  ws.cellText = kNoDataText;
}

// Sets just the two flags; the callers put the type, value and text in place beforehand.
void deliver(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.refOutOfRange = ws.falseValue;
  ws.cellHasExtRef = ws.trueValue;
}

// The cell of a sheet reference, from its coordinate text.
bool referencedCell(Pc& pc, std::string_view coordinate, int* col, int* row) {
  Workspace& ws = pc.ws;
  // ENCODE works on fmlText, so the coordinate is put there and the token is read back from the
  // same member.
  ws.fmlText = trimBlanks(coordinate);
  ENCODE(pc);
  return readToken(ws.fmlText.view(), col, row) && *col >= 1 && *row >= 1;
}

// Returns true when the cell was found and delivered.
bool sheetReference(Pc& pc, std::string_view ref) {
  Workspace& ws = pc.ws;
  const int file = ws.extRefFileNo;
  dosClose(pc, file);
  const std::string name(trimBlanks(positions(ref, 2, 15)));
  int col = 0, row = 0;
  // A reference shorter than 16 characters gives an empty coordinate, because substr(15) would
  // throw on a text of under 15.
  if (name.empty() || !referencedCell(pc, ref.size() >= 16 ? ref.substr(15) : "", &col, &row))
    return false;
  if (!dosExists(pc, name)) return false;
  dosOpenInput(pc, file, name);
  std::string line;
  if (!readSheetLine(pc, file, &line) || !acceptsSignature(line)) return false;
  Text colLine, rowLine, attr, lineA, lineB;
  for (;;) {
    if (!readSheetLine(pc, file, &colLine) || colLine == kEndLine) return false;
    if (!readSheetLine(pc, file, &rowLine)) return false;
    if (fileInteger(colLine) == col && fileInteger(rowLine) == row) break;
    Text* const rest[] = {&attr, &lineA, &lineB};
    // A cell takes five lines: column, row, attributes and two of content. The last three must be
    // read even for a cell that is not wanted, or the next column number would be looked for in
    // the wrong line.
    if (!readSheetLines(pc, file, rest, 3)) return false;
  }
  Text* const group[] = {&attr, &lineA, &lineB};
  if (!readSheetLines(pc, file, group, 3)) return false;
  if (attr.empty() || attr.at(1) == ' ') return false;
  if (attr.at(1) == 'T') {
    ws.cellType = ws.typeText;
    ws.cellValue = Decimal();
    ws.cellText = lineA;
  } else {
    // A formula there gives its saved value.
    ws.cellType = ws.typeValue;
    ws.cellValue = fileNumber(lineA);
    ws.cellText = lineA;
  }
  deliver(pc);
  return true;
}

// The field whose name (without "##", padded to 12) begins with `name`;
// field 1 when none does.
int fieldNamed(const Workspace& ws, std::string_view name) {
  for (int f = 1; f <= ws.dbFieldCount; ++f) {
    std::string_view own = ws.dbFieldName[f].view();
    // The "##" is a mark added by readDatabaseHeader, not part of the name, so it must not take
    // part in the match.
    if (own.size() >= 2 && own.substr(own.size() - 2) == "##") own.remove_suffix(2);
    std::string padded = upperAscii(own);
    padded.resize(std::max<size_t>(padded.size(), 12), ' ');
    // An empty name matches at once and gives field 1. "CITY" also matches an earlier field called
    // "CITYCODE".
    if (padded.compare(0, name.size(), name) == 0) return f;
  }
  return 1;
}

// Makes `base` the open database; false when its files are missing or its
// header is refused.
bool useDatabase(Pc& pc, const std::string& base) {
  Workspace& ws = pc.ws;
  // The cache holds while both record files are still open (a restart of
  // the programs, or a file closed elsewhere, means reading them again).
  if (!ws.openDbName.empty() && ws.openDbName == base && dosIsOpen(pc, ws.dbIndexFileNo) &&
      dosIsOpen(pc, ws.dbDataFileNo))
    return true;
  closeDatabase(pc);
  for (const char* ext : {".HDR", ".DTA", ".INX"})
    if (!dosExists(pc, base + ext)) return false;
  if (!readDatabaseHeader(pc, base) || ws.dbFieldCount == 0) return false;
  openDatabaseRecords(pc, base);
  // Set last, so that an error while opening leaves the name empty and the next reference starts
  // afresh.
  ws.openDbName = base;
  return true;
}

// Cuts the reference into its parts, then walks the index in order. The short keys rule out most
// mismatches cheaply, and the data record itself decides. The walk stops at the wanted occurrence,
// or runs to the end of the index for "ALL".
bool databaseReference(Pc& pc, std::string_view ref) {
  Workspace& ws = pc.ws;
  const std::string base(trimBlanks(positions(ref, 2, 15)));
  if (base.empty() || !useDatabase(pc, base)) return false;
  const int searchField = fieldNamed(ws, upperAscii(trimBlanks(positions(ref, 16, 27))));
  std::string search = upperAscii(positions(ref, 28, 52));
  while (!search.empty() && search.back() == ' ') search.pop_back();
  // Trailing blanks had to go first so that the closing quote is the last character. Blanks inside
  // the quotes remain and count in the comparison.
  while (search.size() > 1 && search.front() == '"' && search.back() == '"')
    search = search.substr(1, search.size() - 2);
  const std::string occurrence = upperAscii(trimBlanks(positions(ref, 53, 55)));
  const bool sumMode = occurrence == "ALL";
  // A blank or zero occurrence becomes 1. The 0 for a sum is not used, since that mode goes on
  // before the count is tested.
  const int wanted = sumMode ? 0 : std::max(1, fileInteger(occurrence));
  const int resultField = fieldNamed(ws, upperAscii(trimBlanks(positions(ref, 56, 67))));

  const int k = ws.dbKeyBytes;
  // With two-byte keys, field 3 has its key at offsets 4 and 5.
  const size_t keyAt = static_cast<size_t>(k * searchField - k);  // from 0
  const int dataRecords = dosRecordCount(pc, ws.dbDataFileNo);
  std::vector<uint8_t> index(static_cast<size_t>(ws.dbFieldWidth[0])), data;
  int matches = 0;
  Decimal sum;
  std::string result;
  bool found = false;
  for (int i = 1;; ++i) {
    dosGetRecord(pc, ws.dbIndexFileNo, i, index.data());
    const IndexEntry kind = indexEntryKind(ws, index[0]);
    if (kind == IndexEntry::kEnd) break;
    if (kind == IndexEntry::kSkipped) continue;
    // An empty search text skips the key test and also equals the value cut to length 0 below, so
    // every readable record matches.
    if (!search.empty()) {
      std::string key;
      for (int b = 0; b < k && keyAt + static_cast<size_t>(b) < index.size(); ++b)
        key += toUpperAscii(static_cast<char>(index[keyAt + static_cast<size_t>(b)]));
      // A one-character search is compared with the key's first byte alone. The key "AB" would
      // differ from "A" as a whole, yet a record with "AB" does match "A".
      const bool candidate = search.size() == 1
                                 ? !key.empty() && key[0] == search[0]
                                 : search.compare(0, static_cast<size_t>(k), key) == 0;
      if (!candidate) continue;
    }
    if (!readDataRecord(pc, indexDataRecord(ws, index), dataRecords, &data)) continue;
    std::string value(dataField(ws, data, searchField));
    const size_t first = value.find_first_not_of(' ');
    value.erase(0, first == std::string::npos ? value.size() : first);
    // Searching for "SMITH", the field "  Smithson" becomes "Smith" here and matches once in upper
    // case.
    value.resize(search.size(), ' ');
    if (upperAscii(value) != search) continue;
    // Copied because dataField gives a view into data, which the next record overwrites.
    result = std::string(dataField(ws, data, resultField));
    if (sumMode) {
      sum = sum + fileNumber(result);
      found = true;
      continue;
    }
    // For occurrence 2 the first match compares 2 with 1 and goes on, and the second stops. With
    // too few matches, found stays false.
    if (wanted <= ++matches) {
      found = true;
      break;
    }
  }
  const bool numeric = numericField(ws, resultField);
  if (sumMode && numeric) found = true;  // nothing matched: the sum 0
  if (!found) return false;
  if (numeric) {
    const Decimal v = sumMode ? sum : fileNumber(result);
    ws.cellType = ws.typeValue;
    ws.cellValue = v;
    // A value that is not negative gets a blank where the minus sign would stand.
    ws.cellText = (v.isNegative() ? "" : " ") + valueText(v);
  } else {
    ws.cellType = ws.typeText;
    ws.cellValue = Decimal();
    ws.cellText = result;
  }
  deliver(pc);
  return true;
}

}  // namespace

void XTERNAL(Pc& pc) {
  Workspace& ws = pc.ws;
  const std::string ref(ws.cellExtRef.view());
  bool found = false;
  const bool ok = trap(pc, [&] {
    // An empty reference goes to sheetReference, which finds no name in it and returns false.
    found = !ref.empty() && ref[0] == 'F' ? databaseReference(pc, ref) : sheetReference(pc, ref);
  });
  // Closed here, after the trap, because sheetReference returns from many places without closing.
  // The database files stay open for the next reference.
  dosClose(pc, ws.extRefFileNo);
  if (!ok || !found) notFound(pc);
}

}  // namespace plix
