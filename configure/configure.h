// configure/configure.h: the Configure command of plix3 (letter C): the menu
// of screen, sheet-size, colour, smart-key and printer settings, and the
// profile writer.
// Reads and writes: the screen, colour, sheet-size, smart-key and printer
// members of the workspace.
// On failure: errCode/errLine are set, the error routine has reported it, and
// the settings changed before the failure stay changed.
#pragma once

#include "platform/pc.h"

namespace plix {

void CONFIGURE(Pc& pc);

}  // namespace plix
