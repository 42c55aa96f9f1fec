// plixtool: inspects the system's encodings from the shell (tool/plixtool.h).
#include "tool/plixtool.h"

int main(int argc, char** argv) { return plix::plixtoolMain(argc, argv); }
