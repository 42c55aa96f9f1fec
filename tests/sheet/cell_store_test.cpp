// Tests of the cell store: ZAP, RETRIEVE, quickRetrieve, UPDATE, the chains,
// the memory accounting, the reserve and the memory-saving mode.
#include "sheet/cell_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "base/decimal.h"
#include "base/error.h"
#include "devices/devices.h"
#include "dos/bios.h"
#include "sheet/cell_record.h"
#include "tests/sheet/store_check.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using namespace std::string_literals;
using testing::storeProblems;

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    biosSetVideoMode(t.pc, 3);
    sizeStore(kStoreRecords);
    ZAP(t.pc);
  }

  // memoryTop - storeBase = units; where they fit, both lie above the 512 KB
  // boundary (negative as 16-bit integers).
  void sizeStore(int units) {
    const int base = units <= 20000 ? 0x9000 : 0x1000;
    ws.storeBase = static_cast<int16_t>(static_cast<uint16_t>(base));
    ws.memoryTop = static_cast<int16_t>(static_cast<uint16_t>(base + units));
  }

  void clearCell() { clearCellRegisters(ws); }

  void write(int col, int row, int type, const std::string& text, Decimal value = {},
             const std::string& compiled = "") {
    clearCell();
    ws.cellType = static_cast<int16_t>(type);
    ws.cellText = text;
    ws.cellValue = value;
    ws.cellCompiled = compiled;
    UPDATE(t.pc, col, row);
  }
  void writeText(int col, int row, const std::string& text) { write(col, row, ws.typeText, text); }
  void remove(int col, int row) {
    clearCell();
    UPDATE(t.pc, col, row);
  }

  std::string screenAt(int row, int col, int n) { return testsupport::rowText(t.m(), row, col, n); }

  int entry(int col, int row) { return *cellIndexEntry(ws, col, row); }

  struct Pcs : TestPc {
    Machine& m() { return *machine; }
  } t;
  Workspace& ws = t.ws;
};

TEST_F(Store, ZapSizesAndClears) {
  writeText(3, 4, "something");
  ws.curCol = ws.curRow = 7;
  ws.windowLeftCol = ws.windowTopRow = 5;
  ws.titleRowFirst = ws.titleColFirst = 2;
  ws.memWarnCount = 9;
  ws.freeHint = 77;
  sizeStore(40000);
  ZAP(t.pc);
  EXPECT_EQ(ws.storeRecs, 32700 - 16);
  EXPECT_EQ(ws.memAvail, 32700 - 16);
  EXPECT_EQ(ws.freeHint, 1);
  EXPECT_EQ(ws.usedCols, 1);
  EXPECT_EQ(ws.usedRows, 1);
  EXPECT_EQ(ws.curCol, 1);
  EXPECT_EQ(ws.curRow, 1);
  EXPECT_EQ(ws.windowLeftCol, 1);
  EXPECT_EQ(ws.windowTopRow, 1);
  EXPECT_EQ(ws.firstScrollCol, 1);
  EXPECT_EQ(ws.firstScrollRow, 1);
  EXPECT_EQ(ws.markedCol, 1);
  EXPECT_EQ(ws.markedRow, 1);
  EXPECT_EQ(ws.titleRowFirst, 0);
  EXPECT_EQ(ws.titleColFirst, 0);
  EXPECT_EQ(ws.redrawPending, 1);
  EXPECT_EQ(ws.sheetChanged, 0);
  EXPECT_EQ(ws.memWarnCount, 0);
  for (int16_t e : ws.cellIndex) ASSERT_EQ(e, 0);
  for (int c = 1; c <= 255; ++c) ASSERT_EQ(ws.colWidth[c], 11);
  EXPECT_EQ(storeProblems(t.pc), "");
  RETRIEVE(t.pc, 3, 4);
  EXPECT_EQ(ws.cellType, 0);
}

TEST_F(Store, ZapColumnWidths) {
  ws.defColWidth = 8;
  ZAP(t.pc);
  EXPECT_EQ(ws.colWidth[1], 8);
  EXPECT_EQ(ws.colWidth[255], 8);
  ws.defColWidth = 0;
  ws.scrWidth = 40;
  ZAP(t.pc);
  EXPECT_EQ(ws.colWidth[17], 9);
}

TEST_F(Store, ZapSizesBySmallMemory) {
  sizeStore(2000);
  ZAP(t.pc);
  EXPECT_EQ(ws.storeRecs, 1984);
  EXPECT_EQ(ws.memAvail, 1984);
  sizeStore(5000);
  ZAP(t.pc);
  EXPECT_EQ(ws.storeRecs, 4984);
}

