// print/print_command.cpp: PRINT (see print_command.h).
#include "print/print_command.h"

#include <string>

#include "files/file_dialog.h"
#include "print/page_layout.h"
#include "print/print_dialogue.h"
#include "print/print_file.h"
#include "print/print_output.h"
#include "ui/bracket_codes.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Carries out one Print: asks the questions, opens the disk file if that was chosen, sends the
// setup text and the range, then settles the output. The outcome travels in end, so a stop or
// failure while printing still reaches closePrintFile or endJob. Leaving the dialogue, or a file
// that does not open, returns before anything is sent.
void printCommand(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.printAborted = ws.falseValue;
  PrintAnswers answers;
  if (!askPrintQuestions(pc, &answers)) return;
  cursorOff(pc);

  PrintFile file;
  if (answers.toDisk && !openPrintFile(pc, answers.fileName, answers.backup, &file)) return;

  std::string setup = answers.setup;
  if (!ws.printerInit.empty()) {
    // Expanded in a copy, so the setting keeps its bracket codes for the next Print.
    Text init = ws.printerInit;
    expandCodes(pc, init);
    setup += init.view();
  }
  PrintEnd end = PrintEnd::kDone;
  if (!setup.empty()) {
    printOutput(pc, setup);
    if (isTrue(ws, ws.printAborted)) end = PrintEnd::kAborted;
  }
  // Whatever fails inside the run is reported there; the print file is
  // settled below in any case.
  if (end == PrintEnd::kDone && !trap(pc, [&] { end = printRun(pc, answers.area); }))
    end = PrintEnd::kAborted;

  if (answers.toDisk) {
    closePrintFile(pc, file, end == PrintEnd::kDone);
    if (end == PrintEnd::kStopped) waitForEnterWith(pc, msg::kPrintStoppedNoFile);
  } else if (!pc.printer.endJob()) {
    waitForEnterWith(pc, msg::kPrintJobFailed);
  }
}

}  // namespace

void PRINT(Pc& pc) {
  trap(pc, [&] { printCommand(pc); });
}

}  // namespace plix
