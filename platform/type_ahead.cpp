// platform/type_ahead.cpp: the machine's type-ahead.
#include "platform/type_ahead.h"

#include <algorithm>

namespace plix {

// Queues typed keys inside the machine and gives them back. Keys are appended until kTypeAheadKeys
// are held, then refused with false; taking returns them in typed order and zeroes the count,
// emptying the queue.
bool keepTypedKey(Machine& m, KeyStroke key) {
  TypeAhead& t = m.pc.typeAhead;
  if (t.count >= kTypeAheadKeys) return false;
  t.ch[t.count] = key.ch;
  t.scan[t.count] = key.scan;
  ++t.count;
  return true;
}

std::vector<KeyStroke> takeTypedKeys(Machine& m) {
  TypeAhead& t = m.pc.typeAhead;
  const int held = std::min<int>(t.count, kTypeAheadKeys);
  std::vector<KeyStroke> keys;
  keys.reserve(static_cast<size_t>(held));
  for (int i = 0; i < held; ++i) keys.push_back({t.ch[i], t.scan[i]});
  t.count = 0;
  return keys;
}

}  // namespace plix
