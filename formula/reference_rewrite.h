// formula/reference_rewrite.h: the references of formulas follow the changes
// of the sheet's shape: rows or columns inserted or deleted, a block moved, a
// formula copied elsewhere, rows or columns sorted.  One table of rules (the
// mapping below) serves every command that moves cells: Arrange's sort and
// the host's Insert, Delete, Move and Replicate.
//
// The rewrite works on the encoded entry text (sheet/encode.h), where a
// reference is one 4-byte token and a range two tokens around ":" (or "."),
// and the cell's compiled form is then translated again from the new text
// (PARSER): the compiled form keeps its tokens in evaluation order, where a
// range's corners are not always neighbours, so it is never patched.
//
// The rules, for a reference to one cell and for a range (its first and last
// corner):
//   insert   n rows before row f: a row >= f becomes row + n, so a range
//            whose inside grows widens (B4:B8 with a row inserted before 6
//            gives B4:B9; before 4 it gives B5:B9; before 9 it stays).  A
//            reference pushed past the sheet's last row is deleted; a range
//            keeps what stays on the sheet.  Columns alike.
//   delete   rows f .. f+n-1: a row inside them is deleted, one below moves
//            up by n; a range loses the deleted rows (narrows) and is deleted
//            when nothing of it stays.
//   move     a block by (dc, dr): a reference into the block, and a range
//            lying wholly inside it, follow the block; a reference to a cell
//            the block was moved over (and not out of), and a range wholly
//            inside such cells, are deleted; everything else stays.
//   copy     a formula copied by (dc, dr): every reference moves by the
//            distance (the language has no fixed references); one moved off
//            the sheet makes the copy impossible (offSheet counts it).
//   sort     rows (or columns) first .. last put in a new order: a reference
//            follows its entry; a range whose corners lie in one sorted item
//            follows that item; a range spanning several items, or reaching
//            outside the span, keeps its corners (it covers the same block).
// A deleted reference becomes the marker ERR in the entry (a blank follows
// it where a letter or digit comes next, so that it never joins a word); the
// translator compiles ERR to an operand whose value is the error marker, and
// ERR, being text, survives Save and Load.  Keyword tokens (column byte 0)
// are no references and stay.  A cell holding an external reference keeps
// its content as it is: its reference names a cell of another file.
//
// rewriteReferences is pure.  rewriteSheetFormulas reads every formula cell
// of the used area (RETRIEVE) and writes back each one whose text changed
// (UPDATE), its compiled form translated again (with keepCompiled) or left
// out (without); it reads usedCols, usedRows, cellIndex, keepCompiled and
// writes the current-cell members, fmlText/compiled/formulaError and recBuf
// (the translator's scratch), the cells.  msgNo is kept.
// On failure: the store and the translator trap and report their own
// errors; the cells before the failing one are rewritten, the others not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plix {

struct Pc;

enum class SheetChangeKind { kInsert, kDelete, kMove, kCopy, kSort };

struct SheetChange {
  SheetChangeKind kind = SheetChangeKind::kCopy;
  bool columns = false;       // kInsert, kDelete, kSort: columns rather than rows
  int first = 1;              // kInsert: where the new rows start; kDelete, kSort: the span's first
  int count = 0;              // kInsert, kDelete: how many rows (columns)
  int last = 0;               // kSort: the span's last row (column)
  std::vector<int> newPlace;  // kSort: newPlace[r - first] is where row r's entries went
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;  // kMove: the block moved
  int dCol = 0, dRow = 0;                      // kMove, kCopy: the distance
  int maxCols = 255, maxRows = 9999;           // the sheet's limits
};

// What a rewrite did to one entry.
struct ReferenceCount {
  int changed = 0;   // references or ranges given new coordinates
  int deleted = 0;   // references or ranges that became ERR
  int offSheet = 0;  // kCopy: references moved off the sheet (left as they were)
};

// The marker a deleted reference leaves in an entry.
inline constexpr std::string_view kDeletedReference = "ERR";

// Rewrites the references of the encoded entry text `text` into *out.
ReferenceCount rewriteReferences(std::string_view text, const SheetChange& change,
                                 std::string* out);

// Where a block of cells, corners (col1, row1) and (col2, row2), stands
// after the change, by the rules for a range: false when it was deleted (or
// for kCopy moved off the sheet), the corners then unchanged.  The host uses
// it for the frozen titles.
bool followBlock(const SheetChange& change, int* col1, int* row1, int* col2, int* row2);

// For the current cell (a formula read by RETRIEVE): rewrites cellText and
// translates it again into cellCompiled (empty without keepCompiled, or when
// the text no longer translates), ready for UPDATE.  A cell with an external
// reference or of another type is left alone.
ReferenceCount rewriteCurrentFormula(Pc& pc, const SheetChange& change);

// What rewriting the whole sheet did.
struct SheetRewrite {
  int formulasChanged = 0;      // formula cells written back
  int formulasWithDeleted = 0;  // of them, those that gained an ERR
};

// Every formula cell of the used area (columns 1..usedCols, rows
// 1..usedRows) whose references change is rewritten and written back.
SheetRewrite rewriteSheetFormulas(Pc& pc, const SheetChange& change);

}  // namespace plix
