// formula/reference_rewrite.cpp: the references of formulas follow the
// sheet's changes (see reference_rewrite.h).
#include "formula/reference_rewrite.h"

#include <algorithm>
#include <cstdint>

#include "base/decimal.h"
#include "base/text.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/token.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Formulas keep their references as tokens inside the entry text, and this code edits those tokens
// to follow a change of the sheet. Each single reference goes through mapCell and each pair joined
// by ":" or "." through mapRange; the Fate they return decides whether the token is copied,
// replaced or turned into the deleted mark. rewriteReferences works on plain text alone,
// rewriteCurrentFormula applies it to the cell in the current-cell registers and translates the
// result again, and rewriteSheetFormulas wraps that between RETRIEVE and UPDATE for the formulas
// of the used area.
struct Cell {
  int col, row;
};

// What becomes of one reference or range.
enum class Fate { kSame, kMoved, kDeleted, kOffSheet };

bool inBlock(const SheetChange& c, int col, int row) {
  return col >= c.col1 && col <= c.col2 && row >= c.row1 && row <= c.row2;
}

// Shifts the cell back by the move and asks whether it came from the block: with dCol 2 and a
// block in columns 1 to 3, column 5 maps back to 3 and is in the target, column 6 maps to 4 and is
// not.
bool inTarget(const SheetChange& c, int col, int row) {
  return inBlock(c, col - c.dCol, row - c.dRow);
}

// The coordinate the change is about: the row, or the column.
int& along(const SheetChange& c, Cell& cell) { return c.columns ? cell.col : cell.row; }
int limitOf(const SheetChange& c) { return c.columns ? c.maxCols : c.maxRows; }

// newPlace is indexed from first: with first 5 and newPlace {7, 5, 6}, row 5 goes to 7 and row 6
// to 5. Places outside first..last, or beyond the end of newPlace, stay as they are.
int sortedPlace(const SheetChange& c, int r) {
  if (r < c.first || r > c.last) return r;
  const size_t i = static_cast<size_t>(r - c.first);
  return i < c.newPlace.size() ? c.newPlace[i] : r;
}

bool onSheet(const SheetChange& c, const Cell& x) {
  return x.col >= 1 && x.col <= c.maxCols && x.row >= 1 && x.row <= c.maxRows;
}

// One reference.
Fate mapCell(const SheetChange& c, Cell* x) {
  const Cell was = *x;
  switch (c.kind) {
    case SheetChangeKind::kInsert: {
      int& v = along(c, *x);
      // A reference at the insertion point itself moves too, since the new rows or columns go in
      // before it.
      if (v >= c.first) v += c.count;
      if (v > limitOf(c)) return Fate::kDeleted;
      break;
    }
    case SheetChangeKind::kDelete: {
      int& v = along(c, *x);
      const int lastDeleted = c.first + c.count - 1;
      if (v >= c.first && v <= lastDeleted) return Fate::kDeleted;
      if (v > lastDeleted) v -= c.count;
      break;
    }
    case SheetChangeKind::kMove:
      // The block is tested before the target, because the two may overlap: a cell in both belongs
      // to the block and moves with it.
      if (inBlock(c, x->col, x->row)) {
        x->col += c.dCol;
        x->row += c.dRow;
      } else if (inTarget(c, x->col, x->row)) {
        return Fate::kDeleted;  // a cell the block now covers: its entry is gone
      }
      break;
    case SheetChangeKind::kCopy:
      x->col += c.dCol;
      x->row += c.dRow;
      if (!onSheet(c, *x)) {
        *x = was;
        return Fate::kOffSheet;
      }
      break;
    case SheetChangeKind::kSort: {
      int& v = along(c, *x);
      v = sortedPlace(c, v);
      break;
    }
  }
  return x->col == was.col && x->row == was.row ? Fate::kSame : Fate::kMoved;
}

