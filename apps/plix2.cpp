// plix2: the main program's stand-in, the front door of the spreadsheet.
#include "host/host.h"
#include "session/choose_backends.h"

int main(int argc, char** argv) { return plix::hostMain(argc, argv, plix::chooseBackends); }
