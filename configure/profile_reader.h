// configure/profile_reader.h: reading a profile (configure/profile_writer.h
// writes it) into the workspace at the main program's start.
//
// The lines are those of the table of settings (workspace/settings.h):
// every line the writer can write is understood, and PROMPT (which no
// setting carries) is passed over.  Keywords are matched without regard to
// case; a number may have blanks around it; a text is everything after the
// keyword's blank, blanks kept ("PRINTER NAME Epson  ").  A line that is not
// understood, or whose value is out of range (MAXIMUM COLUMNS 300, an
// unknown colour), changes nothing and is returned as a problem; the other
// lines still count.  An empty line is no problem; a Ctrl-Z ends the text.
//
// Settings that follow from others: the control strings of a printer type
// whose name the profile gives (configure/printer_choice.h); helpColor and
// protectColor follow cursorColor and displayColor unless the profile gives
// them; a sheet of more than 16384 cells has its rows lowered to fit (a
// problem too); the screen rows are not recomputed here (SCRLINES).
//
// Reads and writes: the members the profile's lines name (the settings of
// the table: sheet size, screen size and layout, colours, defaults,
// calculation, print settings, sort priorities, graph characters, brackets,
// key and print translations, files, the mode flags).
// On failure: nothing fails; bad lines are returned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plix {

struct Workspace;

struct ProfileProblem {
  int line;          // 1-based line number
  std::string text;  // the line as read
};

struct ProfileResult {
  std::vector<ProfileProblem> problems;
  bool setWidth = false;  // SCREEN WIDTH was given
  bool setLines = false;  // SCREEN LINES was given
};

ProfileResult applyProfile(Workspace& ws, std::string_view text);

// One line for the message rows about the problems of the profile `name`
// (empty when there are none), at most 75 characters.
std::string profileProblemText(std::string_view name, const std::vector<ProfileProblem>& problems);

}  // namespace plix
