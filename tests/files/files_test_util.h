// tests/files/files_test_util.h: what the tests of Load, Save and the sheet
// file share: a scratch directory made the current one, a user at the
// keyboard who types each key only once the program waits for it (and may
// press a key in the middle of a long operation), a small message file, and
// helpers to fill cells and read files and screen rows back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios.h"
#include "platform/decimal.h"
#include "platform/dos_files.h"
#include "platform/key_script.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "formula/parser.h"
#include "tests/support/test_pc.h"
#include "ui/message_file.h"
#include "ui/prtscrn.h"

namespace plix::filestest {

// A fresh directory made the current one for the life of the object.
class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("plix_files_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directory(path_);
    std::filesystem::current_path(path_);
    if (const char* m = std::getenv("PLIX_MSG")) savedMsg_ = m, hadMsg_ = true;
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (hadMsg_) setenv("PLIX_MSG", savedMsg_.c_str(), 1);
    else unsetenv("PLIX_MSG");
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path previous_, path_;
  std::string savedMsg_;
  bool hadMsg_ = false;
};

inline std::vector<KeyStroke> keysOf(std::string_view script) {
  std::vector<ScriptKey> parsed;
  std::string error;
  EXPECT_TRUE(parseKeyScript(script, &parsed, &error)) << error;
  std::vector<KeyStroke> keys;
  for (const ScriptKey& k : parsed) keys.push_back(k.key);
  return keys;
}

// A user who types each key of the script only once the program waits for
// it, so nothing is typed ahead.  A key given to pressDuringWork is pressed
// once the whole script is typed, while the program works without waiting:
// it arrives at the n-th look at the keyboard after the last key was taken.
// Each wait records the screen.
class UserKeyboard : public Keyboard {
 public:
  explicit UserKeyboard(std::string_view script) {
    for (KeyStroke k : keysOf(script)) keys_.push_back(k);
  }
  void pressDuringWork(std::string_view key, int atLook) {
    during_ = keysOf(key);
    duringAt_ = atLook;
  }
  bool poll(Machine&, KeyStroke* key) override {
    if (released_ > 0 && !keys_.empty()) {
      *key = keys_.front();
      keys_.pop_front();
      --released_;
      return true;
    }
    if (keys_.empty() && released_ == 0 && !during_.empty() && ++looks_ == duringAt_) {
      *key = during_.front();
      during_.erase(during_.begin());
      return true;
    }
    return false;
  }
  void waitForKey(Machine& m) override {
    if (keys_.empty()) throw RunEnded{3};
    screens.push_back(screenText(m, 25));
    ++released_;
  }
  size_t pending() const { return keys_.size(); }
  std::vector<std::string> screens;  // the screen at each wait

 private:
  std::deque<KeyStroke> keys_;
  std::vector<KeyStroke> during_;
  int duringAt_ = 0;
  int looks_ = 0;
  int released_ = 0;
};

// Row r (1-based) of a screen dump, trailing blanks removed.
inline std::string rowOf(const std::string& screen, int r) {
  size_t begin = 0;
  for (int i = 1; i < r; ++i) begin = screen.find('\n', begin) + 1;
  std::string row = screen.substr(begin, screen.find('\n', begin) - begin);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The first message row of a screen dump from column 6, where messages
// begin (columns 1 to 5 show the free memory).
inline std::string messageOf(const std::string& screen, int messageRow = 23) {
  const std::string row = rowOf(screen, messageRow);
  return row.size() > 5 ? row.substr(5) : std::string();
}

// The messages the commands show, under their numbers.
inline constexpr std::string_view kTestMessages =
    "@5\nwide: Load which file?\nnarrow: Load which file?\n"
    "@12\nwide: Save as which file?\nnarrow: Save as?\n"
    "@14\nwide: Returning . . .\nnarrow: Back\n"
    "@17\nwide: Memory full\nnarrow: Memory full\n"
    "@19\nwide: Bad range\nnarrow: Bad range\n"
    "@20\nwide: Reversed range\nnarrow: Reversed\n"
    "@82\nwide: Not all cells loaded. Press ENTER.\nnarrow: Not all loaded\n"
    "@92\nwide: Disk full, file deleted. Press ENTER.\nnarrow: Disk full\n"
    "@93\nwide: Read past end\nnarrow: Past end\n"
    "@94\nwide: Bad file name\nnarrow: Bad name\n"
    "@98\nwide: File not found\nnarrow: Not found\n"
    "@99\nwide: File ends in the cells. Press ENTER.\nnarrow: Ends early\n"
    "@120\nwide: Memory short\nnarrow: Memory short\n";

// Builds the message file under the name MSGFILE.MSG in the current
// directory and opens it under msgFile, as the main program does.
inline void openMessageFile(Pc& pc) {
  std::string error;
  const std::string file = buildMessageFile(kTestMessages, &error);
  ASSERT_EQ(error, "");
  {
    std::ofstream out("MSGFILE.MSG", std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  setenv("PLIX_MSG", "MSGFILE.MSG", 1);
  dosOpenRandom(pc, pc.ws.msgFile, "MSGFILE.MSG", kMsgRecordLength);
}

// A PC whose keyboard is a UserKeyboard typing `script`.
struct CommandPc {
  explicit CommandPc(std::string_view script = "")
      : keyboard(script), pc(*t.machine, keyboard, t.display, t.printer, t.clock), ws(pc.ws) {}
  TestPc t;
  UserKeyboard keyboard;
  Pc pc;
  Workspace& ws;
};

// Sets up pc for a command: video mode, message file, a cleared sheet.
inline void prepare(Pc& pc) {
  biosSetVideoMode(pc, 3);
  openMessageFile(pc);
  ZAP(pc);
  SCRLINES(pc);
}

// Cell writers, as the main program stores typed entries.
inline void putValue(Pc& pc, int col, int row, std::string_view typed) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  ws.cellType = ws.typeValue;
  ws.cellText = typed;
  ws.cellValue = Decimal::parse(typed);
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  UPDATE(pc, col, row);
}
inline void putText(Pc& pc, int col, int row, std::string_view text) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  ws.cellType = ws.typeText;
  ws.cellText = text;
  ws.cellValue = Decimal();
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  UPDATE(pc, col, row);
}
// A formula with the value it was last computed to.
inline void putFormula(Pc& pc, int col, int row, std::string_view typed, std::string_view value) {
  Workspace& ws = pc.ws;
  ws.fmlText = typed;
  ENCODE(pc);
  const Text encoded = ws.fmlText;
  RETRIEVE(pc, col, row);
  ws.cellType = ws.typeFormula;
  ws.cellText = encoded;
  ws.cellValue = Decimal::parse(value);
  ws.cellCompiled.clear();
  PARSER(pc, ws.cellText, ws.cellCompiled);
  ws.cellExtRef.clear();
  UPDATE(pc, col, row);
}

// A sheet file from its lines (each ended by CR LF).
inline std::string sheetFile(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The lines of a file (CR LF ends), without their ends.
inline std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find("\r\n", begin);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(begin, end - begin));
    begin = end + 2;
  }
  return out;
}

}  // namespace plix::filestest
