// files/database_file.cpp: the database reader (see database_file.h).
#include "files/database_file.h"

#include <string>

#include "dos/dos_files.h"
#include "files/file_names.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "sheet/cell_record.h"

namespace plix {
namespace {

// Reads a three-part database and places its records in a range of the sheet. The header fills
// field tables in the workspace, and the later steps depend on them: the record files are opened
// with the lengths computed there, and fields are cut from a data record by the widths there. So
// readDatabaseHeader must succeed before openDatabaseRecords or wholeDataRecords is called. The
// load then follows the index, whose entries give the order of the records and the number of each
// data record.
constexpr int kNameChars = 12;
constexpr int kMaxDbRecordLength = 32767;

// The cast keeps a character above 127 from comparing as a negative number where char is signed.
bool numericMark(const Workspace& ws, char c) {
  const auto u = static_cast<uint8_t>(c);
  return c == '#' || u == ws.dbNumericMark1 || u == ws.dbNumericMark2 || u == ws.dbNumericMark3;
}

// The lengths are those of a header without fields: a data record of 1 byte, and an index record
// of 2 x 0 + 2 bytes.
void emptyTables(Workspace& ws) {
  ws.dbFieldCount = 0;
  ws.dbRecLen = 1;
  ws.dbKeyBytes = 2;
  ws.dbFieldWidth[0] = 2;
}

// The offset in a data record of field f's first byte.
int fieldOffset(const Workspace& ws, int f) {
  // Element 0 is left out of the sum because it holds the index record length. With widths 10, 5
  // and 8, field 3 begins at offset 15.
  int offset = 0;
  for (int i = 1; i < f; ++i) offset += ws.dbFieldWidth[i];
  return offset;
}

}  // namespace

std::string databaseBaseName(std::string_view name) {
  const std::string ext = extensionOf(name);
  if (ext.empty()) return std::string(name);
  return std::string(name.substr(0, name.size() - ext.size() - 1));
}

void closeDatabase(Pc& pc) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.dbHeaderFileNo);
  dosClose(pc, ws.dbDataFileNo);
  dosClose(pc, ws.dbIndexFileNo);
  ws.openDbName.clear();
}

bool readDatabaseHeader(Pc& pc, std::string_view base) {
  Workspace& ws = pc.ws;
  emptyTables(ws);
  const int file = ws.dbHeaderFileNo;
  dosClose(pc, file);
  dosOpenInput(pc, file, std::string(base) + ".HDR");
  bool fits = true;
  long recLen = 1;
  std::string nameLine, widthLine;
  while (dosReadNextLine(pc, file, &nameLine)) {
    // The "@" is tested on the raw line, before blanks are trimmed, so it counts only in the first
    // position.
    if (!nameLine.empty() && nameLine[0] == '@') {
      ws.dbKeyBytes = 1;
      break;
    }
    const std::string_view name = trimBlanks(
        std::string_view(nameLine).substr(0, std::min<size_t>(nameLine.size(), kNameChars)));
    // Clearing the line keeps the previous field's width from being used again when the file ends
    // after a name.
    if (!dosReadNextLine(pc, file, &widthLine)) widthLine.clear();
    if (name.empty()) break;
    if (ws.dbFieldCount == kMaxDbFields) {
      fits = false;
      break;
    }
    const int width = std::max(0, fileInteger(widthLine));
    recLen += width;
    // The check comes before the field is stored, so the casts to int16_t below cannot overflow.
    // The sum starts at 1, so widths 10, 5 and 8 give 24.
    if (recLen > kMaxDbRecordLength) {
      fits = false;
      break;
    }
    const int f = ++ws.dbFieldCount;
    std::string kept(name);
    if (nameLine.size() > kNameChars && numericMark(ws, nameLine[kNameChars])) kept += "##";
    ws.dbFieldName[f] = kept;
    ws.dbFieldWidth[f] = static_cast<int16_t>(width);
  }
  dosClose(pc, file);
  if (!fits) {
    emptyTables(ws);
    return false;
  }
  ws.dbRecLen = static_cast<int16_t>(recLen);
  // Computed after the loop, when both the field count and the key size are final: 3 fields with
  // two-byte keys give 8.
  ws.dbFieldWidth[0] = static_cast<int16_t>(ws.dbKeyBytes * ws.dbFieldCount + 2);
  return true;
}

void openDatabaseRecords(Pc& pc, std::string_view base) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.dbIndexFileNo);
  dosClose(pc, ws.dbDataFileNo);
  dosOpenRandom(pc, ws.dbIndexFileNo, std::string(base) + ".INX", ws.dbFieldWidth[0]);
  dosOpenRandom(pc, ws.dbDataFileNo, std::string(base) + ".DTA", ws.dbRecLen);
}

// The skip marks are tested first, so they win if a mark is set to the same byte as an end mark.
IndexEntry indexEntryKind(const Workspace& ws, uint8_t firstByte) {
  if (firstByte == '~' || firstByte == ws.dbDeletedMark) return IndexEntry::kSkipped;
  if (firstByte == 0 || firstByte == 26 || firstByte == ws.dbEndMark) return IndexEntry::kEnd;
  return IndexEntry::kRecord;
}

