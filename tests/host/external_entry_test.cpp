// Tests of the external references typed on the host's entry row: the
// reference texts the two forms give, entries refused, and a cell that
// takes its content from another sheet file at once and keeps its
// attributes and its reference.
#include "host/external_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "files/sheet_file.h"
#include "host/entry.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/host/entry_fixture.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using ExternalEntryTest = EntryFixture;

TEST_F(ExternalEntryTest, ReferenceTexts) {
  struct Case {
    const char* entry;
    std::string ref;  // empty: refused
  } cases[] = {
      {"@other.cal,b12", "SOTHER.CAL     B12"},
      {"@ B:\\X.CAL , AB99 ", "SB:\\X.CAL      AB99"},
      {"@X.CAL,A9999", ""},  // beyond the sheet
      {"@CLIENTS,CITY,Oslo,2,NAME", "FCLIENTS       CITY        OSLO                     2  NAME"},
      {"@DB,,\"A,B\",ALL,AMOUNT",
       "FDB                        \"A,B\"                    ALLAMOUNT"},
      {"@X.CAL,HELLO", ""},                          // no cell
      {"@X.CAL,A1,B2", ""},                          // three parts
      {"@,A1", ""},                                  // no name
      {"@ABCDEFGHIJKLMNO,A1", ""},                   // a name of 15 characters
      {"@DB,F,TEXT,1234,R", ""},                     // an occurrence of 4 characters
      {"@DB,F,12345678901234567890123456,1,R", ""},  // a search text of 26
      {"@", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(externalReferenceText(t.pc, c.entry), c.ref) << c.entry;
}

// F2 offers the reference entry, which gives the same reference back.
TEST_F(ExternalEntryTest, F2OffersTheReferenceEntry) {
  dir.write("OTHER.CAL", "PLIX 3.0\r\n2\r\n12\r\nV\r\n42\r\n42\r\nEND\r\nEND\r\n");
  const char* entries[] = {"@OTHER.CAL,B12", "@OTHER.CAL,Z1", "@CLIENTS,CITY,OSLO,2,NAME",
                           "@DB,,\"A,B\",ALL,AMOUNT", "@DB,F,,,R"};
  for (const char* entry : entries) {
    ASSERT_EQ(storeEntry(t.pc, entry), EntryKind::kText) << entry;
    EXPECT_EQ(entryTextOf(t.pc, 2, 3), entry);
    const std::string ref = t.ws.cellExtRef.str();
    ASSERT_EQ(storeEntry(t.pc, entryTextOf(t.pc, 2, 3)), EntryKind::kText) << entry;
    RETRIEVE(t.pc, 2, 3);
    EXPECT_EQ(t.ws.cellExtRef, ref) << entry;
  }
}

TEST_F(ExternalEntryTest, TheCellTakesItsContentAtOnce) {
  dir.write("OTHER.CAL",
            "PLIX 3.0\r\n2\r\n12\r\nV\r\n42\r\n42\r\n3\r\n1\r\nT\r\nhi\r\n\r\nEND\r\nEND\r\n");
  // A cell with an attribute of its own (justified right).
  t.ws.cellType = t.ws.typeText;
  t.ws.cellText = "old";
  clearCellRegisters(t.ws);
  t.ws.cellType = t.ws.typeText;
  t.ws.cellText = "old";
  t.ws.cellJust = t.ws.justR;
  packAttributes(t.ws);
  UPDATE(t.pc, 2, 3);

  ASSERT_EQ(storeEntry(t.pc, "@OTHER.CAL,B12"), EntryKind::kText);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(t.ws.cellType, t.ws.typeValue);
  EXPECT_EQ(t.ws.cellValue, Decimal::fromInt(42));
  EXPECT_EQ(t.ws.cellExtRef, "SOTHER.CAL     B12");
  EXPECT_TRUE(isTrue(t.ws, t.ws.cellHasExtRef));
  EXPECT_EQ(t.ws.cellJust, t.ws.justR);
  // The sheet file keeps the reference (attribute position 9, line B).
  EXPECT_EQ(attributeLine(t.ws).substr(0, 9), "VR      Y");

  ASSERT_EQ(storeEntry(t.pc, "@OTHER.CAL,C1"), EntryKind::kText);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(t.ws.cellType, t.ws.typeText);
  EXPECT_EQ(t.ws.cellText, "hi");

  ASSERT_EQ(storeEntry(t.pc, "@OTHER.CAL,Z1"), EntryKind::kText);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(t.ws.cellText, "NO DATA");
  EXPECT_TRUE(t.ws.cellValue.isErrorMarker());

  t.ws.msgNo = 0;
  EXPECT_EQ(storeEntry(t.pc, "@OTHER.CAL"), EntryKind::kRefused);
  EXPECT_EQ(t.ws.msgNo, msg::kExternalReferenceInvalid);
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(t.ws.cellText, "NO DATA");  // a refused entry leaves the cell alone
}

}  // namespace
}  // namespace plix
