// display/number_format.cpp: justify and formatNumber.
//
// formatNumber runs its stages in the order of the rules: the special value
// (a print keyword or another cell's text), the bar graph, the exponent and
// the rounding (shapeNumber: scientific, floating or fixed), the cut, zero
// blank, and the decorations (commas, dollar, exponent, percent,
// parentheses).  The rounding itself is Decimal::plusHalfUnit.
//
// Positions in the comments count from 1 as the number text is read: the
// first character of a number text is its sign position, so for a number
// text T with its point at position p, p - 2 is the number of whole digits.
#include "display/number_format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "base/error.h"
#include "machine/pc.h"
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
constexpr int kMaxBar = 76;    // a bar is at most 76 characters
constexpr int kPadZeros = 12;  // a fixed format pads at most 12 zeros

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

// Bar graphs: a row of stars for the value, or "ERROR" below 0.  False when
// the cell is no bar.
bool barGraph(Workspace& ws, Decimal v) {
  if (!((ws.defGraphics > 1 && ws.cellGraph == 0) || ws.cellGraph > 1)) return false;
  const Decimal half = Decimal::parse("0.5");
  if (v + half > Decimal::fromInt(kMaxBar - 1)) v = Decimal::fromInt(kMaxBar);
  if (v.isNegative()) {
    setFormatted(ws, "ERROR");
    return true;
  }
  const long long n = (v + half).floorPart().toInt();
  setFormatted(ws, std::string(static_cast<size_t>(std::clamp<long long>(n, 0, kMaxBar)), '*'));
  const int kind = ws.cellGraph > 1 ? ws.cellGraph - 1 : ws.defGraphics - 1;
  ws.graphKind = static_cast<int16_t>(std::clamp(kind, 1, 3));
  if (ws.cellJust == 0 && ws.defJust == 0) ws.effectiveJust = ws.justL;
  return true;
}

// The number on its way to the text: the value (rounded, or the mantissa of
// the exponent form), its number text t, the position p of the point that
// the cut and the commas count from, the decimals shown dd and the exponent
// text e.
struct Shaped {
  Decimal v;
  std::string t;
  int p = 0;
  int dd = 0;
  std::string e;
};

// The decorations that take room beside the digits.
struct Marks {
  bool dollar, percent, paren;
  int count() const { return (dollar ? 1 : 0) + (percent ? 1 : 0) + (paren ? 1 : 0); }
};

// Scientific form (or any number whose text needs an exponent): the mantissa
// and the exponent text, rounded to the decimals that fit the column.
void scientific(const Workspace& ws, const Marks& marks, Shaped& s) {
  const size_t at = s.t.find('D');
  if (at != std::string::npos) {
    s.v = Decimal::parse(std::string_view(s.t).substr(0, at));
    std::string rest = s.t.substr(at + 1);
    if (!rest.empty() && rest.back() == '.') rest.pop_back();
    s.e = "E" + rest;
  } else if (s.p > 2) {
    s.v = s.v / Decimal::powerOfTen(s.p - 3);
    s.e = "E+" + std::to_string(s.p - 3);
  } else {
    int k = 1;
    for (size_t i = static_cast<size_t>(s.p); i < s.t.size() && s.t[i] == '0'; ++i) ++k;
    s.v = s.v * Decimal::powerOfTen(k);
    s.e = "E-" + std::to_string(k);
  }
  s.t = s.v.toText();
  s.p = pointPosition(s.t);
  if (s.v.isZero()) {  // zero shows as 0
    s.e.clear();
    s.dd = 0;
    return;
  }
  int room = ws.fieldWidth - s.p - static_cast<int>(s.e.size()) + 1;
  if (s.v.isNegative()) --room;
  room = std::max(0, room - marks.count());
  s.dd = std::min(decimalsIn(s.t), room);
  s.v = s.v.plusHalfUnit(s.dd);
  s.t = s.v.positionalText();  // p stays where it was
}

// Floating form: as many decimals as fit the column, leaving room for the
// commas whether they are on or not; rounded.
void floating(const Workspace& ws, const Marks& marks, Shaped& s) {
  if (s.v.isZero()) return;  // zero shows as 0, unrounded
  int room = ws.fieldWidth - s.p + 1;
  if (s.v.isNegative()) --room;
  room -= marks.count();
  if (s.p >= 6 && s.p <= 8)
    room -= 1;
  else if (s.p >= 9 && s.p <= 11)
    room -= 2;
  else if (s.p > 11)
    room -= 3;
  room = std::max(0, room);
  s.dd = std::min(decimalsIn(s.t), room);
  s.v = s.v.plusHalfUnit(s.dd);
  s.t = s.v.positionalText();  // p stays where it was
}

// Fixed form: d decimals.  A typed constant holds no more decimals than its
// format shows; a number read from a file keeps every digit it was read
// with, so one with more decimals is rounded half away from zero here, and
// the point found again (9.996 at 2 decimals is 10.00).  The value itself
// stays as it is for the tests that follow (zero blank, the whole part).
void fixed(int d, Shaped& s) {
  s.dd = d;
  if (decimalsIn(s.t) <= d) return;
  s.t = s.v.plusHalfUnit(d).positionalText();
  s.p = pointPosition(s.t);
}

