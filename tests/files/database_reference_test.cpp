// Tests of the database reader and of XTERNAL: a small database with an "@"
// header, deleted records and the end mark, loaded by rows and by columns;
// missing files, a header too long, records the data file does not hold;
// sheet references found and not found; database references with quotes,
// one-character searches, occurrences and sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/database_file.h"
#include "files/external_reference.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "tests/files/side_test_util.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::cellCount;
using filestest::messageOf;
using filestest::prepare;
using filestest::putFormula;
using filestest::putText;
using filestest::putValue;
using sidetest::Cell;
using sidetest::cellAt;
using sidetest::CommandPc;
using sidetest::from;
using sidetest::le16;
using sidetest::rangeOf;
using sidetest::text;
using testsupport::MemoryDir;

// A field of the header: its name line and width.
struct Field {
  std::string nameLine;
  int width;
};

// A record of the index: the first byte (a key, or a mark) and the data
// record it names.
struct IndexRecord {
  std::string keys;  // k bytes per field
  int dataRecord;
};

class DatabaseTest : public ::testing::Test {
 protected:
  // Writes base.HDR, .INX and .DTA.  oneByteKeys adds the "@" line.
  void writeDatabase(const std::string& base, const std::vector<Field>& fields,
                     const std::vector<IndexRecord>& index, const std::vector<std::string>& data,
                     bool oneByteKeys, const std::string& indexEnd = "\x7f") {
    std::vector<std::string> hdr;
    for (const Field& f : fields) hdr.insert(hdr.end(), {f.nameLine, std::to_string(f.width)});
    if (oneByteKeys) hdr.push_back("@");
    dir.write(base + ".HDR", testsupport::sheetFile(hdr));
    std::string inx;
    for (const IndexRecord& r : index) inx += r.keys + le16(r.dataRecord);
    const size_t k = oneByteKeys ? 1 : 2;
    inx += indexEnd + std::string(k * fields.size() + 2 - indexEnd.size(), ' ');
    dir.write(base + ".INX", inx);
    std::string dta;
    for (const std::string& d : data) dta += d + " ";  // the last byte of a record is not read
    dir.write(base + ".DTA", dta);
  }

  // CLIENTS: NAME (6), CITY (5), AMOUNT (4, numeric), one-byte keys.
  // Index order: Bob, (deleted), Anna, (deleted by "~"), Boris, Amy; then
  // the end mark and a record after it that is never read.
  void writeClients() {
    writeDatabase("CLIENTS", {{"NAME", 6}, {"CITY", 5}, {"AMOUNT      #", 4}},
                  {{"BLX", 2}, {"*ZZ", 1}, {"AOX", 1}, {"~ZZ", 3}, {"BRX", 3}, {"AOX", 4}},
                  {"Anna  Oslo   12", "Bob   Lyon    7", " borisRome   30", "Amy   oslo  2.5"},
                  true, std::string("\x7f") + "AO" + le16(1));
  }

  // The reference text: "F", base, search field, search text, occurrence,
  // result field at their positions.
  static std::string dbRef(std::string base, std::string search, std::string searchText,
                           std::string occurrence, std::string result) {
    std::string ref = "F" + base;
    ref.resize(15, ' ');
    ref += search;
    ref.resize(27, ' ');
    ref += searchText;
    ref.resize(52, ' ');
    ref += occurrence;
    ref.resize(55, ' ');
    return ref + result;
  }

  Cell fetch(CommandPc& c, const std::string& ref) {
    c.ws.cellExtRef = ref;
    c.ws.cellType = 0;
    XTERNAL(c.pc);
    EXPECT_TRUE(isTrue(c.ws, c.ws.cellHasExtRef));
    Cell got;
    got.type = c.ws.cellType == c.ws.typeText ? 'T' : c.ws.cellType == c.ws.typeValue ? 'V' : '?';
    got.text = c.ws.cellText.str();
    got.value = c.ws.cellValue.isErrorMarker() ? "ERR" : valueText(c.ws.cellValue);
    return got;
  }

  MemoryDir dir;
};

const Cell kNoData{'V', "NO DATA", "ERR"};

TEST_F(DatabaseTest, LoadsTheRecordsInIndexOrder) {
  writeClients();
  for (bool byColumns : {false, true}) {
    CommandPc c{dir.files, ""};
    prepare(c.pc);
    c.ws.sheetChanged = c.ws.falseValue;
    ASSERT_TRUE(
        loadSideFile(c.pc, "CLIENTS.HDR", FileKind::kDatabase, from(c.ws, 2, 2, byColumns)));
    auto at = [&](int record, int field) {
      return byColumns ? cellAt(c, 2 + record, 2 + field) : cellAt(c, 2 + field, 2 + record);
    };
    EXPECT_EQ(at(0, 0), text("Bob   "));
    EXPECT_EQ(at(0, 2), (Cell{'V', "   7", "7"}));
    EXPECT_EQ(at(1, 0), text("Anna  "));
    EXPECT_EQ(at(2, 0), text(" boris"));
    EXPECT_EQ(at(2, 1), text("Rome "));
    EXPECT_EQ(at(3, 2), (Cell{'V', " 2.5", "2.5"}));
    EXPECT_EQ(cellCount(c.ws), 12);  // four records, nothing after the end mark
    EXPECT_EQ(c.ws.dbKeyBytes, 1);
    EXPECT_EQ(c.ws.dbFieldName[3], "AMOUNT##");
    EXPECT_EQ(c.ws.dbRecLen, 16);
    EXPECT_EQ(c.ws.openDbName, "");
    EXPECT_EQ(c.ws.sheetName, "CLIENTS.HDR");
    EXPECT_FALSE(isTrue(c.ws, c.ws.sheetChanged));
    for (int n : {c.ws.dbHeaderFileNo, c.ws.dbDataFileNo, c.ws.dbIndexFileNo})
      EXPECT_FALSE(dosIsOpen(c.pc, n));
  }
}

