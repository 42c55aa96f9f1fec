// workspace/workspace.h: the workspace record, the one body of state that the
// main program (plix2) and the command programs (plix3, plix4) share.
//
// Every member keeps one name everywhere (the conventions' name for it), so
// one search finds the word in code, tests and notes.  The record is a plain, trivially
// copyable struct of fixed-size fields (integers are 16-bit signed, flags hold
// exactly 1 or 0, texts are plix::Text, arrays have their maximum size and are
// indexed from 1 where the field comment says so: element 0 is then unused).  It
// lives inside the mapped Machine (machine/machine.h) and so survives the
// hand-over between programs; it never holds a pointer.
//
// Ownership: the main program creates and fills the record
// (workspace/start_values.h); each member is set by the module that owns its
// meaning and only read by the others.  Members marked "read only" are
// constants of the main program.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/decimal.h"
#include "base/text.h"

namespace plix {

inline constexpr int kMaxCells = 16384;    // cells in a sheet, at most
inline constexpr int kMaxColsLimit = 255;  // columns "A" .. "IU"
inline constexpr int kMaxRowsLimit = 9999;
inline constexpr int kMinScreenWidth = 40, kMaxScreenWidth = 132;
inline constexpr int kMinScreenLines = 7, kMaxScreenLines = 32;
inline constexpr int kPathWords = 16;      // pathWord(1..16)
inline constexpr int kTransSlots = 50;     // key and print translation tables
inline constexpr int kInterruptKeys = 17;  // interruptKeys(1..17)
inline constexpr int kMaxDbFields = 64;    // fields of a database header
inline constexpr int kRecBufBytes = 200;   // recBuf; recByte(1..180)

struct Workspace {
  // --- 1. Hand-over and constants ---------------------------------------
  int16_t workspaceActive;  // read only: 1 while the main program has handed over
  int16_t cmdKey;           // last key read; on entry, the command letter
  int16_t trueValue;        // read only: 1
  int16_t falseValue;       // read only: 0
  int16_t letterA, letterB, letterC, letterD, letterE, letterF, letterG, letterH, letterI, letterJ,
      letterK, letterL, letterM, letterN, letterO, letterP, letterQ, letterR, letterS, letterT,
      letterU, letterV, letterW, letterX, letterY, letterZ;  // read only: 65 .. 90
  int16_t digit0, digit1, digit2, digit3, digit9;            // read only: '0' '1' '2' '3' '9'
  int16_t charMinus;                                         // read only: '-'
  int16_t charEquals;                                        // read only: '='
  int16_t parenOpenCode;                                     // read only: '('
  int16_t parenCloseCode;                                    // read only: ')'
  int16_t keySpace;                                          // read only: ' '
  int16_t justC, justR, justL;               // read only: justification codes 1, 2, 3
  int16_t typeText, typeValue, typeFormula;  // read only: cell type codes (1..7)
  Text refMark;                              // read only: one character, code 255
  // Database file marks (main program's constants, read only).
  uint8_t dbNumericMark1, dbNumericMark2, dbNumericMark3;  // besides '#'
  uint8_t dbDeletedMark;                                   // first byte of a deleted index record
  uint8_t dbEndMark;                                       // first byte of the end-of-index record

  // --- 2. Key codes (read only) ------------------------------------------
  int16_t keyEsc, keyEnter, keyAbort2, keyAccept2, keyLeft, keyLeft2, keyRight, keyLeftArrow,
      keyRightArrow, keyUp, keyDown, keyInsert, keyDeleteChar, keyClearToEnd;
  int16_t oneKeyA, oneKeyB, oneKeyC;  // first characters that end a one-key answer

  // --- 3. Screen geometry, layout and output -----------------------------
  int16_t scrWidth;                  // 40..132; 40 or less selects the 40-column handling
  int16_t configuredWidth;           // width chosen in Configure (0 = never set)
  int16_t screenLines;               // 7..32, 25 by default
  int16_t screenFitsTerminal;        // bit 1 the width, bit 2 the lines follow the terminal's size
  Text layoutOrder;                  // "DME", "DEM", "MDE", "MED", "EDM" or "EMD"
  int16_t displayTopRow;             // derived by SCRLINES: the sheet's column border row
  int16_t messageRow;                // derived: first of the two message rows
  int16_t entryRow;                  // derived: the entry row
  int16_t sheetRowsShown;            // derived: screenLines - 4, at most maxRows
  int16_t displayMode;               // 1 direct video memory, 2 BIOS strings, else BIOS chars
  int16_t scrRow, scrCol, scrColor;  // the output register
  Text prtText;                      // the text to write
  int16_t inputCol;                  // screen column where the edited field starts
  int16_t borderColor, displayColor, messageColor, entryColor, cursorColor, helpColor, protectColor,
      graph1Color, graph2Color, graph3Color;
  int16_t recolorOnly;              // flag: repaint attributes, keep characters
  int16_t clearInCurrentColor;      // flag for CLRSCRN
  int16_t cursorFollows;            // flag: the cursor follows written text
  int16_t cursorTop, cursorBottom;  // scan lines of the normal cursor
  int16_t insertMode;               // flag of the line editor; tall cursor
  int16_t redrawPending;            // 1: the main program redraws the screen on return
  int16_t bordersDrawn;             // flag: false forces the borders to be drawn again
  int16_t bordersShown;             // flag: row and column borders are shown at all
  int16_t pathDepth;                // words 1 .. pathDepth-1 of pathWord are shown
  Text pathWord[kPathWords + 1];    // pathWord(1..16)
  int16_t monochrome;               // flag: the display shows no colour
  int16_t cursorShapeAdjust;        // flag: set the cursor shape after a mode change
  int16_t cursorStyle;              // profile OLD CURSOR (0) / SMART CURSOR (2); 1 normal

