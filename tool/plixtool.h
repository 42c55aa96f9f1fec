// tool/plixtool.h: plixtool, which inspects the system's encodings from the shell (and from tests).
//
//   plixtool encode TEXT     the encoded form (ENCODE) as hex bytes on the
//                            first line, the two flags on the second
//   plixtool decode HEX      the readable form (DECODE) of encoded bytes,
//                            given with or without blanks between them
//   plixtool coord COL ROW   the coordinate text of a cell (columns 1 to
//                            255, rows 1 to 9999; others are refused)
//   plixtool compile ENTRY   the compiled form of a formula entry (ENCODE,
//                            then PARSER) as hex bytes on one line: count,
//                            constants, postfix program; or "error N" with
//                            the message number of a refused formula, or
//                            "out of range" for a reference beyond the sheet
//                            or a number too large (both with status 1)
//   plixtool format VALUE ATTRIBUTES WIDTH
//                            the text a value cell shows in a column WIDTH
//                            wide, between double quotes, then a blank and
//                            the justification letter (L, R or C).
//                            ATTRIBUTES is the cell's attribute line as the
//                            sheet file writes it ("V 2Y": a value with 2
//                            decimals and commas; a blank position leaves
//                            the attribute to the default); a value cell's
//                            number is first rounded to its decimals, as a
//                            typed constant is
//   plixtool keyword TEXT    the KEYWORD( field TEXT filled in, between
//                            double quotes, with the clock of PLIX_CLOCK
//                            (TEXT without "KEYWORD(" is taken as the
//                            picture alone)
//
// Each subcommand runs on an in-memory machine filled by the main program's
// start-up code, with fake devices.  Results go to standard output; errors
// to standard error with a non-zero status (1 a failure, 2 a usage error);
// a refused formula is a failure too.
// A new subcommand is one function and one line of kCommands.
//
// The whole program but its main (apps/plixtool.cpp).  Uses the real clock
// only for keyword (PLIX_CLOCK); reads and writes no file.
#pragma once

namespace plix {

// Runs plixtool with the program's arguments; returns its exit status.
int plixtoolMain(int argc, char** argv);

}  // namespace plix
