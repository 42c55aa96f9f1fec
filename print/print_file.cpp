// print/print_file.cpp: the print file (see print_file.h).
#include "print/print_file.h"

#include "files/file_names.h"
#include "files/side_format.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "machine/pc.h"
#include "posix/printer.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "workspace/workspace.h"

namespace plix {

int printFileRefusal(Pc& pc, std::string_view name) {
  std::string host;
  if (!trap(pc, [&] { host = dosResolve(pc, name); })) return -1;
  switch (printTargetOf(host)) {
    case PrintTarget::kDirectory: return msg::kPrintFileIsDirectory;
    case PrintTarget::kOther: return msg::kPrintFileIsDevice;
    case PrintTarget::kReadOnlyFile: return msg::kPrintFileReadOnly;
    case PrintTarget::kMissing:
    case PrintTarget::kWritableFile: break;
  }
  return 0;
}

bool openPrintFile(Pc& pc, std::string_view name, bool backup, PrintFile* file) {
  Workspace& ws = pc.ws;
  file->name = std::string(name);
  file->backup = backup;
  dosClose(pc, ws.fileNo);
  sweepUnfinishedSaves(pc, name);
  return trap(pc, [&] {
    dosOpenReplacement(pc, ws.fileNo, name, backup ? backupName(name) : std::string());
  });
}

bool closePrintFile(Pc& pc, const PrintFile&, bool complete) {
  Workspace& ws = pc.ws;
  const bool ok = complete && trap(pc, [&] { dosCommitReplacement(pc, ws.fileNo); });
  trap(pc, [&] { dosClose(pc, ws.fileNo); });  // not complete: the temporary goes
  return ok;
}

}  // namespace plix
