// host/start_settings.h: the settings the host starts with, after the
// built-in ones: the profile, and the screen's size fitted to the terminal.
//
// The printer: the built-in "EPSON" comes with the Epson's control strings.
// The profile is the file named by --profile FILE, else by PLIX_PROFILE,
// else PLIX.PRO in the current directory when there is one (any case of the
// name).  A profile that was named but cannot be read is a start-up error.
// Lines it does not understand are reported once, in the message rows, when
// the screen is first shown (msgText).
//
// The screen: where the profile sets no SCREEN WIDTH or SCREEN LINES, the
// terminal's size is taken (width 40 to 132, rows 7 to 32), so that the entry
// row is on the terminal, and followed when the terminal is resized
// (screenFitsTerminal, display/screen_fit.h).  A run without a terminal (a key script) keeps 80
// by 25, so that scripted runs are the same everywhere.  A display without
// colours (a terminal that has none, or NO_COLOR set) makes the run
// monochrome (monochrome and cursorShapeAdjust set).  Then the video mode
// for the width is set.
//
// Reads:  the environment (PLIX_PROFILE), the current directory, the
//         display's size.
// Writes: every member a profile line names (configure/profile_reader.h),
//         the printer's control strings, scrWidth, screenLines,
//         screenFitsTerminal, monochrome,
//         cursorShapeAdjust, the video mode, msgText.
// On failure: findStartProfile says when the profile named cannot be read,
//         before the screen is taken.
#pragma once

#include <string>

#include "machine/pc.h"

namespace plix {

// Takes "--profile FILE" (or "--profile=FILE") out of the arguments
// (argv[1..argc-1]); *file is left empty when there is none.  False, with
// *error set, for "--profile" without a file.
bool takeProfileOption(int& argc, char** argv, std::string* file, std::string* error);

// The profile to start with (*path empty: none): the option's file, else
// PLIX_PROFILE's, else PLIX.PRO here.  False, with *error set, when the file
// named by the option or PLIX_PROFILE cannot be read.
bool findStartProfile(const std::string& profileOption, std::string* path, std::string* error);

// Applies the profile at path (none when empty) and fits the screen, as above.
void applyStartSettings(Pc& pc, const std::string& path);

}  // namespace plix
