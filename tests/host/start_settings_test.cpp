// tests/host/start_settings_test.cpp: the host's start settings.
#include "host/start_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_pc.h"

namespace plix {
namespace {

TEST(StartSettings, TheProfileOption) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::string file;
    std::vector<std::string> rest;
  } cases[] = {
      {{"plix2"}, true, "", {"plix2"}},
      {{"plix2", "--profile", "W.PRO"}, true, "W.PRO", {"plix2"}},
      {{"plix2", "--profile=W.PRO", "SHEET.CAL"}, true, "W.PRO", {"plix2", "SHEET.CAL"}},
      {{"plix2", "SHEET.CAL", "--profile", "W.PRO"}, true, "W.PRO", {"plix2", "SHEET.CAL"}},
      {{"plix2", "--profile"}, false, "", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> storage = c.args;
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    int argc = static_cast<int>(argv.size());
    std::string file, error;
    EXPECT_EQ(takeProfileOption(argc, argv.data(), &file, &error), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(file, c.file);
    ASSERT_EQ(argc, static_cast<int>(c.rest.size()));
    for (int i = 0; i < argc; ++i)
      EXPECT_EQ(argv[static_cast<size_t>(i)], c.rest[static_cast<size_t>(i)]);
  }
}

TEST(StartSettings, AScreenWithoutColoursRunsMonochrome) {
  for (bool colour : {true, false}) {
    TestPc t;
    t.display.colour = colour;
    t.ws.monochrome = t.ws.falseValue;
    t.ws.cursorShapeAdjust = t.ws.falseValue;
    applyStartSettings(t.pc, "");
    EXPECT_EQ(isTrue(t.ws, t.ws.monochrome), !colour);
    EXPECT_EQ(isTrue(t.ws, t.ws.cursorShapeAdjust), !colour);
    EXPECT_EQ(t.machine->pc.videoMode, colour ? 3 : 2);  // 80 columns, grey without colours
    if (!colour) {
      // The cursor lines of a monochrome screen.
      EXPECT_EQ(t.ws.cursorTop, 11);
      EXPECT_EQ(t.ws.cursorBottom, 12);
    }
  }
}

}  // namespace
}  // namespace plix
