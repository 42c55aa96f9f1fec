// arrange/arrange.cpp: ARRANGE (see arrange.h).
#include "arrange/arrange.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arrange/sort_keys.h"
#include "base/decimal.h"
#include "formula/reference_rewrite.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/celrange.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kKey1Width = 11;
constexpr int kColumnKeyWidth = 2;
constexpr int kRowKeyWidth = 4;
constexpr int kLastDepth = 8;  // the order of key 3

constexpr std::string_view kAdjustingText = "Adjusting formulas. Stand by . . .";

// ---- screen and keys ------------------------------------------------------------

// A key field of width characters behind the path, starting with text.
// Returns the ending key; *answer is the field without its blanks.
int askKeyField(Pc& pc, int msgNo, int width, const std::string& text, std::string* answer) {
  Workspace& ws = pc.ws;
  ws.msgNo = static_cast<int16_t>(msgNo);
  const int key = editAnswer(pc, text, width, 1);
  *answer = upperAscii(trimBlanks(ws.workText.view()));
  return key;
}

bool isAccept(const Workspace& ws, int key) { return key == ws.keyEnter || key == ws.keyAccept2; }

// ---- reading key answers -----------------------------------------------------------

struct KeyAnswer {
  int line = 0;             // the key column or row
  std::string word;         // the path word
  bool range = false;       // key 1 given as a range
  int first = 0, last = 0;  // the range's rows (Column) or columns (Row)
};

int letterNumber(char c) { return c - 'A' + 1; }

// A column name: a letter, perhaps a second one (AA = 27); any other second
// character is ignored.
bool readColumnName(const std::string& answer, KeyAnswer* out) {
  if (answer.empty() || !isUpperLetter(static_cast<uint8_t>(answer[0]))) return false;
  int col = letterNumber(answer[0]);
  if (answer.size() > 1 && isUpperLetter(static_cast<uint8_t>(answer[1])))
    col = 26 * col + letterNumber(answer[1]);
  out->line = col;
  out->word = answer.substr(0, 2);
  return true;
}

// A row number: up to two leading letters are dropped, the rest is read as
// a number of 1 .. maxRows (tolerantly: blanks before it are skipped and the
// reading stops at the first character that cannot continue it; an exponent
// is not read, so no answer can overflow the decimal form).
bool readRowNumber(const Workspace& ws, const std::string& answer, KeyAnswer* out) {
  size_t skip = 0;
  while (skip < 2 && skip < answer.size() && isUpperLetter(static_cast<uint8_t>(answer[skip])))
    ++skip;
  const std::string_view rest = trimBlanks(std::string_view(answer).substr(skip));
  if (rest.empty()) return false;
  const size_t end = rest.find_first_not_of("0123456789.+- ");
  bool ok = true;
  const long long row = Decimal::parse(rest.substr(0, end)).toInt(&ok);
  if (!ok || row < 1 || row > ws.maxRows) return false;
  out->line = static_cast<int>(row);
  out->word = answer;
  return true;
}

// A range answer, encoded by ENCODE: two reference tokens around ":" (or
// "."), inside the sheet, first corner not after the last.  *why is the
// message for a refused one.
bool readRangeAnswer(Pc& pc, ArrangeBy by, const std::string& answer, KeyAnswer* out, int* why) {
  Workspace& ws = pc.ws;
  ws.errCode = 0;
  RangeCorners r;
  if (!readRangeText(pc, answer, false, &r) || ws.errCode != 0) {
    *why = msg::kInvalidRange;
    return false;
  }
  const auto [col1, row1, col2, row2] = r;
  if (col1 > col2 || row1 > row2) {
    *why = msg::kReversedRange;
    return false;
  }
  out->range = true;
  out->word = answer;
  if (by == ArrangeBy::kColumn) {
    out->line = col1;
    out->first = row1;
    out->last = row2;
  } else {
    out->line = row1;
    out->first = col1;
    out->last = col2;
  }
  return true;
}

bool readKeyAnswer(Pc& pc, ArrangeBy by, bool firstKey, const std::string& answer, KeyAnswer* out,
                   int* why) {
  *out = KeyAnswer{};
  const bool rangeLike = answer.find_first_of(":.") != std::string::npos;
  if (firstKey && rangeLike) return readRangeAnswer(pc, by, answer, out, why);
  if (by == ArrangeBy::kColumn) return readColumnName(answer, out);
  return readRowNumber(pc.ws, answer, out);
}

