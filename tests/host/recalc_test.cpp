// The host's recomputation at the keyboard: Esc typed during a long one
// stops it and leaves the sheet out of date; any other key waits.
#include "host/recalc.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/bios.h"
#include "host/sheet_view.h"
#include "sheet/cell_store.h"
#include "tests/support/cell_writers.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

TEST(Recalc, EscStopsALongRecomputationAndOtherKeysWait) {
  struct Case {
    KeyStroke first;
    bool stops;
    size_t keysLeft;
  };
  const Case cases[] = {
      {{27, 1}, true, 1},     // Esc: taken, the x behind it waits
      {{3, 46}, true, 1},     // Ctrl+C, the second abort key
      {{'y', 21}, false, 2},  // another key: both wait for the sheet
  };
  for (const Case& c : cases) {
    TestPc t;
    ZAP(t.pc);
    for (int col = 1; col <= 3; ++col)
      for (int row = 1; row <= 200; ++row) testsupport::putFormula(t.pc, col, row, "1+1");
    t.keyboard.push(c.first);
    t.keyboard.push({'x', 45});
    SheetRecomputer recomputer;
    recalcAfterChange(t.pc, recomputer);
    EXPECT_EQ(isTrue(t.ws, t.ws.recomputePending), c.stops) << int(c.first.ch);
    EXPECT_EQ(t.keyboard.pending(), c.keysLeft) << int(c.first.ch);
    EXPECT_TRUE(t.ws.keyQueue.empty());
    RETRIEVE(t.pc, 3, 200);
    EXPECT_EQ(t.ws.cellValue.toPlainText(), c.stops ? "0" : "2") << int(c.first.ch);
    // The entry row says the values are out of date.
    showCurrentCell(t.pc);
    const std::string entryRow = screenText(*t.machine, 25).substr(24 * 81, 80);
    EXPECT_EQ(entryRow.substr(75, 5) == " CALC", c.stops) << entryRow;
  }
}

}  // namespace
}  // namespace plix
