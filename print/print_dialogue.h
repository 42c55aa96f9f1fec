// print/print_dialogue.h: the questions of Print on the entry row, each
// answer a word of the command path (/Print,ALL,80,58, ...):
//    2 the range (ALL: the used range)          message 88
//    3 the width, 1 to 999                      message 15
//    4 lines per page (0: no paging)            message 16
//    5 the options (print/print_options.h)      message 68
//    6 S: setup keys, read one by one until ENTER; a first key A, B or C
//      takes the printer's 10, 12 or 17 cpi string  message 18
//    7 O: offset, 8 M: copies, 9 T: top margin   messages 46, 64, 65
//   10, 11 H: first and last heading row         messages 66, 67
//   12, 13 F: first and last footing row         messages 70, 71
//   14 Printer or Disk                          message 57
//   15 D: the file name (ENTER alone, or a bare drive, lists the files)
//   16 "File exists. Overwrite or Backup?"
// Escape at any question after the range starts again at the range; Escape
// or the back key at the range leaves; the back key goes back one question
// (to the options from 6 to 14, to the destination from the file name).
// Wrong option letters, a first heading or footing row below 1 (or beyond
// the sheet) or a last one before the first, and a destination other than
// P or D beep and ask again; a width of 0 asks again without a beep.  A
// print file name that is a directory, a device or a read-only file is
// refused with a message and asked again.
//
// The answers go into the workspace as they are accepted, and stay for the
// next Print and for the profile.
//
// Reads:  printerWidth, linesPerPage, printOptions, printerOffset, copies,
//         topMargin, headingTop/Bottom, footingTop/Bottom, printerName,
//         cpi10Code, cpi12Code, cpi17Code, usedCols, usedRows, maxRows, the
//         key codes.
// Writes: the settings above, printDestination, pathWord, pathDepth, range,
//         usedRange, workText, msgNo, msgText, cmdKey, the entry and message
//         rows (and DISKDIR's listing in the sheet area).
// On failure: the screen and keyboard routines trap their own errors; the
//         dialogue then goes on with whatever key was read last.
#pragma once

#include <string>

#include "print/print_options.h"

namespace plix {

struct Pc;

struct PrintAnswers {
  PrintArea area;
  std::string setup;  // the setup text (bracket codes of a cpi string expanded)
  bool toDisk = false;
  std::string fileName;  // toDisk: the print file, as typed
  bool backup = false;   // toDisk: keep the old file under its backup name
};

// Asks the questions; false when the user left at the range.
bool askPrintQuestions(Pc& pc, PrintAnswers* answers);

}  // namespace plix
