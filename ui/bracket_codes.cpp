// ui/bracket_codes.cpp: expandCodes.
#include "ui/bracket_codes.h"

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "base/text.h"
#include "machine/pc.h"
#include "ui/error_routine.h"

namespace plix {

// Replaces bracketed numbers by characters: 0 to 255 give one byte, 256 to 511 a zero byte and the
// number less 256, so [65] becomes "A" and [315] bytes 0 and 59. The work is done on a copy, so an
// error caught by trap leaves text unchanged.
void expandCodes(Pc& pc, Text& text) {
  std::string s = text.str();
  trap(pc, [&] {
    size_t from = 0;
    for (;;) {
      const size_t open = s.find('[', from);
      if (open == std::string::npos) break;
      const size_t close = s.find(']', open + 1);
      if (close == std::string::npos) break;
      bool fits = false;
      const long long v =
          Decimal::parse(std::string_view(s).substr(open + 1, close - open - 1)).toInt(&fits);
      if (!fits || v < 0 || v > 511) {
        // A number outside 0 to 511 stays as typed, brackets included.
        from = close;
        continue;
      }
      std::string code;
      if (v <= 255) {
        code = std::string(1, static_cast<char>(v));
      } else {
        code = std::string(1, '\0');
        code += static_cast<char>(v - 256);
      }
      s = s.substr(0, open) + code + s.substr(close + 1);
      // Resuming after the first new byte keeps the "[" made by [91] from opening another code.
      from = open + 1;
    }
    text = s;
  });
}

}  // namespace plix
