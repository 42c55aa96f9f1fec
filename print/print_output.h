// print/print_output.h: the output routine of Print.  Every byte a print
// sends (sheet lines, blank lines, page ejects, printer control strings)
// leaves through printOutput, which applies the print translation table and
// sends the result to the print file or to the printer.
//
// Translation: the entries 1, 2, ... of printTransCode/printTransText up to
// the first free entry (code 0) are used; a character whose code is in the
// table is replaced by the entry's text with its bracket codes expanded
// (sheet/coord_text.h, expandCodes).  The first character of the
// replacement is sent as it is; the following ones are translated in their
// turn.  A chain of replacements deeper than the table has entries can only
// be entries feeding each other without end, and one character growing past
// kMaxTranslatedBytes is treated the same way: the print stops with a
// message (msg::kPrintTranslationLoop) instead of looping.  An entry whose
// text is empty stops the print too (msg::kPrintTranslationEmpty).
//
// Destination "D": the bytes are written to the open print file (fileNo);
// with an empty table exactly the text is written.  Anything else: the
// bytes go one by one to the printer (biosPrinterByte).  A byte answered by
// the lone time-out status shows message 56 and waits for a key: Escape (or
// keyAbort2) gives up, any other key shows message 48 and sends the same
// byte again.
//
// PrintOutput does the same for a whole print run: the table is read once,
// and bytes for the print file wait in a buffer that is written in blocks
// of kPrintBlockBytes, when a wait for a key comes (flush) and at the end of
// the run, so that a print costs a few writes instead of one a line.  A
// write that fails is reported at the flush that made it, and sets
// printAborted then.
//
// Reads:  printDestination, fileNo, printTransCode, printTransText, keyEsc.
// Writes: printOut (the text's first 255 characters), printAborted (set when
//         the user gave up or the text could not be sent), msgNo, cmdKey, the
//         message rows; the print file or the printer.
// On failure: a file error is trapped and reported by the error routine
//         (which deletes the partial file named in workText after a full
//         disk); printAborted is then set.  Whatever was sent stays sent.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plix {

struct Pc;

// The most bytes one character of a text may be translated into.
inline constexpr size_t kMaxTranslatedBytes = 65536;
// The bytes a print file is written in at a time.
inline constexpr size_t kPrintBlockBytes = 65536;

// Sends text (see above).  The caller tests printAborted afterwards.
void printOutput(Pc& pc, std::string_view text);

class PrintTranslation;

// The output routine of one print run (see above).  The workspace's print
// settings (destination, table) must not change while it lives.
class PrintOutput {
 public:
  explicit PrintOutput(Pc& pc);
  ~PrintOutput();  // bytes not flushed are dropped: flush() at the end of the run
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

  // As printOutput; bytes for the print file may wait in the buffer.
  void send(std::string_view text);
  // Writes the bytes waiting; a failure is reported and sets printAborted.
  void flush();

 private:
  Pc& pc_;
  std::unique_ptr<PrintTranslation> table_;
  bool toFile_;
  std::string pending_, translated_;
};

// The bytes text becomes through the print translation table.  False, with
// *msgNo the message that says why, when the table loops or holds an empty
// replacement; *out is then incomplete.
bool translatePrintText(Pc& pc, std::string_view text, std::string* out, int* msgNo);

}  // namespace plix
