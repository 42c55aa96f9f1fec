// A property test with a fixed seed: for random sheets, settings, keys and
// spans, in both directions, the sort leaves
//   - a permutation of the original items, every cell moving with its item;
//   - the items in the order of their key bytes, equal keys in their old order;
//   - every formula referring to the same entries as before (a range over
//     several items to the same block), with all its other bytes unchanged,
//     and its compiled form translated from its new entry;
//   - a sound cell store.
// Each item carries a tag ("#n", its first place) in a line of its own, so
// that the test finds out where the items went without asking the sort.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arrange/arrange.h"
#include "arrange/sort_keys.h"
#include "formula/compiled_form.h"
#include "formula/parser.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "tests/arrange/arrange_fixture.h"
#include "tests/sheet/store_check.h"

namespace plix {
namespace {

using arrangetest::SheetTest;

struct Ref {
  int col, row;
  bool operator==(const Ref&) const = default;
};

// The reference tokens of bytes from `from` on (column 0 is no reference),
// and the bytes with every token's column and row blanked out.
std::pair<std::vector<Ref>, std::string> tokensOf(const std::string& bytes, size_t from) {
  std::vector<Ref> refs;
  std::string rest = bytes;
  for (size_t i = from; i + 3 < bytes.size(); ++i) {
    if (static_cast<uint8_t>(bytes[i]) != 0xFF) continue;
    const int col = static_cast<uint8_t>(bytes[i + 1]);
    const int row = static_cast<int16_t>(static_cast<uint8_t>(bytes[i + 2]) |
                                         (static_cast<uint8_t>(bytes[i + 3]) << 8));
    if (col != 0) {
      refs.push_back({col, row});
      rest[i + 1] = rest[i + 2] = rest[i + 3] = '?';
    }
    i += 3;
  }
  return {refs, rest};
}

// For each reference of tokensOf(bytes, 0), the index of the other corner of
// its range ("token:token"), or -1 for a reference alone.
std::vector<int> rangePartners(const std::string& bytes) {
  std::vector<int> partner;
  for (size_t i = 0; i + 3 < bytes.size(); ++i) {
    if (static_cast<uint8_t>(bytes[i]) != 0xFF) continue;
    if (bytes[i + 1] != 0) {
      const bool range = i + 8 < bytes.size() && bytes[i + 4] == ':' &&
                         static_cast<uint8_t>(bytes[i + 5]) == 0xFF && bytes[i + 6] != 0;
      const int self = static_cast<int>(partner.size());
      partner.push_back(range ? self + 1 : -1);
      if (range) {
        partner.push_back(self);
        i += 5;
      }
    }
    i += 3;
  }
  return partner;
}

class Property : public SheetTest {
 protected:
  std::mt19937 rng{19890305};

  int pick(int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
  }

  std::string coord(int col, int row) { return coordinateText(col, row); }

  std::string randomNumber() {
    static const char* kNumbers[] = {"0",   "1",     "-1",   "2.5", "-2.5",
                                     "100", "-.001", "1E20", "-7",  "42"};
    return kNumbers[pick(0, 9)];
  }

  std::string randomFormula(int cols, int rows) {
    const int c1 = pick(1, cols), r1 = pick(1, rows), c2 = pick(c1, cols), r2 = pick(r1, rows);
    switch (pick(0, 3)) {
      case 0: return coord(c1, r1) + "+" + coord(pick(1, cols), pick(1, rows));
      case 1: return "SUM(" + coord(c1, r1) + ":" + coord(c2, r2) + ")";
      case 2: return coord(c1, r1) + "*2-" + coord(c2, r2) + "/4";
      default:
        return "MAX(" + coord(c1, r1) + ":" + coord(c2, r2) + ")+" + coord(pick(1, cols), r1);
    }
  }

  void randomCell(int col, int row, int cols, int rows) {
    static const char* kTexts[] = {"apple", "Apple", "banana", "Banana", "12x", "9",  "#x",
                                   " lead", "",      "zeta",   "b",      "B",   "ab", "abc"};
    switch (pick(0, 3)) {
      case 0: break;  // empty
      case 1: putText(col, row, kTexts[pick(0, 13)]); break;
      case 2: putValue(col, row, randomNumber()); break;
      default: putFormula(col, row, randomFormula(cols, rows), randomNumber()); break;
    }
  }

  void randomSettings() {
    ws.sortCaseMode = static_cast<int16_t>(pick(0, 2));
    if (pick(0, 2) == 0) {
      int16_t* p[] = {&ws.sortSpaces, &ws.sortSpecial,  &ws.sortLower,
                      &ws.sortUpper,  &ws.sortNumerals, &ws.sortNegative,
                      &ws.sortZero,   &ws.sortPositive, &ws.sortEmpty};
      for (int16_t* q : p) *q = static_cast<int16_t>(10 * pick(0, 5));
    }
  }