// A range, first corner a, last corner b.
Fate mapRange(const SheetChange& c, Cell* a, Cell* b) {
  const Cell wasA = *a, wasB = *b;
  switch (c.kind) {
    case SheetChangeKind::kInsert: {
      int& va = along(c, *a);
      int& vb = along(c, *b);
      // The corners shift independently, so an insertion inside a range widens it: one row
      // inserted at 3 turns rows 2 to 5 into 2 to 6, while rows 3 to 5 become 4 to 6.
      if (va >= c.first) va += c.count;
      if (vb >= c.first) vb += c.count;
      const int limit = limitOf(c);
      if (va > limit) return Fate::kDeleted;
      vb = std::min(vb, limit);  // what was pushed off the sheet was empty
      break;
    }
    case SheetChangeKind::kDelete: {
      int& va = along(c, *a);
      int& vb = along(c, *b);
      const int lastDeleted = c.first + c.count - 1;
      // A corner inside the deleted strip closes in on what survives: the first corner goes to the
      // item that follows the strip, the last to the one before it. Deleting rows 3 and 4 turns
      // rows 2 to 4 into 2 to 2, and rows 4 to 6 into 3 to 4.
      if (va > lastDeleted)
        va -= c.count;
      else if (va >= c.first)
        va = c.first;
      if (vb > lastDeleted)
        vb -= c.count;
      else if (vb >= c.first)
        vb = c.first - 1;
      // The corners cross only when the whole range was deleted: rows 3 to 4 give 3 and 2.
      if (va > vb) return Fate::kDeleted;
      break;
    }
    case SheetChangeKind::kMove:
      // A range follows the move only when both corners lie in the block; one that is partly
      // inside keeps its corners.
      if (inBlock(c, a->col, a->row) && inBlock(c, b->col, b->row)) {
        a->col += c.dCol;
        a->row += c.dRow;
        b->col += c.dCol;
        b->row += c.dRow;
      } else if (inTarget(c, a->col, a->row) && inTarget(c, b->col, b->row) &&
                 !(a->col <= c.col2 && b->col >= c.col1 && a->row <= c.row2 && b->row >= c.row1)) {
        return Fate::kDeleted;  // wholly over cells the block now covers, none moved out
      }
      break;
    case SheetChangeKind::kCopy: {
      // Both new corners are worked out before either is stored, so a range that would leave the
      // sheet at one end is left whole.
      Cell na{a->col + c.dCol, a->row + c.dRow}, nb{b->col + c.dCol, b->row + c.dRow};
      if (!onSheet(c, na) || !onSheet(c, nb)) return Fate::kOffSheet;
      *a = na;
      *b = nb;
      break;
    }
    case SheetChangeKind::kSort: {
      int& va = along(c, *a);
      int& vb = along(c, *b);
      // A range over several sorted items keeps its corners, as the sort may scatter its members
      // and no pair of corners would then describe them.
      if (va == vb) {  // one sorted item (or none): follow it
        va = vb = sortedPlace(c, va);
      }
      break;
    }
  }
  const bool same =
      a->col == wasA.col && a->row == wasA.row && b->col == wasB.col && b->row == wasB.row;
  return same ? Fate::kSame : Fate::kMoved;
}

// A reference token (column byte 1..255) at i.
bool referenceAt(std::string_view s, size_t i, Cell* cell) {
  int col = 0, row = 0;
  if (i >= s.size() || !readToken(s.substr(i), &col, &row) || col == 0) return false;
  *cell = {col, row};
  return true;
}

bool isWordCharacter(uint8_t c) { return isUpperLetter(c) || isDigit(c) || (c >= 'a' && c <= 'z'); }

// next is the position in the source text just after the replaced reference, not a position in
// out.
void putDeleted(std::string_view text, size_t next, std::string* out) {
  out->append(kDeletedReference);
  // "ERR" before a letter or digit would read as part of a word: a blank
  // keeps them apart (the translator drops it).
  if (next < text.size() && isWordCharacter(static_cast<uint8_t>(text[next]))) out->push_back(' ');
}

void count(Fate fate, ReferenceCount* n) {
  if (fate == Fate::kMoved) ++n->changed;
  if (fate == Fate::kDeleted) ++n->deleted;
  if (fate == Fate::kOffSheet) ++n->offSheet;
}

}  // namespace