TEST_F(Store, ZapEndsTheProgramWithTooLittleMemory) {
  sizeStore(1999);
  try {
    ZAP(t.pc);
    FAIL() << "ZAP went on";
  } catch (const RunEnded& e) {
    EXPECT_NE(e.status, 0);
  }
  const std::string text = kNoMemoryText;
  bool shown = false;
  for (int row = 1; row <= 25; ++row) shown |= screenAt(row, 1, text.size()) == text;
  EXPECT_TRUE(shown);
  // memoryTop below storeBase is no memory at all.
  ws.storeBase = 100;
  ws.memoryTop = 50;
  EXPECT_THROW(ZAP(t.pc), RunEnded);
}

TEST_F(Store, ChainLengthsThroughTheStore) {
  struct Case {
    int length, records;
  };
  const Case cases[] = {{3, 1},  {16, 1}, {17, 2}, {30, 2},  {31, 3},   {44, 3},
                        {45, 4}, {58, 4}, {59, 5}, {100, 7}, {199, 15}, {200, 15}};
  int col = 1;
  for (const Case& c : cases) {
    const int before = ws.memAvail;
    const std::string text(c.length - 2, static_cast<char>('a' + col));
    writeText(col, 1, text);
    EXPECT_EQ(before - ws.memAvail, c.records) << c.length;
    RETRIEVE(t.pc, col, 1);
    EXPECT_EQ(ws.cellType, ws.typeText);
    EXPECT_EQ(ws.cellText.str(), text) << c.length;
    ++col;
  }
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, CellsOfEverySize) {
  for (int n = 0; n <= 255; ++n) {
    const int col = 1 + n % 64, row = 1 + n / 64;
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(1 + (i * 7 + n) % 254);
    write(col, row, ws.typeFormula, text, Decimal::fromInt(n), std::string(n % 40, 'c'));
  }
  for (int n = 0; n <= 255; ++n) {
    const int col = 1 + n % 64, row = 1 + n / 64;
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(1 + (i * 7 + n) % 254);
    RETRIEVE(t.pc, col, row);
    ASSERT_EQ(ws.cellType, ws.typeFormula) << n;
    EXPECT_EQ(ws.cellValue, Decimal::fromInt(n)) << n;
    // A formula keeps 190 bytes of text beside its value.
    EXPECT_EQ(ws.cellText.str(), text.substr(0, 190)) << n;
    const bool compiledFits = n % 40 != 0 && n % 40 + n <= 180;
    EXPECT_EQ(ws.cellCompiled.str(), compiledFits ? std::string(n % 40, 'c') : "") << n;
  }
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, TextValueAndFormulaCells) {
  write(1, 1, ws.typeText, "Hello");
  write(2, 2, ws.typeValue, "12.5", Decimal::parse("12.5"));
  write(3, 3, ws.typeFormula, "\xff\x01\x01\x00+1"s, Decimal::parse("13.5"), "CODE");
  EXPECT_LT(entry(1, 1), 0);
  EXPECT_LT(entry(2, 2), 0);
  EXPECT_GT(entry(3, 3), 0);
  EXPECT_EQ(ws.usedCols, 3);
  EXPECT_EQ(ws.usedRows, 3);
  EXPECT_EQ(ws.sheetChanged, 1);

  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellType, ws.typeText);
  EXPECT_EQ(ws.cellText.str(), "Hello");
  EXPECT_EQ(ws.cellValue, Decimal());
  EXPECT_EQ(ws.cellRecNo, std::abs(entry(1, 1)));
  RETRIEVE(t.pc, 2, 2);
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellText.str(), "12.5");
  EXPECT_EQ(ws.cellValue, Decimal::parse("12.5"));
  RETRIEVE(t.pc, 3, 3);
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_EQ(ws.cellText.str(), "\xff\x01\x01\x00+1"s);
  EXPECT_EQ(ws.cellCompiled.str(), "CODE");
  EXPECT_EQ(ws.cellValue, Decimal::parse("13.5"));
  EXPECT_EQ(ws.cellDecimals, -1);

  quickRetrieve(t.pc, 2, 2);
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellValue, Decimal::parse("12.5"));
  quickRetrieve(t.pc, 1, 1);
  EXPECT_EQ(ws.cellType, ws.typeText);
  EXPECT_EQ(ws.cellValue, Decimal());
  quickRetrieve(t.pc, 3, 3);
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_EQ(ws.cellValue, Decimal::parse("13.5"));
  quickRetrieve(t.pc, 9, 9);
  EXPECT_EQ(ws.cellType, 0);
  EXPECT_EQ(ws.cellRecNo, 0);
  EXPECT_EQ(ws.cellValue, Decimal());
  EXPECT_EQ(ws.refOutOfRange, 0);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, AttributesAndExternalReference) {
  clearCell();
  ws.cellType = ws.typeValue;
  ws.cellText = "7";
  ws.cellValue = Decimal::fromInt(7);
  ws.cellExtRef = "OTHER.CAL A1";
  ws.cellJust = 2;
  ws.cellGraph = 3;
  ws.cellHidden = 1;
  ws.cellProtected = 1;
  ws.cellDecimals = 4;
  ws.cellCommas = ws.cellDollar = ws.cellParen = ws.cellPercent = ws.cellZeroBlank = 0;
  packAttributes(ws);
  UPDATE(t.pc, 5, 6);
  EXPECT_EQ(ws.cellHasExtRef, 1);
  EXPECT_EQ(ws.cellExtRef.str(), "OTHER.CAL A1");  // the register is left alone
  clearCell();
  RETRIEVE(t.pc, 5, 6);
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellText.str(), "7");
  EXPECT_EQ(ws.cellExtRef.str(), "OTHER.CAL A1");
  EXPECT_EQ(ws.cellHasExtRef, 1);
  EXPECT_EQ(ws.cellJust, 2);
  EXPECT_EQ(ws.cellGraph, 3);
  EXPECT_EQ(ws.cellHidden, 1);
  EXPECT_EQ(ws.cellProtected, 1);
  EXPECT_EQ(ws.cellDecimals, 4);
  EXPECT_EQ(ws.cellCommas, 0);

  // A cell with attributes only: type 0, a positive entry, kept.
  clearCell();
  ws.attrWord1 = 1 << 13;
  UPDATE(t.pc, 6, 6);
  EXPECT_GT(entry(6, 6), 0);
  RETRIEVE(t.pc, 6, 6);
  EXPECT_EQ(ws.cellType, 0);
  EXPECT_EQ(ws.cellJust, 1);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, RemovingACell) {
  const int start = ws.memAvail;
  writeText(4, 9, std::string(50, 'x'));
  EXPECT_EQ(ws.usedCols, 4);
  EXPECT_EQ(ws.usedRows, 9);
  ZAP(t.pc);
  writeText(2, 2, "keep");
  writeText(4, 9, std::string(50, 'x'));
  ws.usedCols = ws.usedRows = 1;  // as if the used area had been reset
  ws.sheetChanged = 0;
  remove(4, 9);
  EXPECT_EQ(entry(4, 9), 0);
  EXPECT_EQ(ws.memAvail, start - 1);
  EXPECT_EQ(ws.usedCols, 1);  // untouched by a removal
  EXPECT_EQ(ws.usedRows, 1);
  EXPECT_EQ(ws.sheetChanged, 0);
  RETRIEVE(t.pc, 4, 9);
  EXPECT_EQ(ws.cellType, 0);
  EXPECT_EQ(ws.cellText.str(), "");
  EXPECT_EQ(ws.cellRecNo, 0);
  remove(5, 5);  // an empty cell stays empty
  EXPECT_EQ(ws.memAvail, start - 1);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, RewriteFreesTheOldChainFirst) {
  const int start = ws.memAvail;
  writeText(1, 1, std::string(150, 'l'));
  EXPECT_EQ(ws.memAvail, start - chainRecords(152));
  writeText(1, 1, "short");
  EXPECT_EQ(ws.memAvail, start - 1);
  writeText(1, 1, std::string(40, 'm'));
  EXPECT_EQ(ws.memAvail, start - 3);
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), std::string(40, 'm'));
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, FreedRecordsAreReused) {
  sizeStore(2000);
  ZAP(t.pc);
  // Fill records 1 .. 1983 (the normal range) with one-record cells.
  for (int i = 0; i < 1983; ++i) writeText(1 + i % 64, 1 + i / 64, "c" + std::to_string(i));
  EXPECT_EQ(ws.memAvail, 1);
  const int freed = std::abs(entry(10, 3));
  remove(10, 3);
  EXPECT_EQ(ws.memAvail, 2);
  writeText(64, 256, "new");
  EXPECT_EQ(std::abs(entry(64, 256)), freed);
  EXPECT_EQ(ws.memAvail, 1);
  EXPECT_EQ(ws.memFull, 0);
  EXPECT_EQ(ws.keepCompiled, 1);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, ReserveAndFullStore) {
  sizeStore(2000);
  ZAP(t.pc);
  ws.keepCompiled = ws.falseValue;  // nothing to save by switching
  int n = 0;
  auto next = [&n] { return std::pair{1 + n % 64, 1 + n / 64}; };
  for (; n < 1983; ++n) writeText(next().first, next().second, "x");
  EXPECT_EQ(ws.memAvail, 1);
  EXPECT_EQ(ws.memFull, 0);
  // The first record of the reserve.
  ws.msgNo = 0;
  writeText(next().first, next().second, "r0");
  EXPECT_EQ(std::abs(entry(next().first, next().second)), 1984);
  ++n;
  EXPECT_EQ(ws.memAvail, 0);
  EXPECT_EQ(ws.memFull, 1);
  EXPECT_EQ(ws.msgNo, msg::kMemoryFull);
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), "0K   ");
  // The rest of the reserve: 16 more records, a cell of 15 of them fits.
  writeText(next().first, next().second, std::string(198, 'R'));
  ++n;
  EXPECT_EQ(ws.memFull, 1);
  RETRIEVE(t.pc, 1 + (n - 1) % 64, 1 + (n - 1) / 64);
  EXPECT_EQ(ws.cellText.size(), 198);
  // One record left: a three-record cell finds no room even with the old
  // cell's record; nothing is written and the old cell keeps its contents.
  writeText(1, 1, std::string(30, 'N'));
  EXPECT_EQ(ws.memFull, 1);
  EXPECT_EQ(ws.msgNo, msg::kMemoryFull);
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), "x");
  writeText(next().first, next().second, std::string(20, 'N'));
  EXPECT_EQ(entry(next().first, next().second), 0);
  // The last reserve record takes a one-record cell; after that nothing fits.
  writeText(next().first, next().second, "last");
  EXPECT_EQ(std::abs(entry(next().first, next().second)), 2000);
  ++n;
  writeText(next().first, next().second, "none");
  EXPECT_EQ(entry(next().first, next().second), 0);
  CellRecord beyond;
  readRecord(t.pc, 2001, beyond);
  EXPECT_TRUE(isFreeRecord(beyond));
  EXPECT_EQ(storeProblems(t.pc), "");
  // Freeing a cell makes room again.
  remove(5, 1);
  EXPECT_EQ(ws.memAvail, 1);
  writeText(next().first, next().second, "room");
  EXPECT_NE(entry(next().first, next().second), 0);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, SwitchToMemorySavingMode) {
  sizeStore(2000);
  ZAP(t.pc);
  // Value cells with compiled forms: three records each.
  int n = 0;
  const std::string compiled(20, 'c');
  while (ws.keepCompiled == 1) {
    ASSERT_LT(n, 1000);
    const int col = 1 + n % 64, row = 1 + n / 64;
    write(col, row, ws.typeValue, std::to_string(n) + ".25", Decimal::parse(std::to_string(n)),
          compiled);
    ++n;
  }
  // The switch rewrote every cell without compiled form; the numbers that
  // their texts do not give back stay, so no value changes.
  EXPECT_EQ(ws.keepCompiled, 0);
  EXPECT_GT(ws.memAvail, 1000);
  EXPECT_EQ(ws.memFull, 0);
  EXPECT_EQ(ws.msgNo, 0);  // the notice was shown and the rows cleared again
  for (int i = 0; i < n; ++i) {
    const int col = 1 + i % 64, row = 1 + i / 64;
    RETRIEVE(t.pc, col, row);
    ASSERT_EQ(ws.cellType, ws.typeValue) << i;
    EXPECT_EQ(ws.cellCompiled.str(), "") << i;
    EXPECT_EQ(ws.cellText.str(), std::to_string(i) + ".25");
    EXPECT_EQ(ws.cellValue, Decimal::fromInt(i)) << i;
    quickRetrieve(t.pc, col, row);
    EXPECT_EQ(ws.cellValue, Decimal::fromInt(i)) << i;
  }
  // Progress of the rewrite was shown on the entry row: the last row's first cell.
  EXPECT_EQ(screenAt(ws.entryRow, 1, 5), "A" + std::to_string(ws.usedRows) + "  ");
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), freeMemoryText(ws.memAvail));
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, MemorySavingKeepsTheStandInOfErrorFormulas) {
  sizeStore(2000);
  ZAP(t.pc);
  clearCell();
  ws.cellType = ws.typeFormula;
  ws.cellText = "1/0";
  ws.cellValue = Decimal::errorMarker();
  ws.cellAux = "AUX";
  UPDATE(t.pc, 1, 1);
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellCompiled.str(), "AUX");
  int n = 1;
  while (ws.keepCompiled == 1) {
    ASSERT_LT(n, 2000);
    write(1 + n % 64, 1 + n / 64, ws.typeValue, "1", Decimal::fromInt(1), std::string(20, 'c'));
    ws.cellAux = "STALE";
    ++n;
  }
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_TRUE(ws.cellValue.isErrorMarker());
  EXPECT_EQ(ws.cellCompiled.str(), "AUX");
  EXPECT_EQ(ws.cellText.str(), "1/0");
}

