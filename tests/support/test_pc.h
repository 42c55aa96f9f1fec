// tests/support/test_pc.h: a PC for unit tests: the OfflinePc of the tools
// (an in-memory machine filled by the host's start-up code, fake devices),
// in video mode 3 (80 columns, colour) as the host starts, its files in
// memory (OfflinePc::files) unless it is given others.  Build one on the
// stack:
//   TestPc t;  RETRIEVE(t.pc, 1, 1);
#pragma once

#include "fake/offline_pc.h"

namespace plix {

struct TestPc : OfflinePc {
  TestPc();
  // On `files` (a MemoryDir's, shared with other PCs; or the disk's).
  explicit TestPc(FileSystem& shared) : TestPc() { pc.fs = &shared; }
};

}  // namespace plix