// ---- the dialogue ---------------------------------------------------------------------

struct Answers {
  bool answered = false;  // the first question was answered since the last reset
  ArrangeBy by = ArrangeBy::kColumn;
  KeyAnswer key[3];
  bool descending[3] = {false, false, false};
};

std::string byWord(ArrangeBy by) { return by == ArrangeBy::kRow ? "Row" : "Column"; }
std::string orderWord(bool descending) { return descending ? "Descending" : "Ascending"; }

// The path words from the answers; only words 1 .. depth-1 are shown.
void showPathOf(Pc& pc, const Answers& a, int depth) {
  Workspace& ws = pc.ws;
  ws.pathWord[1] = "Arrange";
  ws.pathWord[2] = a.answered ? byWord(a.by) : std::string();
  for (int k = 0; k < 3; ++k) {
    ws.pathWord[3 + 2 * k] = a.key[k].word;
    ws.pathWord[4 + 2 * k] = orderWord(a.descending[k]);
  }
  showPath(pc, depth);
}

// Key 1's default: the current cell's column letters or row number.
std::string currentCellKey(const Workspace& ws, ArrangeBy by) {
  if (by == ArrangeBy::kRow) return std::to_string(ws.curRow);
  return columnLetters(ws.curCol);
}

int keyMessage(ArrangeBy by, int k) {
  static constexpr int kColumnMessages[3] = {msg::kArrangeKey1Column, msg::kArrangeKey2Column,
                                             msg::kArrangeKey3Column};
  static constexpr int kRowMessages[3] = {msg::kArrangeKey1Row, msg::kArrangeKey2Row,
                                          msg::kArrangeKey3Row};
  return by == ArrangeBy::kColumn ? kColumnMessages[k] : kRowMessages[k];
}

int keyWidth(ArrangeBy by, int k) {
  if (k == 0) return kKey1Width;
  return by == ArrangeBy::kColumn ? kColumnKeyWidth : kRowKeyWidth;
}

ArrangeOrder orderFrom(const Pc& pc, const Answers& a, int keyCount) {
  ArrangeOrder order;
  order.by = a.by;
  order.keyCount = keyCount;
  for (int k = 0; k < keyCount; ++k) order.keys[k] = {a.key[k].line, a.descending[k]};
  if (a.key[0].range) {
    order.first = a.key[0].first;
    order.last = a.key[0].last;
  } else {
    defaultSpan(pc, a.by, &order.first, &order.last);
  }
  return order;
}

// What a question leaves the dialogue to do next.
enum class Next { kAsk, kCancel, kStart };

// Asks whether to arrange rows or columns; a new choice clears the keys and
// makes the current cell key 1's default.
Next askByQuestion(Pc& pc, Answers& a, int& depth) {
  Workspace& ws = pc.ws;
  const ArrangeBy shown = a.answered ? a.by : ArrangeBy::kColumn;
  ws.msgNo = msg::kArrangeByRowOrColumn;
  const int key = askOneKey(pc, byWord(shown));
  if (key == ws.keyEsc || key == ws.keyLeft) return Next::kCancel;
  ArrangeBy by;
  if (key == ws.letterR)
    by = ArrangeBy::kRow;
  else if (key == ws.letterC)
    by = ArrangeBy::kColumn;
  else if (isAccept(ws, key))
    by = shown;
  else {
    soundBeep(pc);
    return Next::kAsk;
  }
  if (!a.answered || by != a.by) a = Answers{};  // keys empty, orders ascending
  a.answered = true;
  a.by = by;
  a.key[0] = KeyAnswer{};
  a.key[0].word = currentCellKey(ws, by);
  depth = 3;
  return Next::kAsk;
}

// Esc goes back to the first question with every answer cleared, and the
// back key to the question before; true when the key was one of them.
bool leftQuestion(const Workspace& ws, int key, Answers& a, int& depth) {
  if (key == ws.keyEsc) {
    a = Answers{};
    depth = 2;
    return true;
  }
  if (key == ws.keyLeft) {
    --depth;
    return true;
  }
  return false;
}