// In the memory-saving mode a value cell keeps only its text where the text
// reads back as exactly its number, and its number too where it does not
// (a typed 2.345 held rounded to 2.35, a file's 15962.839 shown with 2
// decimals, 8.4E-07): reading the cell gives the same value in either mode.
// A text too large for the decimal type reads as 0, as Load reads it, and
// raises nothing.
TEST_F(Store, ValueCellsKeepTheirValueInTheMemorySavingMode) {
  struct Case {
    const char* text;
    const char* value;
    int decimals;
    bool numberStored;
    bool extRef;
  };
  const Case cases[] = {
      {"2.345", "2.35", 2, true, false},
      {"2.5", "2.5", 0, false, false},
      {"15962.839", "15962.839", -1, false, false},
      {"8.4031287070825E-07", "8.4031287070825E-07", -1, false, false},
      {"7.123456", "7.123456", 15, false, false},
      {"abc", "0", 2, false, false},
      {"abc", "5", 2, true, false},
      {"7E63", "0", -1, false, true},
      {"7E63", "0", -1, false, false},
  };
  int col = 0;
  for (const bool keep : {true, false}) {
    for (const Case& c : cases) {
      ++col;
      ws.keepCompiled = keep ? ws.trueValue : ws.falseValue;
      clearCell();
      ws.cellType = ws.typeValue;
      ws.cellText = c.text;
      ws.cellValue = Decimal::parse(c.value);
      if (c.extRef) ws.cellExtRef = "OTHER.CAL A1";
      ws.cellDecimals = static_cast<int16_t>(c.decimals);
      packAttributes(ws);
      ws.errCode = 0;
      UPDATE(t.pc, col, 1);
      const int16_t* entry = cellIndexEntry(ws, col, 1);
      CellRecord first;
      readRecord(t.pc, std::abs(*entry), first);
      EXPECT_EQ((first.bytes[0] & recflag::kValue) != 0, keep || c.numberStored) << c.text;
      for (int read = 0; read < 3; ++read) {  // every read agrees, and none fails
        ws.cellValue = Decimal::fromInt(999);
        RETRIEVE(t.pc, col, 1);
        EXPECT_EQ(ws.errCode, 0) << c.text;
        EXPECT_EQ(ws.cellValue, Decimal::parse(c.value)) << c.text << " keep=" << keep;
        EXPECT_EQ(ws.cellText.str(), c.text);
        ws.cellValue = Decimal::fromInt(999);
        quickRetrieve(t.pc, col, 1);
        EXPECT_EQ(ws.cellType, ws.typeValue);
        EXPECT_EQ(ws.cellValue, Decimal::parse(c.value)) << c.text << " keep=" << keep;
      }
    }
  }
}

