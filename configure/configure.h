// configure/configure.h: CONFIGURE, the Configure command of plix3 (letter
// C): a one-letter menu on the entry row ("/Configure,", message 58) whose
// entries change the settings at once, in the workspace:
//   W Width, H Height, L Layout (configure/screen_settings.h),
//   C Color (configure/colours.h), M Matrix (configure/matrix.h),
//   K the smart keys (configure/smart_keys.h),
//   P Printer (configure/printer_choice.h), S Save the profile
//   (configure/profile_writer.h).
// Escape, the back key or Enter at the menu end the command; any other key
// shows the menu again.
// Reads and writes: the screen, colour, sheet-size, smart-key and printer
// members of the workspace (each entry's header lists its own).
// On failure: errCode/errLine are set, the error routine has reported it, and
// the settings changed before the failure stay changed.
#pragma once

#include "machine/pc.h"

namespace plix {

void CONFIGURE(Pc& pc);

}  // namespace plix
