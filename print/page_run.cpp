// print/page_run.cpp: PageRun (see page_run.h).
#include "print/page_run.h"

#include <algorithm>
#include <string>

#include "base/decimal.h"
#include "display/keyword.h"
#include "display/number_format.h"
#include "files/side_format.h"
#include "machine/pc.h"
#include "print/print_output.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "ui/bracket_codes.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The blanks at the end cost nothing on paper, as outputLine cuts them off.
constexpr int kLineBuffer = 255;  // the line buffer's length at the start of a row
constexpr int kRowNumberPlaces = 5;
constexpr int kPauseLines = 8;  // line ends between pages with P

std::string blanks(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }

// The label of column c on the column-letter line, w wide: its letters
// centred in blanks; a 1-wide column shows only the last letter.
std::string columnLabel(int c, int w) {
  const std::string label = columnLetters(c);
  // A 9-wide column AB gets 3 blanks before and 4 after; in a 1-wide column it shows as B.
  if (w == 1) return label.substr(label.size() - 1);
  const int k = static_cast<int>(label.size());
  const int left = std::max(0, (w - k) / 2);
  return blanks(left) + label + blanks(w - left - k);
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The number after a dot command's word, read tolerantly (blanks skipped,
// digits up to the first other character; nothing readable is 0).
int numberAfter(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long n = 0;
  // The bound keeps n at 999999 or less however many digits follow, so the result fits an int.
  while (i < text.size() && isDigit(static_cast<uint8_t>(text[i])) && n < 100000)
    n = n * 10 + (text[i++] - '0');
  return static_cast<int>(n);
}

// A print keyword of the formatter with a number: "[PAGE(" n ")]" and the
// like.  True with *n when text is prefix, a number and ")]".
bool keywordWithNumber(std::string_view text, std::string_view prefix, int* n) {
  // The length test makes sure that the closing ")]" is not taken from the prefix itself;
  // "[PAGE(10)]" gives 10, and "[PAGE()]" is refused below for having no digits.
  if (!startsWith(text, prefix) || text.size() < prefix.size() + 2) return false;
  if (text.substr(text.size() - 2) != ")]") return false;
  const std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - 2);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  *n = numberAfter(digits);
  return true;
}

}  // namespace

PageRun::PageRun(Pc& pc, const PrintArea& area, const PrintOptionSet& options, bool listing)
    : pc_(pc), out_(pc), area_(area), opt_(options), listing_(listing) {}

// Everything that belongs to one copy starts again here, but built_ stays, so later copies can
// reuse the rows that the first one built.
void PageRun::startCopy() {
  Workspace& ws = pc_.ws;
  stripStart_ = 1;
  ws.pageNumber = 1;
  count_ = 0;
  more_ = breakPending_ = footingPass_ = inFrame_ = ejectOwed_ = freshPage_ = topOwed_ = false;
  ws.msgNo = msg::kPrinting;
  showMessage(pc_);
  if (ws.linesPerPage <= 0) {
    bodyLimit_ = 0;
  } else if (opt_.footing && !listing_) {
    // A footing as long as the page leaves room for one body line: the page
    // is over-full, but the print goes on page by page.
    bodyLimit_ = std::max(1, ws.linesPerPage - (ws.footingBottom - ws.footingTop) - 2);
  } else {
    bodyLimit_ = ws.linesPerPage;
  }
}

void PageRun::send(std::string_view text) {
  Workspace& ws = pc_.ws;
  out_.send(text);
  // Tested after each piece, so the callers need no check of their own: the exception leaves all
  // the nested row and page calls at once and printRun turns it into the result.
  if (isTrue(ws, ws.printAborted)) throw Stop{false};
}

void PageRun::finish() {
  Workspace& ws = pc_.ws;
  out_.flush();
  if (isTrue(ws, ws.printAborted)) throw Stop{false};
}