TEST_F(Store, FreeMemoryDisplay) {
  struct Case {
    int memAvail;
    const char* text;
  };
  const Case cases[] = {{32684, "511K "}, {6400, "100K "}, {6399, "100K "}, {6367, "99K  "},
                        {640, "10K  "},   {639, "10K  "},  {32, "1K   "},   {31, "0K   "},
                        {0, "0K   "},     {-5, "0K   "}};
  for (const Case& c : cases) EXPECT_EQ(freeMemoryText(c.memAvail), c.text) << c.memAvail;

  // The first write after ZAP shows it; then every 21st write.
  const std::string big(198, 'b');
  writeText(1, 1, big);
  const std::string first = freeMemoryText(ws.memAvail);
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), first);
  EXPECT_EQ(ws.memWarnCount, kMemWarnWrites);
  for (int i = 0; i < 20; ++i) writeText(2 + i, 1, big);
  EXPECT_EQ(ws.memWarnCount, 0);
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), first);
  EXPECT_NE(freeMemoryText(ws.memAvail), first);
  writeText(30, 1, big);
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), freeMemoryText(ws.memAvail));
  EXPECT_EQ(ws.memWarnCount, kMemWarnWrites);
}

TEST_F(Store, CellsOutsideTheSheet) {
  writeText(1, 1, "inside");
  const int avail = ws.memAvail;
  const std::pair<int, int> outside[] = {{0, 1},   {1, 0},      {-1, -1},    {65, 1},
                                         {1, 257}, {-32768, 5}, {5, -32768}, {32767, 32767}};
  for (auto [col, row] : outside) {
    ws.refOutOfRange = 0;
    quickRetrieve(t.pc, col, row);
    EXPECT_EQ(ws.cellType, 0);
    EXPECT_EQ(ws.cellValue, Decimal());
    EXPECT_EQ(ws.refOutOfRange, 1);
    RETRIEVE(t.pc, col, row);
    EXPECT_EQ(ws.cellType, 0);
    EXPECT_EQ(ws.cellText.str(), "");
    writeText(col, row, "never");
    EXPECT_EQ(ws.memAvail, avail);
  }
  // A sheet size beyond the index (never made by Configure): the cells past
  // the 16384 entries are outside.
  ws.maxCols = 255;
  ws.maxRows = 9999;
  writeText(255, 9999, "never");
  writeText(1, 66, "never");  // entry 255 * 65 + 1 > 16384
  EXPECT_EQ(ws.memAvail, avail);
  int used = 0;
  for (int16_t e : ws.cellIndex) used += e != 0;
  EXPECT_EQ(used, 1);
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Store, ValueOnlyWrite) {
  write(2, 3, ws.typeFormula, "A1*2", Decimal::fromInt(4), "CODE");
  const int first = std::abs(entry(2, 3));
  const int avail = ws.memAvail;
  clearCell();
  ws.cellValue = Decimal::fromInt(10);
  ws.updateValueOnly = ws.trueValue;
  UPDATE(t.pc, 2, 3);
  EXPECT_EQ(ws.updateValueOnly, 0);
  EXPECT_EQ(std::abs(entry(2, 3)), first);
  EXPECT_EQ(ws.memAvail, avail);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(ws.cellValue, Decimal::fromInt(10));
  EXPECT_EQ(ws.cellText.str(), "A1*2");
  EXPECT_EQ(ws.cellCompiled.str(), "CODE");

  // The error marker: the whole cell is written from the registers.
  ws.cellValue = Decimal::errorMarker();
  ws.cellAux = "ERR";
  ws.updateValueOnly = ws.trueValue;
  UPDATE(t.pc, 2, 3);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_TRUE(ws.cellValue.isErrorMarker());
  EXPECT_EQ(ws.cellCompiled.str(), "ERR");

  // A cell without a stored value (or no cell at all) is written whole, never
  // patched: record 0 and the text stay intact.
  ws.keepCompiled = ws.falseValue;
  write(4, 4, ws.typeValue, "12345678", Decimal::fromInt(12345678));
  ws.cellValue = Decimal::fromInt(5);
  ws.updateValueOnly = ws.trueValue;
  UPDATE(t.pc, 4, 4);
  RETRIEVE(t.pc, 4, 4);
  EXPECT_EQ(ws.cellText.str(), "12345678");
  clearCell();
  ws.cellValue = Decimal::fromInt(5);
  ws.updateValueOnly = ws.trueValue;
  UPDATE(t.pc, 9, 9);
  CellRecord zero;
  readRecord(t.pc, 0, zero);
  EXPECT_TRUE(isFreeRecord(zero));
  EXPECT_EQ(entry(9, 9), 0);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, LongestRecordStaysInsideTheBuffer) {
  writeText(1, 1, std::string(255, 'z'));
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), std::string(198, 'z'));
  // zeroRec follows recBuf in the workspace: a gather past 200 bytes would
  // change it.
  EXPECT_EQ(ws.zeroRec.str(), std::string(16, '\0'));
}