// The exponent and the rounding, by the effective decimals d: scientific
// (15, or any number that needs an exponent), floating (14), fixed (0..13).
Shaped shapeNumber(const Workspace& ws, const Decimal& value, int d, const Marks& marks) {
  Shaped s;
  s.v = value;
  s.t = value.toText();
  s.p = pointPosition(s.t);
  if (d == kScientific || s.t.find('D') != std::string::npos)
    scientific(ws, marks, s);
  else if (d == kFloating)
    floating(ws, marks, s);
  else
    fixed(d, s);
  return s;
}

// The cut: no decimals drops the point and what follows; otherwise the text
// is padded with twelve zeros and cut at dd decimals from p.
void cutText(Shaped& s) {
  std::string& t = s.t;
  if (s.dd == 0) {
    t = t.substr(0, t.find('.'));
    if (t.find_first_of("0123456789") == std::string::npos) t = " 0";
    return;
  }
  if (t.find('.') == std::string::npos) t += '.';
  t += std::string(kPadZeros, '0');
  t.resize(std::min(t.size(), static_cast<size_t>(s.dd + s.p)));
  if (t.back() == '.') t.pop_back();  // a carry took the last decimal
}

// Zero blank: a value without a whole part that shows as zero.
bool showsAsZero(const Shaped& s) {
  if (s.v.isZero()) return true;
  if (!(s.v < Decimal::fromInt(1) && s.v > Decimal::fromInt(-1))) return false;
  return (Decimal::powerOfTen(s.dd) * s.v + Decimal::parse("0.5")).floorPart().isZero();
}

// The decorations: no 0 before the point, commas, the sign position gone,
// dollar, the exponent, percent, parentheses.
std::string decorate(const Workspace& ws, const Marks& marks, const Shaped& s, bool whole) {
  std::string t = s.t;
  if (!whole) {
    if (t.rfind("-0.", 0) == 0)
      t = "-" + t.substr(2);
    else if (t.rfind(" 0.", 0) == 0)
      t = t.substr(2);
  }
  if (settingOn(ws.cellCommas, ws.defCommas) && s.e.empty()) {
    const size_t at = t.find('.');
    const int point = static_cast<int>(at == std::string::npos ? t.size() : at) + 1;
    if (point >= 6) t = withCommas(t, point);
  }
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  if (marks.dollar) {
    if (!t.empty() && t[0] == '-')
      t = "-$" + t.substr(1);
    else
      t = "$" + t;
  }
  t += s.e;
  if (marks.percent) t += '%';
  if (marks.paren) {
    if (!t.empty() && t[0] == '-') {
      t = std::string(1, static_cast<char>(static_cast<uint8_t>(ws.negOpen))) + t.substr(1) +
          static_cast<char>(static_cast<uint8_t>(ws.negClose));
    } else {
      t += ' ';
    }
  }
  return t;
}

void formatBody(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.graphKind = 0;
  const Decimal v = ws.cellValue;
  if (!passesWholeTest(v) && v.isErrorMarker() && ws.cellType == ws.typeValue &&
      isTrue(ws, ws.cellHasExtRef)) {
    // An external reference that found nothing: its text (NO DATA), as the
    // cell listing shows it.
    setFormatted(ws, ws.cellText.str());
    return;
  }
  if (!passesWholeTest(v) && v.isErrorMarker()) {
    setFormatted(ws, specialValue(pc));
    return;
  }
  int d = shownDecimals(ws);
  if (d < 0) d = 0;
  if (d > kScientific) d = kMaxFixed;
  if (barGraph(ws, v)) return;
  const Marks marks{settingOn(ws.cellDollar, ws.defDollar),
                    settingOn(ws.cellPercent, ws.defPercent), settingOn(ws.cellParen, ws.defParen)};
  Shaped s = shapeNumber(ws, v, d, marks);
  cutText(s);
  const bool whole = passesWholeTest(s.v);
  if (settingOn(ws.cellZeroBlank, ws.defZeroBlank) && !whole && showsAsZero(s)) {
    setFormatted(ws, " ");
    return;
  }
  setFormatted(ws, decorate(ws, marks, s, whole));
}

}  // namespace

void justify(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    if (ws.cellJust >= 1 && ws.cellJust <= 3)
      ws.effectiveJust = ws.cellJust;
    else if (ws.defJust >= 1 && ws.defJust <= 3)
      ws.effectiveJust = ws.defJust;
    else
      ws.effectiveJust = ws.cellType == ws.typeText ? ws.justL : ws.justR;
  });
}

void formatNumber(Pc& pc) {
  if (!trap(pc, [&] { formatBody(pc); })) setFormatted(pc.ws, "ERROR");
}

}  // namespace plix