  struct Before {
    std::string shown, text, compiled;
    bool formula = false;
  };
};

TEST_F(Property, SortsArePermutationsInKeyOrderAndFormulasFollow) {
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    ZAP(pc);
    clearCell();
    ws.sortSpaces = 20, ws.sortSpecial = 30, ws.sortLower = 40, ws.sortUpper = 40;
    ws.sortNumerals = 50, ws.sortNegative = 60, ws.sortZero = 70, ws.sortPositive = 80;
    ws.sortEmpty = 90;
    randomSettings();
    const bool rows = pick(0, 1) == 0;  // Column: the items are rows
    const ArrangeBy by = rows ? ArrangeBy::kColumn : ArrangeBy::kRow;
    const int cols = pick(1, 6), lines = pick(1, 25);
    // Items: rows 1..lines (Column) or columns 1..cols (Row); the tag line
    // lies just beyond the other direction's last line.
    const int items = rows ? lines : cols;
    const int tagLine = rows ? cols + 1 : lines + 1;
    const int sheetCols = rows ? cols + 1 : cols, sheetRows = rows ? lines : lines + 1;
    for (int r = 1; r <= lines; ++r)
      for (int c = 1; c <= cols; ++c) randomCell(c, r, sheetCols, sheetRows + 2);
    for (int i = 1; i <= items; ++i) {
      if (rows)
        putText(tagLine, i, "#" + std::to_string(i));
      else
        putText(i, tagLine, "#" + std::to_string(i));
    }

    ArrangeOrder order;
    order.by = by;
    order.keyCount = pick(1, 3);
    for (int k = 0; k < order.keyCount; ++k)
      order.keys[k] = {rows ? pick(1, cols) : pick(1, lines), pick(0, 1) == 1};
    order.first = pick(1, items);
    order.last = pick(order.first, items);

    // The sheet and the keys before.
    std::map<std::pair<int, int>, Before> before;
    for (int r = 1; r <= sheetRows; ++r) {
      for (int c = 1; c <= sheetCols; ++c) {
        Before b;
        b.shown = show(c, r);
        RETRIEVE(pc, c, r);
        b.formula = ws.cellType == ws.typeFormula;
        b.text = ws.cellText.str();
        b.compiled = ws.cellCompiled.str();
        before[{c, r}] = b;
      }
    }
    std::map<int, std::string> keyOf;
    for (int item = order.first; item <= order.last; ++item) {
      std::string key;
      for (int k = 0; k < order.keyCount; ++k) {
        if (k > 0) key += kKeyPartSeparator;
        if (rows)
          RETRIEVE(pc, order.keys[k].line, item);
        else
          RETRIEVE(pc, item, order.keys[k].line);
        appendKeyPart(ws, order.keys[k].descending, k == 0, key);
      }
      keyOf[item] = key;
    }

    ASSERT_EQ(arrangeItems(pc, order, ArrangeOptions{}), ArrangeOutcome::kSorted);

    // Where each item went, by its tag.
    std::map<int, int> origin, moved;  // place -> first place, first place -> place
    for (int place = 1; place <= items; ++place) {
      const std::string tag = rows ? show(tagLine, place) : show(place, tagLine);
      ASSERT_EQ(tag.substr(0, 3), "T:#");
      const int from = std::stoi(tag.substr(3));
      ASSERT_EQ(moved.count(from), 0u) << "item " << from << " twice";
      origin[place] = from;
      moved[from] = place;
      if (place < order.first || place > order.last) {
        EXPECT_EQ(from, place) << "an item outside the span moved";
      }
    }
    ASSERT_EQ(moved.size(), static_cast<size_t>(items));

    // In key order, equal keys in their old order.
    for (int place = order.first; place < order.last; ++place) {
      const std::string& a = keyOf[origin[place]];
      const std::string& b = keyOf[origin[place + 1]];
      EXPECT_LE(a, b) << "places " << place << ", " << place + 1;
      if (a == b) {
        EXPECT_LT(origin[place], origin[place + 1]) << "not stable at " << place;
      }
    }

    auto newPos = [&](int c, int r) {
      if (rows) return std::make_pair(c, r >= 1 && r <= items ? moved[r] : r);
      return std::make_pair(c >= 1 && c <= items ? moved[c] : c, r);
    };

    // Every cell moved with its item; formulas refer to the same entries.
    for (const auto& [pos, b] : before) {
      const auto [c, r] = newPos(pos.first, pos.second);
      if (!b.formula) {
        EXPECT_EQ(show(c, r), b.shown) << "cell " << coord(pos.first, pos.second);
        continue;
      }
      RETRIEVE(pc, c, r);
      ASSERT_EQ(ws.cellType, ws.typeFormula) << coord(pos.first, pos.second);
      const std::string text = ws.cellText.str(), compiled = ws.cellCompiled.str();
      const auto [wasRefs, wasRest] = tokensOf(b.text, 0);
      const auto [nowRefs, nowRest] = tokensOf(text, 0);
      EXPECT_EQ(nowRest, wasRest) << "bytes besides the references";
      ASSERT_EQ(nowRefs.size(), wasRefs.size());
      const std::vector<int> partner = rangePartners(b.text);
      ASSERT_EQ(partner.size(), wasRefs.size());
      for (size_t i = 0; i < wasRefs.size(); ++i) {
        // A reference follows its entry, and so does a range inside one
        // item; a range over several items keeps its corners.
        bool follows = true;
        if (partner[i] >= 0) {
          const Ref& other = wasRefs[static_cast<size_t>(partner[i])];
          follows = rows ? other.row == wasRefs[i].row : other.col == wasRefs[i].col;
        }
        const auto [rc, rr] = follows ? newPos(wasRefs[i].col, wasRefs[i].row)
                                      : std::make_pair(wasRefs[i].col, wasRefs[i].row);
        EXPECT_EQ(nowRefs[i], (Ref{rc, rr}))
            << "reference " << i << " of " << coord(pos.first, pos.second);
        // A reference alone names the entry it named before.
        auto it = before.find({wasRefs[i].col, wasRefs[i].row});
        if (partner[i] < 0 && it != before.end() && !it->second.formula) {
          EXPECT_EQ(show(rc, rr), it->second.shown);
        }
      }
      // The compiled form is the new entry's, translated again.
      Text fresh;
      PARSER(pc, Text(text), fresh);
      EXPECT_EQ(compiled, fresh.str()) << coord(pos.first, pos.second);
    }
    EXPECT_EQ(ws.usedCols, sheetCols);
    EXPECT_EQ(ws.usedRows, sheetRows);
    EXPECT_EQ(testing::storeProblems(pc), "");
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace plix
