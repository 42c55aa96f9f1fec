// files/external_reference.h: XTERNAL, which fetches the content of a cell
// that takes it from outside the sheet: a cell of another sheet file, or a
// field of a database record (files/database_file.h).  Load calls it for
// every loaded cell that carries a reference, so the content is fresh each
// time the sheet is loaded; the host calls it when the user gives a cell a
// reference (host/external_entry.h).
//
// The reference is a text read by character positions (1 = first):
//   sheet:    1 any character but "F"; 2-15 the sheet file's name; 16 on the
//             cell, as "B12".
//   database: 1 "F"; 2-15 the base name; 16-27 the search field; 28-52 the
//             search text; 53-55 the occurrence (n, blank for the first, or
//             ALL for the sum); 56-67 the result field.
// Names are taken without the blanks around them, field names and the
// search text in upper case; a search text in double quotes loses them.
// The search field is the first whose name begins with the given one (the
// first field when none does or none is given), and so is the result field.
// A record matches when its search field, without leading blanks, cut or
// padded to the search text's length, equals it ignoring case; the index
// keys of the search field sift the records before any data record is read.
//
// Only the referenced file is read: the cell found there gives its saved
// text or value, and a reference that cell carries itself is not followed,
// so a reference to the sheet itself, or a chain of references between
// files, never loops.  The three files of the last database used stay open
// (openDbName) for the next reference to it.
//
// Reads:  cellExtRef, the database tables while openDbName names them, the
//         marks, maxCols, maxRows.
// Writes: cellType, cellValue, cellText, refOutOfRange (true when nothing
//         was found), cellHasExtRef (true); extRefFileNo (opened and
//         closed), the database tables and files, openDbName; fmlText,
//         encIsConst (ENCODE).  The attributes are left alone.
// On failure: a reference that cannot be satisfied gives the text "NO DATA"
//         and the error marker value.  A disk error is trapped and reported
//         (ERROR), and XTERNAL returns.
#pragma once

#include <string_view>

namespace plix {

struct Pc;

inline constexpr std::string_view kNoDataText = "NO DATA";

void XTERNAL(Pc& pc);

}  // namespace plix
