// tests/convert/converter_test.cpp: plixconvert run as a user runs it: a
// sheet with every function, operator and format written as a workbook and
// recomputed by the spreadsheets of today (each test skipped where the
// program is not installed), the sample sheets through a workbook and back,
// workbooks those programs wrote, and the converter's statuses.
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"
#include "workbook/xlsx_reader.h"

namespace plix {
namespace {

const std::string kSource = PLIX_SOURCE_DIR;

std::string converter() {
  const char* bin = std::getenv("PLIX_BIN");  // ctest sets it; else run from the build tree
  return std::string(bin ? bin : ".") + "/plixconvert";
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command; its exit status, its error stream in *errors.
int run(const std::string& command, std::string* errors = nullptr,
        const std::string& errFile = "/dev/null") {
  const int st = std::system((command + " 2>" + errFile + " >/dev/null").c_str());
  if (errors) *errors = slurp(errFile);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A sheet file's cells: attribute line, line A, line B by (col, row).
struct CalCell {
  std::string attr, a, b;
};
std::map<std::pair<int, int>, CalCell> calCells(const std::string& path) {
  std::istringstream in(slurp(path));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  std::map<std::pair<int, int>, CalCell> out;
  for (size_t i = 1; i + 4 < lines.size() && lines[i] != "END"; i += 5)
    out[{std::stoi(lines[i]), std::stoi(lines[i + 1])}] = {lines[i + 2], lines[i + 3],
                                                           lines[i + 4]};
  return out;
}

// The XML of the first worksheet of a workbook.
std::string sheetXml(const std::string& path) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) return {};
  std::string out;
  if (zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0)) {
    char buf[65536];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
  }
  zip_discard(z);
  return out;
}

bool isFormulaThere(const std::string& xml, const std::string& cell) {
  const size_t at = xml.find("<c r=\"" + cell + "\"");
  if (at == std::string::npos) return false;
  const size_t end = xml.find("</c>", at), next = xml.find("<c ", at + 1);
  const size_t f = xml.find("<f", at);
  return f != std::string::npos && f < end && (next == std::string::npos || f < next);
}

// Compares the values another program cached in `theirs` with ours, cell by
// cell, and that every formula of ours is a formula there.
void expectSameValues(const std::map<std::pair<int, int>, CalCell>& ours, const std::string& theirs,
                      const std::string& who) {
  TestPc t;
  ZAP(t.pc);
  WorkbookReadReport report;
  std::string error;
  ASSERT_TRUE(readWorkbookBytes(t.pc, slurp(theirs), 1, 1, false, &report, &error))
      << who << ": " << error;
  const std::string xml = sheetXml(theirs);
  int formulas = 0;
  for (const auto& [at, c] : ours) {
    const auto [col, row] = at;
    const std::string name = coordinateText(col, row);
    if (c.b == "RANDOM") continue;  // a new number at every recomputation
    RETRIEVE(t.pc, col, row);
    if (c.attr[0] == 'F' && c.b != "NOPRINT") {
      ++formulas;
      EXPECT_TRUE(isFormulaThere(xml, name)) << who << " " << name << " " << c.b;
    }
    if (c.attr[0] == 'T') {
      EXPECT_EQ(t.ws.cellText.str(), c.a) << who << " " << name;
      continue;
    }
    if (c.b == "NOPRINT") continue;
    const Decimal mine = Decimal::parse(c.a);
    if (mine.isErrorMarker()) {  // an error, or the text a lone reference shows
      EXPECT_TRUE(t.ws.cellValue.isErrorMarker()) << who << " " << name << " " << c.b;
      continue;
    }
    const double x = std::strtod(c.a.c_str(), nullptr);
    const double y = std::strtod(t.ws.cellValue.toPlainText().c_str(), nullptr);
    EXPECT_LE(std::fabs(x - y), 1e-9 * std::max(std::fabs(x), std::fabs(y)))
        << who << " " << name << " " << c.b << ": ours " << c.a << ", theirs " << y;
  }
  EXPECT_GE(formulas, 68) << who;
}

class ConverterAcceptance : public ::testing::Test {
 protected:
  void SetUp() override {
    ours_ = dir_.path().string() + "/OURS.CAL";
    book_ = dir_.path().string() + "/BOOK.XLSX";
    ASSERT_EQ(run(converter() + " " + kSource + "/tests/convert/EVERY.CAL " + ours_), 0);
    ASSERT_EQ(run(converter() + " " + ours_ + " " + book_), 0);
  }
  testsupport::TempDir dir_;
  std::string ours_, book_;
};

TEST_F(ConverterAcceptance, GnumericRecomputesEveryCellToOurValue) {
  if (!installed("ssconvert")) GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
  const std::string theirs = dir_.path().string() + "/gnumeric.xlsx";
  ASSERT_EQ(run("ssconvert --recalc " + book_ + " " + theirs), 0);
  expectSameValues(calCells(ours_), theirs, "gnumeric");
}

TEST_F(ConverterAcceptance, LibreOfficeRecomputesEveryCellToOurValue) {
  if (!installed("soffice")) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
  // A profile of its own, which recomputes every workbook as it is loaded.
  const std::string profile = dir_.path().string() + "/profile";
  std::filesystem::create_directories(profile + "/user");
  std::ofstream(profile + "/user/registrymodifications.xcu")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">"
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop "
         "oor:name=\"OOXMLRecalcMode\" "
         "oor:op=\"fuse\"><value>0</value></prop></item></oor:items>\n";
  const std::string out = dir_.path().string() + "/lo";
  ASSERT_EQ(run("soffice -env:UserInstallation=file://" + profile +
                " --headless --convert-to xlsx --outdir " + out + " " + book_),
            0);
  expectSameValues(calCells(ours_), out + "/BOOK.xlsx", "libreoffice");
}

// Made by Gnumeric and LibreOffice from the same sheet, and kept: they need
// neither program.  Read at B2, no entry of ours is taken: every formula is
// translated from what those programs wrote.
TEST(ConverterInterop, WorkbooksWrittenByOtherProgramsLoadWithTheirFormulas) {
  for (const char* name : {"gnumeric-every.xlsx", "libreoffice-every.xlsx"}) {
    TestPc t;
    ZAP(t.pc);
    WorkbookReadReport report;
    std::string error;
    ASSERT_TRUE(readWorkbookBytes(t.pc, slurp(kSource + "/tests/convert/interop/" + name), 2, 2,
                                  true, &report, &error))
        << name << ": " << error;
    EXPECT_EQ(report.formulas, 70) << name;
    EXPECT_EQ(report.keptValues, 1) << name;  // the NPV written out is longer than an entry
    RETRIEVE(t.pc, 3, 58);                    // SUM(B1:B5) of row 57, moved
    EXPECT_EQ(decodedCellText(t.pc), "SUM(C2:C6)") << name;
    EXPECT_EQ(t.ws.cellValue, Decimal::fromInt(150)) << name;
    RETRIEVE(t.pc, 3, 70);  // PAYMENT(1000,0.01,12)
    EXPECT_EQ(decodedCellText(t.pc), "PAYMENT(1000,0.01,12)") << name;
  }
}

TEST(ConverterInterop, WorkbooksMadeFromTheSharedFilesLoad) {
  struct Expect {
    const char* file;
    int col, row;
    const char* text;  // a text cell's text, or a value's digits
  };
  const Expect cases[] = {
      {"gnumeric-sample-dif.xlsx", 1, 1, "Simple Spreadsheet"},
      {"gnumeric-errortypes-csv.xlsx", 2, 1, "Bang"},
      {"libreoffice-exdif-dif.xlsx", 1, 3, "3.14"},
      {"libreoffice-exdif-dif.xlsx", 2, 3, "B"},
      {"libreoffice-lo7322-csv.xlsx", 1, 1, "1.2345"},
  };
  for (const Expect& e : cases) {
    TestPc t;
    ZAP(t.pc);
    WorkbookReadReport report;
    std::string error;
    ASSERT_TRUE(readWorkbookBytes(t.pc, slurp(kSource + "/tests/convert/interop/" + e.file), 1, 1,
                                  true, &report, &error))
        << e.file << ": " << error;
    RETRIEVE(t.pc, e.col, e.row);
    const std::string got =
        t.ws.cellType == t.ws.typeText ? t.ws.cellText.str() : t.ws.cellValue.toPlainText();
    EXPECT_EQ(got, e.text) << e.file;
  }
}

// Every entry, value, width and format comes back (the values as the
// recomputation holds them).
TEST(ConverterRoundTrip, TheSampleSheetsComeBackThroughAWorkbook) {
  testsupport::TempDir dir;
  const std::string d = dir.path().string();
  for (const char* sheet : {"BUDGET.CAL", "MARKS.CAL", "SAVINGS.CAL"}) {
    ASSERT_EQ(run(converter() + " " + kSource + "/examples/" + sheet + " " + d + "/A.CAL"), 0);
    ASSERT_EQ(run(converter() + " " + d + "/A.CAL " + d + "/B.XLSX"), 0);
    ASSERT_EQ(run(converter() + " " + d + "/B.XLSX " + d + "/C.CAL"), 0);
    const std::string a = slurp(d + "/A.CAL"), c = slurp(d + "/C.CAL");
    // Everything up to the widths' END: the cells and the widths.
    const size_t cells = a.find("\r\nEND\r\n"), widths = a.find("\r\nEND\r\n", cells + 1);
    ASSERT_NE(widths, std::string::npos);
    EXPECT_EQ(c.substr(0, widths), a.substr(0, widths)) << sheet;
  }
}

TEST(Converter, StatusesAndMessages) {
  testsupport::TempDir dir;
  const std::string d = dir.path().string();
  const std::string errFile = d + "/err.txt";
  std::string errors;
  EXPECT_EQ(run(converter(), &errors, errFile), 2);
  EXPECT_NE(errors.find("usage: plixconvert"), std::string::npos);
  EXPECT_EQ(run(converter() + " --at 9Z " + d + "/A.CAL " + d + "/B.CAL", &errors, errFile), 2);
  EXPECT_EQ(run(converter() + " " + d + "/NONE.XLSX " + d + "/B.CAL", &errors, errFile), 1);
  EXPECT_EQ(errors, "plixconvert: there is no file " + d + "/NONE.XLSX\n");
  std::ofstream(d + "/BAD.XLSX") << "no zip";
  EXPECT_EQ(run(converter() + " " + d + "/BAD.XLSX " + d + "/B.CAL", &errors, errFile), 1);
  EXPECT_NE(errors.find("the file is no workbook"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(d + "/B.CAL"));
  // CSV and DIF in, a workbook out, and the other way.
  EXPECT_EQ(run(converter() + " " + kSource + "/tests/files/interop/csv/r-utils-exDIF.csv " + d +
                    "/X.XLSX",
                &errors, errFile),
            0)
      << errors;
  EXPECT_EQ(run(converter() + " " + d + "/X.XLSX " + d + "/X.DIF", &errors, errFile), 0) << errors;
  EXPECT_NE(slurp(d + "/X.DIF").find("3.14"), std::string::npos);
}

}  // namespace
}  // namespace plix
