// display/number_format.cpp: justify and formatNumber.
//
// Positions in the comments count from 1 as the number text is read: the
// first character of a number text is its sign position, so for a number
// text T with its point at position p, p - 2 is the number of whole digits.
#include "display/number_format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decimal.h"
#include "platform/error.h"
#include "platform/pc.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/token.h"
#include "ui/error_routine.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr int kFloating = 14;
constexpr int kScientific = 15;
constexpr int kMaxFixed = 13;
constexpr int kMaxBar = 76;       // a bar is at most 76 characters
constexpr int kPadZeros = 12;     // a fixed format pads at most 12 zeros

bool settingOn(int cell, int def) { return cell == 2 || (cell == 0 && def == 2); }

void setFormatted(Workspace& ws, std::string_view text) {
  ws.formatted = text;
  ws.workText = text;
}

// The whole-part test: strictly between -32766 and 32766 and a whole part
// (toward zero) that is not 0.
bool passesWholeTest(const Decimal& v) {
  static const Decimal kLow = Decimal::fromInt(-32766);
  static const Decimal kHigh = Decimal::fromInt(32766);
  return v > kLow && v < kHigh && !v.intPart().isZero();
}

// The 1-based position of the point in t; a point is appended when there is
// none.
int pointPosition(std::string& t) {
  size_t at = t.find('.');
  if (at == std::string::npos) {
    t += '.';
    at = t.size() - 1;
  }
  return static_cast<int>(at) + 1;
}

int decimalsIn(const std::string& t) {
  const size_t at = t.find('.');
  return at == std::string::npos ? 0 : static_cast<int>(t.size() - at - 1);
}

// The number text of v always in positional form, never with an exponent:
// the sign position, the digits, a point only when there is a fraction, no
// 0 before the point below 1.  The rounded values of the formatter are
// written so: a sum such as .02696358801188 - .000000000000005 has 15
// decimals, which the number text would give in exponent form, and the cut
// that follows counts characters of the positional form.
std::string positionalText(const Decimal& v) {
  if (v.isZero()) return " 0";
  const std::string digits = v.digits();
  const int e = v.exponent();
  const int n = static_cast<int>(digits.size());
  std::string t = v.isNegative() ? "-" : " ";
  if (e <= 0) return t + "." + std::string(static_cast<size_t>(-e), '0') + digits;
  if (e >= n) return t + digits + std::string(static_cast<size_t>(e - n), '0');
  return t + digits.substr(0, static_cast<size_t>(e)) + "." + digits.substr(static_cast<size_t>(e));
}

// a + b for two strings of decimal digits.
std::string addDigits(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int s = carry;
    if (i < a.size()) s += a[a.size() - 1 - i] - '0';
    if (i < b.size()) s += b[b.size() - 1 - i] - '0';
    out.insert(out.begin(), static_cast<char>('0' + s % 10));
    carry = s / 10;
  }
  return out;
}

// v + 0.5 x 10^-dd for v >= 0, v - 0.5 x 10^-dd for v < 0: the sum is made
// exactly and then cut toward zero to 14 digits.  The formatter cuts the
// text at dd decimals afterwards, and those digits always lie within the
// first 14, so the cut never changes a digit shown; rounding the sum to 14
// digits instead could carry into the last digit shown.
Decimal addHalf(const Decimal& v, int dd) {
  const int halfLow = -dd - 1;  // the half is 5 x 10^halfLow
  if (v.isZero()) return Decimal::parse("5E" + std::to_string(halfLow));
  const std::string digits = v.digits();  // v = 0.digits x 10^exponent
  const int valueLow = v.exponent() - static_cast<int>(digits.size());
  int low = std::min(valueLow, halfLow);
  const std::string a = digits + std::string(static_cast<size_t>(valueLow - low), '0');
  const std::string b = "5" + std::string(static_cast<size_t>(halfLow - low), '0');
  std::string sum = addDigits(a, b);
  if (sum.size() > Decimal::kDigits) {
    low += static_cast<int>(sum.size()) - Decimal::kDigits;
    sum.resize(Decimal::kDigits);
  }
  return Decimal::parse((v.isNegative() ? "-" : "") + sum + "E" + std::to_string(low));
}

