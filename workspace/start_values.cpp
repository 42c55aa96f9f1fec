// workspace/start_values.cpp: the main program's constants and built-in settings.
#include "workspace/start_values.h"

#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The codes of letters, digits and characters, the justification and type
// codes, and the database file's marks.
void fillCodes(Workspace& ws) {
  ws.trueValue = 1;
  ws.falseValue = 0;
  int16_t* letters[] = {
      &ws.letterA, &ws.letterB, &ws.letterC, &ws.letterD, &ws.letterE, &ws.letterF, &ws.letterG,
      &ws.letterH, &ws.letterI, &ws.letterJ, &ws.letterK, &ws.letterL, &ws.letterM, &ws.letterN,
      &ws.letterO, &ws.letterP, &ws.letterQ, &ws.letterR, &ws.letterS, &ws.letterT, &ws.letterU,
      &ws.letterV, &ws.letterW, &ws.letterX, &ws.letterY, &ws.letterZ};
  for (int i = 0; i < 26; ++i) *letters[i] = static_cast<int16_t>('A' + i);
  ws.digit0 = '0';
  ws.digit1 = '1';
  ws.digit2 = '2';
  ws.digit3 = '3';
  ws.digit9 = '9';
  ws.charMinus = '-';
  ws.charEquals = '=';
  ws.parenOpenCode = '(';
  ws.parenCloseCode = ')';
  ws.keySpace = ' ';
  ws.justC = 1;
  ws.justR = 2;
  ws.justL = 3;
  ws.typeText = 1;
  ws.typeValue = 2;
  ws.typeFormula = 3;
  ws.refMark = std::string_view("\xFF", 1);
  ws.dbNumericMark1 = '$';
  ws.dbNumericMark2 = '%';
  ws.dbNumericMark3 = '!';
  ws.dbDeletedMark = '*';
  ws.dbEndMark = 0x7F;
}

// The key codes, and the keys that cut a sheet redraw short.
void fillKeys(Workspace& ws) {
  ws.keyEsc = keycode::kEsc;
  ws.keyEnter = keycode::kEnter;
  ws.keyAbort2 = keycode::kAbort2;
  ws.keyAccept2 = keycode::kAccept2;
  ws.keyLeft = keycode::kLeft;
  ws.keyLeft2 = keycode::kLeft2;
  ws.keyRight = keycode::kRight;
  ws.keyLeftArrow = keycode::kLeftArrow;
  ws.keyRightArrow = keycode::kRightArrow;
  ws.keyUp = keycode::kUp;
  ws.keyDown = keycode::kDown;
  ws.keyInsert = keycode::kInsert;
  ws.keyDeleteChar = keycode::kDeleteChar;
  ws.keyClearToEnd = keycode::kClearToEnd;
  ws.oneKeyA = '/';
  ws.oneKeyB = '+';
  ws.oneKeyC = '"';

  // The keys that cut a sheet redraw short: movement, the menu and Esc.
  const int16_t interrupt[kInterruptKeys] = {keycode::kUp,        keycode::kDown,
                                             keycode::kLeftArrow, keycode::kRightArrow,
                                             keycode::kPgUp,      keycode::kPgDn,
                                             keycode::kLeft2,     keycode::kEnd,
                                             keycode::kEsc,       '/',
                                             keycode::kEnter,     keycode::kRight,
                                             keycode::kLeft,      keycode::kF1,
                                             keycode::kAbort2,    keycode::kInsert,
                                             keycode::kDeleteChar};
  for (int i = 0; i < kInterruptKeys; ++i) ws.interruptKeys[i + 1] = interrupt[i];
}

// The file numbers, the control texts, the store's bounds and the month names.
void fillFilesAndTexts(Workspace& ws) {
  // File numbers: the command's file, the side files, and the two files the
  // main program keeps open for the whole run.
  ws.fileNo = 1;
  ws.extRefFileNo = 2;
  ws.dbHeaderFileNo = 3;
  ws.dbDataFileNo = 4;
  ws.dbIndexFileNo = 5;
  ws.msgFile = 14;
  ws.recBufFileNo = 15;

  ws.beep = "\x07";
  ws.lineEnd = "\r\n";
  ws.carriageReturn = "\r";
  ws.lineFeed = "\n";
  ws.pageEject = "\x0C";
  // The store's memory: the machine's block of 32717 records, in 16-byte units.
  ws.storeBase = 0;
  ws.memoryTop = static_cast<int16_t>(32700 + 17);
  ws.zeroRec = std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);

  static constexpr const char* kMonths[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
  for (int i = 0; i < 12; ++i) ws.monthName[i + 1] = kMonths[i];
}

void fillConstants(Workspace& ws) {
  fillCodes(ws);
  fillKeys(ws);
  fillFilesAndTexts(ws);
}

// The built-in settings: what a profile leaves unwritten (the table of
// workspace/settings.h), and the settings no profile line names.
void fillSettings(Workspace& ws) {
  fillBuiltInSettings(ws);
  ws.scrWidth = 80;
  ws.printDestination = "P";
  ws.pageNumber = 1;
  ws.cursorTop = 6;
  ws.cursorBottom = 7;
  ws.playbackDelay = 0;
  ws.memWarnCount = 0;
}

// The screen rows of the built-in layout "DME".
void fillLayout(Workspace& ws) {
  // The rows must agree with the last branch of SCRLINES. With 25 lines the sheet area starts at
  // row 1, the messages take rows 23 and 24, the entry row is 25 and sheetRowsShown is 21. Frozen
  // titles are not subtracted here.
  const int lines = ws.screenLines;
  ws.displayTopRow = 1;
  ws.entryRow = static_cast<int16_t>(lines);
  ws.messageRow = static_cast<int16_t>(lines - 2);
  ws.sheetRowsShown = static_cast<int16_t>(lines - 4 < ws.maxRows ? lines - 4 : ws.maxRows);
}

}  // namespace

// fillLayout goes last because it reads screenLines and maxRows, which fillSettings sets. Calling
// this again on a workspace in use puts changed settings back to their built-in values.
void fillStartValues(Workspace& ws) {
  fillConstants(ws);
  fillSettings(ws);
  fillLayout(ws);
}

}  // namespace plix
