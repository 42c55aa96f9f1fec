// print/print_command.cpp: PRINT (see print_command.h).
#include "print/print_command.h"

#include <string>

#include "dos/dos_files.h"
#include "files/file_dialog.h"
#include "print/page_layout.h"
#include "print/print_dialogue.h"
#include "print/print_file.h"
#include "print/print_output.h"
#include "printout/page_printer.h"
#include "ui/bracket_codes.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The chosen printer type's name and control strings, as Print sends them.
PrinterCodes printerCodesOf(Pc& pc) {
  Workspace& ws = pc.ws;
  auto expanded = [&](const Text& code) {
    Text t = code;
    expandCodes(pc, t);
    return t.str();
  };
  return {ws.printerName.str(),   expanded(ws.cpi10Code), expanded(ws.cpi12Code),
          expanded(ws.cpi17Code), expanded(ws.lpi6Code),  expanded(ws.lpi8Code)};
}

// The setup text, then the copies.  Whatever fails inside the run is
// reported there.
PrintEnd sendPrint(Pc& pc, const PrintAnswers& answers) {
  Workspace& ws = pc.ws;
  std::string setup = answers.setup;
  if (!ws.printerInit.empty()) {
    Text init = ws.printerInit;
    expandCodes(pc, init);
    setup += init.view();
  }
  if (!setup.empty()) {
    printOutput(pc, setup);
    if (isTrue(ws, ws.printAborted)) return PrintEnd::kAborted;
  }
  PrintEnd end = PrintEnd::kDone;
  if (!trap(pc, [&] { end = printRun(pc, answers.area); })) end = PrintEnd::kAborted;
  return end;
}

// A print file whose name ends in .PDF: the bytes go to a page printer, as
// they would to a printer, and its PDF, once the print is complete, is the
// file's content.  *notMade: the PDF could not be drawn (to be said once the
// print file is settled).
PrintEnd printPdfFile(Pc& pc, const PrintAnswers& answers, bool* notMade) {
  Workspace& ws = pc.ws;
  bool drawn = false;  // the PDF was made (writing it may still fail)
  PagePrinter pages(paperFromEnvironment(), [&](std::string_view pdf) {
    drawn = true;
    return trap(pc, [&] { dosWrite(pc, ws.fileNo, pdf); });
  });
  pages.startJob(printerCodesOf(pc));
  Pc pagePc(pc.m, pc.keyboard, pc.display, pages, pc.clock, *pc.fs);
  // The bytes go to the page printer; the setting stays Disk, whatever
  // ends the run (a run that ends at a wait for a key throws through here).
  struct KeepDisk {
    Workspace& ws;
    ~KeepDisk() { ws.printDestination = "D"; }
  } keep{ws};
  ws.printDestination = "P";
  const PrintEnd end = sendPrint(pagePc, answers);
  ws.printDestination = "D";
  if (end != PrintEnd::kDone) return end;
  if (pages.endJob()) return end;
  // A disk error has been reported by the error routine as it happened.
  *notMade = !drawn;
  return PrintEnd::kAborted;
}

void printCommand(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.printAborted = ws.falseValue;
  PrintAnswers answers;
  if (!askPrintQuestions(pc, &answers)) return;
  cursorOff(pc);

  PrintFile file;
  if (answers.toDisk && !openPrintFile(pc, answers.fileName, answers.backup, &file)) return;

  if (answers.toDisk) {
    bool notMade = false;
    const PrintEnd end =
        namesPdf(answers.fileName) ? printPdfFile(pc, answers, &notMade) : sendPrint(pc, answers);
    closePrintFile(pc, file, end == PrintEnd::kDone);
    if (end == PrintEnd::kStopped) waitForEnterWith(pc, msg::kPrintStoppedNoFile);
    if (notMade) waitForEnterWith(pc, msg::kPrintPdfNotMade);
    return;
  }
  pc.printer.startJob(printerCodesOf(pc));
  sendPrint(pc, answers);
  // Stopped or not, the job ends: a printer that makes pages sends those so far.
  if (!pc.printer.endJob()) waitForEnterWith(pc, msg::kPrintJobFailed);
}

}  // namespace

void PRINT(Pc& pc) {
  trap(pc, [&] { printCommand(pc); });
}

}  // namespace plix
