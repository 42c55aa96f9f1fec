// display/keyword.cpp: isKeywordText and expandKeyword.
#include "display/keyword.h"

#include <string>
#include <string_view>

#include "base/text.h"
#include "devices/devices.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Turns the picture of a KEYWORD field into finished text. expandKeyword cuts the picture out of
// cellText, reads the clock strings and the page into one Moment, and hands both to expandPicture.
// That rewrites a single string in successive passes, each working on what the earlier ones left,
// so the order of the passes is part of the result. The passes share one flag, the choice of
// 12-hour hours, which must be settled before the hour is written.
constexpr std::string_view kPrefix = "KEYWORD(";

// The number in the characters [from, from + count) of text; 0 when they are
// missing or hold no digits.
int numberAt(std::string_view text, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count && i < text.size(); ++i) {
    // Other characters are skipped rather than ending the number, so " 7" gives 7.
    if (text[i] < '0' || text[i] > '9') continue;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// Two digits: the number plus 100 with its first digit removed.
std::string twoDigits(int n) { return std::to_string(100 + n).substr(1); }
std::string plain(int n) { return std::to_string(n < 0 ? -n : n); }

// What the date, the time and the page give the picture.
struct Moment {
  int month, day, year, hour, minute, second;
  std::string monthName;
  int page;
};

bool matchesAt(const std::string& text, size_t at, std::string_view part) {
  return text.compare(at, part.size(), part) == 0;
}

bool matchesAnyCase(const std::string& upper, size_t at, std::string_view part) {
  return upper.compare(at, part.size(), part) == 0;  // part is in capitals
}

// Hits are found in an upper-cased copy but replaced in text itself, so both must keep the same
// offsets. The search resumes behind the inserted picture.
void replaceAll(std::string& text, std::string_view word, std::string_view picture) {
  size_t from = 0;
  for (;;) {
    const size_t at = upperAscii(text).find(word, from);
    if (at == std::string::npos) return;
    text.replace(at, word.size(), picture);
    from = at + picture.size();
  }
}

// One scan: at each hit of letter (in the upper-cased text), choose(text,
// upper, at) returns the length of the part found there (0 for none) and its
// replacement.
template <class Choose>
void scan(std::string& text, char letter, Choose choose) {
  size_t from = 0;
  for (;;) {
    // Taken afresh on each turn, because a replacement may have changed the length of text.
    const std::string upper = upperAscii(text);
    const size_t at = upper.find(letter, from);
    if (at == std::string::npos) return;
    std::string by;
    const size_t length = choose(text, upper, at, &by);
    if (length) text.replace(at, length, by);
    // Moves one character past the hit even after a replacement, so the rest of the inserted text
    // is searched too.
    from = at + 1;
  }
}

// A.M. and P.M. in their four forms, each shown as the half of the day it
// is; true when the picture has one (the hours are then counted to 12).
bool putMeridian(std::string& text, const Moment& now) {
  bool twelveHour = false;
  const bool afternoon = now.hour > 11;
  struct Twin {
    std::string_view form, twin;
  };
  static constexpr Twin kAm[] = {{"A.M.", "P.M."}, {"a.m.", "p.m."}, {"AM", "PM"}, {"am", "pm"}};
  static constexpr Twin kPm[] = {{"P.M.", "A.M."}, {"p.m.", "a.m."}, {"PM", "AM"}, {"pm", "am"}};
  auto meridian = [&](const Twin* forms, bool keep) {
    return [&, forms, keep](const std::string& t, const std::string&, size_t at, std::string* by) {
      for (int i = 0; i < 4; ++i) {
        if (!matchesAt(t, at, forms[i].form)) continue;
        twelveHour = true;
        *by = std::string(keep ? forms[i].form : forms[i].twin);
        return forms[i].form.size();
      }
      return size_t{0};
    };
  };
  scan(text, 'A', meridian(kAm, !afternoon));
  scan(text, 'P', meridian(kPm, afternoon));
  return twelveHour;
}

// MONTH, MONT, MON (the name, in capitals when written so), MO and MZ (the
// number), MI and MN (the minute).
void putMonth(std::string& text, const Moment& now) {
  const std::string& name = now.monthName;
  scan(text, 'M', [&](const std::string& t, const std::string& up, size_t at, std::string* by) {
    struct Part {
      std::string_view word;
      size_t letters;  // how many letters of the month name
    };
    static constexpr Part kNames[] = {{"MONTH", std::string_view::npos}, {"MONT", 4}, {"MON", 3}};
    for (const Part& p : kNames) {
      if (!matchesAnyCase(up, at, p.word)) continue;
      const std::string shown = name.substr(0, p.letters);
      *by = matchesAt(t, at, p.word) ? upperAscii(shown) : shown;
      return p.word.size();
    }
    if (matchesAnyCase(up, at, "MO"))
      *by = plain(now.month);
    else if (matchesAnyCase(up, at, "MZ"))
      *by = twoDigits(now.month);
    else if (matchesAnyCase(up, at, "MI") || matchesAnyCase(up, at, "MN"))
      *by = twoDigits(now.minute);
    else
      return size_t{0};
    return size_t{2};
  });
}

// DA and DZ (the day), YEAR, YE and YR (the year).
void putDayAndYear(std::string& text, const Moment& now) {
  scan(text, 'D', [&](const std::string&, const std::string& up, size_t at, std::string* by) {
    if (matchesAnyCase(up, at, "DA"))
      *by = plain(now.day);
    else if (matchesAnyCase(up, at, "DZ"))
      *by = twoDigits(now.day);
    else
      return size_t{0};
    return size_t{2};
  });
  scan(text, 'Y', [&](const std::string&, const std::string& up, size_t at, std::string* by) {
    if (matchesAnyCase(up, at, "YEAR")) {
      *by = std::to_string(10000 + now.year % 10000).substr(1);
      return size_t{4};
    }
    if (!matchesAnyCase(up, at, "YE") && !matchesAnyCase(up, at, "YR")) return size_t{0};
    *by = twoDigits(now.year % 100);
    return size_t{2};
  });
}

// HO and HZ, the hour, counted to 12 when the picture shows A.M. or P.M.
void putHour(std::string& text, const Moment& now, bool twelveHour) {
  int hour = now.hour;
  if (twelveHour) {
    if (hour > 11) hour -= 12;
    if (hour == 0) hour = 12;
  }
  scan(text, 'H', [&](const std::string&, const std::string& up, size_t at, std::string* by) {
    if (matchesAnyCase(up, at, "HO"))
      *by = plain(hour);
    else if (matchesAnyCase(up, at, "HZ"))
      *by = twoDigits(hour);
    else
      return size_t{0};
    return size_t{2};
  });
}

// The parts of a picture filled in, in this order: the words TODAY, DATE and
// TIME (each a picture of its own), then A.M. and P.M., the second, the month
// and minute, the day, the year, the hour, and # the page.
std::string expandPicture(std::string text, const Moment& now) {
  replaceAll(text, "TODAY", "Month Da, Year");
  replaceAll(text, "DATE", "Month Da, Year");
  replaceAll(text, "TIME", "HO:MI:SE PM");
  const bool twelveHour = putMeridian(text, now);
  scan(text, 'S', [&](const std::string&, const std::string& up, size_t at, std::string* by) {
    if (!matchesAnyCase(up, at, "SE")) return size_t{0};
    *by = twoDigits(now.second);
    return size_t{2};
  });
  putMonth(text, now);
  putDayAndYear(text, now);
  putHour(text, now, twelveHour);
  scan(text, '#', [&](const std::string&, const std::string&, size_t, std::string* by) {
    *by = plain(now.page == 0 ? 1 : now.page);
    return size_t{1};
  });
  return text;
}

}  // namespace

