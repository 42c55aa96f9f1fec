// files/database_file.h: the database, a set of three files with one base
// name that this system reads but never writes: NAME.HDR lists the fields,
// NAME.DTA holds fixed-length records, NAME.INX lists the records in order.
// Load places a whole database (loadDatabase); the external references
// (files/external_reference.h) look values up in it through the same
// header reader and index records.
//
// NAME.HDR: two lines per field, in field order: the name line (characters
// 1 to 12 the name, blanks around it removed; character 13 "#" or one of the
// numeric marks dbNumericMark1..3 makes the field numeric) and the width
// line.  The list ends at the end of the file, at a name line beginning with
// "@" (which also selects one-byte keys), or at a blank name (its width line
// is dropped).  A numeric field's name is kept with "##" appended.
// NAME.DTA: records of 1 + the sum of the widths bytes, numbered from 1,
// the fields from the first byte in header order.
// NAME.INX: records of k x fields + 2 bytes, k = 2 (1 after "@"): for field
// f, k key bytes at position k x f - k + 1 (the field's first characters in
// upper case); the last two bytes the data record's number, low byte first.
// An index record whose first byte is "~" or dbDeletedMark is skipped; one
// whose first byte is 0, 26 or dbEndMark ends the list.  The host sets the
// marks: "$", "%" and "!" for numeric fields, "*" for a deleted record,
// 127 for the end of the index.
//
// A header with more fields than the workspace tables hold (64), or whose
// records would be longer than 32767 bytes, is refused: nothing is loaded.
// An index record naming a data record that the data file does not hold
// whole is not loaded; the load counts such records.
//
// Reads:  the three files, the marks, memFull.
// Writes: dbFieldName, dbFieldWidth (element 0 the index record length),
//         dbFieldCount, dbRecLen, dbKeyBytes, openDbName (cleared by
//         loadDatabase and closeDatabase), dbHeaderFileNo, dbDataFileNo and
//         dbIndexFileNo (opened and closed), the cells (UPDATE, sheetChanged
//         kept), the current-cell members, the progress coordinate.
// On failure: the functions raise the platform's errors for the caller's
//         trap; loadDatabase's cells placed so far stay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/side_format.h"

namespace plix {

struct Pc;
struct Workspace;

inline constexpr std::string_view kDatabaseMissingText =
    "The .DTA file or .INX file can not be found on disk for this database.";
inline constexpr std::string_view kDatabaseHeaderTooLongText =
    "This database is too big for PLIX: over 64 fields or 32767-byte records.";

// The base name of a database file name: the name up to the first "." of
// the file's own name ("B:\\DB\\CLIENTS.HDR" gives "B:\\DB\\CLIENTS").
std::string databaseBaseName(std::string_view name);

// Closes the three database files and clears openDbName.
void closeDatabase(Pc& pc);

// Reads base + ".HDR" into the workspace tables.  False (tables emptied)
// when the header is longer than the tables or its records too long.
bool readDatabaseHeader(Pc& pc, std::string_view base);

// Opens base + ".INX" and base + ".DTA" by record, with the lengths the
// tables give.
void openDatabaseRecords(Pc& pc, std::string_view base);

// What the first byte of an index record says.
enum class IndexEntry { kRecord, kSkipped, kEnd };
IndexEntry indexEntryKind(const Workspace& ws, uint8_t firstByte);
// The data record number an index record names.
int indexDataRecord(const Workspace& ws, const std::vector<uint8_t>& indexRecord);

// The records the data file holds whole.
int wholeDataRecords(Pc& pc, std::string_view base);
// Reads data record recNo into *record: false (a record of zeros) when it
// is not one of the first `records`.
bool readDataRecord(Pc& pc, int recNo, int records, std::vector<uint8_t>* record);
// Field f (from 1) of a data record, as stored.
std::string_view dataField(const Workspace& ws, const std::vector<uint8_t>& record, int f);
// Whether field f is numeric (its name ends in "#").
bool numericField(const Workspace& ws, int f);

// Load's reader: the database named by the .HDR file `name` placed in the
// range, a record per tuple.  *missing is set (and nothing loaded) when the
// .DTA or .INX file is missing, *tooLong when the header is refused.  The
// three files are closed and openDbName cleared at the end.
SideLoadResult loadDatabase(Pc& pc, std::string_view name, const SideRange& range, bool* missing,
                            bool* tooLong);

}  // namespace plix
