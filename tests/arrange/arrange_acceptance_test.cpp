// Arrange as a user meets it: a sheet file is loaded, sorted through the
// dialogue and saved; the saved file holds the cells in their new order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrange/arrange.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "tests/arrange/arrange_fixture.h"
#include "tests/support/memory_dir.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using arrangetest::SheetTest;
using testsupport::fileLines;
using testsupport::sheetFile;
using Lines = std::vector<std::string>;

// The cell groups of a sheet file text as "col,row,attr,lineA,lineB".
Lines cellGroups(const std::string& file) {
  const Lines lines = fileLines(file);
  Lines groups;
  for (size_t i = 1; i + 4 < lines.size() && lines[i] != "END"; i += 5)
    groups.push_back(lines[i] + "," + lines[i + 1] + "," + lines[i + 2] + "," + lines[i + 3] + "," +
                     lines[i + 4]);
  return groups;
}

class Acceptance : public SheetTest {
 protected:
  testsupport::MemoryDir dir{t.files};
};

TEST_F(Acceptance, MixedColumnLoadedSortedAndSaved) {
  // A1:A7 hold 3, apple, (empty), -2, 0, Banana, 12x; B7 a formula on A2.
  dir.write("MIXED.CAL",
            sheetFile({"PLIX 3.0", "1", "1", "V", "3",      "3",     "1",   "2",  "T",  "apple",
                       "",         "1", "4", "V", "-2",     "-2",    "1",   "5",  "V",  "0",
                       "0",        "1", "6", "T", "Banana", "",      "1",   "7",  "T",  "12x",
                       "",         "2", "7", "F", "0",      "A2+A6", "END", "11", "11", "END"}));
  ASSERT_EQ(loadSheetFile(pc, "MIXED.CAL", LoadMode::kAll, LoadArea{1, 1, ws.maxCols, ws.maxRows}),
            LoadOutcome::kLoaded);
  ASSERT_EQ(column(1, 1, 7), (Lines{"V:3", "T:apple", "", "V:-2", "V:0", "T:Banana", "T:12x"}));

  typist.text("C");  // by column
  typist.enter();    // A, the current cell's column
  typist.enter();    // ascending
  typist.enter();    // no second key
  ARRANGE(person);
  EXPECT_EQ(typist.pending(), 0u);
  ASSERT_TRUE(saveSheetFile(pc, "SORTED.CAL", false));

  const std::string saved = dir.read("SORTED.CAL");
  // apple, Banana, 12x, -2, 0, 3, then the empty cell; the formula went with
  // row 7 (12x) to row 3 and now names the rows where apple and Banana went.
  EXPECT_EQ(cellGroups(saved), (Lines{"1,1,T,apple,", "1,2,T,Banana,", "1,3,T,12x,",
                                      "2,3,F,0,A1+A2", "1,4,V,-2,-2", "1,5,V,0,0", "1,6,V,3,3"}));
}

}  // namespace
}  // namespace plix