TEST_F(DatabaseTest, RecordsPastTheAreaAndTwoByteKeys) {
  // Two-byte keys, the end at a 0 byte, a blank name ending the field list.
  writeDatabase("TWO", {{"A", 2}, {"B", 2}, {"C", 2}, {"", 9}, {"IGNORED", 3}},
                {{"XXYYZZ", 1}, {"XXYYZZ", 2}, {"XXYYZZ", 3}}, {"a1b1c1", "a2b2c2", "a3b3c3"},
                false, std::string(1, '\0'));
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  ASSERT_TRUE(loadSideFile(c.pc, "TWO.HDR", FileKind::kDatabase, rangeOf(1, 1, 2, 2)));
  EXPECT_EQ(c.ws.dbFieldCount, 3);
  EXPECT_EQ(c.ws.dbFieldWidth[0], 8);
  EXPECT_EQ(cellAt(c, 1, 1), text("a1"));
  EXPECT_EQ(cellAt(c, 2, 2), text("b2"));
  EXPECT_EQ(cellCount(c.ws), 4);  // field C past the last column, record 3 past the last row
}

TEST_F(DatabaseTest, WhatCannotBeLoaded) {
  struct Case {
    const char* what;
    const char* remove;  // a file taken away
    int fields;          // in the header
    const char* message;
    int width = 1;  // of each field
  } cases[] = {
      {"no data file", "DB.DTA", 2,
       "The .DTA file or .INX file can not be found on disk for this database."},
      {"no index file", "DB.INX", 2,
       "The .DTA file or .INX file can not be found on disk for this database."},
      {"a header too long", "", 65,
       "This database is too big for PLIX: over 64 fields or 32767-byte records."},
      {"records too long", "", 2,
       "This database is too big for PLIX: over 64 fields or 32767-byte records.", 20000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Field> fields;
    for (int i = 0; i < k.fields; ++i) fields.push_back({"F" + std::to_string(i), k.width});
    writeDatabase("DB", fields, {{std::string(2 * fields.size(), 'X'), 1}},
                  {std::string(fields.size(), 'x')}, false);
    if (*k.remove) dir.remove(k.remove);
    CommandPc c(dir.files, "x");
    prepare(c.pc);
    EXPECT_FALSE(loadSideFile(c.pc, "DB.HDR", FileKind::kDatabase, from(c.ws, 1, 1)));
    EXPECT_EQ(messageOf(c.keyboard.screens.back()), k.message);
    EXPECT_EQ(cellCount(c.ws), 0);
    EXPECT_EQ(c.ws.sheetName, "");
  }
}

// Index records that name data records the file does not hold whole are
// counted; the others load.
TEST_F(DatabaseTest, RecordsBeyondTheDataFile) {
  writeDatabase("SHORT", {{"N", 3}}, {{"AA", 1}, {"BB", 9}, {"CC", 2}, {"DD", 3}}, {"one", "two"},
                false);
  dir.write("SHORT.DTA", dir.read("SHORT.DTA") + "th");  // the third record ends early
  CommandPc c(dir.files, "{Enter}");
  prepare(c.pc);
  ASSERT_TRUE(loadSideFile(c.pc, "SHORT.HDR", FileKind::kDatabase, from(c.ws, 1, 1)));
  EXPECT_EQ(cellAt(c, 1, 1), text("one"));
  EXPECT_EQ(cellAt(c, 1, 2), text("two"));
  EXPECT_EQ(cellCount(c.ws), 2);
  EXPECT_EQ(messageOf(c.keyboard.screens.back()), "2 records could not be read. Press ENTER.");
}

TEST_F(DatabaseTest, DatabaseReferences) {
  writeClients();
  struct Case {
    const char* what;
    std::string ref;
    Cell want;
  } cases[] = {
      {"the first Oslo", dbRef("CLIENTS", "CITY", "OSLO", "", "NAME"), text("Anna  ")},
      {"quotes and trailing blanks", dbRef("CLIENTS", "CI", "\"oslo\"   ", "", "NAME"),
       text("Anna  ")},
      {"occurrence 2", dbRef("CLIENTS", "CITY", "oslo", "2", "NAME"), text("Amy   ")},
      {"fewer matches than asked", dbRef("CLIENTS", "CITY", "OSLO", "3", "NAME"), kNoData},
      {"one character matches the start", dbRef("CLIENTS", "NAME", "b", "2", "CITY"),
       text("Rome ")},
      {"leading blanks of the field are passed over", dbRef("CLIENTS", "NAME", "BORIS", "", "CITY"),
       text("Rome ")},
      {"a numeric result", dbRef("CLIENTS", "NAME", "BOB", "", "AMOUNT"), {'V', " 7", "7"}},
      {"the sum of all matches",
       dbRef("CLIENTS", "CITY", "OSLO", "ALL", "AMOUNT"),
       {'V', " 14.5", "14.5"}},
      {"the sum when nothing matches",
       dbRef("CLIENTS", "CITY", "PARIS", "ALL", "AMOUNT"),
       {'V', " 0", "0"}},
      {"no search field, no text: the n-th record", dbRef("CLIENTS", "", "", "3", "NAME"),
       text(" boris")},
      {"an unknown field is field 1", dbRef("CLIENTS", "ZIP", "AMY", "", "QQQ"), text("Amy   ")},
      {"no match", dbRef("CLIENTS", "NAME", "ZOE", "", "NAME"), kNoData},
      {"a missing database", dbRef("NOSUCH", "NAME", "", "", "NAME"), kNoData},
  };
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(fetch(c, k.ref), k.want);
    EXPECT_EQ(isTrue(c.ws, c.ws.refOutOfRange), k.want == kNoData);
  }
  // The last database used stays open for the next reference.
  fetch(c, dbRef("CLIENTS", "NAME", "ANNA", "", "CITY"));
  EXPECT_EQ(c.ws.openDbName, "CLIENTS");
  EXPECT_TRUE(dosIsOpen(c.pc, c.ws.dbIndexFileNo));
  // Files closed behind the cache's back are opened again.
  dosClose(c.pc, c.ws.dbDataFileNo);
  EXPECT_EQ(fetch(c, dbRef("CLIENTS", "NAME", "ANNA", "", "CITY")), text("Oslo "));
  closeDatabase(c.pc);
}