void PageRun::pollStop() {
  Workspace& ws = pc_.ws;
  // Other keys typed meanwhile wait for the next prompt.
  if (!loadStopKey(pc_)) return;
  // When freshPage_ is set the last sheet has been ejected already. The eject goes through send,
  // so an output that fails here ends the run as aborted, not as stopped by the user.
  if (!opt_.pause && !freshPage_) send(ws.pageEject.view());
  out_.flush();
  throw Stop{true};
}

// ---- pages -------------------------------------------------------------------

void PageRun::countLines(int n) {
  // Lines of the frame and of the last footing are counted but never end the page; otherwise
  // pageEnd, which prints footing rows itself, would be entered again from within. A pending break
  // waits for the line that asked for it to be printed.
  count_ += n;
  if (footingPass_ || inFrame_) return;
  if ((bodyLimit_ != 0 && count_ >= bodyLimit_) || breakPending_) pageEnd();
}

bool PageRun::pageBreak() {
  Workspace& ws = pc_.ws;
  if (!opt_.pause) {
    send(ws.pageEject.view());
    return true;
  }
  for (int i = 0; i < kPauseLines; ++i) send(ws.lineEnd.view());
  finish();  // the page is out before the pause
  ws.msgNo = msg::kPrintPagePause;
  cursorOff(pc_);
  getKey(pc_);
  if (ws.cmdKey == ws.keyEsc) return false;
  ws.msgNo = msg::kClearRows;
  showMessage(pc_);
  return true;
}

// With lines counted this ends the page; with none it starts one. printRun relies on both: its
// call before the body begins the first page, and for a later strip closes the page of the strip
// before when lastFooting has not done so.
void PageRun::pageEnd() {
  Workspace& ws = pc_.ws;
  breakPending_ = false;
  if (count_ == 0) {
    if (footingPass_) return;  // nothing on this page: no footing, no second top
    if (freshPage_) {          // a new strip on the page just begun
      beforeLine();
      return;
    }
    // Left by lastFooting when its footing closed a page. The eject is sent only now that another
    // strip follows; at the end of the copy printRun sends it instead.
    if (ejectOwed_) {
      ejectOwed_ = false;
      if (!pageBreak()) return;
    }
    pageTop();
    return;
  }
  if (opt_.footing && !listing_) {
    // Fills the page to one line beyond bodyLimit_, so the footing rows stand at the same height
    // on a short page. Without paging the limit is 0 and nothing is filled.
    while (count_ <= bodyLimit_) {
      send(ws.lineEnd.view());
      ++count_;
    }
    count_ = 0;
    printFrameRows(ws.footingTop, ws.footingBottom);
  }
  // The footing rows have added to the count, which must be 0 for the next page. The page number
  // rises only after them, so they are built with the number of the page they close.
  count_ = 0;
  ++ws.pageNumber;
  if (footingPass_) {
    ejectOwed_ = true;
    return;
  }
  // The top of the next page is put off until beforeLine, when a line is really to be printed; so
  // a range that ends exactly with the page leaves no extra page with only a heading.
  freshPage_ = true;
  topOwed_ = pageBreak();  // Escape at the pause: the next page has no top
}

void PageRun::beforeLine() {
  if (!freshPage_) return;
  // Both flags are cleared before pageTop, because its heading rows go through printRow, which
  // would come back here and start the top again.
  freshPage_ = false;
  if (!topOwed_) return;
  topOwed_ = false;
  pageTop();
}

void PageRun::lastFooting() {
  if (!opt_.footing) return;
  // In this pass pageEnd prints the footing but holds back the eject, and does nothing when the
  // page has just ended with its own footing.
  footingPass_ = true;
  pageEnd();
  footingPass_ = false;
}

void PageRun::pageTop() {
  Workspace& ws = pc_.ws;
  // The margin is sent without being counted, so linesPerPage covers the column letters, the
  // heading and the body, not these lines.
  for (int i = 0; i < ws.topMargin; ++i) send(ws.lineEnd.view());
  if (opt_.border) borderLine();
  if (listing_) return;
  if (opt_.heading && ws.headingBottom >= ws.headingTop && ws.headingBottom <= ws.maxRows)
    printFrameRows(ws.headingTop, ws.headingBottom);
}

