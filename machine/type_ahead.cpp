// machine/type_ahead.cpp: the machine's type-ahead.
#include "machine/type_ahead.h"

#include <algorithm>

namespace plix {

bool keepTypedKey(Machine& m, KeyStroke key) {
  TypeAhead& t = m.pc.typeAhead;
  // Testing with >= also keeps a count already beyond the buffer from writing past it.
  if (t.count >= kTypeAheadKeys) return false;
  t.key[t.count++] = key;
  return true;
}

std::vector<KeyStroke> takeTypedKeys(Machine& m) {
  TypeAhead& t = m.pc.typeAhead;
  const int held = std::min<int>(t.count, kTypeAheadKeys);
  std::vector<KeyStroke> keys(t.key, t.key + held);
  // Cleared only after the copy; the old strokes stay in key until overwritten.
  t.count = 0;
  return keys;
}

}  // namespace plix
