// sheet/encode.cpp: ENCODE and DECODE.
#include "sheet/encode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"
#include "machine/pc.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"
#include "ui/error_routine.h"

namespace plix {
namespace {

constexpr size_t kMaxFormula = 100;  // ENCODE cuts longer texts

bool isRowLead(char c) { return c >= '1' && c <= '9'; }

// The text being encoded, in place: ENCODE runs for every value and formula
// a Load reads, so it works in a fixed buffer.  Each replacement puts a
// 4-byte token where at least 2 characters stood, characters that are not
// looked at again, so the text never grows beyond twice the 100 characters
// kept.
class EncodeBuffer {
 public:
  // A character 255 of the text would read as the start of a token once the
  // text is encoded: it becomes the blank it shows as.
  explicit EncodeBuffer(std::string_view s) : len_(std::min(s.size(), kMaxFormula)) {
    if (len_ > 0) std::memcpy(b_, s.data(), len_);
    std::replace(b_, b_ + len_, static_cast<char>(kRefMark), ' ');
  }
  size_t size() const { return len_; }
  char operator[](size_t i) const { return b_[i]; }
  // The character at 0-based position i, a blank past the end.
  char at(size_t i) const { return i < len_ ? b_[i] : ' '; }
  std::string_view view() const { return {b_, len_}; }
  std::string_view rest(size_t i) const { return view().substr(i); }
  // Characters [i, i + count) become the 4-byte token.  REQUIRES: count >= 2.
  void replace(size_t i, size_t count, const std::string& token) {
    if (token.size() != kTokenBytes || len_ - count + kTokenBytes > sizeof b_) return;  // never
    if (count != kTokenBytes) std::memmove(b_ + i + kTokenBytes, b_ + i + count, len_ - i - count);
    std::memcpy(b_ + i, token.data(), kTokenBytes);
    len_ = len_ - count + kTokenBytes;
  }