// Bytes 44 and 1 at the end give 44 + 256 = 300. A record too short to hold a number gives 0,
// which readDataRecord refuses.
int indexDataRecord(const Workspace& ws, const std::vector<uint8_t>& rec) {
  const size_t n = static_cast<size_t>(ws.dbFieldWidth[0]);
  if (n < 2 || rec.size() < n) return 0;
  return rec[n - 2] | (rec[n - 1] << 8);
}

int wholeDataRecords(Pc& pc, std::string_view base) {
  Workspace& ws = pc.ws;
  // The data file's size in bytes: its records counted one byte long (the
  // header's file number is free once the header is read).
  const int file = ws.dbHeaderFileNo;
  dosClose(pc, file);
  dosOpenRandom(pc, file, std::string(base) + ".DTA", 1);
  const long bytes = dosRecordCount(pc, file);
  dosClose(pc, file);
  // With 24-byte records, 100 bytes give 4; the 4 bytes left over are not counted as a record.
  return static_cast<int>(bytes / std::max<int>(1, ws.dbRecLen));
}

bool readDataRecord(Pc& pc, int recNo, int records, std::vector<uint8_t>* record) {
  Workspace& ws = pc.ws;
  // Sized before the read, so that dosGetRecord has a full record's room to write into.
  record->assign(static_cast<size_t>(ws.dbRecLen), 0);
  if (recNo < 1 || recNo > records) return false;
  dosGetRecord(pc, ws.dbDataFileNo, recNo, record->data());
  return true;
}

std::string_view dataField(const Workspace& ws, const std::vector<uint8_t>& record, int f) {
  const size_t offset = static_cast<size_t>(fieldOffset(ws, f));
  const size_t width = static_cast<size_t>(ws.dbFieldWidth[f]);
  if (offset >= record.size()) return {};
  // The view points into the record's own storage, so it must be used before the record is
  // refilled. A field running past the end is cut there.
  return std::string_view(reinterpret_cast<const char*>(record.data()) + offset,
                          std::min(width, record.size() - offset));
}

bool numericField(const Workspace& ws, int f) {
  const std::string_view name = ws.dbFieldName[f].view();
  return !name.empty() && name.back() == '#';
}

SideLoadResult loadDatabase(Pc& pc, std::string_view name, const SideRange& range, bool* missing,
                            bool* tooLong) {
  Workspace& ws = pc.ws;
  SideLoadResult result;
  *missing = *tooLong = false;
  const std::string base = databaseBaseName(name);
  closeDatabase(pc);
  if (!dosExists(pc, base + ".DTA") || !dosExists(pc, base + ".INX")) {
    *missing = true;
    return result;
  }
  if (!readDatabaseHeader(pc, base)) {
    *tooLong = true;
    return result;
  }
  openDatabaseRecords(pc, base);
  const int dataRecords = wholeDataRecords(pc, base);
  SidePlacer placer(pc, range);
  // The buffer takes its size from the header tables, so it must be made after the header is read.
  std::vector<uint8_t> index(static_cast<size_t>(ws.dbFieldWidth[0])), data;
  const int indexRecords = dosRecordCount(pc, ws.dbIndexFileNo);
  for (int i = 1; i <= indexRecords; ++i) {
    dosGetRecord(pc, ws.dbIndexFileNo, i, index.data());
    const IndexEntry kind = indexEntryKind(ws, index[0]);
    if (kind == IndexEntry::kEnd) break;
    if (kind == IndexEntry::kSkipped) continue;
    if (loadStopKey(pc)) {
      result.stopped = true;
      break;
    }
    // This comes before nextTuple, so an entry without a whole data record leaves no empty tuple
    // in the range.
    if (!readDataRecord(pc, indexDataRecord(ws, index), dataRecords, &data)) {
      ++result.unread;
      continue;
    }
    if (!placer.nextTuple()) break;
    bool ended = false;
    // Fields that do not fit in the range are dropped when inside() turns false, and the load goes
    // on with the next record.
    for (int f = 1; f <= ws.dbFieldCount && placer.inside(); ++f) {
      clearCellRegisters(ws);
      const std::string_view field = dataField(ws, data, f);
      if (field.size() > static_cast<size_t>(Text::kMax)) ++result.cutTexts;
      ws.cellText = field;
      if (numericField(ws, f)) {
        ws.cellType = ws.typeValue;
        // The number is taken from the whole field, not from cellText, which may hold a cut copy.
        ws.cellValue = fileNumber(field);
      } else {
        ws.cellType = ws.typeText;
      }
      bool failed = false;
      if (!placer.place(&failed)) {
        result.failed = failed;
        // The flag carries the stop out of the field loop, since break leaves just one loop.
        ended = true;
        break;
      }
      placer.advance();
    }
    if (ended) break;
  }
  closeDatabase(pc);
  result.placed = placer.placed();
  return result;
}

}  // namespace plix