// Text, external reference and compiled form that together exceed 200 bytes:
// the compiled part is left out, then the text is cut; the chain holds 15
// records at most.
TEST_F(Store, OversizedCellsAreCutToTheRecord) {
  const int avail = ws.memAvail;
  clearCell();
  ws.cellType = ws.typeFormula;
  ws.cellValue = Decimal::fromInt(9);
  ws.attrWord1 = 4;
  ws.attrWord2 = 3;
  ws.cellExtRef = std::string(150, 'e');
  ws.cellCompiled = std::string(20, 'c');
  ws.cellText = std::string(150, 't');
  UPDATE(t.pc, 7, 7);
  EXPECT_EQ(avail - ws.memAvail, 15);
  RETRIEVE(t.pc, 7, 7);
  EXPECT_EQ(ws.cellExtRef.str(), std::string(150, 'e'));
  EXPECT_EQ(ws.cellCompiled.str(), "");
  EXPECT_EQ(ws.cellText.str(), std::string(200 - 14 - 151, 't'));
  EXPECT_EQ(ws.cellValue, Decimal::fromInt(9));
  EXPECT_EQ(ws.zeroRec.str(), std::string(16, '\0'));
  // An external reference too long for any record is cut itself.
  ws.cellExtRef = std::string(255, 'E');
  UPDATE(t.pc, 7, 7);
  RETRIEVE(t.pc, 7, 7);
  EXPECT_EQ(ws.cellExtRef.str(), std::string(185, 'E'));
  EXPECT_EQ(ws.cellText.str(), "");
  EXPECT_EQ(avail - ws.memAvail, 15);
  EXPECT_EQ(storeProblems(t.pc), "");
}