void PageRun::printFrameRows(int first, int last) {
  if (first < 1) return;
  // The former value is put back, not false, so a call made from within the frame does not end it
  // too early.
  const bool outer = inFrame_;
  inFrame_ = true;
  for (int r = first; r <= last; ++r) printRow(r);
  inFrame_ = outer;
}

void PageRun::borderLine() {
  Workspace& ws = pc_.ws;
  ws.rowNoPrint = ws.falseValue;
  ws.rowNoLineFeed = ws.falseValue;
  // Starts as far right as the cells do in buildRow with B, where the row number takes the same
  // five places.
  line_ = blanks(ws.printerOffset + kRowNumberPlaces);
  for (int c = area_.col1; c <= area_.col2; ++c) {
    const int w = ws.colWidth[c];
    if (w > 0) line_ += columnLabel(c, w);
  }
  const bool outer = inFrame_;
  inFrame_ = true;
  outputLine();
  inFrame_ = outer;
}

// ---- lines ----------------------------------------------------------------------

void PageRun::nextStrip() {
  // Moves on by at least one character, so the loop over the strips comes to an end even with a
  // printerWidth of 0.
  stripStart_ += std::max<int>(1, pc_.ws.printerWidth);
  if (!freshPage_) send(pc_.ws.lineEnd.view());
}

void PageRun::outputLine() {
  Workspace& ws = pc_.ws;
  if (isTrue(ws, ws.rowNoPrint)) return;
  // With a width of 80 the second strip starts at 81 and takes the characters at index 80 to 159;
  // a line that ends before it gives an empty line, which keeps the rows of the strips level.
  const size_t from = static_cast<size_t>(stripStart_ - 1);
  const size_t width = static_cast<size_t>(std::max<int>(0, ws.printerWidth));
  std::string text = from < line_.size() ? line_.substr(from, width) : std::string();
  const size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
  const bool noLineFeed = isTrue(ws, ws.rowNoLineFeed);
  // The carriage return goes out even without the line feed, so the next row is printed over this
  // one on the same paper line; such a row is not counted either.
  text += ws.carriageReturn.view();
  if (!noLineFeed) text += ws.lineFeed.view();
  send(text);
  // Only text that is not blank asks for another strip, as the buffer is often longer than what
  // stands in it.
  if (from + width < line_.size() &&
      line_.find_first_not_of(' ', from + width) != std::string::npos)
    more_ = true;
  if (noLineFeed) return;
  if (opt_.doubleSpace) send(ws.lineEnd.view());
  countLines(opt_.doubleSpace ? 2 : 1);
}

void PageRun::printRow(int row) {
  Workspace& ws = pc_.ws;
  const bool keep = row >= 1 && row <= ws.maxRows;
  // A row built before is taken from built_ for later strips and copies, without retrieving its
  // cells again. Rows outside 1 to maxRows are not kept, as they have no place in the vector.
  if (keep && static_cast<size_t>(row) < built_.size() && built_[static_cast<size_t>(row)].known) {
    const BuiltRow& b = built_[static_cast<size_t>(row)];
    // A kept row skips buildRow, where the stop key is otherwise looked for.
    pollStop();
    line_ = b.line;
    ws.rowNoPrint = b.noPrint ? ws.trueValue : ws.falseValue;
    ws.rowNoLineFeed = b.noLineFeed ? ws.trueValue : ws.falseValue;
  } else {
    rowActed_ = false;
    buildRow(row);
    // A row that sent a printer code, asked for a page break or expanded a keyword must be built
    // anew each time: from the kept line the code would not be sent again and a page number would
    // stay the old one.
    if (keep && !rowActed_) {
      if (built_.size() <= static_cast<size_t>(row))
        built_.resize(static_cast<size_t>(ws.maxRows) + 1);
      BuiltRow& b = built_[static_cast<size_t>(row)];
      b.known = true;
      b.noPrint = isTrue(ws, ws.rowNoPrint);
      b.noLineFeed = isTrue(ws, ws.rowNoLineFeed);
      b.line = line_;
    }
  }
  // The row is built before the page top is printed, so a row that is not to be printed does not
  // start a page.
  if (freshPage_ && !isTrue(ws, ws.rowNoPrint)) {
    // The page top comes first; its heading rows use the line buffer.
    const std::string line = line_;
    const int16_t noLineFeed = ws.rowNoLineFeed;
    beforeLine();
    line_ = line;
    ws.rowNoPrint = ws.falseValue;
    ws.rowNoLineFeed = noLineFeed;
  }
  outputLine();
}

