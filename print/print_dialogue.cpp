// print/print_dialogue.cpp: askPrintQuestions (see print_dialogue.h).
#include "print/print_dialogue.h"

#include <string>
#include <string_view>

#include "dos/dos_files.h"
#include "files/file_names.h"
#include "machine/pc.h"
#include "print/print_file.h"
#include "sheet/celrange.h"
#include "sheet/token.h"
#include "ui/bracket_codes.h"
#include "ui/diskdir.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The path words, by their place in the command path.
enum Word {
  // The path word numbers double as the order of the questions: after() steps on by adding one,
  // backFrom() compares them, and start() and askOptions() clear them as spans. A question put in
  // elsewhere or moved changes all of these.
  kRangeWord = 2,
  kWidthWord,
  kLinesWord,
  kOptionsWord,
  kSetupWord,
  kOffsetWord,
  kCopiesWord,
  kTopWord,
  kHeadTopWord,
  kHeadBottomWord,
  kFootTopWord,
  kFootBottomWord,
  kDestWord,
  kFileWord,
  kOverwriteWord,
  // One past the last path word: it ends the loop in run() and must not be used to index pathWord.
  kAnswered
};

// The field widths also bound the numbers: three, two and four digits allow at most 999, 99 and
// 9999, which fit the 16-bit settings.
constexpr int kNumberField = 3;
constexpr int kSmallField = 2;
constexpr int kRowField = 4;
constexpr int kOptionsField = 10;
constexpr int kPrintFileField = 16;
constexpr size_t kPrinterNameShown = 15;
constexpr std::string_view kExistsQuestion = "File exists. Overwrite or Backup?";

// Drops the sign, because the answer fields take digits only: a setting of -5 is shown as 5.
std::string numberWord(int n) { return std::to_string(n < 0 ? -n : n); }