// Asks for key k (depth 3, 5 or 7) until an answer is read or the user
// leaves; an empty answer to key 2 or 3 starts the sort with the keys so far.
Next askKeyQuestion(Pc& pc, Answers& a, int& depth, ArrangeOrder* order) {
  Workspace& ws = pc.ws;
  const int k = (depth - 3) / 2;
  std::string text = a.key[k].word;
  int why = 0;  // the message of the answer refused last
  for (;;) {
    std::string answer;
    const int shown = why != 0 ? why : keyMessage(a.by, k);
    const int key = askKeyField(pc, shown, keyWidth(a.by, k), text, &answer);
    why = 0;
    if (leftQuestion(ws, key, a, depth)) return Next::kAsk;
    if (k > 0 && answer.empty()) {  // no further key: sort now
      a.key[k] = KeyAnswer{};
      *order = orderFrom(pc, a, k);
      showPathOf(pc, a, depth);
      return Next::kStart;
    }
    KeyAnswer read;
    if (readKeyAnswer(pc, a.by, k == 0, answer, &read, &why)) {
      a.key[k] = read;
      ++depth;
      return Next::kAsk;
    }
    soundBeep(pc);
    text = answer;
    showPathOf(pc, a, depth);
  }
}

// Asks the order of key k (depth 4, 6 or 8); the answer to the last one
// starts the sort with all three keys.
Next askOrderQuestion(Pc& pc, Answers& a, int& depth, ArrangeOrder* order) {
  Workspace& ws = pc.ws;
  const int k = (depth - 4) / 2;
  ws.msgNo = msg::kArrangeOrder;
  const int key = askOneKey(pc, orderWord(a.descending[k]));
  if (leftQuestion(ws, key, a, depth)) return Next::kAsk;
  if (key == ws.letterA)
    a.descending[k] = false;
  else if (key == ws.letterD)
    a.descending[k] = true;
  else if (!isAccept(ws, key)) {
    soundBeep(pc);
    return Next::kAsk;
  }
  if (depth == kLastDepth) {
    *order = orderFrom(pc, a, 3);
    showPathOf(pc, a, depth + 1);
    return Next::kStart;
  }
  ++depth;
  return Next::kAsk;
}

// Runs the questions; true with *order filled when the sort is to start.
bool askQuestions(Pc& pc, ArrangeOrder* order) {
  Answers a;
  int depth = 2;
  for (;;) {
    showPathOf(pc, a, depth);
    Next next;
    if (depth == 2)
      next = askByQuestion(pc, a, depth);
    else if (depth % 2 == 1)
      next = askKeyQuestion(pc, a, depth, order);  // 3, 5, 7: the keys
    else
      next = askOrderQuestion(pc, a, depth, order);  // 4, 6, 8: the orders
    if (next == Next::kCancel) return false;
    if (next == Next::kStart) return true;
  }
}

// ---- moving the items --------------------------------------------------------------------

// Exchanges the index entries of items a and b in every used column (rows)
// or every used row (columns).
void exchangeItems(Workspace& ws, ArrangeBy by, int a, int b) {
  if (a == b) return;
  const int count = by == ArrangeBy::kColumn ? ws.usedCols : ws.usedRows;
  for (int x = 1; x <= count; ++x) {
    int16_t* ea = by == ArrangeBy::kColumn ? cellIndexEntry(ws, x, a) : cellIndexEntry(ws, a, x);
    int16_t* eb = by == ArrangeBy::kColumn ? cellIndexEntry(ws, x, b) : cellIndexEntry(ws, b, x);
    if (ea != nullptr && eb != nullptr) std::swap(*ea, *eb);
  }
}

// Item place first + i - 1 receives the item that started at place
// first + P(i) - 1, by exchanges along the cycles of P.
void moveItems(Workspace& ws, ArrangeBy by, int first, std::vector<int> p) {
  const int n = static_cast<int>(p.size());
  // where[j] = the k with P(k) = j (1-based values, 0-based vectors).
  std::vector<int> where(static_cast<size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k) where[static_cast<size_t>(p[k - 1])] = k;
  for (int i = 1; i <= n; ++i) {
    const int pi = p[i - 1];
    exchangeItems(ws, by, first + i - 1, first + pi - 1);
    const int k = where[static_cast<size_t>(i)];
    p[k - 1] = pi;
    where[static_cast<size_t>(pi)] = k;
    p[i - 1] = 0;
  }
}

bool itemHasEntries(Workspace& ws, ArrangeBy by, int item) {
  const int count = by == ArrangeBy::kColumn ? ws.usedCols : ws.usedRows;
  for (int x = 1; x <= count; ++x) {
    const int16_t* e =
        by == ArrangeBy::kColumn ? cellIndexEntry(ws, x, item) : cellIndexEntry(ws, item, x);
    if (e != nullptr && *e != 0) return true;
  }
  return false;
}