void PageRun::printBody() {
  const Workspace& ws = pc_.ws;
  for (int r = area_.row1; r <= area_.row2; ++r) {
    if (opt_.heading && r >= ws.headingTop && r <= ws.headingBottom) continue;
    if (opt_.footing && r >= ws.footingTop && r <= ws.footingBottom) continue;
    printRow(r);
  }
}

// ---- building a row ---------------------------------------------------------------

void PageRun::write(int pos, std::string_view piece) {
  // Positions count from 1. The piece replaces what stands there, its blanks included; a piece
  // ending at 256 lengthens a line of 255 to 257.
  if (piece.empty() || pos < 1) return;
  const size_t at = static_cast<size_t>(pos - 1);
  if (line_.size() < at + piece.size()) {
    // Lengthened two blanks at a time, as far as the piece needs.
    size_t size = line_.size();
    while (size < at + piece.size()) size += 2;
    line_.resize(size, ' ');
  }
  line_.replace(at, piece.size(), piece);
}

// Blanks the whole field before the text goes in. The caller must see that lead plus the length of
// text is at most width, since the copy has no check; placeNumber does so.
void PageRun::writeField(int pos, int width, size_t lead, std::string_view text) {
  if (width <= 0 || pos < 1) return;
  const size_t at = static_cast<size_t>(pos - 1);
  const size_t w = static_cast<size_t>(width);
  if (line_.size() < at + w) {
    size_t size = line_.size();  // lengthened as write() does
    while (size < at + w) size += 2;
    line_.resize(size, ' ');
  }
  std::fill_n(line_.begin() + static_cast<std::ptrdiff_t>(at), w, ' ');
  std::copy(text.begin(), text.end(), line_.begin() + static_cast<std::ptrdiff_t>(at + lead));
}

void PageRun::buildRow(int row) {
  Workspace& ws = pc_.ws;
  ws.rowNoPrint = ws.falseValue;
  ws.rowNoLineFeed = ws.falseValue;
  line_.assign(kLineBuffer, ' ');
  int pos = ws.printerOffset + 1;
  if (opt_.border) {
    pos += kRowNumberPlaces;
    write(pos - kRowNumberPlaces, std::to_string(row < 0 ? -row : row));
  }
  // The leftmost place for cell text: placeText stops here when it spills to the left, so it never
  // runs into the row number or the printer offset.
  firstPos_ = pos;
  // The order from left to right matters: text running on over empty cells stays, because
  // placeCell writes nothing for an empty cell.
  for (int c = area_.col1; c <= area_.col2; ++c) {
    RETRIEVE(pc_, c, row);
    justify(pc_);
    const int w = std::max<int>(0, ws.colWidth[c]);
    pollStop();
    placeCell(c, row, w, pos);
    pos += w;
  }
}

