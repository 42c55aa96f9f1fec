// machine/type_ahead.h: the machine's type-ahead, the keys typed but not yet
// read when control passes from one program to the next (m.pc.typeAhead).
// The keyboard of the program that hands over puts them there; the keyboard
// of the next program takes them before anything typed since.
#pragma once

#include <vector>

#include "devices/devices.h"
#include "machine/machine.h"

namespace plix {

// Adds key after those held; false (and nothing kept) when the type-ahead
// holds kTypeAheadKeys keys already.
bool keepTypedKey(Machine& m, KeyStroke key);

// The keys held, in the order typed, and an empty type-ahead.  A count beyond
// the buffer, which no keyboard writes, reads as a full buffer.
std::vector<KeyStroke> takeTypedKeys(Machine& m);

}  // namespace plix