// Entries that moved beyond the used area keep it covering them.
void coverMovedEntries(Workspace& ws, ArrangeBy by, int last) {
  int16_t& used = by == ArrangeBy::kColumn ? ws.usedRows : ws.usedCols;
  const int limit = by == ArrangeBy::kColumn ? ws.maxRows : ws.maxCols;
  for (int item = std::min(last, limit); item > used; --item) {
    if (itemHasEntries(ws, by, item)) {
      used = static_cast<int16_t>(item);
      return;
    }
  }
}

void arrangeCommand(Pc& pc, const ArrangeOptions& options) {
  ArrangeOrder order;
  if (!askQuestions(pc, &order)) return;
  arrangeItems(pc, order, options);
}

}  // namespace

void defaultSpan(const Pc& pc, ArrangeBy by, int* first, int* last) {
  const Workspace& ws = pc.ws;
  if (by == ArrangeBy::kColumn) {
    *first = ws.firstScrollRow < 1 ? 1 : ws.firstScrollRow;
    *last = ws.usedRows;
  } else {
    *first = ws.firstScrollCol < 1 ? 1 : ws.firstScrollCol;
    *last = ws.usedCols;
  }
}

ArrangeOutcome arrangeItems(Pc& pc, const ArrangeOrder& order, const ArrangeOptions& options) {
  Workspace& ws = pc.ws;
  // Only items inside the sheet can move.
  const int first = std::max(order.first, 1);
  const int last =
      std::min(order.last, order.by == ArrangeBy::kColumn ? int{ws.maxRows} : int{ws.maxCols});
  const int n = last - first + 1;
  if (n < 1) return ArrangeOutcome::kEmptySpan;
  const int keyCount = order.keyCount < 1 ? 1 : (order.keyCount > 3 ? 3 : order.keyCount);

  // The keys.
  cursorOff(pc);
  showNow(pc, kSortingText);
  SortKeys keys;
  keys.reserve(n, static_cast<size_t>(n) * 16);
  long used = 4L * n;  // P and Q: two 16-bit places per item
  std::string key;
  for (int i = 1; i <= n; ++i) {
    const int item = first + i - 1;
    key.clear();
    for (int k = 0; k < keyCount; ++k) {
      if (k > 0) key += kKeyPartSeparator;
      const int line = order.keys[k].line;
      // A key on the same line as the one before finds its cell read already.
      if (k == 0 || line != order.keys[k - 1].line) {
        if (order.by == ArrangeBy::kColumn)
          RETRIEVE(pc, line, item);
        else
          RETRIEVE(pc, item, line);
      }
      appendKeyPart(ws, order.keys[k].descending, k == 0, key);
    }
    if (options.keyMemory - used < kKeyMemoryMargin) {
      soundBeep(pc);
      ws.msgNo = msg::kNoMemoryToSort;
      getKey(pc);
      return ArrangeOutcome::kNoMemory;
    }
    appendItemNumber(i, key);
    used += static_cast<long>(key.size());
    keys.add(key);
  }

  // The sort.
  shellSort(keys, [&pc](int pass) { showNow(pc, sortPassText(pass)); });

  // Moving the cells: whole rows or columns, by index entries.
  const std::vector<int> q = keys.places();  // Q, the places as the sort left them
  keys = SortKeys();
  moveItems(ws, order.by, first, q);
  coverMovedEntries(ws, order.by, last);

  // The formulas.
  SheetChange sorted;
  sorted.kind = SheetChangeKind::kSort;
  sorted.columns = order.by == ArrangeBy::kRow;
  sorted.first = first;
  sorted.last = last;
  sorted.maxCols = ws.maxCols;
  sorted.maxRows = ws.maxRows;
  sorted.newPlace.assign(static_cast<size_t>(n), 0);
  for (int k = 1; k <= n; ++k) sorted.newPlace[static_cast<size_t>(q[k - 1] - 1)] = first + k - 1;
  cursorOff(pc);
  showNow(pc, kAdjustingText);
  rewriteSheetFormulas(pc, sorted);

  ws.redrawPending = 1;
  ws.sheetChanged = ws.trueValue;
  ws.recomputePending = ws.trueValue;
  return ArrangeOutcome::kSorted;
}

void runArrange(Pc& pc, const ArrangeOptions& options) {
  trap(pc, [&] { arrangeCommand(pc, options); });
}

void ARRANGE(Pc& pc) { runArrange(pc, ArrangeOptions{}); }

}  // namespace plix