TEST_F(Store, ZeroBytesAtTheEndOfAChain) {
  writeText(1, 1, std::string(30, '\0'));  // last record: 4 zero data bytes
  writeText(2, 1, std::string(28, '\0'));  // last record: 16 zero data bytes
  writeText(3, 1, "after");
  EXPECT_EQ(storeProblems(t.pc), "");
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), std::string(30, '\0'));
  RETRIEVE(t.pc, 2, 1);
  EXPECT_EQ(ws.cellText.str(), std::string(27, '\0'));
  RETRIEVE(t.pc, 3, 1);
  EXPECT_EQ(ws.cellText.str(), "after");
}

TEST_F(Store, FindFreeRecordScansFromTheHint) {
  findFreeRecord(t.pc);
  EXPECT_EQ(ws.cellRecNo, 1);
  writeText(1, 1, "a");
  writeText(2, 1, "b");
  findFreeRecord(t.pc);
  EXPECT_EQ(ws.cellRecNo, 3);
  remove(1, 1);
  findFreeRecord(t.pc);
  EXPECT_EQ(ws.cellRecNo, 3);  // behind the hint: found after the wrap only
  ws.freeHint = 0;             // a hint out of range starts at 1
  findFreeRecord(t.pc);
  EXPECT_EQ(ws.cellRecNo, 1);
}

