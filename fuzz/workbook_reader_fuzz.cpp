// fuzz/workbook_reader_fuzz.cpp: the libFuzzer target of the workbook reader
// (workbook/xlsx_reader.h) and of the formula translations both ways.  Built
// and run by fuzz/run_fuzz.sh workbook_reader.
//
// The first byte chooses what the rest is:
//   'Z' (and any byte not below): a whole .XLSX file, as bytes;
//   'X': the parts of a workbook, separated by "\n--\n": the first
//        worksheet, the shared strings, the styles, the hidden sheet of
//        entries; the target packs them (stored, uncompressed) with a
//        workbook part and its relationships, so that the run reaches the
//        XML and the placing rather than the zip's checksums;
//   'F': a workbook formula: translated into the language; what comes out
//        must compile, and the compiled form must translate back.
// The second byte picks the starting cell.  Every read must end (true or
// false) without a fault; a refused one must leave the sheet empty.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/parser.h"
#include "fuzz/fuzz_run.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "workbook/formula_export.h"
#include "workbook/formula_import.h"
#include "workbook/xlsx_reader.h"

namespace {

using plix::FuzzRun;

FuzzRun& run() {
  static FuzzRun r;
  return r;
}

// The members packed, stored, into an archive in memory.
std::string pack(const std::vector<std::pair<std::string, std::string>>& members) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!src) return {};
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  if (!z) {
    zip_source_free(src);
    return {};
  }
  for (const auto& [name, body] : members) {
    zip_source_t* s = zip_source_buffer(z, body.data(), body.size(), 0);
    const zip_int64_t i = zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    if (i >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  std::string out;
  if (zip_close(z) == 0 && zip_source_open(src) == 0) {
    char buf[65536];
    for (zip_int64_t n; (n = zip_source_read(src, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
    zip_source_close(src);
  } else if (zip_close(z) != 0) {
    zip_discard(z);
  }
  zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find("\n--\n", from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos || parts.size() == 4) break;
    from = at + 4;
  }
  parts.resize(4);
  return parts;
}

void formula(const std::string& text) {
  plix::Pc& pc = run().pc;
  std::string entry;
  if (!plix::importFormula(text, {}, &entry)) return;
  if (entry.size() > plix::kMaxImportedEntry) std::abort();
  pc.ws.fmlText = entry;
  plix::ENCODE(pc);
  const plix::Text encoded = pc.ws.fmlText;
  plix::Text compiled;
  plix::PARSER(pc, encoded, compiled);
  if (plix::isTrue(pc.ws, pc.ws.formulaError) || compiled.empty())
    return;  // beyond the language's limits
  plix::ExportedFormula f;
  if (!plix::exportFormula(compiled.view(), {}, &f)) std::abort();  // what compiles translates back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FuzzRun& r = run();
  r.reset();
  const char mode = static_cast<char>(data[0]);
  const int col = 1 + data[1] % 4, row = 1 + (data[1] >> 2) % 8;
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (mode == 'F') {
    formula(rest);
    return 0;
  }
  std::string bytes = rest;
  if (mode == 'X') {
    const std::vector<std::string> p = split(rest);
    bytes = pack(
        {{"xl/workbook.xml",
          "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/><sheet name=\"PLIX\" r:id=\"rId2\"/>"
          "</sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>"},
         {"xl/worksheets/sheet1.xml", p[0]},
         {"xl/sharedStrings.xml", p[1]},
         {"xl/styles.xml", p[2]},
         {"xl/worksheets/sheet2.xml", p[3]}});
  }
  plix::WorkbookReadReport report;
  std::string error;
  plix::WorkbookLimits limits;
  limits.partBytes = 1 << 20;
  const bool ok = plix::readWorkbookBytes(r.pc, bytes, col, row, true, &report, &error, limits);
  if (!ok && (r.pc.ws.usedCols > 1 || r.pc.ws.usedRows > 1))
    std::abort();  // a refusal touched the sheet
  return 0;
}
