// host/sheet_commands.cpp: the dialogues of Insert, Delete, Replicate, Move,
// Blank, Width, Format and Go to (see sheet_commands.h).
#include "host/sheet_commands.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/text.h"
#include "host/sheet_edit.h"
#include "sheet/celrange.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"

namespace plix {
namespace {

// Runs the slash-menu commands that edit the sheet or move about in it. runSheetCommand picks a
// function by the key; that function asks its questions through a Dialogue, hands the answers to
// an edit routine and shows the outcome, usually with report. Block and number questions answer
// with a Step: go on, go back one question, or leave; key questions return the key itself. A
// refusal is kept in the Dialogue and shown with the next question. The edit routine is called
// after the last answer, so leaving earlier changes no cells.
enum class Step { kNext, kBack, kLeave };

constexpr int kNumberWidth = 5;

// The answers of one dialogue, as the command path shows them.
class Dialogue {
 public:
  // Path word 1 is the command's name and the answers go into the words after it, which are
  // cleared so that nothing of an earlier command stays in the path.
  Dialogue(Pc& pc, std::string name) : pc_(pc), ws_(pc.ws) {
    ws_.pathWord[1] = name;
    for (int i = 2; i <= kPathWords; ++i) ws_.pathWord[i].clear();
  }

  // The next question shows why the last answer was refused, not its help.
  void refuse(int msgNo, std::string text = {}) {
    refusalNo_ = msgNo;
    refusalText_ = std::move(text);
  }

  // A range behind path word `depth - 1`.  allowAll: ALL means the used area.
  Step askBlock(int depth, int msgNo, bool allowAll, CellBlock* block) {
    for (;;) {
      showPath(pc_, depth);
      help(msgNo, {});
      // Each round puts the input fields back to a fresh start, since an answer that was refused
      // may still stand in them.
      ws_.workText.clear();
      ws_.scrCol = ws_.inputCol;
      ws_.allowValues = ws_.falseValue;
      ws_.range.clear();
      askRange(pc_);
      if (ws_.cmdKey == ws_.keyEsc) return Step::kLeave;
      if (ws_.cmdKey == ws_.keyLeft) return Step::kBack;
      // An empty sheet has no used area; the lower bound of 1 then makes ALL the single cell in
      // column 1, row 1.
      if (ws_.range == std::string_view("ALL")) {
        if (!allowAll) {
          refuse(msg::kInvalidRange);
          continue;
        }
        *block = {1, 1, std::max<int>(1, ws_.usedCols), std::max<int>(1, ws_.usedRows)};
      } else if (!readRange(ws_.range.view(), &block->col1, &block->row1, &block->col2,
                            &block->row2)) {
        continue;  // the prompt failed: ask again
      }
      ws_.pathWord[depth] = ws_.workText;
      return Step::kNext;
    }
  }

  // One key; `shown` is written where the answer goes.
  int askKey(int depth, int msgNo, std::string_view shown) {
    showPath(pc_, depth);
    help(msgNo, {});
    return askOneKey(pc_, shown);
  }

  // A whole number from lo to hi; `start` stands in the field.  The help is
  // message msgNo, or the text helpText when it is not empty, and so is the
  // refusal.  An empty answer gives emptyValue (refused when below lo).
  Step askNumber(int depth, int msgNo, const std::string& helpText, const std::string& start,
                 int lo, int hi, int refusalNo, const std::string& refusalText, int emptyValue,
                 int* value) {
    std::string text = start;
    for (;;) {
      showPath(pc_, depth);
      help(msgNo, helpText);
      const int key = editAnswer(pc_, text, kNumberWidth, 1);
      if (key == ws_.keyEsc) return Step::kLeave;
      if (key == ws_.keyLeft) return Step::kBack;
      const std::string answer(trimBlanks(ws_.workText.view()));
      // -1 stands for an answer that is no number; the callers' lower bounds are 0 or 1, so the
      // range test refuses it. At most four digits reach stol, which therefore can't throw.
      long n = -1;
      if (answer.empty()) {
        n = emptyValue;
      } else if (answer.size() <= 4 &&
                 answer.find_first_not_of("0123456789") == std::string::npos) {
        n = std::stol(answer);
      }
      if (n >= lo && n <= hi) {
        *value = static_cast<int>(n);
        ws_.pathWord[depth] = std::to_string(n);
        return Step::kNext;
      }
      refuse(refusalNo, refusalText);
      text = answer;
    }
  }

