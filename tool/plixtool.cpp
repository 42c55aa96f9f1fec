// tool/plixtool.cpp: plixtool's subcommands (see tool/plixtool.h).
#include "tool/plixtool.h"

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "devices/devices.h"
#include "display/keyword.h"
#include "display/number_format.h"
#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
#include "files/sheet_file.h"
#include "formula/parser.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "posix/clock.h"
#include "posix/session_signals.h"
#include "sheet/cell_record.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "ui/error_routine.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The machine a subcommand runs on.  The keyboard holds a few ENTER keys so
// that the error routine, which waits for one, can finish.
struct Tool : OfflinePc {
  Tool() {
    for (int i = 0; i < 8; ++i) keyboard.pushChar(static_cast<uint8_t>(ws.keyEnter));
  }
};

using Args = std::vector<std::string>;

// The arguments as one text, a blank between each two: an entry may be
// typed unquoted.
std::string joined(const Args& args) {
  std::string text;
  // Arguments that the shell split at several blanks are joined by one: A1   + 2 typed unquoted
  // becomes "A1 + 2". An entry whose blanks matter has to be quoted.
  for (size_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i];
  return text;
}

int fail(const std::string& what) {
  std::cerr << "plixtool: " << what << "\n";
  return 1;
}

// A routine left an error in errCode: report it.
int failedRoutine(Tool& t, const char* routine) {
  return fail(std::string(routine) + " failed with error " + std::to_string(t.ws.errCode));
}

std::string hexBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a plain char above 127 may be negative, and the shift would then
  // give an index outside kHex.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes written as pairs of hex digits, blanks anywhere between the pairs.
bool parseHex(const Args& args, std::string* out) {
  std::string digits;
  for (const std::string& a : args) {
    for (char c : a) {
      // Blanks inside one argument are dropped before the digits are paired, so "41 42" and "4142"
      // give the same two bytes.
      if (c == ' ' || c == '\t') continue;
      if (hexValue(c) < 0) return false;
      digits += c;
    }
    digits += ' ';  // a pair never spans two arguments
  }
  int high = -1;
  for (char c : digits) {
    if (c == ' ') {
      // An argument ended with half a pair. The arguments 4 and 1 are therefore refused, while 41
      // gives 4 * 16 + 1 = 65.
      if (high >= 0) return false;
      continue;
    }
    if (high < 0) {
      high = hexValue(c);
    } else {
      out->push_back(static_cast<char>(high * 16 + hexValue(c)));
      high = -1;
    }
  }
  return high < 0;
}

bool parseInt(const std::string& s, int* v) {
  // At most nine characters, so the largest number is 999999999, which fits an int, and stoi
  // cannot overflow. A lone minus sign or a leading plus is refused, and *v is left untouched on
  // failure.
  if (s.empty() || s.size() > 9) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  *v = std::stoi(s);
  return true;
}

int cmdEncode(Tool& t, const Args& args) {
  std::string text = joined(args);
  // ENCODE works in place: fmlText holds the entry before the call and the encoded bytes after it.
  t.ws.fmlText = text;
  ENCODE(t.pc);
  if (t.ws.errCode != 0) return failedRoutine(t, "ENCODE");
  std::cout << hexBytes(t.ws.fmlText.view()) << "\n"
            << "encIsConst=" << (t.ws.encIsConst ? 1 : 0)
            << " refOutOfRange=" << (t.ws.refOutOfRange ? 1 : 0) << "\n";
  return 0;
}

int cmdDecode(Tool& t, const Args& args) {
  std::string bytes;
  if (!parseHex(args, &bytes)) return fail("decode: not a list of two-digit hex bytes");
  if (bytes.size() > 255) return fail("decode: more than 255 bytes");
  t.ws.fmlText = bytes;
  DECODE(t.pc);
  if (t.ws.errCode != 0) return failedRoutine(t, "DECODE");
  std::cout << t.ws.fmlText.view() << "\n";
  return 0;
}

int cmdCoord(Tool&, const Args& args) {
  int col = 0, row = 0;
  if (args.size() != 2 || !parseInt(args[0], &col) || !parseInt(args[1], &row))
    return fail("coord: needs a column and a row number");
  // parseInt lets negative numbers and zero through, so both ends of the range are checked here
  // before coordinateText is called.
  if (col < 1 || col > kMaxColsLimit || row < 1 || row > kMaxRowsLimit)
    return fail("coord: " + args[0] + " " + args[1] + " is outside the sheet (columns 1 to " +
                std::to_string(kMaxColsLimit) + ", rows 1 to " + std::to_string(kMaxRowsLimit) +
                ")");
  std::cout << coordinateText(col, row) << "\n";
  return 0;
}

int cmdCompile(Tool& t, const Args& args) {
  std::string text = joined(args);
  Workspace& ws = t.ws;
  ws.fmlText = text;
  ENCODE(t.pc);
  if (ws.errCode != 0) return failedRoutine(t, "ENCODE");
  // The flag is tested both before and after PARSER. A reference already out of range after ENCODE
  // never reaches PARSER, and one flagged only by PARSER is caught below, after the formula error,
  // which takes precedence.
  if (isTrue(ws, ws.refOutOfRange)) {
    std::cout << "out of range\n";
    return 1;
  }
  PARSER(t.pc);
  if (ws.errCode != 0) return failedRoutine(t, "PARSER");
  if (isTrue(ws, ws.formulaError)) {
    // A refused formula is a result, so it goes to standard output, though with status 1; failures
    // of the routines themselves go to standard error.
    std::cout << "error " << ws.msgNo << "\n";
    return 1;
  }
  if (isTrue(ws, ws.refOutOfRange)) {
    std::cout << "out of range\n";
    return 1;
  }
  std::cout << hexBytes(ws.compiled.view()) << "\n";
  return 0;
}

