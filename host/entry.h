// host/entry.h: typing an entry into the current cell.  A typed character at
// the sheet starts an entry on the entry row, F2 edits the cell's entry
// (host/entry_editor.h); Enter stores it, Esc abandons it.  Del at the sheet
// clears the cell.
//
// What an entry becomes:
//   - a leading "@": an external reference (host/external_entry.h);
//   - a leading double quote: a text cell (the quote is not stored);
//   - a plain number: a value cell, its text as typed, its value rounded to
//     the decimals the cell shows with (as the store rounds a value it takes
//     from the text);
//   - text with a cell reference or a word of capitals, or one beginning
//     like an expression (a digit, a sign, a point, a bracket): a formula,
//     translated by PARSER; the cell keeps the encoded entry and, while
//     keepCompiled is true, its compiled form; its value comes with the
//     recomputation that recomputePending asks for.  An entry that does not
//     translate shows its message and stays on the entry row to be mended;
//   - a leading "=": the rest is a formula;
//   - anything else: a text cell.
// Reads: curCol, curRow, keepCompiled, the key codes.  Writes: the current
// cell members, fmlText, compiled, recomputePending, the cell through UPDATE.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

// The longest formula entry (the encoded form must stay within the cell).
inline constexpr size_t kFormulaLimit = 100;

// Edits an entry on the entry row, starting from `initial` with the cursor
// at cursorPos (1 = the first character), and stores it when it ends with
// Enter.  Returns true when an entry was stored (then recomputePending is
// set); Esc abandons it.  A refused entry stays on the entry row with its
// message.
// *endKey, when given, is the key that ended the edit (Enter, Esc, or Up,
// Down, Tab, Shift+Tab: the entry is stored and the caller moves on).
bool enterCell(Pc& pc, std::string_view initial, int cursorPos, int* endKey = nullptr);

// The entry text of a cell, as F2 puts it on the entry row to edit: the
// decoded formula, the value's digits, the text (with a leading double
// quote where it would otherwise read as a number or formula); for a cell
// with an external reference, the reference entry (@FILE.CAL,B12).
std::string entryTextOf(Pc& pc, int col, int row);

// Clears the current cell's contents (its format stays).  The sheet is then
// changed.  Returns false when the cell was empty.
bool clearCell(Pc& pc);

enum class EntryKind { kText, kValue, kFormula, kRefused };

// Classifies and stores an entry into the current cell (no editing).  Returns
// what it became; kRefused leaves the cell alone and msgNo says why (for a
// formula: the reason and how to enter the text instead).  A leading = makes
// the rest a formula.  A formula of one print keyword stores the keyword's
// special value.
EntryKind storeEntry(Pc& pc, std::string_view entry);

}  // namespace plix