// A special value: the error marker of a formula whose compiled form asks
// for a print keyword or shows the text of another cell.
std::string specialValue(Pc& pc) {
  Workspace& ws = pc.ws;
  const Text& c = ws.cellCompiled;
  const uint8_t mark = ws.refMark.empty() ? kRefMark : ws.refMark.at(1);
  if (c.size() != kTokenBytes || c.at(1) != mark) return "ERROR";
  const int col = c.at(2);
  const int row = static_cast<int16_t>(c.at(3) | (c.at(4) << 8));
  if (col == 0 && row < 0) {  // a print keyword, shown in brackets
    const int kind = -row % 256;
    if (kind == keyword::kNoPrint) ws.rowNoPrint = ws.trueValue;
    if (kind == keyword::kNoLf) ws.rowNoLineFeed = ws.trueValue;
    const std::string word = keywordText(row);
    return word.empty() ? word : "[" + word + "]";
  }
  // A reference: the formula shows the text of that cell.  Reading it
  // replaces the current cell, attributes and all.
  const int ownJust = ws.cellJust;
  if (col < 1 || row < 1) return "ERROR";
  RETRIEVE(pc, col, row);
  if (ws.cellType != ws.typeText) return "ERROR";
  if (ownJust == 0) justify(pc);
  return ws.cellText.str();
}

// Commas into a number text whose point is at p (or whose end is at p - 1):
// one, two or three of them, never more.
std::string withCommas(const std::string& t, int p) {
  auto L = [&](int n) { return t.substr(0, static_cast<size_t>(std::max(0, n))); };
  auto M = [&](int n) {
    return static_cast<size_t>(n - 1) < t.size() ? t.substr(static_cast<size_t>(n - 1))
                                                 : std::string();
  };
  auto M3 = [&](int n) {
    return static_cast<size_t>(n - 1) < t.size() ? t.substr(static_cast<size_t>(n - 1), 3)
                                                 : std::string();
  };
  if (p <= 8) return L(p - 4) + "," + M(p - 3);
  if (p <= 11) return L(p - 7) + "," + M3(p - 6) + "," + M(p - 3);
  return L(p - 10) + "," + M3(p - 9) + "," + M3(p - 6) + "," + M(p - 3);
}

