/*
 * Gives a unit test's machine video mode 3 at construction, so screen checks start from 80
 * columns.
 */
#include "tests/support/test_pc.h"

#include "dos/bios.h"

namespace plix {

TestPc::TestPc() { biosSetVideoMode(pc, 3); }

}  // namespace plix