  // --- 4. Sheet dimensions, window and cursor -----------------------------
  int16_t maxCols;                         // 1..255
  int16_t maxRows;                         // 1..9999; maxCols * maxRows <= 16384
  int16_t usedCols, usedRows;              // highest column and row written since clearing
  int16_t curCol, curRow;                  // the current cell
  int16_t windowLeftCol, windowTopRow;     // first scrolling column and row shown
  int16_t firstScrollCol, firstScrollRow;  // first column/row after the titles
  int16_t markedCol, markedRow;            // the cell last drawn as the cursor
  int16_t titleColFirst, titleColCount, titleRowFirst, titleRowCount;
  int16_t colWidth[kMaxColsLimit + 1];  // colWidth(1..255)
  int16_t defColWidth;                  // 0 means 11 (9 on a 40-column screen)
  int16_t sheetChanged;                 // flag: a cell was written since saving/clearing
  int16_t recomputePending;             // flag: asks the main program to recompute
  int16_t lastVisibleCol;               // last scrolling column drawn in the border
  int16_t spillWidth;                   // screen columns a drawn cell's text took beyond it
  int16_t sizeChanged;                  // plix3's flag: Configure changed the sheet size

  // --- 5. Cell store bookkeeping ------------------------------------------
  int16_t cellIndex[kMaxCells];  // per cell: 0, or its first record (see the store)
  int16_t storeBase;             // read only: where the store's memory begins (16-byte units)
  int16_t memoryTop;             // read only: where usable memory ends (16-byte units)
  int16_t storeRecs;             // records the store may hand out (1 .. storeRecs-1)
  int16_t memAvail;              // free records; 0 when exhausted
  int16_t freeHint;              // where the next free-record search begins
  int16_t memFull;               // flag: a write found the store exhausted
  int16_t memWarnCount;          // writes until the free memory is shown again
  int16_t keepCompiled;          // flag: formulas keep compiled forms, values their value
  int16_t updateValueOnly;       // flag: the next write replaces only the value
  uint8_t recBuf[kRecBufBytes];  // the record buffer; recByte(i) is recBuf[i-1]
  Text zeroRec;                  // 16 bytes of 0, the image of a free record

  // --- 6. The current cell -------------------------------------------------
  int16_t cellRecNo;             // first record of the cell (0 = empty)
  int16_t cellType;              // 0 none, or typeText / typeValue / typeFormula
  Decimal cellValue;             // the value; the error marker for a failed formula
  Text cellText;                 // label, digits of a value, or encoded formula
  Text cellCompiled;             // compiled form of a formula; empty if none
  Text cellExtRef;               // the external reference
  int16_t cellHasExtRef;         // 1 when the stored record carries one
  Text cellAux;                  // compiled form standing in for an error formula
  int16_t attrWord1, attrWord2;  // packed attribute words (0 = none)
  int16_t cellJust;              // 0 unset, 1 centre, 2 right, 3 left
  int16_t cellCommas, cellDollar, cellParen, cellPercent, cellZeroBlank;  // 0/1/2
  int16_t cellGraph;      // 0 unset, 1 none, 2..4 bar graph 1..3
  int16_t cellHidden;     // 0 unset, 1 print, 2 screen, 3 both
  int16_t cellProtected;  // 1 protected
  int16_t cellDecimals;   // -1 unset, 0..13, 14 floating, 15 scientific

  // --- 7. Encoded text, ranges and references -----------------------------
  Text fmlText;                // text that ENCODE and DECODE convert in place
  int16_t encIsConst;          // flag: the text held no token and no capital word
  int16_t refOutOfRange;       // flag: a reference beyond the sheet was met
  Text coordText;              // a coordinate as letters and digits
  Text range;                  // last range entered: 9 encoded bytes, "ALL" or "VALUES"
  Text usedRange, wholeRange;  // encoded ranges of the used area and the sheet
  int16_t allowValues;         // flag: the range prompt accepts "VALUES"