// A dot command: true when the text acted (or asked for nothing) instead of
// being printed.
bool PageRun::dotCommand(std::string_view text) {
  Workspace& ws = pc_.ws;
  if (text.empty() || text[0] != '.') return false;
  const std::string t = upperAscii(trimBlanks(text));
  struct Code {
    const char* spaced;
    const char* packed;
    Text Workspace::*code;
  };
  static const Code kCodes[] = {
      {".CPI 10", ".CPI10", &Workspace::cpi10Code}, {".CPI 12", ".CPI12", &Workspace::cpi12Code},
      {".CPI 17", ".CPI17", &Workspace::cpi17Code}, {".LPI 6", ".LPI6", &Workspace::lpi6Code},
      {".LPI 8", ".LPI8", &Workspace::lpi8Code},
  };
  for (const Code& k : kCodes) {
    if (t != k.spaced && t != k.packed) continue;
    // The expansion is done in a copy, so the setting in the workspace stays as typed. The code is
    // sent while the row is still being built, so it goes out before the whole row, even from a
    // cell in the middle.
    Text code = ws.*(k.code);
    expandCodes(pc_, code);
    send(code.view());
    rowActed_ = true;
    return true;
  }
  if (t == ".PA" || (startsWith(t, ".CP") && t.size() >= 4)) {
    // In the frame a page break would start the frame again without end.
    // With no paging a conditional break has all the room it needs.
    const bool conditional = t != ".PA";
    // With a limit of 56 and 50 lines counted, 56 - 50 - 1 = 5 lines are left after this row: .CP
    // 5 goes on, .CP 6 breaks.
    if (!inFrame_ && !footingPass_ &&
        (!conditional ||
         (bodyLimit_ != 0 && numberAfter(std::string_view(t).substr(3)) > bodyLimit_ - count_ - 1)))
      breakPending_ = true;
    rowActed_ = true;
    return true;
  }
  return startsWith(t, ".CP");
}

void PageRun::placeCell(int col, int row, int w, int pos) {
  Workspace& ws = pc_.ws;
  if (ws.cellType == 0) return;
  const bool text = ws.cellType == ws.typeText;
  // Tested before the width, so a text cell in a column of width 0 can still carry a printer
  // command.
  if (text && dotCommand(ws.cellText.view())) return;
  if (w == 0) return;
  if (isTrue(ws, ws.globalFormulas) && (text || ws.cellType == ws.typeFormula)) {
    std::string s = text ? "\"" + ws.cellText.str() : decodedCellText(pc_);
    if (ws.cellProtected == 1) s = "[P]" + s;
    placeText(std::move(s), ws.justL, col, row, w, pos);
    return;
  }
  // 1 and 3 are the values the cell listing shows as P and B; 2, hidden on the screen only, is
  // printed.
  if (ws.cellHidden == 1 || ws.cellHidden == 3) return;
  if (text) {
    if (isKeywordText(ws.cellText.view())) {
      expandKeyword(pc_);
      rowActed_ = true;
    }
    placeText(ws.cellText.str(), ws.effectiveJust, col, row, w, pos);
    return;
  }

  // formatNumber fits its result to fieldWidth, so the width is set first. It can also change
  // cellType, which is why the type is tested again below.
  ws.fieldWidth = static_cast<int16_t>(w);
  formatNumber(pc_);
  std::string f = ws.formatted.str();
  if (ws.cellType == ws.typeText) {  // a formula showing the text of another cell
    if (dotCommand(f)) return;
    if (isKeywordText(f)) {
      rowActed_ = true;
      // expandKeyword works on cellText, so the formula's text is put there and the result read
      // back.
      ws.cellText = f;
      expandKeyword(pc_);
      f = ws.cellText.str();
    }
    placeText(std::move(f), ws.effectiveJust, col, row, w, pos);
    return;
  }
  int n = 0;
  std::string dot;
  if (f == "[NOLF]") {
    placeText(" ", ws.effectiveJust, col, row, w, pos);
    return;
  }
  // The formatter's keywords are turned into the dot commands they match, so both forms act
  // through dotCommand.
  if (f == "[PAGE]")
    dot = ".PA";
  else if (keywordWithNumber(f, "[PAGE(", &n))
    dot = ".CP " + std::to_string(n);
  else if (keywordWithNumber(f, "[CPI(", &n))
    dot = ".CPI " + std::to_string(n);
  else if (keywordWithNumber(f, "[LPI(", &n))
    dot = ".LPI " + std::to_string(n);
  if (!dot.empty()) {
    rowActed_ = true;
    // A number that dotCommand has no code for, such as .LPI 7, comes back false and is printed as
    // text.
    if (!dotCommand(dot)) placeText(dot, ws.effectiveJust, col, row, w, pos);
    return;
  }
  placeNumber(std::move(f), ws.effectiveJust, ws.graphKind, w, pos);
}

