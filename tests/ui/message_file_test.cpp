// tests/ui/message_file_test.cpp: the message file's record layout, its
// builder and the shipped source text.
#include "ui/message_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fake/memory_file_system.h"

namespace plix {
namespace {

// Numbers start at 1, as in the program: record 4 starts at offset 240. A number just past the end
// gives an empty string and one further on makes substr throw, so tests that depend on the count
// check the file's size first.
std::string record(const std::string& file, int n) {
  return file.substr(static_cast<size_t>(n - 1) * kMsgRecordLength, kMsgRecordLength);
}

std::string blanks(size_t n) { return std::string(n, ' '); }

// For sources that must be accepted. The check on the error is not fatal: after a failure the
// caller still gets whatever the builder returned, so a test that goes on to index into the file
// needs its own ASSERT on the size.
std::string build(std::string_view source) {
  std::string error;
  std::string file = buildMessageFile(source, &error);
  EXPECT_EQ(error, "");
  return file;
}

TEST(MessageFile, RecordsOfAOneLineMessage) {
  const std::string file = build("@3\nwide: Hello\nnarrow: Hi\n");
  ASSERT_EQ(file.size(), 6u * kMsgRecordLength);  // records 1 .. 3*3-3
  // The length is right-aligned in two columns, then comes a flag column, blank for a plain single
  // line, then 75 columns of text: 5 characters and 70 blanks here.
  EXPECT_EQ(record(file, 4), " 5 Hello" + blanks(70) + "\r\n");
  EXPECT_EQ(record(file, 5), blanks(78) + "\r\n");
  EXPECT_EQ(record(file, 6), " 2 Hi" + blanks(73) + "\r\n");
}

// Covers the two flags: '+' says that a second line follows, '*' that the line is highlighted.
// Blanks around a source text are dropped before it is measured, so "  Narrow one   " counts as
// 10.
TEST(MessageFile, TwoLineMessagesAndHighlights) {
  const std::string file = build(
      "@3\n"
      "wide: First line of three\n"
      "wide*: Second\n"
      "narrow:   Narrow one   \n"
      "narrow: Narrow two is a bit longer\n"
      "@4\n"
      "wide*: Alone\n"
      "narrow*: Alone too\n");
  // Message 3 owns records 4 to 6: two wide lines in a record each, then one record for both
  // narrow lines. The first wide line has its flag column taken by '+', which is why only the
  // second can carry '*'.
  EXPECT_EQ(record(file, 4), "19+First line of three" + blanks(56) + "\r\n");
  EXPECT_EQ(record(file, 5), " 6*Second" + blanks(69) + "\r\n");
  // Narrow: length, flag, 35 characters, two blanks, length, a blank, 35.
  const std::string first = "Narrow one";
  const std::string second = "Narrow two is a bit longer";
  EXPECT_EQ(record(file, 6), "10+" + first + blanks(35 - first.size()) + "  26 " + second +
                                 blanks(35 - second.size()) + "\r\n");
  // Message 4 follows at record 7. Its unused second wide record stays in place as blanks, so the
  // numbers of later records never depend on how many lines a message has.
  EXPECT_EQ(record(file, 7), " 5*Alone" + blanks(70) + "\r\n");
  EXPECT_EQ(record(file, 8), blanks(78) + "\r\n");
  EXPECT_EQ(record(file, 9), " 9*Alone too" + blanks(66) + "\r\n");
}

// The file reaches up to the highest message number, 3 * 10 - 3 = 27 records, although only one
// message is given.
TEST(MessageFile, RecordOneIsTheSignatureAndGapsAreBlank) {
  const std::string file = build("@10\nwide: Ten\nnarrow: Ten\n");
  ASSERT_EQ(file.size(), 27u * kMsgRecordLength);
  // 8 characters, an inner line end and 68 blanks make the 78 columns before the record's own line
  // end, so the signature does not break the fixed length.
  EXPECT_EQ(record(file, 1), "PLIX.MSG\r\n" + blanks(68) + "\r\n");
  // The first line of the file, as a text reader sees it.
  EXPECT_EQ(file.substr(0, file.find("\r\n")), "PLIX.MSG");
  // Records 2 to 24 belong to the numbers 2 to 9, none of which has a text. They must be blank,
  // because a blank length field reads as 0.
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(record(file, r), blanks(78) + "\r\n") << r;
  EXPECT_EQ(record(file, 25), " 3 Ten" + blanks(72) + "\r\n");
  for (int r = 1; r <= 27; ++r) EXPECT_EQ(record(file, r).substr(78), "\r\n") << r;
}

// The longest texts that fit, with no padding left: 3 + 75 columns wide, and 3 + 35 + 2 + 3 + 35
// narrow, both 78. One character more is refused, as the fault cases below show.
TEST(MessageFile, FullWidthTexts) {
  const std::string wide(75, 'W');
  const std::string narrow(35, 'N');
  const std::string file =
      build("@3\nwide: " + wide + "\nnarrow: " + narrow + "\nnarrow: " + narrow + "\n");
  EXPECT_EQ(record(file, 4), "75 " + wide + "\r\n");
  EXPECT_EQ(record(file, 6), "35+" + narrow + "  35 " + narrow + "\r\n");
}

TEST(MessageFile, FaultsInTheSourceAreNamedWithTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"wide: before any number\n", "line 1: a text line before the first @N"},
      {"# c\n@2\nwide: x\nnarrow: x\n",
       "line 2: message 2 is reserved: its first record holds the signature"},
      {"@1\n", "line 1: expected @N with N from 3 to 999"},
      {"@1000\n", "line 1: expected @N with N from 3 to 999"},
      {"@x3\n", "line 1: expected @N with N from 3 to 999"},
      {"@\n", "line 1: expected @N with N from 3 to 999"},
      {"@3\nwide: a\nnarrow: a\n@3\n", "line 4: message 3 is given twice"},
      {"@3\nwide a\n", "line 2: expected @N, wide: or narrow:"},
      {"@3\nwider: a\n", "line 2: unknown tag \"wider\""},
      {"@3\nwide: a\nwide: b\nwide: c\n", "line 4: more than two wide lines"},
      {"@3\nnarrow: a\nnarrow: b\nnarrow: c\n", "line 4: more than two narrow lines"},
      {"@3\nwide: 1234567890123456789012345678901234567890123456789012345678901234567890123456\n",
       "line 2: wide text longer than 75 characters"},
      {"@3\nwide: x\nnarrow: 123456789012345678901234567890123456\n",
       "line 3: narrow text longer than 35 characters"},
      {"@3\nwide: tab\there\n", "line 2: only printable ASCII characters are allowed"},
      {"@3\nwide: caf\xC3\xA9\n", "line 2: only printable ASCII characters are allowed"},
      {"@3\nnarrow: x\n", "line 1: message 3: no wide line"},
      {"\n@7\nwide: x\n", "line 2: message 7: no narrow line"},
      {"@3\nwide*: a\nwide: b\nnarrow: x\n",
       "line 1: message 3: the first of two wide lines cannot be highlighted"},
      {"@3\nwide: a\nnarrow: x\nnarrow*: y\n",
       "line 1: message 3: a two-line narrow message cannot be highlighted"},
  };
  // A refused source must give no partial file: the result is empty and the error holds the whole
  // expected text. The source is printed on failure to tell the cases apart.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(buildMessageFile(c.source, &error), "") << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

// The carriage returns must not be counted in the lengths, and a tag may be indented or have no
// blank after its colon: both texts come out with length 2.
TEST(MessageFile, CommentsBlankLinesAndCrLfAreIgnored) {
  const std::string file =
      build("# heading\r\n\r\n   \r\n@3\r\n  wide:  Hi  \r\n# x\r\nnarrow:Yo\r\n");
  EXPECT_EQ(record(file, 4), " 2 Hi" + blanks(73) + "\r\n");
  EXPECT_EQ(record(file, 6), " 2 Yo" + blanks(73) + "\r\n");
}

// Even without messages the file has the three records of number 2, the first of which holds the
// signature. That is why number 2 cannot be given in a source.
TEST(MessageFile, AnEmptySourceIsJustTheSignature) {
  const std::string file = build("");
  ASSERT_EQ(file.size(), 3u * kMsgRecordLength);
  EXPECT_EQ(file.substr(0, 10), "PLIX.MSG\r\n");
}

// A digit followed by a blank counts, so "5 " is 5, but a field that starts with something other
// than a digit or a blank is 0. The value is not limited to the width of a line: "99" gives 99, so
// callers must cut it themselves.
TEST(MessageFile, LengthFieldValues) {
  struct Case {
    // Two characters and the terminating zero, which is needed only to print the field on failure;
    // the function is given the address of the first character.
    const char field[3];
    int value;
  } cases[] = {{"  ", 0}, {" 5", 5}, {"12", 12}, {"5 ", 5}, {"x1", 0},
               {"-3", 0}, {"PL", 0}, {"99", 99}, {"0 ", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(lengthFieldValue(reinterpret_cast<const uint8_t*>(c.field)), c.value) << c.field;
  const uint8_t zeros[2] = {0, 0};
  EXPECT_EQ(lengthFieldValue(zeros), 0);
}

// The reverse of the builder. The text comes back at its full column width, 75 or 35, with its
// padding, so the length is needed to know where the message ends.
TEST(MessageFile, LinesReadBackFromRecords) {
  const std::string file =
      build("@3\nwide: Wide first\nwide*: Wide second\nnarrow: N one\nnarrow: N two\n");
  // The pointers lead into the string itself and hold only as long as it is not changed.
  auto bytes = [&](int r) {
    return reinterpret_cast<const uint8_t*>(file.data() + (r - 1) * kMsgRecordLength);
  };
  MessageLine w1 = wideLine(bytes(wideFirstRecord(3)));
  EXPECT_EQ(w1.length, 10);
  EXPECT_EQ(w1.flag, '+');
  EXPECT_EQ(w1.text, "Wide first" + blanks(65));
  MessageLine w2 = wideLine(bytes(wideSecondRecord(3)));
  EXPECT_EQ(w2.length, 11);
  EXPECT_EQ(w2.flag, '*');
  MessageLine n1 = narrowFirstLine(bytes(narrowRecord(3)));
  EXPECT_EQ(n1.length, 5);
  EXPECT_EQ(n1.flag, '+');
  EXPECT_EQ(n1.text, "N one" + blanks(30));
  // Both narrow lines are read from the same record, number 6 here. The second has no flag of its
  // own in the layout and reports a blank.
  MessageLine n2 = narrowSecondLine(bytes(narrowRecord(3)));
  EXPECT_EQ(n2.length, 5);
  EXPECT_EQ(n2.flag, ' ');
  EXPECT_EQ(n2.text, "N two" + blanks(30));
}

// Message n has the records 3n - 5, 3n - 4 and 3n - 3: for 14 these are 37, 38 and 39. The
// numbering begins with message 2 at record 1.
TEST(MessageFile, RecordNumbersOfAMessage) {
  EXPECT_EQ(wideFirstRecord(2), 1);
  EXPECT_EQ(wideSecondRecord(2), 2);
  EXPECT_EQ(narrowRecord(2), 3);
  EXPECT_EQ(wideFirstRecord(14), 37);
  EXPECT_EQ(wideSecondRecord(14), 38);
  EXPECT_EQ(narrowRecord(14), 39);
}

TEST(MessageFile, TheShippedSourceHasEveryMessageTheProgramsShow) {
  // Three steps up from this source file, past ui and tests, lead to the project's root. If the
  // compiler was given a relative path, the test must run from the directory that path starts at.
  const auto source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "data" / "messages.txt";
  std::ifstream in(source, std::ios::binary);
  ASSERT_TRUE(in) << source;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string file = build(text.str());
  // build() does not stop the test on an error, so a refused source is caught here.
  ASSERT_FALSE(file.empty());
  const int used[] = {4,  5,  12, 14, 15, 16, 17, 18,  19,  20,  25,  26, 27, 28, 46,
                      47, 48, 56, 57, 58, 59, 60, 61,  62,  63,  64,  65, 66, 67, 68,
                      69, 70, 71, 74, 75, 76, 77, 78,  79,  80,  82,  83, 88, 89, 91,
                      92, 93, 94, 95, 96, 98, 99, 120, 122, 123, 124, 127};
  for (int n : used) {
    // Must come before the pointers below are formed. The narrow record is the last of the three,
    // so a file that holds it holds the wide ones too: message 127 needs 378 records, 30240 bytes.
    ASSERT_LE(static_cast<size_t>(narrowRecord(n)) * kMsgRecordLength, file.size()) << n;
    const auto* wide =
        reinterpret_cast<const uint8_t*>(file.data()) + (wideFirstRecord(n) - 1) * kMsgRecordLength;
    const auto* narrow =
        reinterpret_cast<const uint8_t*>(file.data()) + (narrowRecord(n) - 1) * kMsgRecordLength;
    // A number left out of the source is a gap of blank records within the file, which the size
    // check cannot notice; its length of 0 does.
    EXPECT_GT(wideLine(wide).length, 0) << n;
    EXPECT_GT(narrowFirstLine(narrow).length, 0) << n;
  }
}

TEST(MessageNumbersHeaderTest, NamesEveryMessageAndRefusesAnUnnamedOne) {
  std::string error;
  // The messages are given out of order on purpose: the constants must come out sorted by number,
  // on adjacent lines.
  const std::string header = messageNumbersHeader(
      "@14 ReturningToSheet\nwide: Back\nnarrow: Back\n@3 Hello\nwide: Hi\nnarrow: Hi\n", &error);
  EXPECT_EQ(error, "");
  EXPECT_NE(header.find(
                "inline constexpr int kHello = 3;\ninline constexpr int kReturningToSheet = 14;\n"),
            std::string::npos);
  // This name is added by the generator itself, since a source cannot contain message 1.
  EXPECT_NE(header.find("kClearRows = 1;"), std::string::npos);

  const struct {
    const char* source;
    const char* error;
  } kBad[] = {
      {"@3\nwide: a\nnarrow: a\n", "line 1: message 3 has no name (write @3 Name)"},
      {"@3 lower\nwide: a\nnarrow: a\n",
       "line 1: message 3: expected a name in UpperCamelCase after the number"},
      {"@3 Same\nwide: a\nnarrow: a\n@4 Same\n",
       "line 4: the name Same is given to messages 3 and 4"},
      {"@3 Bad-Name\nwide: a\nnarrow: a\n",
       "line 1: message 3: expected a name in UpperCamelCase after the number"},
  };
  // The error string is shared by the cases, so each refusal must replace the text of the one
  // before. Unlike buildMessageFile, the header needs a name for every message.
  for (const auto& c : kBad) {
    EXPECT_EQ(messageNumbersHeader(c.source, &error), "") << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

// The check before the screen is taken: each fault in one line, nothing
// created, a sound file passes.
TEST(MessageFile, ProblemsOfTheFileAreNamedInOneLine) {
  const std::string good = build("@3 Hello\nwide: Hello\nnarrow: Hello\n");
  std::string badEnd = good;
  // Offset 159, the line feed of record 2. The size and signature stay right, so only a check of
  // the record ends finds this.
  badEnd[2 * kMsgRecordLength - 1] = 'x';
  // A file of several blocks of records, one record's end damaged in the
  // middle and one at the very end.
  std::string many;
  // Messages 3 to 89 give 3 * 89 - 3 = 264 records, 21120 bytes.
  for (int n = 3; n < 90; ++n) many += "@" + std::to_string(n) + "\nwide: M\nnarrow: M\n";
  const std::string long_ = build(many);
  std::string longBad = long_, longBadLast = long_;
  // The carriage return of record 120; the damage below hits the last line feed of the file. A
  // check of only the first records would pass both.
  longBad[120 * kMsgRecordLength - 2] = ' ';
  longBadLast[long_.size() - 1] = ' ';
  MemoryFileSystem memory;
  memory.addFile("/LONG.MSG", long_);
  memory.addFile("/LONGBAD.MSG", longBad);
  memory.addFile("/LONGBADLAST.MSG", longBadLast);
  memory.addFile("/GOOD.MSG", good);
  memory.addFile("/EMPTY.MSG", "");
  memory.addFile("/CUT.MSG", good.substr(0, good.size() - 1));
  // One record of the right length with a right line end, so that the signature alone is at fault.
  memory.addFile("/UNSIGNED.MSG", std::string(kMsgRecordLength - 2, ' ') + "\r\n");
  memory.addFile("/BADEND.MSG", badEnd);
  memory.addFile("/LOCKED.MSG", good, 0);
  memory.addDirectory("/DIR.MSG");
  memory.addNode("/PIPE.MSG", FileType::kFifo);
  struct Case {
    const char* path;
    const char* problem;  // the end of the line; "" for a sound file
  } const cases[] = {
      {"/GOOD.MSG", ""},
      {"/LONG.MSG", ""},
      {"/LONGBAD.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/LONGBADLAST.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/MISSING.MSG", " is missing (set PLIX_MSG to the PLIX.MSG of this build)"},
      {"/EMPTY.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/CUT.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/UNSIGNED.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/BADEND.MSG", " is damaged (not a message file of 80-byte records); rebuild it"},
      {"/LOCKED.MSG", " cannot be read: Permission denied"},
      {"/DIR.MSG", " is not a regular file"},
      {"/PIPE.MSG", " is not a regular file"},
  };
  for (const Case& c : cases) {
    // A sound file gives an empty string, without even the opening words that the faults share.
    const std::string want =
        *c.problem ? "the message file " + std::string(c.path) + c.problem : std::string();
    EXPECT_EQ(messageFileProblem(memory, c.path), want);
  }
  EXPECT_FALSE(memory.exists("/MISSING.MSG"));
  EXPECT_EQ(memory.openCount(), 0);
}

}  // namespace
}  // namespace plix
