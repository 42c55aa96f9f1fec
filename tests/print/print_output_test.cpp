// The output routine: the print translation table (bracket codes, the
// replacement's tail translated again, the first free entry ends the table,
// loops and empty replacements stopped), the disk destination byte for byte,
// and a printer that times out on the n-th byte: retried after a key, given
// up with Escape.
#include "print/print_output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devices/devices.h"
#include "print/print_file.h"
#include "tests/support/memory_dir.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"

namespace plix {
namespace {

// A printer that times out on its n-th byte, `times` times in a row.
class StallingPrinter : public Printer {
 public:
  StallingPrinter(int n, int times) : n_(n), times_(times) {}
  uint8_t sendByte(uint8_t b) override {
    ++attempts;
    if (taken_ + 1 == n_ && times_ > 0) {
      --times_;
      return kTimeOut;
    }
    ++taken_;
    bytes.push_back(static_cast<char>(b));
    return kReady;
  }
  uint8_t status() override { return kReady; }
  bool missing() override { return none; }
  std::string bytes;
  int attempts = 0;
  bool none = false;  // no printer set up at all

 private:
  int n_, times_;
  int taken_ = 0;
};

class Output : public ::testing::Test {
 protected:
  Output() : ws(t.ws) { ws.printAborted = ws.falseValue; }

  void table(std::vector<std::pair<int, const char*>> entries) {
    int i = 1;
    for (const auto& [code, text] : entries) {
      ws.printTransCode[i] = static_cast<int16_t>(code);
      ws.printTransText[i] = text;
      ++i;
    }
    ws.printTransCode[i] = 0;
  }

  // What text becomes on its way to a printer that takes every byte.
  std::string sent(std::string_view text, std::string_view keys = "") {
    testsupport::PromptKeyboard keyboard(keys);
    StallingPrinter printer(0, 0);
    Pc pc(*t.machine, keyboard, t.display, printer, t.clock, *t.pc.fs);
    ws.printDestination = "P";
    printOutput(pc, text);
    return printer.bytes;
  }

