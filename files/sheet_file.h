// files/sheet_file.h: the sheet file, the spreadsheet's own text file: its
// writer and the pieces of its reader.  Save writes a whole sheet with
// writeSheetFile; Load (files/load_command.h) reads one with the functions
// below, choosing per cell group what to keep.
//
// The file, line by line (every line ends with CR LF):
//   "PLIX 3.0"
//   per non-empty cell, row by row, then column by column within a row:
//     column, row, the attribute line, line A, line B
//   "END"
//   the width of each column from 1 to the highest used column
//   "END"
//   31 settings lines (sheetSettings below)
// Numbers are decimal text with no blanks; a value uses "E" and an exponent
// where 14 digits do not hold it without one.  The attribute line is a
// 15-character field with its trailing blanks removed: position 1 the type
// (T, V, F), 2 justification (L R C), 3 decimals ("0".."=" for 0..13, F, S),
// 4 commas, 5 graphics (N 1 2 3), 6 dollar, 7 parentheses, 8 percent (N Y),
// 9 external reference (Y), 10 hidden (P S B), 11 protected (Y), 12 zero as
// blank (N Y); a blank leaves the attribute to the sheet default.
// Line A is a text cell's text or a value/formula cell's value; line B the
// external reference (when position 9 is "Y" on a text or value cell), else
// a value's or formula's entry as the user reads it, else empty.
//
// Reading is tolerant: leading blanks before a number are skipped, reading
// stops at the first character that cannot continue it, and unreadable text
// reads as 0; so does a number too large for the decimal type.  Every line
// read is cut to 255 characters (and counted, where the caller asks).
//
// Reads (writing): the cells through RETRIEVE and DECODE, usedCols,
//         usedRows, colWidth and the settings members.
// Writes (reading): the current-cell members (decodeCellGroup), fmlText,
//         encIsConst and refOutOfRange (ENCODE), colWidth (readColumnWidths)
//         and the settings members (readSheetSettings).
// On failure: every function here raises the platform's errors (disk
//         errors as PlixError) and is meant to run inside its caller's trap;
//         a write abandoned half-way leaves what was written in the file.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace plix {

struct Pc;
struct Workspace;
class Decimal;

inline constexpr std::string_view kSheetSignature = "PLIX 3.0";
inline constexpr std::string_view kNotSheetText = "File is not a PLIX spreadsheet.";
inline constexpr std::string_view kEndLine = "END";
inline constexpr int kSettingsLines = 31;
inline constexpr int kMaxColumnWidth = 255;  // wider widths read are cut to this

// --- Numbers -------------------------------------------------------------------

// The tolerant reading of a number line.  Never raises: unreadable text and
// numbers beyond the decimal type's range read as 0.  *used (optional)
// receives the characters taken, blanks before the number included (0 when
// no number was read).
Decimal fileNumber(std::string_view text, size_t* used = nullptr);
// An integer line: the nearest whole number, held to -32768 .. 32767.
int fileInteger(std::string_view text);
// A value as written: the shortest exact digits, "E" and the exponent where
// needed, no blanks ("5", "-.5", "1.2345678901234E+20").
std::string valueText(const Decimal& value);

// --- Writing -------------------------------------------------------------------

// The attribute line of the current cell (cellType and the attribute
// members), trailing blanks removed.
std::string attributeLine(const Workspace& ws);
// The 31 settings lines, in their order.
std::string settingsLine(const Workspace& ws, int lineNo);

// Writes the whole sheet to the open output file fileNo: signature, cells,
// widths, settings.  After each row it shows the coordinate of the next row
// in the corner of the entry row.  Leaves the file open.  Without settings
// the file ends after the widths' "END" (a reader keeps its own settings).
void writeSheetFile(Pc& pc, int fileNo, bool withSettings = true);

// --- Reading -------------------------------------------------------------------

// Whether bytes are a whole sheet file as writeSheetFile writes one: the
// signature, cell groups of five lines up to "END", widths up to "END",
// the settings lines, every line ended by CR LF, nothing after them.  A
// file cut off anywhere is not whole.
bool isWholeSheetFile(std::string_view bytes);

// A first line that makes a file a sheet file: "PLIX..." (but not exactly
// "PLIX.MSG", the message file) or "TRIVOLA...".
bool acceptsSignature(std::string_view firstLine);

// The next line of input file fileNo, cut to 255 characters; false at the
// end of the file.  *cutLines (optional, here and below) is raised by one for
// each line that was cut.
bool readSheetLine(Pc& pc, int fileNo, std::string* line, int* cutLines = nullptr);
// The same, for every line of a load.
bool readSheetLine(Pc& pc, int fileNo, Text* line, int* cutLines = nullptr);
// The next count lines into *lines[0] .. *lines[count - 1], as readSheetLine
// reads them one by one; false when the file ended first.
bool readSheetLines(Pc& pc, int fileNo, Text* const* lines, int count, int* cutLines = nullptr);

// The five lines of one cell group, as read.
struct CellGroupLines {
  Text col, row, attr, lineA, lineB;
};

// Rebuilds the current cell from a group's attribute line and lines A and
// B: cellType, the attribute members and attrWord1/2, cellValue, cellText,
// cellExtRef (cellHasExtRef 0 until the store writes it); cellCompiled and
// cellAux are emptied.  A type letter other than T, V, F gives a cell
// without type or attributes.  A value or formula entry goes through ENCODE:
// it becomes a value cell when ENCODE finds a plain constant and the whole
// entry reads as one number, a formula cell otherwise.
void decodeCellGroup(Pc& pc, std::string_view attr, std::string_view lineA, std::string_view lineB);

// After the cells' "END": reads width lines up to the next "END" (or the end
// of the file); line n sets colWidth(n) for n up to maxCols (negative widths
// read as 0, wider ones as kMaxColumnWidth); further lines are ignored.
// False when the file ended first.  *cutLines (optional) counts the lines
// cut to 255 characters; *columns (optional): how many columns got a width.
bool readColumnWidths(Pc& pc, int fileNo, int* cutLines = nullptr, int* columns = nullptr);

// Takes settings line lineNo (1..31) as read into its member.  Coordinates
// are held inside the sheet (a title row or column of 0 means none), flags
// read as 0 or 1, decimals 0..15; a three-state line or a graphics line that
// matches none of its forms leaves its member as it was.
void takeSettingsLine(Workspace& ws, int lineNo, std::string_view line);
// Reads the settings lines in order, up to 31 or the end of the file:
// settings the file does not hold keep their values.
void readSheetSettings(Pc& pc, int fileNo, int* cutLines = nullptr);

}  // namespace plix