 private:
  char b_[2 * kMaxFormula + kTokenBytes];
  size_t len_;
};

// The number written by 1 to 4 digits.
int digitsValue(std::string_view digits) {
  int v = 0;
  for (char d : digits) v = v * 10 + (d - '0');
  return v;
}

// The keyword at the start of rest, if one starts there.  *length:
// characters it takes; *kind and *argument: its token.  An argument too large
// for the token's row field is reported by *argument >= 128.
bool matchKeyword(std::string_view rest, size_t* length, int* kind, int* argument) {
  struct Fixed {
    const char* text;
    int kind;
    int argument;
  };
  static constexpr Fixed kFixed[] = {
      {"NOPRINT", keyword::kNoPrint, 0},
      {"NOLF", keyword::kNoLf, 0},
  };
  static constexpr Fixed kBracketed[] = {
      {"LPI(6)", keyword::kLpi, 6},   {"LPI(8)", keyword::kLpi, 8},
      {"CPI(10)", keyword::kCpi, 10}, {"CPI(12)", keyword::kCpi, 12},
      {"CPI(17)", keyword::kCpi, 17},
  };
  // Every keyword begins with one of these letters.
  if (rest.empty() || (rest[0] != 'N' && rest[0] != 'P' && rest[0] != 'L' && rest[0] != 'C'))
    return false;
  for (const Fixed& k : kFixed) {
    if (rest.starts_with(k.text)) {
      *length = std::string_view(k.text).size();
      *kind = k.kind;
      *argument = k.argument;
      return true;
    }
  }
  if (rest.starts_with("PAGE")) {
    *kind = keyword::kPage;
    if (!rest.substr(4).starts_with("(")) {
      *length = 4;
      *argument = 0;
      return true;
    }
    // "PAGE(" then one to three digits and ")"; anything else stays as it is.
    size_t digits = 0;
    while (digits < 3 && 5 + digits < rest.size() && isDigit(rest[5 + digits])) ++digits;
    if (digits == 0 || 5 + digits >= rest.size() || rest[5 + digits] != ')') return false;
    *argument = digitsValue(rest.substr(5, digits));
    *length = 6 + digits;
    return true;
  }
  for (const Fixed& k : kBracketed) {
    if (rest.starts_with(k.text)) {
      *length = std::string_view(k.text).size();
      *kind = k.kind;
      *argument = k.argument;
      return true;
    }
  }
  return false;
}

void encodeText(Workspace& ws) {
  ws.refOutOfRange = ws.falseValue;
  ws.encIsConst = ws.trueValue;
  EncodeBuffer s(ws.fmlText.view());
  size_t i = 0;  // 0-based: the text's position i + 1 when counted from 1
  while (i + 1 < s.size()) {
    const char c = s[i];
    const char n = s.at(i + 1);
    if (!isUpperLetter(c)) {
      i += (isDigit(c) && n == 'E') ? 2 : 1;
      continue;
    }
    int col = 0;
    size_t digitsAt = 0;
    bool beyond = false;
    if (isUpperLetter(n)) {
      if (!isRowLead(s.at(i + 2))) {
        // A word of capitals: perhaps a keyword, in any case no constant.
        size_t length = 0;
        int kind = 0, argument = 0;
        ws.encIsConst = ws.falseValue;
        if (matchKeyword(s.rest(i), &length, &kind, &argument)) {
          if (argument * 256 + kind > 32767) {
            ws.fmlText = s.view();  // as far as converted
            raise(err::kOverflow);
          }
          s.replace(i, length, keywordToken(kind, argument));
          i += kTokenBytes;
        } else {
          i += 3;
        }
        continue;
      }
      col = 26 * (c - 64) + (n - 64);
      if (col > 255) {
        col = 255;
        beyond = true;
      }
      digitsAt = i + 2;
    } else {
      if (!isRowLead(n)) {
        i += 1;
        continue;
      }
      col = c - 64;
      digitsAt = i + 1;
    }
    size_t end = digitsAt;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end - digitsAt > 4) {
      i += 1;
      continue;
    }
    const int row = digitsValue(s.view().substr(digitsAt, end - digitsAt));
    if (beyond || col > ws.maxCols || row > ws.maxRows) ws.refOutOfRange = ws.trueValue;
    // The reference (2 to 6 characters) becomes exactly the 4-byte token.
    s.replace(i, end - i, referenceToken(col, row));
    ws.encIsConst = ws.falseValue;
    i += kTokenBytes;
  }
  ws.fmlText = s.view();
}

void decodeText(Workspace& ws) {
  size_t mark = ws.fmlText.view().find(static_cast<char>(kRefMark));
  if (mark == std::string_view::npos) return;
  char copy[Text::kMax];
  std::memcpy(copy, ws.fmlText.bytes, ws.fmlText.size());
  const std::string_view v(copy, ws.fmlText.size());
  // The text is rebuilt in fmlText itself; what passes 255 characters is cut
  // as assigning the whole would cut it.
  Text& out = ws.fmlText;
  out.clear();
  size_t from = 0;
  while (mark != std::string_view::npos) {
    int col = 0, row = 0;
    if (!readToken(v.substr(mark), &col, &row)) break;
    out.append(v.substr(from, mark - from));
    const std::string word = (col == 0 && row < 0) ? keywordText(row) : std::string();
    if (word.empty()) {
      coordinateText(col, row, ws.coordText);
      out.append(ws.coordText.view());
    } else {
      out.append(word);
    }
    from = mark + kTokenBytes;
    mark = v.find(static_cast<char>(kRefMark), from);
  }
  out.append(v.substr(from));
}

}  // namespace

void ENCODE(Pc& pc) {
  trap(pc, [&] { encodeText(pc.ws); });
}

void DECODE(Pc& pc) {
  trap(pc, [&] { decodeText(pc.ws); });
}

std::string decodedCellText(Pc& pc) {
  pc.ws.fmlText = pc.ws.cellText;
  DECODE(pc);
  return pc.ws.fmlText.str();
}

}  // namespace plix
