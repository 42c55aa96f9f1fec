// tests/ui/ui_test_util.h: the small message file the screen-routine tests
// (and the tests of the routines built on them) open, as source text for
// testsupport::openMessageFile (tests/support/message_file_fixture.h).
#pragma once

#include <string_view>

namespace plix::uitest {

// A few messages for the tests.
inline constexpr std::string_view kTestMessages =
    "@3\n"
    "wide: Plain one-line message\n"
    "narrow: Plain narrow\n"
    "@4\n"
    "wide: First of two\n"
    "wide*: Second and highlighted\n"
    "narrow: Narrow first\n"
    "narrow: Narrow second\n"
    "@5\n"
    "wide*: Highlighted alone\n"
    "narrow*: Narrow highlighted\n"
    "@14\n"
    "wide: Returning . . .\n"
    "narrow: Back . . .\n"
    "@92\n"
    "wide: Disk full message\n"
    "narrow: Disk full\n"
    "@93\n"
    "wide: Past end message\n"
    "narrow: Past end\n"
    "@94\n"
    "wide: Bad name message\n"
    "narrow: Bad name\n"
    "@95\n"
    "wide: Too many message\n"
    "narrow: Too many\n"
    "@91\n"
    "wide: Unavailable message\n"
    "narrow: Unavailable\n"
    "@96\n"
    "wide: Protected message\n"
    "narrow: Protected\n"
    "@98\n"
    "wide: Not found message\n"
    "narrow: Not found\n";

}  // namespace plix::uitest