TEST_F(Store, RecordOperationsStayInsideTheStore) {
  CellRecord r{};
  bool raised = false;
  try {
    readRecord(t.pc, kStoreRecords, r);
  } catch (const PlixError& e) {
    raised = e.code == err::kSubscript;
  }
  EXPECT_TRUE(raised);
  EXPECT_THROW(writeRecord(t.pc, -1, r), PlixError);
  EXPECT_THROW(zeroRecord(t.pc, 40000), PlixError);
  EXPECT_THROW(zeroRecords(t.pc, kStoreRecords), PlixError);
}

// A cell as the random test writes it: no attributes, no external reference.
struct ModelCell {
  int type;
  std::string text, compiled;
  Decimal value;
};

// What the store keeps of a model cell in the current mode.
struct Kept {
  bool value, compiled;
  std::string text;
  int length;  // of the logical record
};

Kept kept(const Workspace& ws, const ModelCell& c) {
  Kept k;
  const bool keep = isTrue(ws, ws.keepCompiled);
  // In the memory-saving mode a value cell drops its number only where its
  // text gives it back exactly.
  k.value = c.type == ws.typeFormula ||
            (c.type == ws.typeValue && (keep || !(Decimal::parse(c.text) == c.value)));
  k.compiled = k.value && keep && !c.compiled.empty() && c.compiled.size() + c.text.size() <= 180;
  const int head =
      2 + (k.value ? 8 : 0) + (k.compiled ? 1 + static_cast<int>(c.compiled.size()) : 0);
  k.text = c.text.substr(0, 200 - head);
  k.length = head + static_cast<int>(k.text.size());
  return k;
}

