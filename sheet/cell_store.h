// sheet/cell_store.h: the cell store, the only code that touches the store's
// memory (pc.m.store).  Every non-empty cell lives there as a chain of
// 16-byte records (sheet/cell_record.h), found through cellIndex; the store
// moves one cell at a time between its records and the current-cell members
// of the workspace, and keeps the memory accounting the user sees.
//
// Records: record n is bytes 16n .. 16n+15 of pc.m.store (the machine's own
// block stands in for the memory from storeBase to memoryTop; only the
// difference memoryTop - storeBase, read as unsigned, sizes the store).  A
// record is free exactly when its 16 bytes are 0; record 0 is never handed
// out.  ZAP sets storeRecs = min(32700, memoryTop - storeBase) - 16: records
// 1 .. storeRecs-1 are the normal search range, the 17 records storeRecs ..
// storeRecs+16 a reserve used only when the normal range has no free record.
// memAvail is the number of free records among 1 .. storeRecs (so it is
// storeRecs after ZAP and drops by one for each record written there); the
// records beyond storeRecs are the emergency part of the reserve and are
// not counted.
//
// The index: cellIndex element (row-1) * maxCols + col (from 1) per cell:
// 0 no record, else the first record's number, negative for value and text
// cells, positive for formula cells and cells with attributes only.  A
// column or row below 1 or beyond maxCols/maxRows, or a position past the
// 16384 entries, is outside the sheet: reads give an empty cell and writes
// store nothing.
//
// Reads:  storeBase, memoryTop, maxCols, maxRows, keepCompiled, defDecimals,
//         defColWidth, scrWidth, usedCols, usedRows, the type codes.
// Writes: pc.m.handOver.storeWrites (counts every record written), cellIndex, storeRecs, memAvail,
// freeHint, memFull, memWarnCount,
//         keepCompiled (switched off when the store runs full),
//         updateValueOnly, recBuf, the current-cell members, usedCols,
//         usedRows, sheetChanged, refOutOfRange (quickRetrieve), msgNo; ZAP
//         also the window, cursor, title and colWidth members and
//         redrawPending; the free-memory display on the first message row.
// On failure: errCode/errLine are set and the error routine has run.  RETRIEVE
//         then returns an empty cell; quickRetrieve returns value 0 and sets
//         errCode back to 0; UPDATE and ZAP return without finishing, and
//         the store is never left with half a chain.
#pragma once

#include <cstdint>
#include <string>

namespace plix {

struct Pc;
struct Workspace;
struct CellRecord;

inline constexpr int kMaxStoreRecs = 32700;  // records addressed through the index
inline constexpr int kReserveRecords = 17;   // storeRecs .. storeRecs + 16
inline constexpr int kMinStoreUnits = 2000;  // less memory than this: no sheet
inline constexpr int kMemWarnWrites = 20;    // writes between free-memory displays
inline constexpr const char* kNoMemoryText = "There is not enough RAM memory for PLIX to run.";

// Clears the sheet: sizes and zeroes the store, empties cellIndex, resets the
// window, cursor, used area, titles and column widths, recomputes the screen
// rows.  With less than 2000 units between storeBase and memoryTop it writes
// kNoMemoryText below the cursor and ends the program (throws RunEnded{1}).
void ZAP(Pc& pc);

// Reads cell (col, row) into the current-cell members: cellRecNo, cellType,
// cellValue, attrWord1/2 and their fields, cellText, cellCompiled,
// cellExtRef, cellHasExtRef; cellAux is emptied (it is never stored as
// such: a caller that writes the cell back sets it).  A value cell stored
// without its number (memory-saving mode, where the text gives the number
// exactly) gets the number of its text; a text too large for the decimal
// type reads as 0, as Load reads it.  A cell outside the sheet is empty.
void RETRIEVE(Pc& pc, int col, int row);

// Reads only cellRecNo, cellType and cellValue, from the first record (a
// value cell stored without its number is read whole).  Text cells give 0.
// A cell outside the sheet gives type 0, value 0 and sets refOutOfRange.
void quickRetrieve(Pc& pc, int col, int row);

// Finds a free record for the write in progress and leaves its number in
// cellRecNo: from freeHint up the normal range, then from 1, then the
// reserve.  cellRecNo = 0 when no record is free at all.
void findFreeRecord(Pc& pc);

// Writes the current-cell members as cell (col, row), replacing its old
// chain; a cell of type 0 without attributes is removed.  Then does the
// memory accounting: memFull, the free-memory display (the first write after
// ZAP or a hand-back, every 21st write after that, every write while the
// store is full), and when the store runs full with keepCompiled set, the
// switch to the memory-saving mode (MemorySaving; every used cell is
// rewritten without its compiled form, and value cells whose text gives
// their number exactly without the number).  A cell that finds no room even
// in the reserve is not written (its old contents stay), memFull is set and
// MemoryFull is left pending.
// With updateValueOnly set (and reset here) only the stored value of the
// cell is replaced, unless the value is the error marker or the cell has no
// stored value, when the whole cell is written.
// The current-cell members keep what the caller put there (cellHasExtRef
// says whether the record carries the external reference; cellRecNo is the
// cell's first record).
void UPDATE(Pc& pc, int col, int row);

// Before a cell read by RETRIEVE is written back whole (its texts perhaps
// changed): updateValueOnly off, and a formula whose value is the error
// marker keeps the compiled form RETRIEVE gave it as the stand-in the store
// holds for it (cellAux).
void prepareRewrite(Workspace& ws);

// The four record operations, the only code that reads or writes
// pc.m.store.  Record n is addressed directly (the machine's block is the
// store's memory, so no base is passed).  They install no trap of their own:
// a record number outside the store raises a subscript error for the caller's
// trap.
void readRecord(Pc& pc, int recNo, CellRecord& out);
void writeRecord(Pc& pc, int recNo, const CellRecord& rec);
void zeroRecord(Pc& pc, int recNo);
void zeroRecords(Pc& pc, int count);  // records 0 .. count

// The index entry of (col, row), or null when the cell is outside the sheet.
// For the store and for Arrange, which exchanges entries to move whole rows
// and columns.
int16_t* cellIndexEntry(Workspace& ws, int col, int row);

// Whether cell (col, row) of the sheet has no contents, as text spilling into
// its neighbours sees it: no record, or a record of attributes only (read
// into the current-cell members, so *protectedCell, when given, tells whether
// it is protected).  A cell outside the sheet is not empty: nothing spills
// past the sheet's edge.
bool cellHoldsNothing(Pc& pc, int col, int row, bool* protectedCell = nullptr);

// Whether the sheet holds no entry at all: its used area is at most A1 and
// A1 holds nothing (as cellHoldsNothing sees it).  The one test of an empty
// sheet for the questions that guard a sheet's contents.
bool sheetHoldsNothing(Pc& pc);

// The free-memory text: memAvail / 64 rounded, "K ", blanks up to 5
// characters ("511K ", "50K  ", "5K   ").
std::string freeMemoryText(int memAvail);

}  // namespace plix
