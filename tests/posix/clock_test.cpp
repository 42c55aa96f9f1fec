// The clock: the fixed moment of PLIX_CLOCK, its validation, and the system
// clock's local date and time in the PC's text forms.
#include "posix/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace plix {
namespace {

std::tm localNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local = {};
  localtime_r(&t, &local);
  return local;
}

TEST(Clock, FixedSettingsGiveTheirDateAndTime) {
  struct Case {
    const char* setting;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"1990-03-05 14:07:09", "03-05-1990", "14:07:09"},
      {"2024-02-29 00:00:00", "02-29-2024", "00:00:00"},  // a leap day
      {"2000-02-29 23:59:59", "02-29-2000", "23:59:59"},
      {"1999-12-31 12:30:45", "12-31-1999", "12:30:45"},
      {"0001-01-01 00:00:00", "01-01-0001", "00:00:00"},
      {"9999-11-30 01:02:03", "11-30-9999", "01:02:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    auto clock = clockFromSetting(c.setting);
    EXPECT_EQ(clock->dateText(), c.date);
    EXPECT_EQ(clock->timeText(), c.time);
    EXPECT_EQ(clock->timeText(), c.time);  // it stands still
  }
}

TEST(Clock, MalformedSettingsAreRefused) {
  const char* cases[] = {
      "",
      "1990-03-05",
      "1990-03-05 14:07",
      "1990-03-05 14:07:09 ",
      " 1990-03-05 14:07:09",
      "1990-3-05 14:07:09",
      "1990/03/05 14:07:09",
      "1990-03-05T14:07:09",
      "1990-03-05 14.07.09",
      "19a0-03-05 14:07:09",
      "1990-03-05 14:07:+9",
      "0000-01-01 00:00:00",  // no year 0
      "1990-00-05 14:07:09",
      "1990-13-05 14:07:09",
      "1990-03-00 14:07:09",
      "1990-04-31 14:07:09",
      "2023-02-29 14:07:09",  // not a leap year
      "1900-02-29 14:07:09",
      "1990-03-05 24:00:00",
      "1990-03-05 12:60:00",
      "1990-03-05 12:00:60",
      "03-05-1990 14:07:09",
  };
  for (const char* setting : cases) {
    SCOPED_TRACE(setting);
    std::tm t = {};
    t.tm_year = 77;
    EXPECT_FALSE(parseClockSetting(setting, &t));
    EXPECT_EQ(t.tm_year, 77);  // untouched
  }
}

TEST(Clock, TextFormsOfABrokenDownTime) {
  std::tm t = {};
  t.tm_year = 1987 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ(clockDateText(t), "01-07-1987");
  EXPECT_EQ(clockTimeText(t), "09:05:03");
}

// The system clock shows the local time: compared with the time read just
// before and just after, so that a tick in between cannot fail the test.
void expectSystemClock(Clock& clock) {
  const std::tm before = localNow();
  const std::string date = clock.dateText();
  const std::string time = clock.timeText();
  const std::tm after = localNow();
  EXPECT_TRUE(date == clockDateText(before) || date == clockDateText(after)) << date;
  EXPECT_TRUE(time == clockTimeText(before) || time == clockTimeText(after)) << time;
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
}

TEST(Clock, WithoutASettingTheSystemClockIsUsed) {
  auto clock = clockFromSetting(nullptr);
  expectSystemClock(*clock);
}

TEST(Clock, AMalformedSettingFallsBackToTheSystemClock) {
  auto clock = clockFromSetting("tomorrow at noon");
  expectSystemClock(*clock);
  auto almost = clockFromSetting("1990-02-30 14:07:09");
  expectSystemClock(*almost);
}

TEST(Clock, TheEnvironmentFixesTheClock) {
  const char* old = std::getenv("PLIX_CLOCK");
  const std::string saved = old ? old : "";
  setenv("PLIX_CLOCK", "2001-09-08 07:06:05", 1);
  auto clock = clockFromEnvironment();
  EXPECT_EQ(clock->dateText(), "09-08-2001");
  EXPECT_EQ(clock->timeText(), "07:06:05");
  setenv("PLIX_CLOCK", "not a time", 1);
  expectSystemClock(*clockFromEnvironment());
  unsetenv("PLIX_CLOCK");
  expectSystemClock(*clockFromEnvironment());
  if (old) setenv("PLIX_CLOCK", saved.c_str(), 1);
}

}  // namespace
}  // namespace plix
