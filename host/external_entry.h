// host/external_entry.h: giving the current cell an external reference from
// the entry row.  An entry that begins with "@" names where the cell takes
// its content from:
//   @FILE.CAL,B12                  cell B12 of the sheet file FILE.CAL;
//   @BASE,FIELD,TEXT,N,RESULT      the RESULT field of the N-th record (N a
//                                  number, blank for the first, or ALL for
//                                  the sum) of database BASE whose FIELD
//                                  begins like TEXT (TEXT may be quoted,
//                                  so that it can hold a comma).
// The entry becomes the reference text of files/external_reference.h ("S"
// or "F" and the parts at their positions), XTERNAL fetches the content at
// once, and the cell is stored with its reference and its attributes; a
// reference that finds nothing shows NO DATA.  Load fetches it afresh every
// time the sheet is loaded.
//
// Reads:  curCol, curRow, the cell's attributes.
// Writes: the current-cell members (XTERNAL), fmlText, msgNo (a refused
//         entry), the cell through UPDATE, the database tables and files.
// On failure: a malformed entry is refused (msgNo says how to write one)
//         and the cell is left alone; disk errors are reported by XTERNAL.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

// Whether an entry asks for an external reference.
bool isExternalEntry(std::string_view entry);

// The reference text for an entry, or empty when the entry is malformed.
std::string externalReferenceText(Pc& pc, std::string_view entry);

// The entry that gives the reference text ref (the inverse of
// externalReferenceText, in upper case): what F2 offers for such a cell.
std::string externalEntryText(std::string_view ref);

// Stores the entry's reference in the current cell.  False when it was
// refused.
bool storeExternalEntry(Pc& pc, std::string_view entry);

}  // namespace plix
