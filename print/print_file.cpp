// print/print_file.cpp: the print file (see print_file.h).
#include "print/print_file.h"

#include "files/file_names.h"
#include "platform/dos_files.h"
#include "platform/pc.h"
#include "platform/printer.h"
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
  file->temp = temporaryName(file->name);
  file->backup = backup;
  ws.workText = file->temp;
  return trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    dosOpenOutput(pc, ws.fileNo, file->temp);
  });
}

bool closePrintFile(Pc& pc, const PrintFile& file, bool complete) {
  Workspace& ws = pc.ws;
  bool ok = complete && trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    const std::string bak = backupName(file.name);
    if (file.backup && !sameFileName(bak, file.name) && dosExists(pc, file.name))
      dosReplace(pc, file.name, bak);
    dosReplace(pc, file.temp, file.name);
  });
  trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    if (dosExists(pc, file.temp)) dosDelete(pc, file.temp);
  });
  ws.workText.clear();
  return ok;
}

}  // namespace plix