// Whether the current-cell registers (after RETRIEVE) hold the model cell.
bool holds(const Workspace& ws, const ModelCell& c) {
  const Kept k = kept(ws, c);
  if (ws.cellType != c.type || ws.cellText.str() != k.text) return false;
  if (ws.cellCompiled.str() != (k.compiled ? c.compiled : "")) return false;
  if (c.type == ws.typeText) return ws.cellValue == Decimal();
  return ws.cellValue == c.value;  // whatever the mode
}

void randomRun(Workspace& ws, Pc& pc, unsigned seed, int operations, int cols, int rows,
               bool exactAvail) {
  std::mt19937 rng(seed);
  std::map<std::pair<int, int>, ModelCell> model;
  auto pick = [&rng](int n) { return static_cast<int>(rng() % n); };
  for (int op = 0; op < operations; ++op) {
    const int col = 1 + pick(cols), row = 1 + pick(rows);
    const auto key = std::pair{col, row};
    const auto old = model.find(key);
    const int what = pick(10);
    if (what < 2) {  // clear
      ws.cellType = 0;
      ws.attrWord1 = ws.attrWord2 = 0;
      UPDATE(pc, col, row);
      model.erase(key);
      RETRIEVE(pc, col, row);
      ASSERT_EQ(ws.cellType, 0) << "op " << op;
    } else if (what < 8) {  // write or rewrite
      ModelCell c;
      const int types[] = {ws.typeText, ws.typeValue, ws.typeFormula};
      c.type = types[pick(3)];
      const int len = pick(4) == 0 ? pick(256) : pick(40);
      for (int i = 0; i < len; ++i) c.text += static_cast<char>(' ' + pick(90));
      if (c.type == ws.typeValue) c.text = std::to_string(pick(100000));
      c.compiled = std::string(pick(30), static_cast<char>('0' + pick(10)));
      c.value = Decimal::fromInt(pick(1000000) - 500000);
      if (c.type == ws.typeValue && pick(2) == 0) c.value = Decimal::parse(c.text);
      ws.cellType = static_cast<int16_t>(c.type);
      ws.cellText = c.text;
      ws.cellCompiled = c.compiled;
      ws.cellExtRef.clear();
      ws.cellAux.clear();
      ws.cellValue = c.value;
      ws.attrWord1 = ws.attrWord2 = 0;
      UPDATE(pc, col, row);
      RETRIEVE(pc, col, row);
      if (holds(ws, c)) {
        model[key] = c;
      } else {
        // Refused for lack of room: the old cell is unchanged.
        ASSERT_EQ(ws.memFull, 1) << "op " << op;
        if (old == model.end()) {
          ASSERT_EQ(ws.cellType, 0) << "op " << op;
        } else {
          ASSERT_TRUE(holds(ws, old->second)) << "op " << op;
        }
      }
    } else {  // read
      RETRIEVE(pc, col, row);
      if (old == model.end()) {
        ASSERT_EQ(ws.cellType, 0) << "op " << op;
      } else {
        ASSERT_TRUE(holds(ws, old->second)) << "op " << op;
      }
    }
    if (exactAvail) {
      int used = 0;
      for (const auto& [k, c] : model) used += chainRecords(kept(ws, c).length);
      ASSERT_EQ(ws.memAvail, ws.storeRecs - used) << "op " << op;
    }
    if (op % 500 == 0) {
      ASSERT_EQ(storeProblems(pc), "") << "op " << op;
    }
  }
  ASSERT_EQ(storeProblems(pc), "");
  // Every cell of the model reads back.
  for (const auto& [k, c] : model) {
    RETRIEVE(pc, k.first, k.second);
    ASSERT_TRUE(holds(ws, c));
  }
}

TEST_F(Store, RandomOperationsAgainstAModel) { randomRun(ws, t.pc, 12345, 20000, 20, 30, true); }

TEST_F(Store, RandomOperationsOnASmallStore) {
  sizeStore(2000);
  ZAP(t.pc);
  randomRun(ws, t.pc, 777, 20000, 40, 60, false);
  EXPECT_EQ(ws.keepCompiled, 0);  // it ran full and switched
}

TEST_F(Store, HostAcceptanceCells) {
  write(1, 1, ws.typeText, "Hello");
  write(2, 2, ws.typeValue, "12.5", Decimal::parse("12.5"));
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), "Hello");
  RETRIEVE(t.pc, 2, 2);
  EXPECT_EQ(ws.cellValue, Decimal::parse("12.5"));
  EXPECT_EQ(screenAt(ws.messageRow, 1, 5), "511K ");
}

}  // namespace
}  // namespace plix
