// printout/page_render.cpp: renderPrintout (see page_render.h).
#include "printout/page_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "printout/printer_family.h"

namespace plix {
namespace {

// Turns a job's byte stream into pages of positioned text runs. Renderer is a small state machine:
// run hands printable bytes to printChar and the rest to control, which moves the head, changes
// the pitch or passes a printer family code to apply. All of them share the head position (x_,
// top_) and the current styles, and ink reads these when it stores a character on the last page.
// Positions are in points, measured from the left and top edges of the paper. One Renderer serves
// one job, since pages and styles carry over from byte to byte.
constexpr double kInch = 72;
// 576 points, which holds 80 cells of 7.2 points at 10 cpi.
constexpr double kPrintLine = 8 * kInch;
constexpr double kCondensedCpi = 120.0 / 7;  // 17.14: the condensed face of a 10-cpi printer
constexpr double kSlack = 0.01;              // points: rounding in sums of widths
constexpr int kTabCells = 8;
// Caps the search for a closing NUL, so that a list without one cannot swallow the rest of the
// job.
constexpr size_t kMaxTabBytes = 33;

constexpr uint8_t kBs = 8, kHt = 9, kLf = 10, kFf = 12, kCr = 13, kEsc = 27;

// at must not be past the end of s, or the unsigned subtraction wraps round.
bool startsWith(std::string_view s, size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// On or off from a parameter byte: 1 or '1' on, 0 or '0' off.
bool onParam(uint8_t n) { return (n & 1) != 0; }

class Renderer {
 public:
  Renderer(const PrinterCodes& codes, Paper paper, Printout* out)
      : family_(printerFamilyNamed(codes.name)), out_(out) {
    const PaperSize size = paperSize(paper);
    height_ = size.height;
    // Centres the print line: Letter is 612 points wide, so the margin is (612 - 576) / 2 = 18.
    left_ = std::max(0.0, (size.width - kPrintLine) / 2);
    right_ = std::min(size.width, left_ + kPrintLine);
    x_ = left_;
    // The entries are views, not copies: the strings behind codes must stay alive until run has
    // returned.
    strings_ = {{{codes.cpi10, kPitch, 10},
                 {codes.cpi12, kPitch, 12},
                 {codes.cpi17, kPitch, 17},
                 {codes.lpi6, kSpacing, 6},
                 {codes.lpi8, kSpacing, 8}}};
    out_->paper = paper;
    out_->pages.assign(1, PrintedPage{});
  }

  // Pages are counted twice: in the loop with one page to spare, because a blank last page is
  // removed afterwards, and again at the end against the exact limit. Blank pages in the middle
  // are kept, and a job that prints nothing ends with no pages.
  bool run(std::string_view bytes, std::string* error) {
    size_t i = 0;
    while (i < bytes.size()) {
      const uint8_t b = static_cast<uint8_t>(bytes[i]);
      // The cast to unsigned matters: codes from 128 up must print, not be taken for control
      // codes.
      if (b >= 32) {
        printChar(b);
        ++i;
      } else {
        i = control(bytes, i);
      }
      // The last page may yet come to nothing.
      if (out_->pages.size() > kMaxPages + 1) return tooMany(error);
    }
    // What follows the last page end counts only with something printed on it.
    if (out_->pages.back().runs.empty()) out_->pages.pop_back();
    if (out_->pages.size() > kMaxPages) return tooMany(error);
    return true;
  }

 private:
  enum Kind { kPitch, kSpacing };

  bool tooMany(std::string* error) {
    *error = "the printout has more than " + std::to_string(kMaxPages) + " pages";
    out_->pages.clear();
    return false;
  }
  struct PitchString {
    std::string_view bytes;
    Kind kind;
    double value;
  };

  double cellWidth() const {
    double cpi = cpi_;
    // Condensed only ever narrows the cell: 10 or 12 cpi becomes 17.14, a cell of 4.2 points. Wide
    // then doubles that to 8.4.
    if (condensed_) cpi = std::max(cpi, kCondensedCpi);
    return kInch / cpi * (wide_ || wideLine_ ? 2 : 1);
  }
  double lineHeight() const { return kInch / lpi_; }
  bool bold() const { return bold_ || strike_; }

  void printChar(uint8_t c) {
    const double w = cellWidth();
    // Wraps before the cell that would cross the right edge, such as the 81st at 10 cpi. The test
    // on x_ lets a cell at the margin print whatever its width, and kSlack keeps rounding from
    // wrapping the 80th.
    if (x_ > left_ && x_ + w > right_ + kSlack) lineFeed();
    // A plain blank only moves the head; an underlined one leaves a mark and must be stored.
    if (c != ' ' || underline_) ink(c, w);
    x_ += w;
  }

  // The head has been moved past the bottom of the form: the line it is on
  // is the first of the next page.
  void keepOnPage() {
    if (top_ > 0 && top_ + lineHeight() > height_ + kSlack) newPage();
  }

  // Adds c to the run it continues (the blanks between them too), or starts
  // a run.
  void ink(uint8_t c, double w) {
    keepOnPage();
    std::vector<InkRun>& runs = out_->pages.back().runs;
    const double h = lineHeight();
    if (!runs.empty()) {
      InkRun& r = runs.back();
      // The gap from the run's end to the head is counted in cells. For "A B" it is 1 at the B, so
      // one blank and the B are appended. Overprinting after a backspace gives -1 and starts a new
      // run, which also keeps a negative count out of the cast below.
      const double end = r.x + r.cellWidth * static_cast<double>(r.text.size());
      const double gap = (x_ - end) / w;
      const double cells = std::round(gap);
      if (r.top == top_ && r.cellWidth == w && r.lineHeight == h && r.bold == bold() &&
          r.underline == underline_ && gap > -kSlack && std::abs(gap - cells) * w < kSlack) {
        r.text.append(static_cast<size_t>(cells), ' ');
        r.text.push_back(static_cast<char>(c));
        return;
      }
    }
    runs.push_back(
        InkRun{x_, top_, w, h, bold(), underline_, std::string(1, static_cast<char>(c))});
  }

  void carriageReturn() { x_ = left_; }

  void lineFeed() {
    // Done before moving down, so that blank lines past the bottom also count on the next page.
    keepOnPage();
    x_ = left_;  // a line that runs over starts at the margin too
    wideLine_ = false;
    top_ += lineHeight();
  }

  void newPage() {
    wideLine_ = false;
    x_ = left_;
    top_ = 0;
    out_->pages.emplace_back();
  }

  // The control sequence at bytes[i]; returns where the next one begins.
  size_t control(std::string_view bytes, size_t i) {
    // The printer type's pitch and spacing strings, the longest first.
    const PitchString* best = nullptr;
    for (const PitchString& s : strings_)
      if (!s.bytes.empty() && startsWith(bytes, i, s.bytes) &&
          (!best || s.bytes.size() > best->bytes.size()))
        best = &s;
    const ControlCode* code = nullptr;
    for (const ControlCode& c : familyCodes(family_))
      if (startsWith(bytes, i, c.bytes) && (!code || c.bytes.size() > code->bytes.size()))
        code = &c;
    // On equal length the printer type's own string wins over the family code; otherwise the
    // longer match does, so a short code cannot cut a longer one in two.
    if (best && (!code || best->bytes.size() >= code->bytes.size())) {
      if (best->kind == kPitch)
        setPitch(best->value);
      else
        lpi_ = best->value;
      return i + best->bytes.size();
    }
    if (code) return apply(*code, bytes, i);

    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    switch (b) {
      case kCr: carriageReturn(); return i + 1;
      case kLf: lineFeed(); return i + 1;
      case kFf: newPage(); return i + 1;
      case kBs: x_ = std::max(left_, x_ - cellWidth()); return i + 1;
      case kHt: {
        const double tab = cellWidth() * kTabCells;
        // Tab stops lie 8 current cells apart: from column 3 the head goes to 8, from column 8 to
        // 16. The slack counts a head that rounding left just short of a stop as being on it.
        const double n = std::floor((x_ - left_) / tab + kSlack) + 1;
        x_ = std::min(right_, left_ + n * tab);
        return i + 1;
      }
      default: break;
    }
    ++out_->droppedCodes;
    // An unknown escape takes the next byte with it, so that its letter is not printed as text.
    if (b == kEsc && i + 1 < bytes.size()) return i + 2;
    return i + 1;
  }

  void setPitch(double cpi) {
    cpi_ = cpi;
    // Without this, condensed would still hold the cell at 17.14 cpi and hide the new pitch.
    condensed_ = false;
    if (pitchEndsWide(family_)) wide_ = false;
  }

  // Acts on a code of the printer family at bytes[i].
  size_t apply(const ControlCode& code, std::string_view bytes, size_t i) {
    const size_t start = i + code.bytes.size();
    const size_t left = bytes.size() - start;
    // Reads past the end of the job give 0, so the lengths below can be worked out before checking
    // that the parameters are all there.
    auto at = [&](size_t k) { return k < left ? static_cast<uint8_t>(bytes[start + k]) : 0; };
    size_t length = 0;  // the parameter bytes
    switch (code.params) {
      case CodeParams::kFixed: length = static_cast<size_t>(code.count); break;
      // Two length bytes, low first, then the data: 44 and 1 give 2 + 44 + 256 = 302 bytes. They
      // are skipped whole, or the image would print as text.
      case CodeParams::kImage: length = 2 + at(0) + 256u * at(1); break;
      case CodeParams::kEpsonImage:
        // A first byte of 32 or more means three data bytes a column: 33, 10, 0 gives 3 + 10 * 3 =
        // 33.
        length = 3 + (at(1) + 256u * at(2)) * (at(0) >= 32 ? 3u : 1u);
        break;
      case CodeParams::kUntilNul:
        while (length < left && length < kMaxTabBytes && at(length) != 0) ++length;
        if (length < left) ++length;  // the NUL
        break;
      case CodeParams::kPageLength: length = at(0) == 0 ? 2 : 1; break;
    }
    const size_t next = start + std::min(length, left);
    if (length > left) {
      ++out_->droppedCodes;  // cut off by the end of the job
      return next;
    }
    const uint8_t n = at(0);
    switch (code.effect) {
      case CodeEffect::kDrop: ++out_->droppedCodes; break;
      case CodeEffect::kBoldOn: bold_ = true; break;
      case CodeEffect::kBoldOff: bold_ = false; break;
      case CodeEffect::kStrikeOn: strike_ = true; break;
      case CodeEffect::kStrikeOff: strike_ = false; break;
      case CodeEffect::kBoldAndStrikeOff: bold_ = strike_ = false; break;
      case CodeEffect::kUnderline: underline_ = onParam(n); break;
      case CodeEffect::kUnderlineOn: underline_ = true; break;
      case CodeEffect::kUnderlineOff: underline_ = false; break;
      case CodeEffect::kWide: wide_ = onParam(n); break;
      case CodeEffect::kWideOn: wide_ = true; break;
      case CodeEffect::kWideOff: wide_ = false; break;
      case CodeEffect::kWideLineOn: wideLine_ = true; break;
      case CodeEffect::kWideLineOff: wideLine_ = false; break;
      case CodeEffect::kCondensedOn: condensed_ = true; break;
      case CodeEffect::kCondensedOff: condensed_ = false; break;
      case CodeEffect::kMasterSelect:
        // One byte replaces all these styles together: 33 is 32 + 1, so 12 cpi and wide, with the
        // others off. setPitch is not used because condensed and wide have bits of their own here.
        cpi_ = (n & 1) ? 12 : 10;
        condensed_ = (n & 4) != 0;
        bold_ = (n & 8) != 0;
        strike_ = (n & 16) != 0;
        wide_ = (n & 32) != 0;
        underline_ = (n & 128) != 0;
        break;
      case CodeEffect::kPitch: setPitch(code.value); break;
      case CodeEffect::kSpacing: lpi_ = code.value; break;
      case CodeEffect::kCharSpacing120:
      case CodeEffect::kLineSpacing48: {
        const uint8_t d1 = at(0), d2 = at(1);
        const int units = (d1 - '0') * 10 + (d2 - '0');
        // Refusing zero also guards the divisions below. The digits "12" give 120 / 12 = 10 cpi,
        // and "08" gives 48 / 8 = 6 lpi.
        if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9' || units == 0) {
          ++out_->droppedCodes;
          break;
        }
        if (code.effect == CodeEffect::kCharSpacing120)
          setPitch(120.0 / units);
        else
          lpi_ = 48.0 / units;
        break;
      }
      // Goes straight to printChar, so a byte below 32 is printed here instead of acting as a
      // control code.
      case CodeEffect::kPrintNext: printChar(n); break;
      case CodeEffect::kReset:
        // Restores the starting styles only; the head stays where it is and no page is ended.
        cpi_ = 10;
        lpi_ = 6;
        bold_ = strike_ = underline_ = wide_ = wideLine_ = condensed_ = false;
        break;
    }
    return next;
  }

  PrinterFamily family_;
  Printout* out_;
  std::array<PitchString, 5> strings_;
  double height_ = 0, left_ = 0, right_ = 0;
  double x_ = 0, top_ = 0;
  double cpi_ = 10, lpi_ = 6;
  bool bold_ = false, strike_ = false, underline_ = false;
  bool wide_ = false, wideLine_ = false, condensed_ = false;
};

}  // namespace

PaperSize paperSize(Paper paper) {
  if (paper == Paper::kLetter) return {8.5 * kInch, 11 * kInch};
  // A4 is given in millimetres: 210 / 25.4 * 72 is about 595.28 points.
  return {210 / 25.4 * kInch, 297 / 25.4 * kInch};
}

bool renderPrintout(std::string_view bytes, const PrinterCodes& codes, Paper paper, Printout* out,
                    std::string* error) {
  *out = Printout{};
  // On failure the pages are empty and *error is set; on success *error is left as it was.
  return Renderer(codes, paper, out).run(bytes, error);
}

}  // namespace plix
