// tests/support/test_pc.h: a PC for unit tests: the OfflinePc of the tools
// (an in-memory machine filled by the host's start-up code, fake devices),
// in video mode 3 (80 columns, colour) as the host starts.  Build one on the
// stack:
//   TestPc t;  RETRIEVE(t.pc, 1, 1);
#pragma once

#include "fake/offline_pc.h"

namespace plix {

struct TestPc : OfflinePc {
  TestPc();
};

}  // namespace plix