  void setWord(int depth, std::string word) { ws_.pathWord[depth] = std::move(word); }

 private:
  // The pending refusal (with the bell), else the question's help.
  void help(int msgNo, const std::string& text) {
    // A refusal may be a message number or a ready text, so both are tested. It is cleared once
    // shown: when the question is asked again after that, its own help returns.
    if (refusalNo_ != 0 || !refusalText_.empty()) {
      soundBeep(pc_);
      ws_.msgNo = static_cast<int16_t>(refusalNo_);
      ws_.msgText = refusalText_;
      refusalNo_ = 0;
      refusalText_.clear();
      return;
    }
    ws_.msgNo = static_cast<int16_t>(msgNo);
    ws_.msgText = text;
  }

  Pc& pc_;
  Workspace& ws_;
  int refusalNo_ = 0;
  std::string refusalText_;
};

// Shows what a change did: its message, with the count of formulas that now
// show ERR where it has one.
void report(Pc& pc, const EditResult& r) {
  Workspace& ws = pc.ws;
  // The count of ERR formulas takes precedence over emptyFormatted, since the message is given one
  // number. With neither count and no message number, the result falls back to kClearRows.
  if (r.formulasWithErr > 0)
    ws.msgText = messageWithNumber(pc, r.msgNo, r.formulasWithErr);
  else if (r.emptyFormatted > 0)
    ws.msgText = messageWithNumber(pc, r.msgNo, r.emptyFormatted);
  else
    ws.msgNo = static_cast<int16_t>(r.msgNo != 0 ? r.msgNo : msg::kClearRows);
}

bool isAccept(const Workspace& ws, int key) { return key == ws.keyEnter || key == ws.keyAccept2; }

// Insert and Delete: R or C, then how many.
bool insertOrDelete(Pc& pc, bool insert) {
  Workspace& ws = pc.ws;
  Dialogue d(pc, insert ? "Insert" : "Delete");
  bool columns = false;
  int step = 0;
  for (;;) {
    if (step == 0) {
      const int key = d.askKey(2, insert ? msg::kInsertRowsOrColumns : msg::kDeleteRowsOrColumns,
                               columns ? "Columns" : "Rows");
      if (key == ws.keyEsc || key == ws.keyLeft) return false;
      // Enter takes what is shown: Rows at first, or the kind chosen before coming back from the
      // count.
      if (key == ws.letterR || key == ws.letterC)
        columns = key == ws.letterC;
      else if (!isAccept(ws, key)) {
        soundBeep(pc);
        continue;
      }
      d.setWord(2, columns ? "Columns" : "Rows");
      step = 1;
      continue;
    }
    const int at = columns ? ws.curCol : ws.curRow;
    // The lines from the cursor to the last one, both included: with maxRows 100 and the cursor in
    // row 95, 100 - 95 + 1 = 6 rows may be inserted or deleted.
    const int room = (columns ? ws.maxCols : ws.maxRows) - at + 1;
    int n = 0;
    const Step s = d.askNumber(3, columns ? msg::kHowManyColumns : msg::kHowManyRows, "", "1", 1,
                               room, msg::kCountOutOfRange, "", 1, &n);
    if (s == Step::kLeave) return false;
    if (s == Step::kBack) {
      step = 0;
      continue;
    }
    const EditResult r = insert ? insertLines(pc, columns, at, n) : deleteLines(pc, columns, at, n);
    report(pc, r);
    return r.done;
  }
}

// Replicate and Move share one dialogue: step 0 asks for the source block, step 1 for the target.
// Replicate passes on the whole target block, Move just its first column and row.
bool replicateOrMove(Pc& pc, bool replicate) {
  Dialogue d(pc, replicate ? "Replicate" : "Move");
  CellBlock from, to;
  int step = 0;
  for (;;) {
    const Step s =
        step == 0 ? d.askBlock(2, replicate ? msg::kReplicateFrom : msg::kMoveFrom, false, &from)
                  : d.askBlock(3, replicate ? msg::kReplicateTo : msg::kMoveTo, false, &to);
    if (s == Step::kLeave) return false;
    if (s == Step::kBack) {
      if (step == 0) return false;
      step = 0;
      continue;
    }
    if (step == 0) {
      step = 1;
      continue;
    }
    const EditResult r =
        replicate ? replicateBlock(pc, from, to) : moveBlock(pc, from, to.col1, to.row1);
    // Step stays 1, so the source block needs no second answer. A result that is neither done nor
    // has a message number goes on to report and ends the command.
    if (!r.done && r.msgNo != 0) {  // refused: say why and ask for the target again
      d.refuse(r.msgNo);
      continue;
    }
    report(pc, r);
    return r.done;
  }
}

bool blank(Pc& pc) {
  Dialogue d(pc, "Blank");
  CellBlock block;
  if (d.askBlock(2, msg::kBlankRange, true, &block) != Step::kNext) return false;
  const EditResult r = blankBlock(pc, block);
  report(pc, r);
  return r.done;
}

// Sets one width for the columns of a block, whose rows are ignored. Going back from the width
// asks for the block again, and an empty width gives all its columns the first one's.
bool width(Pc& pc) {
  Workspace& ws = pc.ws;
  Dialogue d(pc, "Width");
  CellBlock block;
  for (;;) {
    if (d.askBlock(2, msg::kWidthColumns, false, &block) != Step::kNext) return false;
    const int widest = widestColumn(ws);
    const std::string help = messageWithNumber(pc, msg::kWidthValue, widest);
    const std::string refusal = messageWithNumber(pc, msg::kWidthOutOfRange, widest);
    int w = 0;
    // An empty answer keeps the width of the first column.
    const Step s = d.askNumber(3, 0, help, "", 0, widest, 0, refusal, ws.colWidth[block.col1], &w);
    if (s == Step::kLeave) return false;
    if (s == Step::kBack) continue;
    const EditResult r = setColumnWidths(pc, block.col1, block.col2, w);
    report(pc, r);
    return r.done;
  }
}

// The letter of /F's second question, as a format; false for no such letter.
// *then says what is asked next: 'D' decimals, 'B' bar style, 'H' hiding.
bool formatOfKey(const Workspace& ws, int key, CellFormat* f, char* then, std::string* word) {
  *then = 0;
  *f = CellFormat{};
  // Starting from a fresh format at each call keeps a kind chosen before going back from leaving
  // settings behind. The keys below that set no kind are number formats.
  f->kind = CellFormat::kNumber;
  if (key == ws.letterF) {
    *word = "Fixed";
    *then = 'D';
  } else if (key == ',') {
    *word = "Commas";
    f->commas = 2;
    *then = 'D';
  } else if (key == '$') {
    *word = "Currency";
    f->dollar = 2;
    f->commas = 2;
    *then = 'D';
  } else if (key == '%') {
    *word = "Percent";
    f->percent = 2;
    *then = 'D';
  } else if (key == ws.letterS) {
    *word = "Scientific";
    // In decimals, 15 and 14 are not counts but the codes for Scientific and General, so these
    // two, like Integer with its fixed 0, ask nothing more.
    f->decimals = 15;
  } else if (key == ws.letterI) {
    *word = "Integer";
    f->decimals = 0;
  } else if (key == ws.letterG) {
    *word = "General";
    f->decimals = 14;
  } else if (key == ws.letterB) {
    *word = "Bar";
    *then = 'B';
  } else if (key == ws.letterD) {
    *word = "Default";
    f->kind = CellFormat::kDefault;
  } else if (key == ws.letterN) {
    *word = "Parentheses";
    f->kind = CellFormat::kParen;
  } else if (key == ws.letterZ) {
    *word = "Zero blank";
    f->kind = CellFormat::kZeroBlank;
  } else if (key == ws.letterL || key == ws.letterR || key == ws.letterC) {
    f->kind = CellFormat::kJustify;
    f->just = key == ws.letterC ? 1 : key == ws.letterR ? 2 : 3;
    *word = key == ws.letterC ? "Centre" : key == ws.letterR ? "Right" : "Left";
  } else if (key == ws.letterP || key == ws.letterU) {
    f->kind = CellFormat::kProtect;
    f->protect = key == ws.letterP ? 1 : 0;
    *word = key == ws.letterP ? "Protect" : "Unprotect";
  } else if (key == ws.letterH) {
    f->kind = CellFormat::kHide;
    *word = "Hide";
    *then = 'H';
  } else {
    return false;
  }
  return true;
}

// Step 0 asks for the block, 1 for the kind, 2 for the decimals, bar style or hiding that some
// kinds need. Other kinds set step to 3, which matches no question and falls through to
// formatBlock.
bool format(Pc& pc) {
  Workspace& ws = pc.ws;
  Dialogue d(pc, "Format");
  CellBlock block;
  CellFormat f;
  char then = 0;
  int step = 0;
  for (;;) {
    if (step == 0) {
      if (d.askBlock(2, msg::kFormatRange, true, &block) != Step::kNext) return false;
      step = 1;
      continue;
    }
    if (step == 1) {
      const int key = d.askKey(3, msg::kFormatKind, "");
      if (key == ws.keyEsc) return false;
      if (key == ws.keyLeft) {
        step = 0;
        continue;
      }
      std::string word;
      if (!formatOfKey(ws, key, &f, &then, &word)) {
        soundBeep(pc);
        continue;
      }
      d.setWord(3, word);
      step = then == 0 ? 3 : 2;
      continue;
    }
    if (step == 2) {
      if (then == 'D') {
        int decimals = 0;
        // 13 is the highest count, which keeps the answer clear of the codes 14 and 15 in the same
        // field.
        const Step s = d.askNumber(4, msg::kFormatDecimals, "", "2", 0, 13,
                                   msg::kDecimalsOutOfRange, "", 2, &decimals);
        if (s == Step::kLeave) return false;
        if (s == Step::kBack) {
          step = 1;
          continue;
        }
        f.decimals = decimals;
      } else {
        const int key = d.askKey(4, then == 'B' ? msg::kFormatBarStyle : msg::kFormatHide, "");
        if (key == ws.keyEsc) return false;
        if (key == ws.keyLeft) {
          step = 1;
          continue;
        }
        if (then == 'B' && key >= '1' && key <= '3') {
          // Styles are stored one higher than their key: 1 becomes 2 and 3 becomes 4, the values
          // the DEFAULT GRAPHICS lines of the profile store.
          f.graph = key - '1' + 2;
          d.setWord(4, std::string(1, static_cast<char>(key)));
        } else if (then == 'H' && (key == ws.letterP || key == ws.letterS || key == ws.letterB ||
                                   key == ws.letterN)) {
          f.hidden = key == ws.letterP ? 1 : key == ws.letterS ? 2 : key == ws.letterB ? 3 : 0;
          d.setWord(4, key == ws.letterP   ? "Print"
                       : key == ws.letterS ? "Screen"
                       : key == ws.letterB ? "Both"
                                           : "None");
        } else {
          soundBeep(pc);
          continue;
        }
      }
    }
    const EditResult r = formatBlock(pc, block, f);
    report(pc, r);
    return r.done;
  }
}

// Asks for a block like the other commands but uses only its first column and row. It returns true
// once the cursor has been sent there, though no cell is edited.
bool goTo(Pc& pc) {
  Dialogue d(pc, "Go to");
  CellBlock block;
  if (d.askBlock(2, msg::kGoToCell, false, &block) != Step::kNext) return false;
  goToCell(pc, block.col1, block.row1);
  pc.ws.msgNo = msg::kClearRows;
  return true;
}

}  // namespace

// The letters come from the workspace, so the keys are not fixed. This list, sheetCommandName and
// runSheetCommand have to name the same eight keys, or a key accepted here would do nothing when
// run.
bool isSheetCommandKey(const Workspace& ws, int key) {
  return key == ws.letterI || key == ws.letterD || key == ws.letterR || key == ws.letterM ||
         key == ws.letterB || key == ws.letterW || key == ws.letterF || key == ws.letterG;
}

std::string sheetCommandName(const Workspace& ws, int key) {
  if (key == ws.letterI) return "Insert";
  if (key == ws.letterD) return "Delete";
  if (key == ws.letterR) return "Replicate";
  if (key == ws.letterM) return "Move";
  if (key == ws.letterB) return "Blank";
  if (key == ws.letterW) return "Width";
  if (key == ws.letterF) return "Format";
  if (key == ws.letterG) return "Go to";
  return "";
}

// True when the command was carried through; false when the user left it, the edit routine did not
// do it, or the key is none of these.
bool runSheetCommand(Pc& pc, int key) {
  const Workspace& ws = pc.ws;
  if (key == ws.letterI) return insertOrDelete(pc, true);
  if (key == ws.letterD) return insertOrDelete(pc, false);
  if (key == ws.letterR) return replicateOrMove(pc, true);
  if (key == ws.letterM) return replicateOrMove(pc, false);
  if (key == ws.letterB) return blank(pc);
  if (key == ws.letterW) return width(pc);
  if (key == ws.letterF) return format(pc);
  if (key == ws.letterG) return goTo(pc);
  return false;
}

}  // namespace plix
