// ui/bracket_codes.h: the bracket codes of smart keys, key translations and
// printer codes (STRING's expandCodes): "[n]" in a text stands for the
// character with code n.  The keyboard expands key translations with it, so
// it sits below the keyboard; the commands use it for their code texts.
//
// Reads:  nothing of the workspace.
// Writes: errCode/errLine through the error routine when the expansion fails.
// On failure: the text is left as it was before the call.
#pragma once

namespace plix {

struct Pc;
struct Text;

// Replaces every "[n]" in text, n a decimal number: n <= 255 by the
// character with code n, 256 <= n <= 511 by the two characters 0 and n - 256
// (an extended key as the keyboard delivers it).  Text between the brackets
// that is no number counts as 0.  A code above 511, below 0, or an opening
// bracket without a closing one is left as it stands.  Example: "[27]E" is
// Escape followed by "E"; "AB[65]C" is "ABAC"; "[600]" stays.
void expandCodes(Pc& pc, Text& text);

}  // namespace plix
