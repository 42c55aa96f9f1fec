// fuzz/side_reader_fuzz.h: what the fuzz targets of the side-format readers
// share (fuzz/dif_reader_fuzz.cpp, mail_merge_reader_fuzz.cpp,
// csv_reader_fuzz.cpp, database_reader_fuzz.cpp).  Each input is byte 1, a
// control byte (bit 0 by columns, bit 1 compiled forms not kept, bits 2-3
// the placement area), and the file(s).  The load runs as Load runs it once
// its questions are answered; then the store must be sound (for one input
// in eight), the used extent inside the sheet and every file closed.  For
// the formats Save writes, the loaded sheet is saved, loaded into a fresh
// sheet and saved again twice: the last two saves must be the same bytes.
// A crash, a hang, a sanitizer report or a failed check is a finding.
//
// The files live in memory (fuzz/fuzz_run.h), in drive Z:'s directory "/Z".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_files.h"
#include "fake/fake_devices.h"
#include "files/database_file.h"
#include "files/external_reference.h"
#include "files/file_names.h"
#include "files/side_dialog.h"
#include "fuzz/fuzz_run.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "tests/sheet/store_check.h"
#include "workspace/start_values.h"

namespace sidefuzz {

using namespace plix;

// Drive Z: of the programs, a directory of the in-memory file system.
inline const std::string& ownDirectory() {
  static const std::string dir = [] {
    fuzzFiles().addDirectory("/Z");
    ::setenv("PLIX_DRIVE_Z", "/Z", 1);
    return std::string("/Z");
  }();
  return dir;
}

// A file of drive Z: by its DOS name and its path.
inline std::string dosName(const std::string& name) { return "Z:" + name; }
inline std::string hostPath(const std::string& name) { return ownDirectory() + "/" + name; }

// The machines of a run.
using Run = FuzzRun;

inline Run& machineNo(int n) {
  static Run runs[3];
  runs[n].reset();
  return runs[n];
}

[[noreturn]] inline void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "side_reader_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

inline void writeBytes(const std::string& name, std::string_view bytes) {
  fuzzFiles().addFile(hostPath(name), bytes);
}

inline std::string readBytes(const std::string& name) {
  return fuzzFiles().contents(hostPath(name));
}

inline void check(Run& r, bool wholeStore) {
  Workspace& ws = r.pc.ws;
  if (wholeStore) {
    const std::string problems = testing::storeProblems(r.pc);
    if (!problems.empty()) finding("the store is damaged", problems);
  }
  if (ws.usedCols < 1 || ws.usedCols > ws.maxCols) finding("usedCols", std::to_string(ws.usedCols));
  if (ws.usedRows < 1 || ws.usedRows > ws.maxRows) finding("usedRows", std::to_string(ws.usedRows));
  for (int n = 1; n <= kMaxFileNumbers; ++n)
    if (n != ws.msgFile && n != ws.recBufFileNo && dosIsOpen(r.pc, n))
      finding("a file was left open", std::to_string(n));
}

inline SideRange areaOf(const Workspace& ws, uint8_t control) {
  SideRange r;
  r.byColumns = (control & 1) != 0;
  switch ((control >> 2) & 3) {
    case 0: r.area = {1, 1, ws.maxCols, ws.maxRows}; break;
    case 1: r.area = {3, 3, ws.maxCols, ws.maxRows}; break;
    case 2: r.area = {2, 2, 5, 6}; break;
    default: r.area = {ws.maxCols, ws.maxRows, ws.maxCols, ws.maxRows}; break;
  }
  return r;
}

// Loads name (a file of kind) into r at the area of control.
inline void load(Run& r, const std::string& name, FileKind kind, uint8_t control) {
  Workspace& ws = r.pc.ws;
  ws.keepCompiled = (control & 2) ? ws.falseValue : ws.trueValue;
  ws.errCode = 0;
  loadSideFile(r.pc, dosName(name), kind, areaOf(ws, control));
}

// Saves the used area of r by rows as name and returns the bytes.
inline std::string save(Run& r, const std::string& name, FileKind kind) {
  Workspace& ws = r.pc.ws;
  SideRange all;
  all.area = {1, 1, ws.usedCols, ws.usedRows};
  if (!saveSideFile(r.pc, dosName(name), kind, all, false)) finding("a save failed", name);
  return readBytes(name);
}

// The check of a format that is both read and written: the saves after the
// first are stable.
inline void roundTrip(Run& first, const std::string& ext, FileKind kind) {
  save(first, "GEN1." + ext, kind);
  Run& second = machineNo(1);
  load(second, "GEN1." + ext, kind, 0);
  check(second, false);
  const std::string two = save(second, "GEN2." + ext, kind);
  Run& third = machineNo(2);
  load(third, "GEN2." + ext, kind, 0);
  const std::string three = save(third, "GEN3." + ext, kind);
  if (two != three) finding("save, load and save again changed the file", two + "\n---\n" + three);
}

// The whole run of one input for a reader of one file.
inline int runOneFile(const uint8_t* data, size_t size, const std::string& ext, FileKind kind) {
  ownDirectory();
  if (size < 1 || size > 200000) return 0;
  const uint8_t control = data[0];
  const std::string name = "FUZZ." + ext;
  writeBytes(name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Run& r = machineNo(0);
  load(r, name, kind, control);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(r, std::hash<std::string_view>{}(input) % 8 == 0);
  if (r.pc.ws.errCode != 0) return 0;
  roundTrip(r, ext, kind);
  return 0;
}

}  // namespace sidefuzz
