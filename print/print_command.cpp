#include "print/print_command.h"

namespace plix {

// The dialogue is still to be built: until then P returns to the sheet at once.
void PRINT(Pc&) {}

}  // namespace plix
