// ui/message_file.cpp: the message file's record layout and its builder.
#include "ui/message_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "base/text.h"
#include "devices/file_system.h"
#include "dos/dos_files.h"
#include "posix/handover.h"

// Where the install puts the message file, from the programs' directory.
#ifndef PLIX_MSG_FROM_BINARY
#define PLIX_MSG_FROM_BINARY "../share/plix"
#endif

namespace plix {
namespace {

// One message as the source gives it.
struct SourceMessage {
  int line = 0;      // the source line of its "@N"
  std::string name;  // the name after the number, as the code spells it
  std::vector<std::string> wide, narrow;
  bool wideStar[2] = {false, false};
  bool narrowStar[2] = {false, false};
};

std::string blankRecord() {
  std::string r(kMsgRecordLength, ' ');
  r[78] = '\r';
  r[79] = '\n';
  return r;
}

// "NN": the length right-aligned in two characters.
void putLength(std::string& rec, size_t at, size_t length) {
  rec[at] = length >= 10 ? static_cast<char>('0' + length / 10 % 10) : ' ';
  rec[at + 1] = static_cast<char>('0' + length % 10);
}

std::string wideRecord(const std::string& text, char flag) {
  std::string r = blankRecord();
  putLength(r, 0, text.size());
  r[2] = flag;
  r.replace(3, text.size(), text);
  return r;
}

std::string narrowRecordOf(const SourceMessage& m) {
  std::string r = blankRecord();
  const std::string& first = m.narrow[0];
  putLength(r, 0, first.size());
  r[2] = m.narrow.size() > 1 ? '+' : (m.narrowStar[0] ? '*' : ' ');
  r.replace(3, first.size(), first);
  if (m.narrow.size() > 1) {
    const std::string& second = m.narrow[1];
    putLength(r, 40, second.size());
    r.replace(43, second.size(), second);
  }
  return r;
}

// A name the generated header can declare: an upper-case letter, then
// letters and digits.
bool isMessageName(std::string_view name) {
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string_view stripTrailingBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "@N Name": a new message, the number and the name the code uses for it.
// What is wrong with the line; empty when it is sound (*current is then the
// new message).
std::string readNumberLine(std::string_view line, int lineNo, std::map<int, SourceMessage>* out,
                           SourceMessage** current) {
  std::string_view rest = line.substr(1);
  const size_t blank = rest.find(' ');
  std::string_view digits = rest.substr(0, blank);
  std::string_view name =
      blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (digits.empty() || digits.size() > 3) return "expected @N with N from 3 to 999";
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return "expected @N with N from 3 to 999";
    n = n * 10 + (c - '0');
  }
  if (n == 2) return "message 2 is reserved: its first record holds the signature";
  if (n < 3 || n > kMaxMessageNumber) return "expected @N with N from 3 to 999";
  if (out->count(n)) return "message " + std::to_string(n) + " is given twice";
  if (!name.empty() && !isMessageName(name))
    return "message " + std::to_string(n) + ": expected a name in UpperCamelCase after the number";
  for (const auto& [other, m] : *out)
    if (!name.empty() && m.name == name)
      return "the name " + std::string(name) + " is given to messages " + std::to_string(other) +
             " and " + std::to_string(n);
  *current = &(*out)[n];
  (*current)->line = lineNo;
  (*current)->name = std::string(name);
  return {};
}

// "wide: TEXT", "narrow*: TEXT": a text line of the current message.  What is
// wrong with it; empty when it is sound.
std::string readTextLine(std::string_view line, SourceMessage* current) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return "expected @N, wide: or narrow:";
  std::string_view tag = line.substr(0, colon);
  bool star = false;
  if (!tag.empty() && tag.back() == '*') {
    star = true;
    tag.remove_suffix(1);
  }
  const bool wide = tag == "wide";
  if (!wide && tag != "narrow") return "unknown tag \"" + std::string(line.substr(0, colon)) + "\"";
  if (!current) return "a text line before the first @N";
  std::string_view text = line.substr(colon + 1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return "only printable ASCII characters are allowed";
  }
  std::vector<std::string>& lines = wide ? current->wide : current->narrow;
  const size_t limit = wide ? kWideTextWidth : kNarrowTextWidth;
  if (lines.size() == 2)
    return std::string("more than two ") + (wide ? "wide" : "narrow") + " lines";
  if (text.size() > limit)
    return std::string(wide ? "wide" : "narrow") + " text longer than " + std::to_string(limit) +
           " characters";
  (wide ? current->wideStar : current->narrowStar)[lines.size()] = star;
  lines.emplace_back(text);
  return {};
}

// What is wrong with a message read whole; empty when it is sound.
std::string checkMessage(int n, const SourceMessage& m) {
  const std::string which = "message " + std::to_string(n) + ": ";
  if (m.wide.empty()) return which + "no wide line";
  if (m.narrow.empty()) return which + "no narrow line";
  // One flag byte says either "highlighted" or "a second line follows".
  if (m.wide.size() == 2 && m.wideStar[0])
    return which + "the first of two wide lines cannot be highlighted";
  if (m.narrow.size() == 2 && (m.narrowStar[0] || m.narrowStar[1]))
    return which + "a two-line narrow message cannot be highlighted";
  return {};
}

// Parses the source into messages by number; false with *error ("line N:
// what is wrong") on a fault.
bool parseSource(std::string_view source, std::map<int, SourceMessage>* out, std::string* error) {
  SourceMessage* current = nullptr;
  int lineNo = 0;
  size_t pos = 0;
  std::string_view line;
  while (nextLine(source, &pos, &line)) {
    ++lineNo;
    line = stripTrailingBlanks(line);
    size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    if (lead == line.size() || line[lead] == '#') continue;
    line.remove_prefix(lead);
    const std::string why = line.front() == '@' ? readNumberLine(line, lineNo, out, &current)
                                                : readTextLine(line, current);
    if (!why.empty()) {
      *error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
  }
  for (const auto& [n, m] : *out) {
    const std::string why = checkMessage(n, m);
    if (!why.empty()) {
      *error = "line " + std::to_string(m.line) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace

int lengthFieldValue(const uint8_t field[2]) {
  int i = 0;
  while (i < 2 && field[i] == ' ') ++i;
  int value = 0;
  for (; i < 2 && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return value;
}

namespace {
MessageLine lineAt(const uint8_t* record, int lengthAt, int flagAt, int textAt, int width) {
  MessageLine l;
  l.length = lengthFieldValue(record + lengthAt);
  if (flagAt >= 0) l.flag = static_cast<char>(record[flagAt]);
  l.text.assign(reinterpret_cast<const char*>(record + textAt), static_cast<size_t>(width));
  return l;
}
}  // namespace

MessageLine wideLine(const uint8_t record[kMsgRecordLength]) {
  return lineAt(record, 0, 2, 3, kWideTextWidth);
}

MessageLine narrowFirstLine(const uint8_t record[kMsgRecordLength]) {
  return lineAt(record, 0, 2, 3, kNarrowTextWidth);
}

MessageLine narrowSecondLine(const uint8_t record[kMsgRecordLength]) {
  return lineAt(record, 40, -1, 43, kNarrowTextWidth);
}

std::string buildMessageFile(std::string_view source, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  std::map<int, SourceMessage> messages;
  if (!parseSource(source, &messages, error)) return {};

  const int last = messages.empty() ? 2 : messages.rbegin()->first;
  std::vector<std::string> records(static_cast<size_t>(narrowRecord(last)), blankRecord());
  // Record 1: the signature line, then the rest of the record as a line of
  // blanks, so that every record still ends in CR LF at bytes 79-80.
  std::string& signature = records[0];
  signature.replace(0, kMsgSignature.size(), kMsgSignature);
  signature[kMsgSignature.size()] = '\r';
  signature[kMsgSignature.size() + 1] = '\n';

  for (const auto& [n, m] : messages) {
    const bool two = m.wide.size() == 2;
    records[wideFirstRecord(n) - 1] =
        wideRecord(m.wide[0], two ? '+' : (m.wideStar[0] ? '*' : ' '));
    if (two) records[wideSecondRecord(n) - 1] = wideRecord(m.wide[1], m.wideStar[1] ? '*' : ' ');
    records[narrowRecord(n) - 1] = narrowRecordOf(m);
  }
  std::string file;
  file.reserve(records.size() * kMsgRecordLength);
  for (const std::string& r : records) file += r;
  return file;
}

std::string messageNumbersHeader(std::string_view source, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  std::map<int, SourceMessage> messages;
  if (!parseSource(source, &messages, error)) return {};
  for (const auto& [n, m] : messages)
    if (m.name.empty()) {
      *error = "line " + std::to_string(m.line) + ": message " + std::to_string(n) +
               " has no name (write @" + std::to_string(n) + " Name)";
      return {};
    }
  std::string h =
      "// message_numbers.h: generated by msgbuild from data/messages.txt; do not edit.\n"
      "// The number of every message of PLIX.MSG, by the name the source gives it.\n"
      "#pragma once\n\nnamespace plix::msg {\n\n"
      "inline constexpr int kClearRows = 1;  // no text: clears the message rows\n";
  for (const auto& [n, m] : messages)
    h += "inline constexpr int k" + m.name + " = " + std::to_string(n) + ";\n";
  h += "\n}  // namespace plix::msg\n";
  return h;
}

std::string messageFileName() {
  const char* env = std::getenv("PLIX_MSG");
  if (env && *env) return env;
  const std::string dir = binaryDirectory();
  const std::string beside = dir + "/PLIX.MSG";
  if (::access(beside.c_str(), F_OK) == 0) return beside;
  return dir + "/" PLIX_MSG_FROM_BINARY "/PLIX.MSG";
}

}  // namespace plix

namespace plix {

std::string messageFileProblem(FileSystem& fs, const std::string& path) {
  const std::string which = "the message file " + path;
  FileInfo info;
  if (const int e = fs.pathInfo(path, true, &info)) {
    if (e == ENOENT) return which + " is missing (set PLIX_MSG to the PLIX.MSG of this build)";
    return which + " cannot be read: " + std::strerror(e);
  }
  if (info.type != FileType::kRegular) return which + " is not a regular file";
  int fd = -1;
  if (const int e = fs.open(path, OpenFor::kRead, &fd))
    return which + " cannot be read: " + std::strerror(e);
  // Read in small blocks, each record's end looked at as it passes: nothing
  // of the file is kept, so the check costs no memory (and no page faults)
  // however long the file is.
  const size_t kMaxBytes = static_cast<size_t>(narrowRecord(kMaxMessageNumber)) * kMsgRecordLength;
  constexpr size_t kBlock = 50 * kMsgRecordLength;
  char block[kBlock];
  const std::string signature = std::string(kMsgSignature) + "\r\n";
  size_t total = 0, filled = 0;
  bool sound = true;
  int readError = 0;
  for (;;) {
    size_t got = 0;
    readError = fs.read(fd, block + filled, kBlock - filled, &got);
    if (readError != 0 || got == 0) break;
    filled += got;
    if (filled < kBlock) continue;
    if (total == 0) sound = std::memcmp(block, signature.data(), signature.size()) == 0;
    for (size_t r = 0; r < kBlock; r += kMsgRecordLength)
      sound = sound && block[r + kMsgRecordLength - 2] == '\r' &&
              block[r + kMsgRecordLength - 1] == '\n';
    total += filled;
    filled = 0;
    if (total > kMaxBytes) break;  // longer than any message file
  }
  fs.close(fd);
  if (readError != 0) return which + " cannot be read: " + std::strerror(readError);
  const size_t size = total + filled;
  if (total == 0)
    sound =
        filled >= signature.size() && std::memcmp(block, signature.data(), signature.size()) == 0;
  for (size_t r = 0; sound && r + kMsgRecordLength <= filled; r += kMsgRecordLength)
    sound = block[r + kMsgRecordLength - 2] == '\r' && block[r + kMsgRecordLength - 1] == '\n';
  sound = sound && size % kMsgRecordLength == 0 && size >= kMsgRecordLength && size <= kMaxBytes;
  if (!sound) return which + " is damaged (not a message file of 80-byte records); rebuild it";
  return {};
}

void openMessageFile(Pc& pc, int fileNo) {
  dosOpenHostRecords(pc, fileNo, messageFileName(), kMsgRecordLength, /*readOnly=*/true);
}

}  // namespace plix