// Reads up to the first character that is not a digit, so "12 " gives 12 and an empty field gives
// 0. Overflow is not checked; the callers keep to fields of at most four places.
int numberOf(std::string_view digits) {
  int n = 0;
  for (char c : trimBlanks(digits)) {
    if (!isDigit(static_cast<uint8_t>(c))) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool isAccept(const Workspace& ws, int key) { return key == ws.keyEnter || key == ws.keyAccept2; }

// What a question's answer asks the dialogue to do next.
enum class Next { kOn, kAgain, kBack, kRestart, kLeave };

// A loop over path word numbers. Each question method stores its own accepted answer and returns
// only a Next; run() alone turns that into the following question, so the methods need not know
// their neighbours, except that askFile() asks the overwrite question itself.
class Dialogue {
 public:
  Dialogue(Pc& pc, PrintAnswers* a) : pc_(pc), ws_(pc.ws), a_(a) {}

  // Returns false only for kLeave, which only the range question gives. Every other way out passes
  // through kAnswered.
  bool run() {
    start();
    int word = kRangeWord;
    while (word != kAnswered) {
      const int asked = word;
      Next next = Next::kOn;
      switch (asked) {
        case kRangeWord: next = askRangeWord(); break;
        case kWidthWord: next = askWidth(); break;
        case kLinesWord: next = askLines(); break;
        case kOptionsWord: next = askOptions(); break;
        case kSetupWord: next = askSetup(); break;
        case kOffsetWord: next = askSmall(msg::kPrintOffset, &ws_.printerOffset, asked); break;
        case kCopiesWord: next = askSmall(msg::kPrintCopies, &ws_.copies, asked); break;
        case kTopWord: next = askSmall(msg::kPrintTopMargin, &ws_.topMargin, asked); break;
        case kHeadTopWord:
          next = askFirstRow(msg::kPrintHeadingFirst, &ws_.headingTop, asked);
          break;
        case kHeadBottomWord:
          next = askLastRow(msg::kPrintHeadingLast, ws_.headingTop, &ws_.headingBottom, asked);
          break;
        case kFootTopWord:
          next = askFirstRow(msg::kPrintFootingFirst, &ws_.footingTop, asked);
          break;
        case kFootBottomWord:
          next = askLastRow(msg::kPrintFootingLast, ws_.footingTop, &ws_.footingBottom, asked);
          break;
        case kDestWord: next = askDestination(); break;
        case kFileWord: next = askFile(); break;
        // Reached for kOverwriteWord: askFile() has already asked that question, so the word
        // passes straight on, from 16 to kAnswered at 17.
        default: next = Next::kOn; break;
      }
      switch (next) {
        case Next::kLeave: return false;
        // Starting again resets the answers and rebuilds the path, but settings accepted so far
        // stay in the workspace, so they come back as the words offered.
        case Next::kRestart:
          start();
          word = kRangeWord;
          break;
        case Next::kAgain: break;
        case Next::kBack: word = backFrom(asked); break;
        case Next::kOn: word = after(asked); break;
      }
    }
    return true;
  }

 private:
  // The path's words, from the settings.
  void start() {
    ws_.pathWord[1] = "Print";
    ws_.pathWord[kRangeWord] = "ALL";
    ws_.pathWord[kWidthWord] = numberWord(ws_.printerWidth);
    ws_.pathWord[kLinesWord] = numberWord(ws_.linesPerPage);
    ws_.pathWord[kOptionsWord] = ws_.printOptions;
    // Clears the words of the optional questions, the destination and the file; the destination
    // gets its default afterwards, so the order of these two lines matters.
    for (int i = kSetupWord; i <= kOverwriteWord; ++i) ws_.pathWord[i].clear();
    ws_.pathWord[kDestWord] = "P";
    readPrintOptions(ws_.printOptions.view(), &opt_);
    *a_ = PrintAnswers{};
  }

  // The question after `word`, skipping those the options do not ask.
  int after(int word) const {
    switch (word) {
      // Falls through the options in the order they are asked until one is chosen. With only
      // offset and heading chosen, kOptionsWord gives kOffsetWord; from there copies and top
      // margin are passed over and kHeadTopWord comes next.
      case kOptionsWord:
        if (opt_.setup) return kSetupWord;
        [[fallthrough]];
      case kSetupWord:
        if (opt_.offset) return kOffsetWord;
        [[fallthrough]];
      case kOffsetWord:
        if (opt_.copies) return kCopiesWord;
        [[fallthrough]];
      case kCopiesWord:
        if (opt_.topMargin) return kTopWord;
        [[fallthrough]];
      case kTopWord:
        if (opt_.heading) return kHeadTopWord;
        return opt_.footing ? kFootTopWord : kDestWord;
      case kHeadBottomWord: return opt_.footing ? kFootTopWord : kDestWord;
      case kFootBottomWord: return kDestWord;
      case kDestWord: return a_->toDisk ? kFileWord : kAnswered;
      // Serves the words whose successor is fixed: range, width and lines, a first heading or
      // footing row (its last row follows), and the file name.
      default: return word + 1;
    }
  }

  // From width, lines or options one question back, so 5 gives 4; from the file name to the
  // destination; from anything between, 6 to 14, to the options. The range question never gets
  // here, since it answers the back key with kLeave.
  static int backFrom(int word) {
    if (word <= kOptionsWord) return word - 1;
    if (word == kFileWord) return kDestWord;
    return kOptionsWord;
  }

  void path(int word) { showPath(pc_, word); }

  // A digits-only field behind the path; *n is its number on an answer.
  Next askNumber(int msgNo, int width, const std::string& shown, int* n) {
    ws_.msgNo = static_cast<int16_t>(msgNo);
    ws_.digitsOnly = ws_.trueValue;
    const int key = editAnswer(pc_, shown, width, 1, /*replacing=*/true);
    // On either of these keys *n is left untouched, so callers must look at the result before
    // using the number.
    if (key == ws_.keyEsc) return Next::kRestart;
    if (key == ws_.keyLeft) return Next::kBack;
    *n = numberOf(ws_.workText.view());
    return Next::kOn;
  }

  Next askRangeWord() {
    path(kRangeWord);
    ws_.msgNo = msg::kPrintRange;
    ws_.workText = ws_.pathWord[kRangeWord];
    ws_.scrCol = ws_.inputCol;
    ws_.allowValues = ws_.falseValue;
    ws_.range.clear();
    askRange(pc_);
    // This is the first question, so both keys leave the dialogue instead of restarting or going
    // back.
    if (ws_.cmdKey == ws_.keyEsc || ws_.cmdKey == ws_.keyLeft) return Next::kLeave;
    // ALL is replaced by the used range here, while the path goes on showing the text as typed. A
    // range that cannot be read is asked again.
    const std::string_view encoded =
        ws_.range == std::string_view("ALL") ? ws_.usedRange.view() : ws_.range.view();
    PrintArea& r = a_->area;
    if (!readRange(encoded, &r.col1, &r.row1, &r.col2, &r.row2)) return Next::kAgain;
    ws_.pathWord[kRangeWord] = trimBlanks(ws_.workText.view());
    return Next::kOn;
  }

  Next askWidth() {
    path(kWidthWord);
    int n = 0;
    const Next next = askNumber(msg::kPrintWidth, kNumberField, ws_.pathWord[kWidthWord].str(), &n);
    if (next != Next::kOn) return next;
    if (n < 1 || n > 999) return Next::kAgain;  // asked again, without a beep
    ws_.printerWidth = static_cast<int16_t>(n);
    ws_.pathWord[kWidthWord] = numberWord(n);
    return Next::kOn;
  }

  Next askLines() {
    path(kLinesWord);
    int n = 0;
    const Next next =
        askNumber(msg::kPrintLinesPerPage, kNumberField, ws_.pathWord[kLinesWord].str(), &n);
    if (next != Next::kOn) return next;
    // No range check: 0 is a valid answer and means no paging.
    ws_.linesPerPage = static_cast<int16_t>(n);
    ws_.pathWord[kLinesWord] = numberWord(n);
    return Next::kOn;
  }

  // The options field: letters in upper case, blanks between them allowed
  // (so it is edited as a line, not as a command word).
  Next askOptions() {
    std::string shown = ws_.pathWord[kOptionsWord].str();
    for (;;) {
      path(kOptionsWord);
      ws_.msgNo = msg::kPrintOptions;
      ws_.upperCaseKeys = ws_.trueValue;
      editAnswerLine(pc_, shown, kOptionsField);
      if (ws_.cmdKey == ws_.keyEsc) return Next::kRestart;
      if (ws_.cmdKey == ws_.keyLeft) return Next::kBack;
      const std::string answer(trimBlanks(ws_.workText.view()));
      // Read into a local set, so that a refused answer leaves opt_ and the stored options as they
      // were.
      PrintOptionSet read;
      if (!readPrintOptions(answer, &read)) {
        soundBeep(pc_);
        shown = answer;
        continue;
      }
      opt_ = read;
      ws_.printOptions = answer;
      ws_.pathWord[kOptionsWord] = answer;
      // A changed set of options may no longer ask these questions, so their old words go. The
      // destination word lies outside the span and is kept.
      for (int i = kSetupWord; i <= kFootBottomWord; ++i) ws_.pathWord[i].clear();
      // Without this, setup keys from an earlier pass would still be sent after the setup option
      // was taken out.
      a_->setup.clear();
      return Next::kOn;
    }
  }

  // The setup keys: read one at a time, without editing, until ENTER.
  Next askSetup() {
    path(kSetupWord);
    ws_.msgNo = msg::kPrintSetupKeys;
    showMessage(pc_);
    ws_.scrRow = static_cast<int16_t>(ws_.messageRow + 1);
    ws_.scrCol = 6;
    ws_.prtText = ws_.printerName.view().substr(0, kPrinterNameShown);
    printMessage(pc_);
    Text& word = ws_.pathWord[kSetupWord];
    word.clear();
    a_->setup.clear();
    // Only ENTER, or A, B or C as the first key, ends this loop. Escape and the back key are not
    // tested: they go into the setup text like other keys, and printer sequences commonly begin
    // with Escape.
    for (bool first = true;; first = false) {
      ws_.scrRow = ws_.entryRow;
      ws_.scrCol = static_cast<int16_t>(ws_.inputCol + word.size());
      POSCURSR(pc_);
      cursorOn(pc_);
      // The keys as typed: no editing translation, and Ctrl-C is a key here.
      const int16_t doubleAbort = ws_.doubleAbort;
      ws_.doubleAbort = ws_.trueValue;
      ws_.rawKeyOnce = ws_.trueValue;
      getKey(pc_);
      ws_.doubleAbort = doubleAbort;
      const int key = ws_.cmdKey;
      if (key == ws_.keyEnter) return Next::kOn;
      // A key code of 256 or more does not fit a character and goes in as a zero byte.
      const char ch = key >= 256 ? '\0' : static_cast<char>(key);
      const char upper = toUpperAscii(ch);
      // The letter counts only as the first key, in either case; typed later, an A is plain setup
      // text. The path then shows the one letter typed, while the setup holds the whole expanded
      // string.
      if (first && (upper == 'A' || upper == 'B' || upper == 'C')) {
        Text code = upper == 'A' ? ws_.cpi10Code : upper == 'B' ? ws_.cpi12Code : ws_.cpi17Code;
        expandCodes(pc_, code);
        a_->setup = code.str();
        word = std::string(1, ch);
        echoAnswer(pc_, word.view());
        return Next::kOn;
      }
      // Checked before either text grows, so the word and the setup stay equally long; ENTER is
      // still taken when they are full.
      if (word.size() >= Text::kMax) {
        soundBeep(pc_);  // as much as a setup text holds
        continue;
      }
      word.append(ch);
      a_->setup.push_back(ch);
      echoAnswer(pc_, word.view());
    }
  }

  // Writes straight to the workspace setting behind value, with no range check, so 0 is accepted.
  Next askSmall(int msgNo, int16_t* value, int asked) {
    path(asked);
    int n = 0;
    const Next next = askNumber(msgNo, kSmallField, numberWord(*value), &n);
    if (next != Next::kOn) return next;
    *value = static_cast<int16_t>(n);
    ws_.pathWord[asked] = numberWord(n);
    return Next::kOn;
  }

  Next askRow(int msgNo, int16_t* value, int asked, int lowest) {
    // A row of 0 means not set and is offered as an empty field; ENTER on it reads as 0 and is
    // refused, as the lowest row allowed is 1.
    std::string shown = *value == 0 ? std::string() : numberWord(*value);
    for (;;) {
      path(asked);
      int n = 0;
      const Next next = askNumber(msgNo, kRowField, shown, &n);
      if (next != Next::kOn) return next;
      if (n < lowest || n > ws_.maxRows) {
        soundBeep(pc_);
        shown = n == 0 ? std::string() : numberWord(n);
        continue;
      }
      *value = static_cast<int16_t>(n);
      ws_.pathWord[asked] = numberWord(n);
      return Next::kOn;
    }
  }
  Next askFirstRow(int msgNo, int16_t* value, int asked) { return askRow(msgNo, value, asked, 1); }
  // The first row is the lower limit: with first row 3, a last row of 2 beeps and is offered
  // again, while 3 gives a single row.
  Next askLastRow(int msgNo, int first, int16_t* value, int asked) {
    return askRow(msgNo, value, asked, first);
  }

  Next askDestination() {
    for (;;) {
      path(kDestWord);
      ws_.msgNo = msg::kPrintDestination;
      const int key = askOneKey(pc_, ws_.pathWord[kDestWord].view());
      if (key == ws_.keyEsc) return Next::kRestart;
      if (key == ws_.keyLeft) return Next::kBack;
      int letter = key;
      // An accept key takes the first letter of the word shown. "Disk" and "Printer" keep the
      // letters D and P in front, so coming back and pressing ENTER repeats the earlier choice.
      if (isAccept(ws_, key))
        letter = ws_.pathWord[kDestWord].empty() ? 0 : ws_.pathWord[kDestWord].at(1);
      if (letter != ws_.letterP && letter != ws_.letterD) {
        soundBeep(pc_);
        continue;
      }
      a_->toDisk = letter == ws_.letterD;
      ws_.printDestination = a_->toDisk ? "D" : "P";
      ws_.pathWord[kDestWord] = a_->toDisk ? "Disk" : "Printer";
      return Next::kOn;
    }
  }

  // The file name, and the Overwrite/Backup question for an existing file.
  Next askFile() {
    std::string shown = ws_.pathWord[kFileWord].str();
    int refusal = 0;  // why the name typed last was refused
    for (;;) {
      path(kFileWord);
      // A refusal takes the place of the usual message for one asking only, as it is reset just
      // below.
      ws_.msgNo = static_cast<int16_t>(refusal > 0 ? refusal : msg::kSaveFileName);
      refusal = 0;
      const int key = editAnswer(pc_, shown, kPrintFileField, 1, /*replacing=*/!shown.empty());
      if (key == ws_.keyEsc) return Next::kRestart;
      if (key == ws_.keyLeft) return Next::kBack;
      const std::string name = trimmedName(ws_.workText.view());
      shown = name;
      if (isBareDrive(name)) {
        ws_.workText = name;
        DISKDIR(pc_);
        continue;
      }
      refusal = printFileRefusal(pc_, name);
      if (refusal != 0) continue;
      ws_.pathWord[kFileWord] = name;
      bool exists = false;
      // If the look-up itself fails, the name is asked again, since it is not known whether a file
      // would be replaced.
      if (!trap(pc_, [&] { exists = dosExists(pc_, name); })) continue;
      a_->fileName = name;
      // Resets a Backup answer given for an earlier name; a new file is never asked about.
      a_->backup = false;
      if (!exists) return Next::kOn;
      switch (askOverwrite()) {
        case Next::kRestart: return Next::kRestart;
        case Next::kOn: return Next::kOn;
        default: continue;  // N or the back key: the name again
      }
    }
  }

  Next askOverwrite() {
    path(kOverwriteWord);
    for (;;) {
      ws_.msgText = kExistsQuestion;
      const int key = askOneKey(pc_, "");
      if (key == ws_.keyEsc) return Next::kRestart;
      // The back key counts as N here, so it leads to the file name and not to the destination.
      if (key == ws_.keyLeft || key == ws_.letterN) return Next::kAgain;
      if (key != ws_.letterO && key != ws_.letterB) continue;  // other keys are ignored
      a_->backup = key == ws_.letterB;
      ws_.pathWord[kOverwriteWord] = a_->backup ? "Backup" : "Overwrite";
      echoAnswer(pc_, ws_.pathWord[kOverwriteWord].view());
      ws_.msgNo = msg::kClearRows;
      showMessage(pc_);
      return Next::kOn;
    }
  }

  Pc& pc_;
  Workspace& ws_;
  PrintAnswers* a_;
  // The options last accepted; after() reads them to choose the questions, so they must be set
  // before any question past the options.
  PrintOptionSet opt_;
};

}  // namespace

// When this returns false, settings accepted before a restart have still been changed in the
// workspace.
bool askPrintQuestions(Pc& pc, PrintAnswers* answers) { return Dialogue(pc, answers).run(); }

}  // namespace plix
