// print/print_file.cpp: the print file (see print_file.h).
#include "print/print_file.h"

#include "devices/file_system.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "files/file_names.h"
#include "files/side_format.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "workspace/workspace.h"

namespace plix {

int printFileRefusal(Pc& pc, std::string_view name) {
  std::string host;
  if (!trap(pc, [&] { host = dosResolve(pc, name); })) return -1;
  // Asked of the Pc's file system, which the print file is then written to.
  FileInfo info;
  if (pc.fs->pathInfo(host, true, &info) != 0) return 0;  // a new file
  if (info.type == FileType::kDirectory) return msg::kPrintFileIsDirectory;
  if (info.type != FileType::kRegular) return msg::kPrintFileIsDevice;
  if (pc.fs->mayWrite(host) != 0) return msg::kPrintFileReadOnly;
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
  // With complete false the && skips the commit, so ok is false although nothing failed.
  const bool ok = complete && trap(pc, [&] { dosCommitReplacement(pc, ws.fileNo); });
  // Must follow the commit; its own result leaves ok unchanged.
  trap(pc, [&] { dosClose(pc, ws.fileNo); });  // not complete: the temporary goes
  return ok;
}

}  // namespace plix
