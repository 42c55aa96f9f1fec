// fuzz/csv_reader_fuzz.cpp: the libFuzzer target of the CSV reader (see
// fuzz/side_reader_fuzz.h).  Built and run by fuzz/run_fuzz.sh csv_reader.
#include "fuzz/side_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sidefuzz::runOneFile(data, size, "CSV", plix::FileKind::kCsv);
}