bool isKeywordText(std::string_view text) {
  // The length test comes first so that text[0] exists.
  return text.size() >= kPrefix.size() && (text[0] == 'K' || text[0] == 'k') &&
         upperAscii(text.substr(0, kPrefix.size())) == kPrefix;
}

void expandKeyword(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    std::string picture = ws.cellText.size() > static_cast<int>(kPrefix.size())
                              ? ws.cellText.str().substr(kPrefix.size())
                              : std::string();
    // Removes one parenthesis at most, so "KEYWORD(P(#))" keeps the picture "P(#)".
    if (!picture.empty() && picture.back() == ')') picture.pop_back();

    const std::string date = pc.clock.dateText();  // MM-DD-YYYY
    const std::string time = pc.clock.timeText();  // HH:MM:SS
    Moment now{};
    now.month = numberAt(date, 0, 2);
    now.day = numberAt(date, 3, 2);
    now.year = numberAt(date, 6, 4);
    now.hour = numberAt(time, 0, 2);
    now.minute = numberAt(time, 3, 2);
    now.second = numberAt(time, 6, 2);
    // The range test guards the index; otherwise monthName stays empty and MONTH, MONT and MON
    // vanish from the text.
    if (now.month >= 1 && now.month <= 12) now.monthName = ws.monthName[now.month].str();
    now.page = ws.pageNumber;
    ws.cellText = expandPicture(std::move(picture), now);
  });
}

}  // namespace plix