// The index keys sift the records: a data record is read only for a
// candidate, so a record whose key does not match is never a match even
// when its data would be.
TEST_F(DatabaseTest, TheKeysSiftBeforeTheData) {
  writeDatabase("KEYS", {{"NAME", 4}}, {{"XX", 1}, {"AN", 2}}, {"ANNA", "ANNE"}, false);
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  EXPECT_EQ(fetch(c, dbRef("KEYS", "NAME", "AN", "", "NAME")), text("ANNE"));
  closeDatabase(c.pc);
}

TEST_F(DatabaseTest, SheetReferences) {
  {
    CommandPc other{dir.files, ""};
    prepare(other.pc);
    putValue(other.pc, 2, 12, "42");
    putText(other.pc, 3, 1, "hello");
    putFormula(other.pc, 1, 1, "B12*2", "84");
    ASSERT_TRUE(saveSheetFile(other.pc, "OTHER.CAL", false));
  }
  dir.write("NOTASHEET.CAL", "hello\r\n");
  auto sheetRef = [](std::string name, std::string cell) {
    std::string ref = "S" + name;
    ref.resize(15, ' ');
    return ref + cell;
  };
  struct Case {
    const char* what;
    std::string ref;
    Cell want;
  } cases[] = {
      {"a value", sheetRef("OTHER.CAL", "B12"), {'V', "42", "42"}},
      {"a text", sheetRef(" OTHER.CAL  ", "C1"), text("hello")},
      {"a formula's saved value", sheetRef("OTHER.CAL", "A1"), {'V', "84", "84"}},
      {"a cell the file does not hold", sheetRef("OTHER.CAL", "D4"), kNoData},
      {"a missing file", sheetRef("NONE.CAL", "A1"), kNoData},
      {"a file that is no sheet", sheetRef("NOTASHEET.CAL", "A1"), kNoData},
      {"no cell", sheetRef("OTHER.CAL", ""), kNoData},
  };
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(fetch(c, k.ref), k.want);
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.extRefFileNo));
  }
}

// Load fetches the content of every cell with a reference; a cell of a
// sheet that refers to the sheet itself takes what the file holds, without
// a loop.
TEST_F(DatabaseTest, LoadRefreshesReferences) {
  writeClients();
  std::string clientRef = dbRef("CLIENTS", "NAME", "AMY", "", "AMOUNT");
  std::string selfRef = "SSELF.CAL";
  selfRef.resize(15, ' ');
  selfRef += "A1";
  dir.write("SELF.CAL",
            testsupport::sheetFile({"PLIX 3.0", "1", "1", "V       Y", "5", selfRef, "2", "1",
                                    "T       Y", "old", clientRef, "END", "END"}));
  CommandPc c(dir.files, "SELF.CAL{Enter}A");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(cellAt(c, 1, 1), (Cell{'V', "5", "5"}));
  EXPECT_EQ(cellAt(c, 2, 1), (Cell{'V', " 2.5", "2.5"}));
  RETRIEVE(c.pc, 2, 1);
  EXPECT_EQ(c.ws.cellExtRef, clientRef);
  closeDatabase(c.pc);
}

}  // namespace
}  // namespace plix
