#include "configure/configure.h"

namespace plix {

// The menu is still to be built: until then C returns to the sheet at once.
void CONFIGURE(Pc&) {}

}  // namespace plix