int cmdFormat(Tool& t, const Args& args) {
  if (args.size() != 3) return fail("format: needs a value, an attribute line and a width");
  Workspace& ws = t.ws;
  int width = 0;
  if (!parseInt(args[2], &width) || width < 0 || width > 255)
    return fail("format: the width must be a number from 0 to 255");
  // An empty attribute line becomes a blank here, which the next test refuses, so args[1][0] is
  // never taken from an empty text.
  const char type = args[1].empty() ? ' ' : args[1][0];
  if (type != 'V' && type != 'F')
    return fail("format: the attribute line must begin with V (a value) or F (a formula)");
  Decimal value;
  size_t used = 0;
  // Two different failures: a false result means a number too large to hold, while used == 0 means
  // that no character of the text could be read as a number.
  if (!Decimal::tryParse(args[0], &value, &used))
    return fail("format: " + args[0] + " is too large for a cell");
  if (used == 0) return fail("format: \"" + args[0] + "\" is not a number");
  // The cell as the sheet file reader builds it from the attribute line.
  trap(t.pc, [&] { decodeCellGroup(t.pc, args[1], valueText(value), ""); });
  if (ws.errCode != 0) return failedRoutine(t, "decodeCellGroup");
  if (type == 'V') {  // held rounded to its decimals, as the store holds it
    // Must follow decodeCellGroup, which supplies the attributes shownDecimals works from. ROUND
    // changes value itself: with "V 2Y", 1.239 becomes 1.24. A formula's value skips this and is
    // rounded only for display.
    ROUND(t.pc, value, shownDecimals(ws));
    if (ws.errCode != 0) return failedRoutine(t, "ROUND");
  }
  // The cell's fields are set after the decoding and before justify and formatNumber, which take
  // the cell from the workspace and not as arguments.
  ws.cellType = type == 'V' ? ws.typeValue : ws.typeFormula;
  ws.cellValue = value;
  ws.cellCompiled.clear();
  ws.fieldWidth = static_cast<int16_t>(width);
  justify(t.pc);
  formatNumber(t.pc);
  if (ws.errCode != 0) return failedRoutine(t, "formatNumber");
  // effectiveJust picks the letter: 1 is C, 2 is R and 3 is L. The mask keeps the index within the
  // four characters, and 0 prints a question mark.
  std::cout << "\"" << ws.formatted.view() << "\" "
            << "?CRL"[ws.effectiveJust & 3] << "\n";
  return 0;
}

int cmdKeyword(Tool& t, const Args& args) {
  std::string text = joined(args);
  if (!isKeywordText(text)) text = "KEYWORD(" + text + ")";
  const std::unique_ptr<Clock> clock = clockFromEnvironment();
  // A second Pc over the same machine and devices, differing only in its clock, so the expanded
  // text still arrives in t.ws. The clock is declared first and so outlives the Pc that refers to
  // it.
  Pc pc(*t.machine, t.keyboard, t.display, t.printer, *clock, *t.pc.fs);
  t.ws.cellText = text;
  expandKeyword(pc);
  if (t.ws.errCode != 0) return failedRoutine(t, "expandKeyword");
  std::cout << "\"" << t.ws.cellText.view() << "\"\n";
  return 0;
}

// minArgs is only a lower bound, tested before run is called. A subcommand that needs an exact
// count, such as coord or format, tests it itself.
struct Command {
  const char* name;
  const char* usage;  // the arguments, for the help text
  size_t minArgs;
  int (*run)(Tool&, const Args&);
};

constexpr Command kCommands[] = {
    {"encode", "TEXT", 1, cmdEncode},
    {"decode", "HEX", 1, cmdDecode},
    {"coord", "COL ROW", 2, cmdCoord},
    {"compile", "ENTRY", 1, cmdCompile},
    {"format", "VALUE ATTRIBUTES WIDTH", 3, cmdFormat},
    {"keyword", "TEXT", 1, cmdKeyword},
};

// Hands the status back so that a caller can print and return in one statement: 0 on standard
// output when help was asked for, 2 on standard error after a mistake.
int usage(std::ostream& out, int status) {
  out << "usage:\n";
  for (const Command& c : kCommands) out << "  plixtool " << c.name << " " << c.usage << "\n";
  return status;
}

}  // namespace

int plixtoolMain(int argc, char** argv) {
  ignoreFileSizeSignal();
  if (argc < 2) return usage(std::cerr, 2);
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") return usage(std::cout, 0);
  const Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    if (args.size() < c.minArgs) return usage(std::cerr, 2);
    try {
      // Built only once the name and the argument count are accepted, and inside the try, so a run
      // that ends while the machine is being set up is reported as well.
      Tool tool;
      return c.run(tool, args);
    } catch (const RunEnded& e) {
      // The status of the ended run appears only in the message; the tool itself exits with 1.
      return fail("the run ended (status " + std::to_string(e.status) + ")");
    }
  }
  std::cerr << "plixtool: unknown command \"" << name << "\"\n";
  return usage(std::cerr, 2);
}

}  // namespace plix
