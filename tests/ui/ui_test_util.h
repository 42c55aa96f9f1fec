// tests/ui/ui_test_util.h: helpers shared by the screen-routine tests: a
// scratch directory to run in, reading the video memory back as text, and a
// small message file built and opened under msgFile.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/bios.h"
#include "platform/dos_files.h"
#include "tests/support/test_pc.h"
#include "ui/message_file.h"

namespace plix::uitest {

// A fresh directory made the current one for the life of the object; the
// previous current directory and PLIX_MSG are restored afterwards.
class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("plix_ui_test_" + std::to_string(rd()) + std::to_string(rd()));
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
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path previous_, path_;
  std::string savedMsg_;
  bool hadMsg_ = false;
};

// count characters of a row from column col, as text.
inline std::string rowText(const Machine& m, int row, int col, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>(videoChar(m, row, col + i));
  return s;
}

// Builds PLIX.MSG from source into the current directory, points PLIX_MSG at
// it and opens it under msgFile, as the main program does.
inline void openMessageFile(TestPc& t, std::string_view source) {
  std::string error;
  const std::string file = buildMessageFile(source, &error);
  ASSERT_EQ(error, "");
  {
    std::ofstream out("PLIX.MSG", std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  setenv("PLIX_MSG", "PLIX.MSG", 1);
  dosOpenRandom(t.pc, t.ws.msgFile, "PLIX.MSG", kMsgRecordLength);
}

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
