// plixconvert: converts between the file formats the system reads and writes
// (convert/converter.h), from the shell and for Load and Save of a workbook.
#include <iostream>
#include <string>
#include <vector>

#include "convert/converter.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return plix::runConverter(args, std::cerr);
}