void PageRun::placeText(std::string text, int just, int col, int row, int w, int pos) {
  Workspace& ws = pc_.ws;
  const int len = static_cast<int>(text.size());
  if (just == ws.justR) {
    // The end of a long text stays in the cell: ABCDEFG in 4 places shows DEFG, then C, B and A go
    // leftwards until one meets a character or firstPos_.
    const int keep = std::min(len, w);
    write(pos, blanks(w - keep) + text.substr(static_cast<size_t>(len - keep)));
    // What did not fit goes into the blanks to the left, right to left.
    int p = pos - 1;
    for (int i = len - keep - 1; i >= 0 && p >= firstPos_; --i, --p) {
      if (p - 1 >= static_cast<int>(line_.size()) || line_[static_cast<size_t>(p - 1)] != ' ')
        break;
      line_[static_cast<size_t>(p - 1)] = text[static_cast<size_t>(i)];
    }
    return;
  }
  if (just == ws.justC) {
    const int keep = std::min(len, w);
    std::string piece = blanks((w - keep) / 2) + text.substr(static_cast<size_t>(len - keep));
    piece.resize(static_cast<size_t>(w), ' ');
    write(pos, piece);
    return;
  }
  // Text of 20 in a 9-wide column with two empty 9-wide neighbours gets 27 places, even beyond the
  // last column of the range; when a filled cell comes first, the text is cut there.
  int room = w;
  for (int c2 = col + 1; len > room && c2 <= ws.maxCols && c2 <= kMaxColsLimit; ++c2) {
    if (!cellHoldsNothing(pc_, c2, row)) break;
    room += std::max<int>(0, ws.colWidth[c2]);
  }
  text.resize(static_cast<size_t>(room), ' ');
  write(pos, text);
}

void PageRun::placeNumber(std::string s, int just, int graph, int w, int pos) {
  Workspace& ws = pc_.ws;
  const bool right = just == ws.justR;
  // The length of the formatted string is the length of the bar, as each character is replaced by
  // the graph character. A bar too long is cut to w with < or > at the cut end.
  if (graph >= 1 && graph <= 3) {
    const int16_t chars[] = {ws.graph1PrintChar, ws.graph2PrintChar, ws.graph3PrintChar};
    std::fill(s.begin(), s.end(), static_cast<char>(static_cast<uint8_t>(chars[graph - 1])));
    if (static_cast<int>(s.size()) > w) {
      s = right ? "<" + s.substr(0, static_cast<size_t>(w - 1))
                : s.substr(0, static_cast<size_t>(w - 1)) + ">";
    }
  }
  // A number too wide is filled with < and not cut, since a shortened number would read as another
  // value.
  if (static_cast<int>(s.size()) > w) {
    s = s == "ERROR" ? s.substr(0, static_cast<size_t>(w))
                     : std::string(static_cast<size_t>(w), '<');
  }
  // With w 9 and 123 there are 6 free places: 0 go before the number at the left, 6 at the right,
  // 3 in the centre.
  const int free = w - static_cast<int>(s.size());
  writeField(pos, w, static_cast<size_t>(just == ws.justL ? 0 : right ? free : free / 2), s);
}

}  // namespace plix