  // --- 8. Defaults and formatting -------------------------------------------
  int16_t defDecimals;  // 2; 14 floating, 15 scientific
  int16_t defJust, defCommas, defDollar, defParen, defPercent, defZeroBlank, defGraphics;
  int16_t negOpen, negClose;  // characters around a negative number in brackets
  int16_t graph1ScreenChar, graph2ScreenChar, graph3ScreenChar;
  int16_t graph1PrintChar, graph2PrintChar, graph3PrintChar;
  int16_t fieldWidth;     // formatter: the width to format for
  int16_t effectiveJust;  // formatter: the justification that applies
  int16_t graphKind;      // formatter: the bar graph that applies (0..3)
  Text formatted;         // formatter: the text

  // --- 9. Recomputation settings --------------------------------------------
  int16_t manualCalculation, globalFormulas, calculationOrder, iterations;

  // --- Formula translation ----------------------------------------------------
  int16_t formulaError;  // flag: the text is not a valid formula (msgNo says why)
  Text compiled;         // the translator's result

  // --- 10. Print settings and registers ---------------------------------------
  int16_t printerWidth, linesPerPage;
  Text printOptions;  // option letters last entered
  int16_t printerOffset, topMargin, copies;
  int16_t headingTop, headingBottom, footingTop, footingBottom;
  int16_t pageNumber;                 // page being printed; 1 when plix3 hands back
  Text printDestination;              // "P" printer or "D" disk
  Text printOut;                      // text to send to the printer
  int16_t printAborted;               // flag
  int16_t rowNoPrint, rowNoLineFeed;  // flags set by the formatter
  Text printerInit, printerName;
  Text cpi10Code, cpi12Code, cpi17Code, lpi6Code, lpi8Code;
  Text lineEnd, carriageReturn, lineFeed, pageEject;
  int16_t printTransCode[kTransSlots + 1];  // print translation, 1..50; 0 = free
  Text printTransText[kTransSlots + 1];

  // --- 11. Sort settings -------------------------------------------------------
  int16_t sortCaseMode;  // 0 case sensitive, 1 "Aa", 2 ignore case
  int16_t sortSpaces, sortSpecial, sortLower, sortUpper, sortNumerals, sortNegative, sortZero,
      sortPositive, sortEmpty;

  // --- 12. Files ------------------------------------------------------------------
  int16_t fileNo;        // the running command's file; closed by the return path
  int16_t msgFile;       // read only: the open message file
  int16_t recBufFileNo;  // read only: the open record-buffer file
  Text sheetName, defaultExt, defaultDrive;
  int16_t dbHeaderFileNo, dbDataFileNo, dbIndexFileNo;
  int16_t dbFieldCount;
  int16_t dbFieldWidth[kMaxDbFields + 1];  // element 0: the index record length
  Text dbFieldName[kMaxDbFields + 1];
  int16_t dbRecLen, dbKeyBytes;
  Text openDbName;
  int16_t extRefFileNo;

  // --- 13. Messages, keys and errors -------------------------------------------------
  int16_t msgNo;     // message to show with the next prompt; 0 none, 1 clear
  Text msgText;      // a message given as text; takes precedence over msgNo
  int16_t showOnly;  // flag: the next key read only shows the message
  Text workText;     // general working text; the line editor's field
  int16_t editPos, lastEditPos;
  int16_t upperCaseKeys, wordEntry, acceptKeyEnds, digitsOnly, allowControlChars, oneKeyAnswer,
      doubleAbort, autoEnter, exitOnVertical, arrowsExit, rawKeyOnce, insertOneSpace;
  int16_t keyTransCode[kTransSlots + 1];  // key translation, 1..50; 0 = free slot
  Text keyTransText[kTransSlots + 1];
  int16_t lastKey, previousKey;
  Text keyQueue;                              // keys waiting (smart-key playback); 0,c = key 256+c
  int16_t playbackDelay;                      // 0 at once; n: each queued key after 200*n polls
  int16_t playbackCountdown;                  // the keyboard's own countdown of that delay
  int16_t interruptKeys[kInterruptKeys + 1];  // interruptKeys(1..17)
  int16_t redrawInterrupted;                  // flag
  Text beep;                                  // text whose output sounds the bell
  int16_t errCode;                            // number of the last failure (0 = none)
  uint8_t errLine[4];                         // short decimal: the location of the last failure
  int16_t debugMode;                          // profile DEBUG

  // --- Profile settings carried for the main program ----------------------------
  Text computerName;   // COMPUTER NAME
  int16_t quoteMode;   // 0 QUOTE ON TEXT, 1 NO QUOTE ON TEXT
  Text profileName;    // last profile name saved
  Text onExitRun;      // ON EXIT RUN
  Text keyinText;      // KEYIN
  int16_t timingMode;  // TIMING
  int16_t glimboMode;  // GLIMBO

  // --- Print keywords ------------------------------------------------------------
  Text monthName[13];  // monthName(1..12), as the main program sets them
};

static_assert(std::is_trivially_copyable_v<Workspace>);

// recByte(i), 1 <= i <= 180: the single bytes of recBuf.
inline uint8_t& recByte(Workspace& ws, int i) { return ws.recBuf[i - 1]; }

// Flags are tested against trueValue; true is exactly 1.
inline bool isTrue(const Workspace& ws, int16_t flag) { return flag == ws.trueValue; }

}  // namespace plix