void formatBody(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.graphKind = 0;
  Decimal v = ws.cellValue;
  std::string t = v.toText();

  // Special values.
  if (!passesWholeTest(v) && v.isErrorMarker()) {
    setFormatted(ws, specialValue(pc));
    return;
  }

  int d = shownDecimals(ws);
  if (d < 0) d = 0;
  if (d > kScientific) d = kMaxFixed;

  // Bar graphs.
  if ((ws.defGraphics > 1 && ws.cellGraph == 0) || ws.cellGraph > 1) {
    const Decimal half = Decimal::parse("0.5");
    if (v + half > Decimal::fromInt(kMaxBar - 1)) v = Decimal::fromInt(kMaxBar);
    if (v.isNegative()) {
      setFormatted(ws, "ERROR");
      return;
    }
    const long long n = (v + half).floorPart().toInt();
    setFormatted(ws, std::string(static_cast<size_t>(std::clamp<long long>(n, 0, kMaxBar)), '*'));
    const int kind = ws.cellGraph > 1 ? ws.cellGraph - 1 : ws.defGraphics - 1;
    ws.graphKind = static_cast<int16_t>(std::clamp(kind, 1, 3));
    if (ws.cellJust == 0 && ws.defJust == 0) ws.effectiveJust = ws.justL;
    return;
  }

  const bool dollar = settingOn(ws.cellDollar, ws.defDollar);
  const bool percent = settingOn(ws.cellPercent, ws.defPercent);
  const bool paren = settingOn(ws.cellParen, ws.defParen);
  const int marks = (dollar ? 1 : 0) + (percent ? 1 : 0) + (paren ? 1 : 0);

  int p = pointPosition(t);
  std::string e;  // the exponent text
  int dd = 0;
  const bool hasD = t.find('D') != std::string::npos;

  if (d == kScientific || hasD) {
    const size_t at = t.find('D');
    if (at != std::string::npos) {
      v = Decimal::parse(std::string_view(t).substr(0, at));
      std::string rest = t.substr(at + 1);
      if (!rest.empty() && rest.back() == '.') rest.pop_back();
      e = "E" + rest;
    } else if (p > 2) {
      v = v / Decimal::powerOfTen(p - 3);
      e = "E+" + std::to_string(p - 3);
    } else {
      int k = 1;
      for (size_t i = static_cast<size_t>(p); i < t.size() && t[i] == '0'; ++i) ++k;
      v = v * Decimal::powerOfTen(k);
      e = "E-" + std::to_string(k);
    }
    t = v.toText();
    p = pointPosition(t);
    if (v.isZero()) {
      e.clear();
      dd = 0;
    } else {
      int room = ws.fieldWidth - p - static_cast<int>(e.size()) + 1;
      if (v.isNegative()) --room;
      room = std::max(0, room - marks);
      dd = std::min(decimalsIn(t), room);
      v = addHalf(v, dd);
      t = positionalText(v);  // p stays where it was
    }
  } else if (d == kFloating) {
    int room = ws.fieldWidth - p + 1;
    if (v.isNegative()) --room;
    room -= marks;
    if (p >= 6 && p <= 8) room -= 1;  // room for the commas, on or not
    else if (p >= 9 && p <= 11) room -= 2;
    else if (p > 11) room -= 3;
    room = std::max(0, room);
    if (!v.isZero()) {  // zero shows as 0, unrounded
      dd = std::min(decimalsIn(t), room);
      v = addHalf(v, dd);
      t = positionalText(v);  // p stays where it was
    }
  } else {
    dd = d;  // fixed: the value is shown as it is, unrounded
  }

  // The cut.
  if (dd == 0) {
    t = t.substr(0, t.find('.'));
    if (t.find_first_of("0123456789") == std::string::npos) t = " 0";
  } else {
    if (t.find('.') == std::string::npos) t += '.';
    t += std::string(kPadZeros, '0');
    t.resize(std::min(t.size(), static_cast<size_t>(dd + p)));
    if (t.back() == '.') t.pop_back();  // a carry took the last decimal
  }

  const bool whole = passesWholeTest(v);

  // Zero blank.
  if (settingOn(ws.cellZeroBlank, ws.defZeroBlank) && !whole) {
    bool zero = false;
    if (v.isZero()) {
      zero = true;
    } else if (v < Decimal::fromInt(1) && v > Decimal::fromInt(-1)) {
      zero = (Decimal::powerOfTen(dd) * v + Decimal::parse("0.5")).floorPart().isZero();
    }
    if (zero) {
      setFormatted(ws, " ");
      return;
    }
  }

  if (!whole) {
    if (t.rfind("-0.", 0) == 0) t = "-" + t.substr(2);
    else if (t.rfind(" 0.", 0) == 0) t = t.substr(2);
  }

  // Commas; p is where the point of the text now stands.
  if (settingOn(ws.cellCommas, ws.defCommas) && e.empty()) {
    const size_t at = t.find('.');
    const int point = static_cast<int>(at == std::string::npos ? t.size() : at) + 1;
    if (point >= 6) t = withCommas(t, point);
  }

  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  if (dollar) {
    if (!t.empty() && t[0] == '-') t = "-$" + t.substr(1);
    else t = "$" + t;
  }
  t += e;
  if (percent) t += '%';
  if (paren) {
    if (!t.empty() && t[0] == '-') {
      t = std::string(1, static_cast<char>(static_cast<uint8_t>(ws.negOpen))) + t.substr(1) +
          static_cast<char>(static_cast<uint8_t>(ws.negClose));
    } else {
      t += ' ';
    }
  }
  setFormatted(ws, t);
}

}  // namespace

void justify(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    if (ws.cellJust >= 1 && ws.cellJust <= 3) ws.effectiveJust = ws.cellJust;
    else if (ws.defJust >= 1 && ws.defJust <= 3) ws.effectiveJust = ws.defJust;
    else ws.effectiveJust = ws.cellType == ws.typeText ? ws.justL : ws.justR;
  });
}

void formatNumber(Pc& pc) {
  if (!trap(pc, [&] { formatBody(pc); })) setFormatted(pc.ws, "ERROR");
}

}  // namespace plix
