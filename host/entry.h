// host/entry.h: typing an entry into the current cell.  A typed character at
// the sheet starts an entry on the entry row, edited with the line editor;
// Enter stores it, Esc abandons it.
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
//     keepCompiled is true, its compiled form; its value is 0 until the sheet
//     is recomputed (recomputePending is set).  An entry that does not
//     translate shows its message and stays on the entry row to be mended;
//   - anything else: a text cell.
// Reads: curCol, curRow, keepCompiled, the key codes.  Writes: the current
// cell members, fmlText, compiled, recomputePending, the cell through UPDATE.
#pragma once

#include <string_view>

#include "platform/pc.h"

namespace plix {

// Starts an entry with the typed key and stores it when it ends with Enter.
void enterCell(Pc& pc, int firstKey);

enum class EntryKind { kText, kValue, kFormula, kRefused };

// Classifies and stores an entry into the current cell (no editing).  Returns
// what it became; kRefused leaves the cell alone and msgNo says why.
EntryKind storeEntry(Pc& pc, std::string_view entry);

}  // namespace plix
