// print/page_run.h: the machinery of one print run, shared by the picture
// of the sheet (print/page_layout.h) and the cell listing
// (print/cell_listing.h): sending through the output routine, counting the
// lines of a page, ending pages (footing rows, filler lines, the eject or the
// pause) and starting them (top margin, column-letter line, heading rows),
// and building the printed line of one sheet row.
//
// A line of a sheet row: printerOffset blanks, with B the row number in five
// places, then each column's piece in its width.  Left-justified text runs
// on over the empty cells to its right (up to the sheet's last column);
// right-justified text too long for its column writes what does not fit into
// the blanks to its left; numbers too wide print as "<" in the whole width;
// bars are drawn with their print character; KEYWORD( fields are filled in;
// hidden columns and cells give nothing; dot commands (.CPI n, .LPI n, .PA,
// .CP n, and the print keywords of formulas turned into them) act instead of
// printing.  With globalFormulas, formulas and texts print as entered.
//
// Rows are printed from the line buffer in strips of printerWidth
// characters; a row with a NOPRINT cell is neither printed nor counted, a
// row with a NOLF cell ends with a carriage return only and is not counted.
//
// Frame lines (the column-letter line, heading rows and footing rows) are
// counted like the others but never end a page themselves, and .PA or .CP in
// them is ignored: a frame that fills the page makes that page over-full
// rather than ending pages without end.
//
// The bytes go through one PrintOutput (print/print_output.h): finish()
// writes what waits at the end.  A row is built once per run: its line is
// kept and reused for the strips to its right, the other copies and the
// frame, unless a dot command or a keyword acted in it (those depend on the
// page or act as they are met).
//
// The run ends at once (PageRun::Stop is thrown) when printAborted is set
// after a send, or when Escape or keyAbort2 is typed (after an eject unless
// P).
//
// Reads:  the cells, colWidth, maxCols, maxRows, printerWidth, linesPerPage,
//         printerOffset, topMargin, headingTop/Bottom, footingTop/Bottom,
//         globalFormulas, the control strings and the line and page
//         sequences, graph1PrintChar .. graph3PrintChar, keyEsc, keyAbort2.
// Writes: pageNumber, rowNoPrint, rowNoLineFeed, printOut, printAborted, the
//         current-cell members, fieldWidth, formatted, workText (formatter),
//         fmlText, msgNo, the message rows.
// On failure: errors inside the cell routines are trapped by them; an
//         output failure sets printAborted, which ends the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/print_options.h"
#include "print/print_output.h"

namespace plix {

struct Pc;

class PageRun {
 public:
  // Thrown to end the run at once; stoppedByUser tells a typed stop key from
  // an output that failed.
  struct Stop {
    bool stoppedByUser;
  };

  PageRun(Pc& pc, const PrintArea& area, const PrintOptionSet& options, bool listing);

  // One copy starts: strip 1, page 1, nothing counted; the body limit.
  void startCopy();
  // Sends text through the output routine; throws Stop when printAborted.
  void send(std::string_view text);
  // Writes what the output routine holds; throws Stop when that fails.
  void finish();
  // Escape or keyAbort2 typed: the eject (unless P), then throws Stop.
  void pollStop();

  // The page-end routine: ends a page that holds lines (footing, eject or
  // pause); the next page's top follows with its first line (beforeLine),
  // so a print whose body ends at a page end ends with that page's eject.
  void pageEnd();
  // Before a line is printed: the top of a page ended and not yet begun.
  void beforeLine();
  // A page was just ended and nothing has been printed on the next one: no
  // line end between strips and no final eject are owed.
  bool pageJustEnded() const { return freshPage_; }
  // The last footing of a strip.
  void lastFooting();
  // Counts lines printed; at the body limit (or a break pending) the page
  // ends, unless the lines belong to the frame.
  void countLines(int n);

  // Builds sheet row `row` into the line buffer and prints it.
  void printRow(int row);
  // The rows of the area in order, without the heading and footing rows.
  void printBody();

  // Strips: the start column of the strip being printed, and whether a line
  // had text beyond it.
  void nextStrip();
  bool moreToTheRight() const { return more_; }
  void clearMore() { more_ = false; }

  const PrintOptionSet& options() const { return opt_; }
  int lineCount() const { return count_; }

 private:
  void pageTop();
  bool pageBreak();  // the eject, or the pause (false: Escape at the pause)
  void printFrameRows(int first, int last);
  void borderLine();
  void outputLine();

  void buildRow(int row);
  void placeCell(int col, int row, int width, int pos);
  bool dotCommand(std::string_view text);
  void placeText(std::string text, int just, int col, int row, int width, int pos);
  void placeNumber(std::string text, int just, int graph, int width, int pos);
  void write(int pos, std::string_view piece);
  // Writes a field of `width` blanks at `pos` with `text` `lead` places in,
  // as write() of the padded piece would.  REQUIRES: lead + text.size() <= width.
  void writeField(int pos, int width, size_t lead, std::string_view text);

  // A row's line as built, with its NOPRINT and NOLF marks.
  struct BuiltRow {
    bool known = false;
    bool noPrint = false, noLineFeed = false;
    std::string line;
  };

  Pc& pc_;
  PrintOutput out_;
  PrintArea area_;
  PrintOptionSet opt_;
  bool listing_;
  int stripStart_ = 1;
  int bodyLimit_ = 0;
  int count_ = 0;
  bool more_ = false;
  bool breakPending_ = false;
  bool footingPass_ = false;
  bool inFrame_ = false;
  bool ejectOwed_ = false;       // the last footing ended a page that was not ejected
  bool freshPage_ = false;       // a page ended, nothing printed since
  bool topOwed_ = false;         // the fresh page's top is still to come
  std::string line_;             // the line buffer
  int firstPos_ = 1;             // the first position of a cell in the line
  bool rowActed_ = false;        // a dot command or keyword acted in the row being built
  std::vector<BuiltRow> built_;  // by row number
};

}  // namespace plix
