// host/start_settings.cpp: the profile and the screen size at start.
#include "host/start_settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "configure/printer_choice.h"
#include "configure/profile_reader.h"
#include "configure/screen_settings.h"
#include "posix/regular_file.h"

namespace plix {
namespace {

// Settles which profile to use, then applies it and fits the screen. takeProfileOption strips the
// option from the arguments, findStartProfile turns it into a path or an error, and
// applyStartSettings reads that path. The profile goes first because its result tells which screen
// sizes it set itself.
constexpr const char* kDefaultProfile = "PLIX.PRO";

// PLIX.PRO in the current directory, in whatever case it was written.
std::string defaultProfilePath() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = e.path().filename().string();
    // The first match in directory order wins; the name is returned as written on disk, since a
    // case-sensitive file system needs that spelling.
    if (upperAscii(name) == kDefaultProfile && e.is_regular_file(ec)) return name;
  }
  return {};
}

constexpr size_t kMaxProfileBytes = size_t{1} << 20;

}  // namespace

bool takeProfileOption(int& argc, char** argv, std::string* file, std::string* error) {
  file->clear();
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--profile") == 0) {
      if (i + 1 >= argc) {
        *error = "--profile needs the name of a profile file";
        return false;
      }
      *file = argv[++i];
    } else if (std::strncmp(a, "--profile=", 10) == 0) {
      *file = a + 10;
    } else {
      // Moves the kept arguments down over the removed ones; out never passes i, so no unread
      // argument is overwritten.
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return true;
}

bool findStartProfile(const std::string& profileOption, std::string* path, std::string* error) {
  *path = profileOption;
  if (path->empty()) {
    if (const char* env = std::getenv("PLIX_PROFILE")) *path = env;
  }
  if (path->empty()) {
    *path = defaultProfilePath();
    return true;
  }
  // Read once here, so that a profile that is not a regular file (a FIFO
  // would hang every start, a device never ends) is refused before anything.
  std::string bytes, why;
  if (!readRegularFile(*path, kMaxProfileBytes, &bytes, &why)) {
    *error = why.empty() ? "cannot read the profile " + *path : "the profile " + *path + " " + why;
    return false;
  }
  return true;
}

void applyStartSettings(Pc& pc, const std::string& path) {
  Workspace& ws = pc.ws;
  // The built-in printer is the Epson: its control strings are in force
  // until a profile or Configure chooses another (the name stays "EPSON").
  const Text builtInName = ws.printerName;
  setPrinterType(ws, printerTypes()[0]);
  ws.printerName = builtInName;
  ProfileResult result;
  std::string bytes;
  std::string why;
  if (!path.empty() && readRegularFile(path, kMaxProfileBytes, &bytes, &why)) {
    result = applyProfile(ws, bytes);
    const std::string shown = std::filesystem::path(path).filename().string();
    ws.msgText = profileProblemText(shown, result.problems);
  }
  int cols = 0, rows = 0;
  ws.screenFitsTerminal = 0;
  if (pc.display.size(&cols, &rows)) {
    // The sizes the profile leaves open follow the terminal, now and when
    // it is resized.
    if (!result.setWidth) {
      ws.scrWidth = static_cast<int16_t>(std::clamp(cols, kMinScreenWidth, kMaxScreenWidth));
      ws.screenFitsTerminal |= kWidthFitsTerminal;
    }
    if (!result.setLines) {
      ws.screenLines = static_cast<int16_t>(std::clamp(rows, kMinScreenLines, kMaxScreenLines));
      ws.screenFitsTerminal |= kLinesFitTerminal;
    }
  }
  // A screen without colours runs monochrome: the grey video modes, and the
  // cursor shape set again at every mode change.
  if (!pc.display.colours()) {
    ws.monochrome = ws.trueValue;
    ws.cursorShapeAdjust = ws.trueValue;
  }
  setVideoForWidth(pc);
}

}  // namespace plix
