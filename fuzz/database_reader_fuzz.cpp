// fuzz/database_reader_fuzz.cpp: the libFuzzer target of the database
// reader and of XTERNAL's database references (see fuzz/side_reader_fuzz.h).
// After the control byte come two lengths (two bytes each, low byte first)
// of the .HDR and .INX files, the two files, and the rest is the .DTA file.
// The load is followed by references to the database (search texts and
// occurrences chosen by the control byte), twice each, so the open-database
// cache is read too.  Built and run by fuzz/run_fuzz.sh database_reader.
#include "fuzz/side_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sidefuzz;
  ownDirectory();
  if (size < 5 || size > 200000) return 0;
  const uint8_t control = data[0];
  const size_t hdr = data[1] | (data[2] << 8), inx = data[3] | (data[4] << 8);
  const std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
  if (hdr + inx > rest.size()) return 0;
  writeBytes("FUZZ.HDR", rest.substr(0, hdr));
  writeBytes("FUZZ.INX", rest.substr(hdr, inx));
  writeBytes("FUZZ.DTA", rest.substr(hdr + inx));
  Run& r = machineNo(0);
  load(r, "FUZZ.HDR", FileKind::kDatabase, control);
  check(r,
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size)) %
                8 ==
            0);
  if (!r.pc.ws.openDbName.empty()) finding("the load left the database open", "");

  // References: search field, search text, occurrence and result field by
  // positions 16-27, 28-52, 53-55, 56-67.
  const char* searches[] = {"", "A", "\"AB\"  ", "ZZZZ"};
  const char* occurrences[] = {"", "2", "ALL", "0"};
  std::string ref = "F" + dosName("FUZZ");
  ref.resize(15, ' ');
  ref += std::string((control & 16) ? "B" : "");
  ref.resize(27, ' ');
  ref += searches[(control >> 2) & 3];
  ref.resize(52, ' ');
  ref += occurrences[control & 3];
  ref.resize(55, ' ');
  ref += (control & 32) ? "C" : "";
  Workspace& ws = r.pc.ws;
  for (int i = 0; i < 2; ++i) {
    ws.cellExtRef = ref;
    XTERNAL(r.pc);
    if (!isTrue(ws, ws.cellHasExtRef)) finding("XTERNAL left the reference flag off", ref);
  }
  closeDatabase(r.pc);
  return 0;
}
