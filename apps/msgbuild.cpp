// apps/msgbuild.cpp: msgbuild SOURCE OUTPUT: writes the message file PLIX.MSG
// from its source text (data/messages.txt); the layout is ui/message_file's.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ui/message_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: msgbuild SOURCE OUTPUT\n";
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
  return 0;
}
