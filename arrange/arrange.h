// arrange/arrange.h: ARRANGE, the Arrange command of plix4: sorting whole
// sheet rows by one to three key columns ("Column"), or whole sheet columns
// by one to three key rows ("Row"), each key ascending or descending, and
// moving the references of every formula with the entries they referred to.
//
// The dialogue on the entry row (the command path starts with "Arrange"):
//   depth 2  ArrangeByRowOrColumn: R or C, ENTER (or keyAccept2) takes the answer
//            shown ("Column" at first); path word "Row" or "Column".  When it
//            differs from the answer before, the later answers are reset
//            (keys empty, orders ascending); each time, key 1 becomes the
//            current cell's column letters (Column) or row number (Row).
//   depth 3  ArrangeKey1Column / Key1Row: key 1 in an 11-character field: a column name
//            or a row number, or a range ("A2:D20", "A2.D20") whose rows
//            (Column) or columns (Row) are the items to sort, its first
//            column (row) being key 1.
//   depth 4  ArrangeOrder: A or D (ENTER takes the answer shown); path word
//            "Ascending" or "Descending".
//   depth 5  ArrangeKey2Column / Key2Row: key 2 in a 2- (Column) or 4-character (Row)
//            field; empty starts the sort.  depth 6: its order.
//   depth 7  ArrangeKey3Column / Key3Row: key 3, as key 2.  depth 8: its order, then the
//            sort starts.
// Esc or the back key at depth 2 leave the command; at a later prompt Esc
// starts again from depth 2 with every answer reset and the back key steps
// back one prompt (showing the answers given).  A refused answer (a column
// name not starting with a letter, a row number outside 1..maxRows, a range
// that is malformed, reversed or beyond the sheet, another key at a one-key
// question) rings the bell and asks the same field again.
//
// Without a range the items are the rows from firstScrollRow to usedRows
// (Column) or the columns from firstScrollCol to usedCols (Row); an empty
// span ends the command without changes.
//
// Sorting (arrangeItems): the keys (arrange/sort_keys.h) are built under
// "Sorting. Stand by . . . ", shell-sorted with "[Sort pass n]" after each
// pass; whole rows (columns 1..usedCols) or columns (rows 1..usedRows) move by
// exchanging cellIndex entries only, never by copying a record (column widths
// stay); "Adjusting formulas. Stand by . . ." then every formula is adjusted
// (formula/reference_rewrite.h: a reference follows its entry, a range inside
// one sorted item follows the item, a range over several items or reaching
// outside the span keeps its corners), its compiled form translated again.  At the end
// redrawPending = 1 and sheetChanged and recomputePending are true.  Where the span reaches beyond
// the used area and entries move there, usedRows (usedCols) is raised to cover them, so no entry is
// lost to the used area.
//
// The keys live in a working memory of ArrangeOptions::keyMemory bytes; it
// holds two 16-bit places per item and the bytes of each key.  Before each
// key is stored, less than 1000 bytes left rings the bell, shows NoMemoryToSort,
// waits for a key and leaves the sheet unchanged.
//
// Reads:  curCol, curRow, usedCols, usedRows, maxCols, maxRows,
//         firstScrollCol, firstScrollRow, the sort settings, the key codes,
//         letterA..letterZ, beep, the cells.
// Writes: cellIndex (entries exchanged), the cells through RETRIEVE and
//         UPDATE, usedCols/usedRows (see above), redrawPending, sheetChanged,
//         recomputePending, pathWord, pathDepth, msgNo, msgText, workText,
//         fmlText/encIsConst/refOutOfRange (ENCODE of a range answer),
//         cmdKey, the entry and message rows, the cursor.
// On failure: ARRANGE traps the error and reports it (ERROR); a sort
//         abandoned half-way leaves the entries moved so far where they are.
#pragma once

namespace plix {

struct Pc;

inline constexpr long kDefaultKeyMemory = 16L * 1024 * 1024;  // more than any sort needs
inline constexpr long kKeyMemoryMargin = 1000;                // bytes that must stay free

struct ArrangeOptions {
  long keyMemory = kDefaultKeyMemory;  // working memory for the keys, in bytes
};

enum class ArrangeBy {
  kColumn,  // the items are rows, keyed by columns
  kRow,     // the items are columns, keyed by rows
};

struct ArrangeKey {
  int line = 0;  // the key column (kColumn) or key row (kRow)
  bool descending = false;
};

struct ArrangeOrder {
  ArrangeBy by = ArrangeBy::kColumn;
  ArrangeKey keys[3];
  int keyCount = 1;         // 1..3
  int first = 1, last = 0;  // the span of items: rows (kColumn) or columns (kRow)
};

enum class ArrangeOutcome {
  kSorted,     // sorted, formulas adjusted, the sheet marked
  kEmptySpan,  // nothing to sort: the sheet is unchanged
  kNoMemory,   // NoMemoryToSort: the sheet is unchanged
};

// The whole command, as the dispatch of plix4 runs it; returns for the
// hand-back.
void ARRANGE(Pc& pc);

// The same with other options (tests set a small key memory).
void runArrange(Pc& pc, const ArrangeOptions& options);

// The sort once the questions are answered.  Not trapped: call it inside a
// trap (ARRANGE does).
ArrangeOutcome arrangeItems(Pc& pc, const ArrangeOrder& order, const ArrangeOptions& options);

// The span of items without a range: firstScrollRow..usedRows (kColumn) or
// firstScrollCol..usedCols (kRow).
void defaultSpan(const Pc& pc, ArrangeBy by, int* first, int* last);

}  // namespace plix
