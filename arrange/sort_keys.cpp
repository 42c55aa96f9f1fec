// arrange/sort_keys.cpp: the key parts and the shell sort (see sort_keys.h).
#include "arrange/sort_keys.h"

#include "base/decimal.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr int kCaseUpperFirst = 1;  // SORT Aa
constexpr int kCaseIgnored = 2;     // SORT IGNORE CASE

// The gaps the passes take, each four times the one before plus one.
constexpr int kGapSeries[] = {1, 5, 21, 85, 341, 1365};

char classByte(int priority) { return static_cast<char>(priority & 0xFF); }

bool isLower(uint8_t c) { return c >= 'a' && c <= 'z'; }

void invertFrom(std::string& key, size_t from) {
  for (size_t i = from; i < key.size(); ++i)
    key[i] = static_cast<char>(255 - static_cast<uint8_t>(key[i]));
}

void appendNumberPart(const Workspace& ws, bool descending, std::string& key) {
  const Decimal& v = ws.cellValue;
  // Descending, positive numbers take the place of the negative ones.  The
  // numbers in the sortNegative place are inverted byte by byte, so that
  // the larger magnitude comes first there.
  const bool negativePlace = !v.isZero() && v.isNegative() != descending;
  int priority = ws.sortZero;
  if (!v.isZero()) priority = negativePlace ? ws.sortNegative : ws.sortPositive;
  key += classByte(priority);
  uint8_t bytes[8];
  v.toBytes(bytes);
  const size_t from = key.size();
  key.append(reinterpret_cast<const char*>(bytes), 8);
  if (negativePlace) invertFrom(key, from);
}

// The first character of a letter text when both cases share one class.
uint8_t caseCode(int mode, uint8_t c) {
  const bool lower = isLower(c);
  if (mode == kCaseIgnored) return lower ? static_cast<uint8_t>(c - 32) : c;
  if (mode == kCaseUpperFirst) return static_cast<uint8_t>(lower ? 2 * c - 192 : 2 * c - 129);
  return static_cast<uint8_t>(lower ? 2 * c - 193 : 2 * c - 128);
}

void appendTextPart(const Workspace& ws, bool descending, std::string& key) {
  const Text& text = ws.cellText;
  const uint8_t c = text.empty() ? ' ' : text.at(1);
  int priority = ws.sortSpecial;
  const bool letter = isUpperLetter(c) || isLower(c);
  if (c == ' ')
    priority = ws.sortSpaces;
  else if (isUpperLetter(c))
    priority = ws.sortUpper;
  else if (isLower(c))
    priority = ws.sortLower;
  else if (isDigit(c))
    priority = ws.sortNumerals;
  key += classByte(priority);
  const size_t from = key.size();
  if (!text.empty()) {
    uint8_t first = c;
    const bool shared = ws.sortUpper == ws.sortLower;
    const bool allOneClass = ws.sortSpaces == ws.sortUpper && ws.sortSpecial == ws.sortUpper &&
                             ws.sortNumerals == ws.sortUpper;
    if (letter && shared && !allOneClass) first = caseCode(ws.sortCaseMode, c);
    key += static_cast<char>(first);
    for (int i = 2; i <= text.size(); ++i) key += toUpperAscii(static_cast<char>(text.at(i)));
  }
  if (descending) invertFrom(key, from);
}

}  // namespace

void appendKeyPart(const Workspace& ws, bool descending, bool firstKey, std::string& key) {
  if (ws.cellType == ws.typeText) {
    appendTextPart(ws, descending, key);
  } else if (ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula) {
    appendNumberPart(ws, descending, key);
  } else {
    key += classByte(ws.sortEmpty);
    if (firstKey) key += '\0';
  }
}

void appendItemNumber(int i, std::string& key) {
  key += static_cast<char>((i >> 8) & 0xFF);
  key += static_cast<char>(i & 0xFF);
}

std::vector<int> shellGaps(int n) {
  int t = 0;
  // v <= n / 2 with exact division: 2v <= n.
  for (int v : kGapSeries)
    if (2 * v <= n) ++t;
  std::vector<int> gaps;
  if (t == 0) return gaps;
  if (t == 1) return {1};
  gaps.push_back(n / 5 + 1);
  for (int k = t - 2; k >= 0; --k) gaps.push_back(kGapSeries[k]);
  return gaps;
}

void SortKeys::reserve(int n, size_t bytes) {
  entries_.reserve(static_cast<size_t>(n));
  block_.reserve(bytes);
}

void SortKeys::add(std::string_view key) {
  Entry e;
  e.head = 0;
  for (size_t i = 0; i < 8; ++i)
    e.head = (e.head << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
  e.offset = static_cast<uint32_t>(block_.size());
  e.length = static_cast<uint16_t>(key.size());
  e.place = size() + 1;
  block_.append(key.substr(0, e.length));
  entries_.push_back(e);
}

std::string_view SortKeys::key(int k) const {
  const Entry& e = entries_[static_cast<size_t>(k - 1)];
  return std::string_view(block_).substr(e.offset, e.length);
}

std::vector<int> SortKeys::places() const {
  std::vector<int> p;
  p.reserve(entries_.size());
  for (const Entry& e : entries_) p.push_back(e.place);
  return p;
}

// Two heads that differ order their keys: they differ inside the first
// eight bytes, or one key ends there and the other goes on with a non-zero
// byte.  Equal heads leave it to the bytes themselves.
bool SortKeys::notGreater(const Entry& a, const Entry& b) const {
  if (a.head != b.head) return a.head < b.head;
  const std::string_view ka = std::string_view(block_).substr(a.offset, a.length);
  const std::string_view kb = std::string_view(block_).substr(b.offset, b.length);
  return ka.compare(kb) <= 0;  // unsigned bytes, a prefix first
}

void SortKeys::pass(int h) {
  const int n = size();
  // Counting from 1 as K(1..n): i = h .. n, j = i - h while j >= 1.
  for (int i = h; i <= n; ++i) {
    const Entry t = entries_[static_cast<size_t>(i - 1)];
    int j = i - h;
    while (j >= 1 && notGreater(t, entries_[static_cast<size_t>(j - 1)])) {
      entries_[static_cast<size_t>(j + h - 1)] = entries_[static_cast<size_t>(j - 1)];
      j -= h;
    }
    entries_[static_cast<size_t>(j + h - 1)] = t;
  }
}

std::string sortPassText(int pass) {
  return std::string(kSortingText) + "[Sort pass " + std::to_string(pass) + "]";
}

void shellSort(SortKeys& keys, const std::function<void(int)>& afterPass) {
  const std::vector<int> gaps = shellGaps(keys.size());
  int pass = 0;
  for (int h : gaps) {
    keys.pass(h);
    if (afterPass) afterPass(++pass);
  }
}

}  // namespace plix