  TestPc t;
  Workspace& ws;
};

TEST_F(Output, TranslationTable) {
  const struct {
    std::vector<std::pair<int, const char*>> entries;
    const char* text;
    std::string bytes;
  } cases[] = {
      {{}, "a#b\r\n\f", "a#b\r\n\f"},
      {{{35, "[27]E"}},
       "#1#",
       "\x1b"
       "E1\x1b"
       "E"},
      // The replacement's first character is sent as it is, the rest is
      // translated in its turn.
      {{{'A', "BC"}, {'B', "Z"}, {'C', "x"}}, "A", "Bx"},
      {{{'a', "b"}, {'b', "c"}}, "ab", "bc"},
      // The table ends at its first free entry.
      {{{'#', "*"}, {0, "?"}, {'a', "!"}}, "#a", "*a"},
      // A code of 256 and above never matches a character.
      {{{256 + 'a', "!"}}, "a", "a"},
      // Two characters from one code: 0 and n - 256.
      {{{'~', "[315]"}}, "~", std::string("\0;", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ws.printTransCode[1] = 0;
    table(c.entries);
    EXPECT_EQ(sent(c.text), c.bytes);
    EXPECT_EQ(ws.printAborted, 0);
  }
}

TEST_F(Output, TranslationsThatFeedEachOtherStopThePrintWithAMessage) {
  const std::vector<std::pair<int, const char*>> loops[] = {
      {{'A', "AB"}, {'B', "BA"}},  // each brings the other back
      {{'A', "xA"}},               // one brings itself back
  };
  for (const auto& entries : loops) {
    table(entries);
    ws.printAborted = ws.falseValue;
    testsupport::PromptKeyboard keyboard("x{Enter}");  // only ENTER goes on
    StallingPrinter printer(0, 0);
    Pc pc(*t.machine, keyboard, t.display, printer, t.clock, *t.pc.fs);
    printOutput(pc, "A");
    EXPECT_EQ(ws.printAborted, 1);
    EXPECT_EQ(printer.bytes, "");  // nothing of the text was sent
    EXPECT_EQ(keyboard.pending(), 0u);
    ASSERT_FALSE(keyboard.screens.empty());
    EXPECT_NE(keyboard.screens[0].find(missingMessageText(msg::kPrintTranslationLoop)),
              std::string::npos);
  }
  // A deep chain that ends is no loop.
  table({{'a', "ab"}, {'b', "bc"}, {'c', "cd"}});
  ws.printAborted = ws.falseValue;
  EXPECT_EQ(sent("a"), "abcd");
  EXPECT_EQ(ws.printAborted, 0);
}

TEST_F(Output, AnEmptyReplacementStopsThePrint) {
  table({{'#', ""}});
  EXPECT_EQ(sent("a#b", "{Enter}"), "");
  EXPECT_EQ(ws.printAborted, 1);
}

TEST_F(Output, ToDiskTheFileHoldsExactlyTheBytes) {
  testsupport::MemoryDir dir(t.files);
  ws.printDestination = "D";
  PrintFile file;
  ASSERT_TRUE(openPrintFile(t.pc, "OUT.PRN", false, &file));
  printOutput(t.pc, std::string("line\r\n\0\xff", 8));
  table({{35, "[27]E"}});
  printOutput(t.pc, "#\f");
  ASSERT_TRUE(closePrintFile(t.pc, file, true));
  EXPECT_EQ(dir.read("OUT.PRN"), std::string("line\r\n\0\xff\x1b"
                                             "E\f",
                                             11));
  EXPECT_EQ(ws.printAborted, 0);
}

TEST_F(Output, APrinterThatTimesOutIsAskedAgainAfterAKeyOrGivenUpWithEscape) {
  ws.printDestination = "P";
  {
    // The third byte times out twice; each key sends it again.
    testsupport::PromptKeyboard keyboard("xy");
    StallingPrinter printer(3, 2);
    Pc pc(*t.machine, keyboard, t.display, printer, t.clock, *t.pc.fs);
    printOutput(pc, "abcde");
    EXPECT_EQ(printer.bytes, "abcde");
    EXPECT_EQ(printer.attempts, 7);
    EXPECT_EQ(ws.printAborted, 0);
    ASSERT_EQ(keyboard.screens.size(), 2u);
    EXPECT_NE(keyboard.screens[0].find(missingMessageText(msg::kPrinterNotReady)),
              std::string::npos);
    // After the key: "Printing" again.
    EXPECT_NE(screenText(*t.machine, 25).find(missingMessageText(msg::kPrinting)),
              std::string::npos);
  }
  {
    // No printer set up at all: the message says so and how to set one up.
    testsupport::PromptKeyboard keyboard("{Esc}");
    StallingPrinter printer(1, 5);
    printer.none = true;
    Pc pc(*t.machine, keyboard, t.display, printer, t.clock, *t.pc.fs);
    ws.printAborted = ws.falseValue;
    printOutput(pc, "ab");
    ASSERT_EQ(keyboard.screens.size(), 1u);
    EXPECT_NE(keyboard.screens[0].find(missingMessageText(msg::kPrinterMissing)),
              std::string::npos);
  }
  for (const char* giveUp : {"{Esc}", "{Ctrl+C}"}) {
    testsupport::PromptKeyboard keyboard(giveUp);
    StallingPrinter printer(3, 5);
    Pc pc(*t.machine, keyboard, t.display, printer, t.clock, *t.pc.fs);
    ws.printAborted = ws.falseValue;
    printOutput(pc, "abcde");
    EXPECT_EQ(printer.bytes, "ab");
    EXPECT_EQ(ws.printAborted, 1);
  }
}

}  // namespace
}  // namespace plix
