// host/external_entry.cpp: external references typed on the entry row (see
// external_entry.h).
#include "host/external_entry.h"

#include <vector>

#include "files/external_reference.h"
#include "machine/pc.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

constexpr size_t kNameChars = 14, kFieldChars = 12, kSearchChars = 25, kOccurrenceChars = 3;

// The parts of an entry, split at commas outside double quotes, without
// the blanks around them.
std::vector<std::string> parts(std::string_view text) {
  // Starting with one empty part means the result is never empty, so p[0] can be read even for a
  // bare @; a trailing comma gives an empty last part.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  for (std::string& p : out) p = std::string(trimBlanks(p));
  return out;
}

// text padded with blanks to width characters.
std::string padded(std::string text, size_t width) {
  // The larger of the two lengths is used so that a longer text is never cut; the callers check
  // the limits first.
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// Encodes the coordinate and accepts it only if the result is exactly one token for a cell at
// column and row 1 or more, within the sheet. ENCODE works on fmlText, so its earlier content is
// lost.
bool isCell(Pc& pc, const std::string& coordinate) {
  Workspace& ws = pc.ws;
  ws.fmlText = coordinate;
  ENCODE(pc);
  int col = 0, row = 0;
  return ws.fmlText.size() == kTokenBytes && readToken(ws.fmlText.view(), &col, &row) && col >= 1 &&
         row >= 1 && !isTrue(ws, ws.refOutOfRange);
}

}  // namespace

bool isExternalEntry(std::string_view entry) { return !entry.empty() && entry.front() == '@'; }

std::string externalReferenceText(Pc& pc, std::string_view entry) {
  if (!isExternalEntry(entry)) return {};
  const std::vector<std::string> p = parts(upperAscii(entry.substr(1)));
  if (p[0].empty() || p[0].size() > kNameChars) return {};
  if (p.size() == 2) {
    if (!isCell(pc, p[1])) return {};
    // The name is padded so that the cell starts at a fixed place: @file.cal,b12 becomes S,
    // FILE.CAL with 6 blanks, then B12 from position 16.
    return "S" + padded(p[0], kNameChars) + p[1];
  }
  if (p.size() != 5) return {};
  if (p[1].size() > kFieldChars || p[2].size() > kSearchChars || p[3].size() > kOccurrenceChars ||
      p[4].size() > kFieldChars)
    return {};
  return "F" + padded(p[0], kNameChars) + padded(p[1], kFieldChars) + padded(p[2], kSearchChars) +
         padded(p[3], kOccurrenceChars) + p[4];
}

std::string externalEntryText(std::string_view ref) {
  auto part = [&](size_t from, size_t to) {
    // from and to count from 1. A reference that ends before from gives an empty part; without
    // this test substr could throw and the length could wrap below zero.
    const std::string_view t =
        ref.size() < from ? std::string_view() : ref.substr(from - 1, to - from + 1);
    return std::string(trimBlanks(t));
  };
  if (ref.empty()) return {};
  if (ref.front() != 'F')
    return "@" + part(2, kNameChars + 1) + "," + part(kNameChars + 2, ref.size());
  return "@" + part(2, 15) + "," + part(16, 27) + "," + part(28, 52) + "," + part(53, 55) + "," +
         part(56, ref.size());
}

bool storeExternalEntry(Pc& pc, std::string_view entry) {
  Workspace& ws = pc.ws;
  // Built before the cell is read, so a refused entry leaves the stored cell as it was.
  const std::string ref = externalReferenceText(pc, entry);
  if (ref.empty()) {
    ws.msgNo = msg::kExternalReferenceInvalid;
    return false;
  }
  // The cell keeps its attributes; its content comes from the reference.
  RETRIEVE(pc, ws.curCol, ws.curRow);
  const int16_t w1 = ws.attrWord1, w2 = ws.attrWord2;
  clearCellRegisters(ws);
  ws.attrWord1 = w1;
  ws.attrWord2 = w2;
  unpackAttributes(ws);
  ws.cellExtRef = ref;
  XTERNAL(pc);
  UPDATE(pc, ws.curCol, ws.curRow);
  return true;
}

}  // namespace plix
