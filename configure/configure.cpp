// configure/configure.cpp: the Configure menu.
#include "configure/configure.h"

#include "configure/colours.h"
#include "configure/config_prompt.h"
#include "configure/matrix.h"
#include "configure/printer_choice.h"
#include "configure/profile_writer.h"
#include "configure/screen_settings.h"
#include "configure/smart_keys.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

// Pairs the workspace member that holds a menu letter with the entry it starts. The letter is read
// through the member pointer at the moment a key is compared, so the table holds no letter values
// of its own.
struct MenuEntry {
  int16_t Workspace::*letter;
  void (*run)(Pc& pc);
};

constexpr MenuEntry kEntries[] = {
    {&Workspace::letterW, widthEntry},   {&Workspace::letterH, heightEntry},
    {&Workspace::letterL, layoutEntry},  {&Workspace::letterC, colorEntry},
    {&Workspace::letterM, matrixEntry},  {&Workspace::letterK, smartKeyEntry},
    {&Workspace::letterP, printerEntry}, {&Workspace::letterS, saveProfileEntry},
};

void configureMenu(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    showConfigurePath(pc, "");
    ws.msgNo = msg::kConfigureMenu;
    const int key = askOneKey(pc, "");
    if (key == ws.keyEsc || key == ws.keyLeft || key == ws.keyEnter) return;
    for (const MenuEntry& e : kEntries) {
      if (key == ws.*(e.letter)) {
        // The break leaves only the table search. The outer loop then draws the menu path again
        // over the one the entry has shown.
        e.run(pc);
        break;
      }
    }
  }
}

}  // namespace

void CONFIGURE(Pc& pc) {
  // The menu loop runs inside the trap, so an error that reaches this trap ends the whole command
  // instead of returning to the menu.
  trap(pc, [&] { configureMenu(pc); });
}

}  // namespace plix