ReferenceCount rewriteReferences(std::string_view text, const SheetChange& change,
                                 std::string* out) {
  ReferenceCount n;
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c != kRefMark) {
      out->push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (text.size() - i < static_cast<size_t>(kTokenBytes)) {  // a cut token stays as it is
      out->append(text.substr(i));
      break;
    }
    Cell a{}, b{};
    if (!referenceAt(text, i, &a)) {  // a keyword token
      // Copied as a unit, so that its inner bytes are never examined as the start of another
      // token.
      out->append(text.substr(i, kTokenBytes));
      i += kTokenBytes;
      continue;
    }
    const size_t second = i + kTokenBytes + 1;
    // The pair is looked for before the single reference is mapped: mapped one by one, the corners
    // of a partly deleted range would be lost instead of drawn in. The separator is kept as it was
    // typed.
    if (second < text.size() && (text[second - 1] == ':' || text[second - 1] == '.') &&
        referenceAt(text, second, &b)) {
      const Fate fate = mapRange(change, &a, &b);
      count(fate, &n);
      const size_t next = second + kTokenBytes;
      if (fate == Fate::kDeleted) {
        putDeleted(text, next, out);
      } else if (fate == Fate::kMoved) {
        out->append(referenceToken(a.col, a.row));
        out->push_back(text[second - 1]);
        out->append(referenceToken(b.col, b.row));
      } else {
        out->append(text.substr(i, next - i));
      }
      i = next;
      continue;
    }
    const Fate fate = mapCell(change, &a);
    count(fate, &n);
    if (fate == Fate::kDeleted)
      putDeleted(text, i + kTokenBytes, out);
    else if (fate == Fate::kMoved)
      out->append(referenceToken(a.col, a.row));
    else
      out->append(text.substr(i, kTokenBytes));
    i += kTokenBytes;
  }
  return n;
}

// The four coordinates are written only on success; when the block is deleted or would leave the
// sheet, the caller's values stay untouched.
bool followBlock(const SheetChange& change, int* col1, int* row1, int* col2, int* row2) {
  Cell a{*col1, *row1}, b{*col2, *row2};
  const Fate fate = mapRange(change, &a, &b);
  if (fate == Fate::kDeleted || fate == Fate::kOffSheet) return false;
  *col1 = a.col;
  *row1 = a.row;
  *col2 = b.col;
  *row2 = b.row;
  return true;
}

ReferenceCount rewriteCurrentFormula(Pc& pc, const SheetChange& change) {
  Workspace& ws = pc.ws;
  if (ws.cellType != ws.typeFormula || ws.cellHasExtRef != 0) return {};
  std::string text;
  const ReferenceCount n = rewriteReferences(ws.cellText.view(), change, &text);
  // References that would fall off the sheet leave the text unchanged, so they alone cause no
  // rewrite; the caller still learns of them from offSheet.
  if (n.changed == 0 && n.deleted == 0) return n;
  ws.cellText = text;
  // PARSER sets msgNo when it refuses a formula; the number held before is put back so that the
  // rewrite shows no message of its own.
  const int16_t msgNo = ws.msgNo;
  // Must start empty: given a filled compiled form, PARSER makes no translation.
  Text compiled;
  PARSER(pc, ws.cellText, compiled);
  ws.msgNo = msgNo;
  const bool translated = !isTrue(ws, ws.formulaError) && !isTrue(ws, ws.refOutOfRange);
  ws.cellCompiled = translated && isTrue(ws, ws.keepCompiled) ? compiled : Text();
  // A text that no longer translates has no value to keep.
  if (!translated) ws.cellValue = Decimal::errorMarker();
  prepareRewrite(ws);
  return n;
}

// Cells are written back only when a reference changed or was deleted. A formula with both counts
// once in formulasChanged and once in formulasWithDeleted.
SheetRewrite rewriteSheetFormulas(Pc& pc, const SheetChange& change) {
  Workspace& ws = pc.ws;
  SheetRewrite result;
  const int cols = ws.usedCols, rows = ws.usedRows;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const int16_t* entry = cellIndexEntry(ws, col, row);
      // Value and text cells (negative entries) hold no references.
      if (entry == nullptr || *entry <= 0) continue;
      RETRIEVE(pc, col, row);
      const ReferenceCount n = rewriteCurrentFormula(pc, change);
      if (n.changed == 0 && n.deleted == 0) continue;
      UPDATE(pc, col, row);
      ++result.formulasChanged;
      if (n.deleted > 0) ++result.formulasWithDeleted;
    }
  }
  return result;
}

}  // namespace plix
