// apps/msgbuild.cpp: msgbuild SOURCE OUTPUT [HEADER]: writes the message file
// PLIX.MSG from its source text (data/messages.txt), and with HEADER also the
// C++ header of the messages' names; the layout is ui/message_file's.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "posix/session_signals.h"
#include "ui/message_file.h"

int main(int argc, char** argv) {
  plix::ignoreFileSizeSignal();
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: msgbuild SOURCE OUTPUT [HEADER]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "msgbuild: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  std::string error;
  const std::string file = plix::buildMessageFile(source.str(), &error);
  if (!error.empty()) {
    std::cerr << "msgbuild: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::cerr << "msgbuild: cannot write " << argv[2] << "\n";
    return 1;
  }
  if (argc == 4) {
    const std::string header = plix::messageNumbersHeader(source.str(), &error);
    // Rewrite the header only when it changes, so that a new message text
    // does not rebuild every module that names a message.
    std::ifstream old(argv[3], std::ios::binary);
    std::ostringstream before;
    if (old) before << old.rdbuf();
    if (!old || before.str() != header) {
      std::ofstream h(argv[3], std::ios::binary | std::ios::trunc);
      h << header;
      h.close();
      if (!h) {
        std::cerr << "msgbuild: cannot write " << argv[3] << "\n";
        return 1;
      }
    }
  }
  return 0;
}
