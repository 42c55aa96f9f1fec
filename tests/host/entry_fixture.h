// tests/host/entry_fixture.h: the fixture of the host's entry tests: a
// machine with the test messages open, the sheet cleared, the cell cursor
// on B3, and a scratch directory as the current one.
#pragma once

#include <gtest/gtest.h>

#include "sheet/cell_store.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"

namespace plix {

class EntryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::openMessageFile(t.pc, uitest::kTestMessages);
    ZAP(t.pc);
    t.ws.curCol = 2;
    t.ws.curRow = 3;
  }
  testsupport::MemoryDir dir;
  TestPc t{dir.files};
};

}  // namespace plix
