/*
 * Sets the video mode once the OfflinePc base has built pc.
 */
#include "tests/support/test_pc.h"

#include "platform/bios.h"

namespace plix {

TestPc::TestPc() { biosSetVideoMode(pc, 3); }

}  // namespace plix
