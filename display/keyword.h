// display/keyword.h: KEYWORD fields: a text cell that begins with KEYWORD(
// holds a small picture in which words and letter pairs stand for today's
// date, the time of day and the page number.  The screen (Draw cell) and the
// printout fill the picture in; the stored cell is never changed.
//
// The picture is the text after "KEYWORD(", a final ")" removed.  First the
// words TODAY and DATE become "Month Da, Year" and TIME "HO:MI:SE PM" (found
// in any case).  Then nine scans run, each for one letter in the upper-cased
// text from its start; at each hit the parts beginning with that letter are
// tried longest first, the first that matches is replaced, and the scan goes
// on from the position after the hit in the updated text:
//   A  A.M. a.m. AM am (exact case): itself before noon, else its PM twin;
//      12-hour hours from then on
//   P  P.M. p.m. PM pm (exact case): itself from noon on, else its AM twin;
//      12-hour hours
//   S  SE: seconds, two digits
//   M  MONTH (capitals: the month name in capitals; other case: as held),
//      MONT and MON (the first four / three letters, likewise), MO (month,
//      no leading zero), MZ (two digits), MI and MN (minutes, two digits)
//   D  DA (day, no leading zero), DZ (two digits)
//   Y  YEAR (four digits), YE and YR (last two digits)
//   (in 12-hour hours, 13..23 become 1..11 and 0 becomes 12)
//   H  HO (hour, no leading zero), HZ (two digits)
//   #  the page number (0 counts as 1)
// Ordinary words are not safe: "Second" holds Se, "Day" holds Da.
//
// The date and the time come from the platform clock ("MM-DD-YYYY",
// "HH:MM:SS"); a month outside 1..12 has an empty name.
//
// Reads:  cellText, monthName(1..12), pageNumber, the clock.
// Writes: cellText (expandKeyword).
// On failure: expandKeyword traps errors; cellText is then left as it was.
#pragma once

#include <string_view>

namespace plix {

struct Pc;

// A KEYWORD field: the first character is K or k and the first eight,
// upper-cased, are "KEYWORD(".
bool isKeywordText(std::string_view text);

// Replaces cellText, a KEYWORD field, by its filled-in picture.
// REQUIRES: isKeywordText(cellText).
void expandKeyword(Pc& pc);

}  // namespace plix
