// posix/clock.cpp: the system clock and the fixed clock.
#include "posix/clock.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace plix {
namespace {

// Supplies date and time as text, from the system's local time or from one fixed moment.
// clockFromEnvironment passes PLIX_CLOCK to clockFromSetting, which builds the fixed clock when
// parseClockSetting accepts the value and the system clock otherwise. Both clocks format through
// clockDateText and clockTimeText, so their texts have the same shape. The system clock reads the
// time anew on every call; the fixed one formats once, in its constructor.
class SystemClock : public Clock {
 public:
  std::string dateText() override { return clockDateText(now()); }
  std::string timeText() override { return clockTimeText(now()); }

 private:
  static std::tm now() {
    const std::time_t t = std::time(nullptr);
    std::tm local = {};
    ::localtime_r(&t, &local);
    return local;
  }
};

class FixedTimeClock : public Clock {
 public:
  explicit FixedTimeClock(const std::tm& t) : date_(clockDateText(t)), time_(clockTimeText(t)) {}
  std::string dateText() override { return date_; }
  std::string timeText() override { return time_; }

 private:
  std::string date_, time_;
};

// The number in s[at .. at+width), all digits; -1 otherwise.
int digitsAt(std::string_view s, size_t at, size_t width) {
  int v = 0;
  for (size_t i = at; i < at + width; ++i) {
    // The -1 falls below the lower bound of every field, so the caller's range tests also catch
    // non-digits.
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year by the 400 rule, 1900 is not. The month must already be 1 to 12, since it
  // indexes the table.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Keeps a field to the digits its text has room for.
int clampField(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

bool parseClockSetting(std::string_view s, std::tm* t) {
  // YYYY-MM-DD HH:MM:SS
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return false;
  const int year = digitsAt(s, 0, 4), month = digitsAt(s, 5, 2), day = digitsAt(s, 8, 2);
  const int hour = digitsAt(s, 11, 2), minute = digitsAt(s, 14, 2), second = digitsAt(s, 17, 2);
  // The month is tested before daysInMonth is called, which keeps the table index in bounds.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
    return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  std::tm out = {};
  // std::tm counts years from 1900 and months from 0: 2024-03-05 is stored as 124, 2 and 5.
  out.tm_year = year - 1900;
  out.tm_mon = month - 1;
  out.tm_mday = day;
  out.tm_hour = hour;
  out.tm_min = minute;
  out.tm_sec = second;
  *t = out;
  return true;
}

std::string clockDateText(const std::tm& t) {
  char buf[16];
  // With the fields clamped the text is exactly 10 characters, which fits buf with its terminator.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", clampField(t.tm_mon + 1, 99),
                clampField(t.tm_mday, 99), clampField(t.tm_year + 1900, 9999));
  return buf;
}

std::string clockTimeText(const std::tm& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", clampField(t.tm_hour, 99),
                clampField(t.tm_min, 99), clampField(t.tm_sec, 99));
  return buf;
}

std::unique_ptr<Clock> clockFromSetting(const char* setting) {
  std::tm t;
  if (setting && parseClockSetting(setting, &t)) return std::make_unique<FixedTimeClock>(t);
  return std::make_unique<SystemClock>();
}

std::unique_ptr<Clock> clockFromEnvironment() {
  return clockFromSetting(std::getenv("PLIX_CLOCK"));
}

}  // namespace plix
