// posix/clock.h: the clock behind Clock (devices/devices.h): the system's
// local date and time, or a fixed moment from PLIX_CLOCK.
//
// PLIX_CLOCK="YYYY-MM-DD HH:MM:SS" (a real date, a 24-hour time) makes the
// clock stand still there, so that runs and tests print the same date and
// time; a malformed value is ignored and the system clock is used.  Touches no
// workspace member.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "devices/devices.h"

namespace plix {

// The clock a PLIX_CLOCK value names; null or malformed: the system clock.
std::unique_ptr<Clock> clockFromSetting(const char* setting);
// The clock PLIX_CLOCK names now.
std::unique_ptr<Clock> clockFromEnvironment();

// Reads "YYYY-MM-DD HH:MM:SS" into a broken-down time (year, month, day,
// hour, minute, second only).  False, and *t untouched, when malformed.
bool parseClockSetting(std::string_view setting, std::tm* t);

// "MM-DD-YYYY" and "HH:MM:SS" of a broken-down time.
std::string clockDateText(const std::tm& t);
std::string clockTimeText(const std::tm& t);

}  // namespace plix
