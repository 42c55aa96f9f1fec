// tests/support/error_of.h: the error number a call raises, for tables of
// calls and the errors they must raise.
#pragma once

#include <functional>

#include "base/error.h"

namespace plix::testsupport {

// The code of the PlixError f raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlixError& e) {
    return e.code;
  }
  return 0;
}

}  // namespace plix::testsupport
