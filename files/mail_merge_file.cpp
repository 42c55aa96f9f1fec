// files/mail_merge_file.cpp: mail-merge files (see mail_merge_file.h).
#include "files/mail_merge_file.h"

#include <string>

#include "dos/dos_files.h"
#include "files/dif_file.h"
#include "files/sheet_file.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"

namespace plix {
namespace {

void addField(Pc& pc, std::string& out) {
  Workspace& ws = pc.ws;
  if (ws.cellType == ws.typeText) {
    out += '"';
    for (char c : ws.cellText.view()) out += c == '"' ? ' ' : c;
    out += '"';
  } else if ((ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula) &&
             !ws.cellValue.isErrorMarker()) {
    out += valueText(ws.cellValue);
  }
}

// The next field of *rest.  *quoted tells its kind.
std::string_view takeField(std::string_view* rest, bool* quoted) {
  std::string_view r = *rest;
  *quoted = !r.empty() && r.front() == '"';
  if (*quoted) {
    const size_t close = r.find('"', 1);
    if (close == std::string_view::npos) {
      *rest = {};
      return r.substr(1);
    }
    const std::string_view field = trimBlanks(r.substr(1, close - 1));
    r.remove_prefix(close + 1);
    if (!r.empty() && r.front() == ',') r.remove_prefix(1);
    *rest = r;
    return field;
  }
  const size_t comma = r.find(',');
  if (comma == std::string_view::npos) {
    *rest = {};
    return trimBlanks(r);
  }
  *rest = r.substr(comma + 1);
  return trimBlanks(r.substr(0, comma));
}

}  // namespace

void entryCell(Pc& pc, std::string_view field) {
  Workspace& ws = pc.ws;
  clearCellRegisters(ws);
  ws.fmlText = field;
  ENCODE(pc);
  ws.cellText = ws.fmlText;
  const bool encodeError = isTrue(ws, ws.refOutOfRange);
  // A value is a field that is a number and nothing else, as the sheet
  // reader decides; "2+3" or "(5)" is a formula.
  size_t used = 0;
  const Decimal number = fileNumber(field, &used);
  const bool constant = isTrue(ws, ws.encIsConst) && used == field.size();
  const int16_t msgNo = ws.msgNo;
  PARSER(pc, ws.cellText, ws.cellCompiled);
  const bool refused = encodeError || isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange);
  ws.formulaError = ws.falseValue;
  ws.msgNo = msgNo;
  if (refused) {
    ws.cellType = ws.typeFormula;
    ws.cellValue = Decimal::errorMarker();
  } else if (constant) {
    ws.cellType = ws.typeValue;
    ws.cellValue = number;
  } else {
    ws.cellType = ws.typeFormula;
    ws.recomputePending = ws.trueValue;  // its value comes with the next recomputation
  }
  // A value needs no compiled form, and a formula's is made again when the
  // sheet is recomputed (the Load of a sheet file keeps them alike).
  ws.cellCompiled.clear();
}

void writeMailMergeFile(Pc& pc, int fileNo, const SideRange& range) {
  writeTuples(
      pc, fileNo, range, "",
      [&](std::string& out, int k) {
        if (k > 0) out += ',';
        addField(pc, out);
      },
      "\r\n");
}

SideLoadResult readMailMergeFile(Pc& pc, int fileNo, const SideRange& range) {
  Workspace& ws = pc.ws;
  SideLoadResult result;
  SideLineReader lines(pc, fileNo);
  SidePlacer placer(pc, range);
  placer.countBeyondTheSheet();
  std::string line;
  std::string_view rest;
  bool lineOpen = false;  // fields of the current line remain
  for (;;) {
    if (!lineOpen) {
      if (!lines.next(&line)) break;
      if (loadStopKey(pc)) {
        result.stopped = true;
        break;
      }
      if (!placer.nextTuple()) break;
      rest = line;
    }
    bool quoted = false;
    const std::string_view field = takeField(&rest, &quoted);
    lineOpen = !rest.empty();
    bool place = true;
    if (quoted) {
      clearCellRegisters(ws);
      if (!field.empty()) {
        ws.cellType = ws.typeText;
        ws.cellText = field;
      }
    } else if (field.empty()) {
      place = false;
    } else {
      entryCell(pc, field);
    }
    if (place) {
      bool failed = false;
      if (!placer.place(&failed)) {
        result.failed = failed;
        break;
      }
    }
    placer.advance();
  }
  placer.report(&result);
  result.cutTexts = lines.cutLines();
  return result;
}

}  // namespace plix
