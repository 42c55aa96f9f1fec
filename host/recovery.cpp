// host/recovery.cpp: the recovery file and the sweep at start.
#include "host/recovery.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "dos/dos_files.h"
#include "files/file_dialog.h"
#include "files/save_command.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

// Keeps unsaved changes when a session ends and points to recovery files when one starts.
// keepUnsavedChanges tries the names recoveryFileName builds until dosExists reports one free,
// then hands it to saveSheetFile. startSession sweeps ended sessions, then looks for the extension
// in the current directory.
constexpr std::string_view kExtension = ".RCV";
constexpr std::string_view kUnnamed = "UNTITLED";
constexpr int kLastAttempt = 9;

bool isRecoveryFile(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  if (!e.is_regular_file(ec)) return false;
  const std::string name = e.path().filename().string();
  // A file called just ".RCV" has no name before the extension and does not count; the check also
  // keeps the subtraction below from wrapping.
  if (name.size() <= kExtension.size()) return false;
  std::string tail = name.substr(name.size() - kExtension.size());
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == kExtension;
}

// The first recovery file of the current directory, in name order; empty
// when there is none.
std::string recoveryFileHere() {
  std::error_code ec;
  std::string first;
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    if (!isRecoveryFile(e)) continue;
    const std::string name = e.path().filename().string();
    if (first.empty() || name < first) first = name;
  }
  return first;
}

// The mode of the recovery file: the sheet's own, so that a private sheet's
// changes stay private; 0600 when the sheet has no file.
uint32_t recoveryMode(Pc& pc, std::string_view sheet) {
  constexpr uint32_t kPrivate = 0600;
  if (trimBlanks(sheet).empty()) return kPrivate;
  FileInfo info;
  bool found = false;
  if (!trap(pc, [&] { found = dosFileInfo(pc, sheet, &info); }) || !found) return kPrivate;
  return info.mode & 0777;
}

}  // namespace

std::string recoveryFileName(std::string_view sheetName, int attempt) {
  // The directories and the drive stay; the file's own name loses its
  // extension.
  size_t cut = 0;
  for (size_t i = 0; i < sheetName.size(); ++i)
    if (sheetName[i] == '\\' || sheetName[i] == '/' || sheetName[i] == ':') cut = i + 1;
  const std::string_view where = sheetName.substr(0, cut);
  std::string_view base = sheetName.substr(cut);
  // Cuts at the first dot, so A.B.CAL gives A; without a dot, find returns npos and the whole base
  // stays.
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string name(base.empty() ? kUnnamed : base);
  if (name.size() > 8) name.resize(8);
  if (attempt > 0) {
    // Makes room for the digit within eight characters: QUARTERS at attempt 1 becomes QUARTER1,
    // while BUDGET just grows to BUDGET1.
    if (name.size() > 7) name.resize(7);
    name += static_cast<char>('0' + attempt);
  }
  return std::string(where) + name + std::string(kExtension);
}

std::string startSession(Pc& pc, std::string_view startFile) {
  removeEndedSessions();
  std::string found;
  // The recovery file of the sheet being started on (the newest of its
  // names), then any here.
  if (!trimBlanks(startFile).empty()) {
    int64_t newest = 0;
    for (int attempt = 0; attempt <= kLastAttempt; ++attempt) {
      const std::string candidate = recoveryFileName(startFile, attempt);
      FileInfo info;
      bool there = false;
      if (trap(pc, [&] { there = dosFileInfo(pc, candidate, &info); }) && there &&
          (found.empty() || info.modifiedNs > newest)) {
        found = candidate;
        newest = info.modifiedNs;
      }
    }
  }
  if (found.empty()) found = recoveryFileHere();
  return found;
}

void showRecoveryNotice(Pc& pc, std::string_view recoveryFile) {
  if (recoveryFile.empty()) return;
  pc.ws.msgText = messageWithName(pc, msg::kRecoveryFileFound, recoveryFile);
}

std::string keepUnsavedChanges(Pc& pc) {
  Workspace& ws = pc.ws;
  if (ws.sheetChanged == ws.falseValue) return {};
  const std::string sheet(ws.sheetName.view());
  std::string name;
  bool kept = false;
  try {
    // Every wait for a key ends the run now, so an error report (which
    // waits for ENTER) ends the attempt too.
    for (int attempt = 0; attempt <= kLastAttempt && name.empty(); ++attempt) {
      const std::string candidate = recoveryFileName(sheet, attempt);
      bool taken = true;
      if (!trap(pc, [&] { taken = dosExists(pc, candidate); })) break;
      if (!taken) name = candidate;
    }
    if (!name.empty()) kept = saveRecoveryFile(pc, name, recoveryMode(pc, sheet));
  } catch (const RunEnded&) {
    kept = false;
  }
  if (kept) return "the unsaved changes were kept in " + name + "; /L " + name + " loads them";
  if (name.empty())
    return "the unsaved changes could not be kept: no free name for a recovery file";
  return "the unsaved changes could not be kept in " + name;
}

}  // namespace plix
