// tests/support/pdf_tools.h: reading a PDF back as a user's tools read it,
// for the tests of the PDF printout: pdfinfo's fields, pdftotext's text and
// word boxes (poppler-utils), and the text cut down to what the tests
// compare.  Header-only and free of GoogleTest.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace plix::testsupport {

// What `command` (run by the shell) writes to its standard output.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool haveTools(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) != 0)
      return false;
  return true;
}

// The value of pdfinfo's field `key` ("Pages", "Page size"); empty when none.
inline std::string pdfInfo(const std::string& path, const std::string& key) {
  const std::string all = commandOutput("pdfinfo '" + path + "' 2>/dev/null");
  const size_t at = all.find(key + ":");
  if (at == std::string::npos) return {};
  size_t from = all.find_first_not_of(' ', at + key.size() + 1);
  const size_t end = all.find('\n', at);
  return from == std::string::npos || from > end ? std::string() : all.substr(from, end - from);
}
inline int pdfPages(const std::string& path) {
  const std::string n = pdfInfo(path, "Pages");
  return n.empty() ? -1 : std::atoi(n.c_str());
}

// pdftotext's text of the PDF, with its options ("-layout").
inline std::string pdfText(const std::string& path, const std::string& options = "-layout") {
  return commandOutput("pdftotext " + options + " '" + path + "' - 2>/dev/null");
}

// The lines of a text without the blanks at their ends, form feeds and
// carriage returns dropped.
inline std::string trimmedLines(const std::string& text) {
  std::string out, line;
  auto endLine = [&] {
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
    line.clear();
  };
  for (char c : text) {
    if (c == '\n')
      endLine();
    else if (c != '\r' && c != '\f')
      line += c;
  }
  if (!line.empty()) endLine();
  return out;
}

// The words of a text line by line: empty lines dropped, each run of blanks
// one blank, none at the ends of a line; a carriage return or form feed ends
// a line too.  pdftotext -layout keeps the words and their lines, and
// guesses the blanks between them.
inline std::string printedWords(const std::string& text) {
  std::string out, line;
  auto endLine = [&] {
    if (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) out += line + "\n";
    line.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\f')
      endLine();
    else if (c != ' ')
      line += c;
    else if (!line.empty() && line.back() != ' ')
      line += ' ';
  }
  endLine();
  return out;
}

// The left and right edges of every word pdftotext -bbox finds.
inline std::vector<std::pair<double, double>> wordEdges(const std::string& path) {
  const std::string boxes = commandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
  std::vector<std::pair<double, double>> out;
  auto number = [&](size_t word, const char* name) {
    const size_t at = boxes.find(name, word);
    return at == std::string::npos ? -1.0
                                   : std::atof(boxes.c_str() + at + std::string(name).size());
  };
  for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1))
    out.emplace_back(number(at, "xMin=\""), number(at, "xMax=\""));
  return out;
}

}  // namespace plix::testsupport
