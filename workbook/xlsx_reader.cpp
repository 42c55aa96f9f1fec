// workbook/xlsx_reader.cpp: readWorkbook (see xlsx_reader.h).  The parts are
// inflated in pieces straight into expat, so no part is ever held whole
// except the shared strings and the cells, both bounded; then the cells are
// placed.
#include "workbook/xlsx_reader.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "base/decimal.h"
#include "files/external_reference.h"
#include "files/sheet_file.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "posix/helper_program.h"
#include "sheet/cell_store.h"
#include "sheet/dos_charset.h"
#include "workbook/cell_formats.h"
#include "workbook/formula_export.h"
#include "workbook/formula_import.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Loads the first worksheet of a zipped XML workbook into the current sheet. readWorkbookBytes has
// Archive unpack the needed members through XmlReader into small handlers that only collect
// strings, styles and cells; the workspace is not changed until that reading is done. Placer then
// goes through the cells, trying first the entry kept on the PLIX sheet, then a translated
// formula, then the plain value, and stores the result through the workspace's current-cell
// fields. Trouble while reading is thrown as Failure and comes back as false with its reason in
// *error.
constexpr size_t kMaxFileBytes = 256u << 20;
constexpr size_t kMaxCellsRead = 200000;  // cells kept from the file (a sheet holds at most 16384)
constexpr size_t kMaxTextBytes = 32768;   // of one cell's text while it is read
constexpr const char* kEntrySheet = "PLIX";
// Starting bounds for SheetPart; readWorkbookBytes narrows them to the sheet's real size before it
// reads.
constexpr int kWorkbookColsLimit = 16384, kWorkbookRowsLimit = 1048576;

struct Failure {
  std::string why;
};
[[noreturn]] void failWith(std::string why) { throw Failure{std::move(why)}; }

// --- XML through expat ----------------------------------------------------------

struct XmlHandler {
  // Names arrive without their namespace prefix. expat may deliver one run of characters in
  // several pieces, so text() has to append.
  virtual ~XmlHandler() = default;
  virtual void start(std::string_view name, const char** attrs) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view) {}
};

std::string_view localName(const char* name) {
  std::string_view n(name);
  const size_t colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// attrs is expat's list of name and value pairs, closed by a null. Names are compared without
// prefix, so "id" finds "r:id" but not "sheetId". The result belongs to expat and lasts only for
// the callback, so callers copy what they keep.
const char* attribute(const char** attrs, std::string_view name) {
  for (size_t i = 0; attrs[i] != nullptr; i += 2)
    if (localName(attrs[i]) == name) return attrs[i + 1];
  return nullptr;
}

// Joins expat's C callbacks to one XmlHandler and reads one document. expat holds the object's
// address as its user data, hence no copies.
class XmlReader {
 public:
  explicit XmlReader(XmlHandler& h) : h_(h), parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) failWith("out of memory");
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
    // A document type or an entity declaration ends the reading at once, since entities built from
    // one another can blow a small file up into an enormous text.
    XML_SetStartDoctypeDeclHandler(parser_, &XmlReader::onDoctype);
    XML_SetEntityDeclHandler(parser_, &XmlReader::onEntity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~XmlReader() { XML_ParserFree(parser_); }
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  void feed(const char* data, size_t n, bool last) {
    if (XML_Parse(parser_, data, static_cast<int>(n), last ? 1 : 0) == XML_STATUS_OK) return;
    // expat reports an error after stop() as well, so the stored reason is looked at first;
    // otherwise the caller would only learn that parsing was aborted.
    if (!refusal_.empty()) failWith(refusal_);
    if (!innerError_.empty()) failWith(innerError_);
    failWith(std::string("damaged XML: ") + XML_ErrorString(XML_GetErrorCode(parser_)));
  }

 private:
  void stop(std::string why) {
    // The first reason is kept. XML_FALSE makes the stop final, and XML_Parse then returns an
    // error to feed().
    if (refusal_.empty()) refusal_ = std::move(why);
    XML_StopParser(parser_, XML_FALSE);
  }
  static void onStart(void* self, const char* name, const char** attrs) {
    auto* r = static_cast<XmlReader*>(self);
    // expat may still deliver callbacks after a stop; this keeps them from the handler.
    if (!r->refusal_.empty()) return;
    if (++r->depth_ > kMaxXmlDepth) return r->stop("XML nested too deep");
    // A C++ exception must not travel through expat's C code, so a Failure is caught here, kept as
    // text and thrown again by feed().
    try {
      r->h_.start(localName(name), attrs);
    } catch (const Failure& f) {
      r->stop(f.why);
    }
  }
  static void onEnd(void* self, const char* name) {
    auto* r = static_cast<XmlReader*>(self);
    if (!r->refusal_.empty()) return;
    --r->depth_;
    try {
      r->h_.end(localName(name));
    } catch (const Failure& f) {
      r->stop(f.why);
    }
  }
  static void onText(void* self, const char* s, int n) {
    auto* r = static_cast<XmlReader*>(self);
    if (!r->refusal_.empty()) return;
    r->h_.text(std::string_view(s, static_cast<size_t>(n)));
  }
  static void onDoctype(void* self, const char*, const char*, const char*, int) {
    static_cast<XmlReader*>(self)->stop("a document type declaration (refused: entities)");
  }
  static void onEntity(void* self, const char*, int, const char*, int, const char*, const char*,
                       const char*, const char*) {
    static_cast<XmlReader*>(self)->stop("an entity declaration (refused)");
  }

  XmlHandler& h_;
  XML_Parser parser_;
  int depth_ = 0;
  std::string refusal_, innerError_;
};

// --- the archive --------------------------------------------------------------------

class Archive {
 public:
  // The 0 in the buffer call leaves the bytes with the caller and nothing is copied, so the string
  // must outlive this object.
  Archive(const std::string& bytes, const WorkbookLimits& limits) : limits_(limits) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (src == nullptr) failWith("out of memory");
    zip_ = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (zip_ == nullptr) {
      // An opened archive owns its source; only after a failed opening does it have to be freed
      // here.
      zip_source_free(src);
      zip_error_fini(&err);
      failWith("the file is no workbook (not a zip archive)");
    }
    zip_error_fini(&err);
    if (zip_get_num_entries(zip_, 0) > limits_.members)
      failWith("the archive holds too many members");
  }
  ~Archive() {
    // Closes the archive without writing, as it was only read.
    if (zip_) zip_discard(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool has(const std::string& name) {
    return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE) >= 0;
  }

  // Inflates member `name` into the XML reader; false when there is none.
  bool parse(const std::string& name, XmlHandler& h) {
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    // The declared size is a first test that spares the unpacking. It may be absent or untrue, so
    // the bytes really unpacked are counted below too.
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_SIZE) && st.size > limits_.partBytes)
      failWith(name + " is too large when unpacked");
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (f == nullptr) failWith(name + " cannot be unpacked");
    XmlReader xml(h);
    std::vector<char> buf(65536);
    size_t total = 0;
    try {
      for (;;) {
        const zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        if (n < 0) failWith(name + " is damaged");
        total += static_cast<size_t>(n);
        if (total > limits_.partBytes) failWith(name + " is too large when unpacked");
        // A read of 0 bytes is the end. That empty piece is still fed, with last set, because only
        // then does expat report a document that breaks off.
        xml.feed(buf.data(), static_cast<size_t>(n), n == 0);
        if (n == 0) break;
      }
    } catch (...) {
      // The member is closed whatever was thrown, and the exception goes on to the caller
      // unchanged.
      zip_fclose(f);
      throw;
    }
    zip_fclose(f);
    return true;
  }

 private:
  WorkbookLimits limits_;
  zip_t* zip_ = nullptr;
};

// --- the parts ------------------------------------------------------------------------

// xl/workbook.xml: the first sheet's relationship, and that of "PLIX".
struct WorkbookPart : XmlHandler {
  // Both are relationship ids, which RelsPart turns into targets. The first sheet with an id is
  // the one loaded whatever its name, so a workbook whose first sheet is called PLIX has that
  // sheet loaded as an ordinary one.
  std::string firstId, entryId;
  void start(std::string_view name, const char** attrs) override {
    if (name != "sheet") return;
    const char* id = attribute(attrs, "id");
    const char* sheetName = attribute(attrs, "name");
    if (id == nullptr) return;
    if (firstId.empty())
      firstId = id;
    else if (sheetName && std::string_view(sheetName) == kEntrySheet)
      entryId = id;
  }
  void end(std::string_view) override {}
};

// Maps relationship ids to targets as the file writes them; memberOf makes member names of them.
// Past 10000 entries the rest is ignored, not refused.
struct RelsPart : XmlHandler {
  std::map<std::string, std::string> targets;
  void start(std::string_view name, const char** attrs) override {
    if (name != "Relationship") return;
    const char* id = attribute(attrs, "Id");
    const char* target = attribute(attrs, "Target");
    if (id && target && targets.size() < 10000) targets[id] = target;
  }
  void end(std::string_view) override {}
};

// Keeps the strings in file order, because cells name them by position. Rich text comes as several
// t elements within one si and is joined; the phonetic guide in rPh is left out.
struct StringsPart : XmlHandler {
  std::vector<std::string> strings;
  std::string current;
  bool inSi = false, inT = false, inPhonetic = false;
  size_t bytes = 0;
  void start(std::string_view name, const char**) override {
    if (name == "si") {
      if (strings.size() >= static_cast<size_t>(kMaxSharedStrings))
        failWith("too many shared strings");
      inSi = true;
      current.clear();
    } else if (name == "t") {
      inT = true;
    } else if (name == "rPh") {
      inPhonetic = true;
    }
  }
  void end(std::string_view name) override {
    if (name == "si") {
      // An empty string is pushed too, or those after it would move up by one and cells would show
      // the wrong text.
      strings.push_back(current);
      inSi = false;
    } else if (name == "t") {
      inT = false;
    } else if (name == "rPh") {
      inPhonetic = false;
    }
  }
  void text(std::string_view s) override {
    // Text past the limit is dropped without an error. The size is tested before appending, so a
    // string may pass the limit once and reach 32767+32768 = 65535 bytes at most.
    if (inSi && inT && !inPhonetic && current.size() < kMaxTextBytes)
      current.append(s.substr(0, kMaxTextBytes));
  }
};

// numFmt is looked up in StylesPart::codes first and then among the built-in formats; just is L,
// R, C or a blank for no alignment.
struct Style {
  int numFmt = 0;
  char just = ' ';
  bool locked = true;
};

// A cell's style number counts the xf elements within cellXfs only. The same element name also
// occurs under cellStyleXfs, and counting those would shift the numbers, hence inCellXfs.
struct StylesPart : XmlHandler {
  std::map<int, std::string> codes;
  std::vector<Style> xfs;
  bool inCellXfs = false;
  void start(std::string_view name, const char** attrs) override {
    if (name == "numFmt") {
      const char* id = attribute(attrs, "numFmtId");
      const char* code = attribute(attrs, "formatCode");
      if (id && code && codes.size() < 10000) codes[std::atoi(id)] = code;
    } else if (name == "cellXfs") {
      inCellXfs = true;
    } else if (name == "xf" && inCellXfs) {
      if (xfs.size() >= 100000) failWith("too many cell styles");
      Style s;
      if (const char* id = attribute(attrs, "numFmtId")) s.numFmt = std::atoi(id);
      xfs.push_back(s);
    } else if (name == "alignment" && inCellXfs && !xfs.empty()) {
      // The element is a child of the xf just pushed, so it applies to the last entry. Other
      // alignments, such as "justify", give the blank.
      const char* h = attribute(attrs, "horizontal");
      const std::string_view hv = h ? h : "";
      xfs.back().just = hv == "left" ? 'L' : hv == "right" ? 'R' : hv == "center" ? 'C' : ' ';
    } else if (name == "protection" && inCellXfs && !xfs.empty()) {
      const char* l = attribute(attrs, "locked");
      if (l) xfs.back().locked = std::string_view(l) != "0" && std::string_view(l) != "false";
    }
  }
  void end(std::string_view name) override {
    if (name == "cellXfs") inCellXfs = false;
  }
};

// One cell as the file holds it.
struct FileCell {
  int col = 0, row = 0, style = 0;
  char type = 'n';  // n s b e i (inline) t (formula string) d (ISO date)
  std::string value, formula;
  int sharedIndex = -1;  // shared formula group
  // Set for the cell whose f element has a ref attribute; it carries the group's text, and the
  // copies take theirs from it.
  bool sharedMaster = false;
  bool hasFormula = false;  // an <f> element, perhaps empty (a shared formula's copy)
};

// Builds one cell at a time in cur. textTarget names the field of cur that takes character data
// and is null between such elements, so blanks between tags are dropped. It points into cur, so it
// has to be cleared before the cell is handed on.
struct SheetPart : XmlHandler {
  int maxCol = kWorkbookColsLimit, maxRow = kWorkbookRowsLimit;  // beyond: counted, not kept
  long beyond = 0;
  std::vector<FileCell> cells;
  std::vector<std::pair<int, double>> widths;  // column (from 1), width
  int frozenRows = 0, frozenCols = 0;
  FileCell cur;
  std::string* textTarget = nullptr;
  bool inCell = false, inInline = false, inInlineT = false, inPhonetic = false;
  int nextRow = 1, nextCol = 1;
  void start(std::string_view name, const char** attrs) override {
    if (name == "row") {
      if (const char* r = attribute(attrs, "r"))
        nextRow = std::atoi(r);
      else
        ++nextRow;
      nextCol = 1;
      if (nextRow < 1 || nextRow > 1048576) failWith("a row number beyond the workbook's rows");
    } else if (name == "c") {
      cur = FileCell{};
      // A cell without a reference follows the one before it: after C5, nextCol is 4 and nextRow
      // 5, so it is taken as D5.
      if (const char* r = attribute(attrs, "r")) {
        if (!readWorkbookCellName(r, &cur.col, &cur.row))
          failWith("a cell reference beyond the workbook's size");
      } else {
        cur.col = nextCol;
        cur.row = nextRow;
      }
      nextCol = cur.col + 1;
      nextRow = cur.row;
      if (const char* s = attribute(attrs, "s")) cur.style = std::atoi(s);
      const std::string_view t = attribute(attrs, "t") ? attribute(attrs, "t") : "n";
      cur.type = t == "s"           ? 's'
                 : t == "b"         ? 'b'
                 : t == "e"         ? 'e'
                 : t == "inlineStr" ? 'i'
                 : t == "str"       ? 't'
                 : t == "d"         ? 'd'
                                    : 'n';
      inCell = true;
    } else if (inCell && name == "v") {
      textTarget = &cur.value;
    } else if (inCell && name == "f") {
      textTarget = &cur.formula;
      cur.hasFormula = true;
      const char* t = attribute(attrs, "t");
      if (t && std::string_view(t) == "shared") {
        if (const char* si = attribute(attrs, "si")) cur.sharedIndex = std::atoi(si);
        cur.sharedMaster = attribute(attrs, "ref") != nullptr;
      } else if (t && std::string_view(t) == "array") {
        // The brace marks the cell for placeKept() and place(), and without a target the formula's
        // own text is dropped.
        cur.formula = "{";  // an array formula: kept as its value
        textTarget = nullptr;
      }
    } else if (inCell && name == "is") {
      inInline = true;
    } else if (inInline && name == "t") {
      textTarget = &cur.value;
    } else if (inInline && name == "rPh") {
      inPhonetic = true;
    } else if (name == "col") {
      const char* mn = attribute(attrs, "min");
      const char* mx = attribute(attrs, "max");
      const char* w = attribute(attrs, "width");
      if (mn && mx && w) {
        // One element may span columns 1 to 16384; cutting the span to the sheet's limits keeps
        // the list short.
        const int lo = std::max(1, std::atoi(mn)), hi = std::min(kMaxColsLimit, std::atoi(mx));
        for (int c = lo; c <= hi; ++c) widths.emplace_back(c, std::atof(w));
      }
    } else if (name == "pane") {
      const char* state = attribute(attrs, "state");
      // Matches "frozen" and "frozenSplit". In a pane that is merely split, xSplit and ySplit are
      // distances, not numbers of columns and rows.
      if (state && std::string_view(state).substr(0, 6) == "frozen") {
        if (const char* x = attribute(attrs, "xSplit"))
          frozenCols = std::clamp(std::atoi(x), 0, kMaxColsLimit);
        if (const char* y = attribute(attrs, "ySplit"))
          frozenRows = std::clamp(std::atoi(y), 0, kMaxRowsLimit);
      }
    }
  }
  void end(std::string_view name) override {
    if (name == "c" && inCell) {
      if (cur.col > maxCol || cur.row > maxRow) {
        ++beyond;  // never placed, whatever the starting cell
      } else {
        if (cells.size() >= kMaxCellsRead) failWith("too many cells");
        cells.push_back(std::move(cur));
      }
      // The cell was moved out or passed over, so the next one must start from fresh fields.
      cur = FileCell{};
      inCell = false;
    } else if (name == "v" || name == "f" || (name == "t" && inInline)) {
      textTarget = nullptr;
    } else if (name == "is") {
      inInline = false;
    } else if (name == "rPh") {
      inPhonetic = false;
    }
  }
  void text(std::string_view s) override {
    if (textTarget && !inPhonetic && textTarget->size() < kMaxTextBytes)
      textTarget->append(s.substr(0, kMaxTextBytes));
  }
};

// A member name of a relationship target.
std::string memberOf(const std::string& target) {
  // A target with a leading slash counts from the archive's root, others from xl:
  // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

// --- placing ---------------------------------------------------------------------

std::string attrLine(char type, const NumberLook* look, char just, bool protect) {
  // Each mark has a fixed position and unset ones are blank, with the blanks at the end cut off. A
  // value with 2 decimals and commas gives "V 2Y"; without a look only the type and alignment are
  // set.
  std::string f(12, ' ');
  f[0] = type;
  f[1] = just;
  if (look) {
    // 14 and 15 are no numbers of decimals but select the letters F and S; 0 to 9 give their own
    // digit.
    f[2] = look->decimals == 14   ? 'F'
           : look->decimals == 15 ? 'S'
                                  : static_cast<char>('0' + look->decimals);
    if (look->commas) f[3] = 'Y';
    if (look->dollar) f[5] = 'Y';
    if (look->paren) f[6] = 'Y';
    if (look->percent) f[7] = 'Y';
    if (look->zeroBlank) f[11] = 'Y';
  }
  if (look && look->hidden) f[9] = 'S';
  if (protect) f[10] = 'Y';
  while (!f.empty() && f.back() == ' ') f.pop_back();
  return f;
}

// Brings two spellings of a formula to one form for comparison: "=Sum( a1 )" gives "SUM(A1)".
// Blanks and letter case inside quotes are kept, since they are part of a text.
std::string normalFormula(std::string_view f) {
  std::string out;
  bool quoted = false;
  for (char c : f) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == ' ') continue;
    out += quoted ? c : static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
  }
  if (!out.empty() && out[0] == '=') out.erase(0, 1);
  for (size_t p; (p = out.find("_XLFN.")) != std::string::npos;) out.erase(p, 6);
  return out;
}

// Holds references to the collected parts and pointers into sheet.cells, so these must outlive it
// and the vector must not change. It works through the workspace's one current cell, which store()
// overwrites for each cell it places.
class Placer {
 public:
  Placer(Pc& pc, const SheetPart& sheet, const StringsPart& strings, const StylesPart& styles,
         const std::map<std::pair<int, int>, std::string>& entries, int startCol, int startRow,
         WorkbookReadReport* report)
      : pc_(pc),
        ws_(pc.ws),
        sheet_(sheet),
        strings_(strings),
        styles_(styles),
        entries_(entries),
        startCol_(startCol),
        startRow_(startRow),
        report_(report) {
    for (const FileCell& c : sheet.cells) {
      // The kinds are filed under the file's own coordinates. formulaMatches asks by sheet
      // coordinates, but it runs only for a load at A1, where both are the same.
      ExportCellKind k = ExportCellKind::kNumber;
      if (c.type == 's' || c.type == 'i' || c.type == 't' || c.type == 'd')
        k = ExportCellKind::kText;
      kinds_[{c.col, c.row}] = k;
      if (c.sharedMaster && c.sharedIndex >= 0) masters_[c.sharedIndex] = &c;
    }
  }

  void placeAll() {
    for (const FileCell& c : sheet_.cells) {
      // The file's A1 lands on the starting cell: with startCol 3, column 2 goes to 2+3-1 = 4.
      const long col = static_cast<long>(c.col) + startCol_ - 1,
                 row = static_cast<long>(c.row) + startRow_ - 1;
      if (col > ws_.maxCols || row > ws_.maxRows) {
        ++report_->outside;
        continue;
      }
      // Asked before each cell, because storing uses up memory. What has been placed stays, and
      // the report tells that the rest was left out.
      if (isTrue(ws_, ws_.memFull)) {
        report_->storeFull = true;
        return;
      }
      place(c, static_cast<int>(col), static_cast<int>(row));
    }
  }

 private:
  std::string dosText(std::string_view utf8) {
    // Cut after the conversion, because the limit counts characters of the DOS text, while one
    // UTF-8 letter may take several bytes.
    std::string t = toDosText(utf8, &report_->unmapped);
    if (t.size() > static_cast<size_t>(Text::kMax)) {
      t.resize(Text::kMax);
      ++report_->cutTexts;
    }
    return t;
  }

  const Style* styleOf(const FileCell& c) const {
    // A style number outside the table, as in a file without a styles part, counts as no style.
    if (c.style < 0 || static_cast<size_t>(c.style) >= styles_.xfs.size()) return nullptr;
    return &styles_.xfs[static_cast<size_t>(c.style)];
  }

  bool lookOf(const FileCell& c, NumberLook* look) const {
    const Style* s = styleOf(c);
    std::string code;
    if (s) {
      // A code the file defines comes before the built-in one of the same number; where neither
      // gives a code, General is used.
      auto it = styles_.codes.find(s->numFmt);
      code = it != styles_.codes.end() ? it->second : builtInFormatCode(s->numFmt);
    }
    if (code.empty()) code = "General";
    return lookOfFormatCode(code, look);
  }

  // The cell's text, for the text kinds.
  std::string textOf(const FileCell& c) {
    if (c.type == 's') {
      char* end = nullptr;
      // A shared string cell holds only a position in the table; one outside the table gives an
      // empty text.
      const long k = std::strtol(c.value.c_str(), &end, 10);
      if (k < 0 || static_cast<size_t>(k) >= strings_.strings.size()) return {};
      return strings_.strings[static_cast<size_t>(k)];
    }
    return c.value;
  }

  static std::string numberLine(const std::string& v) {
    Decimal d;
    size_t used = 0;
    // A value that cannot be read as a number is stored as 0 rather than ending the load.
    if (!Decimal::tryParse(v, &d, &used) || used == 0) return "0";
    return valueText(d);
  }

  // Rebuilds and stores the cell from its lines.
  void store(const std::string& attr, const std::string& lineA, const std::string& lineB, int col,
             int row, bool formula) {
    // Fills the workspace's current-cell fields from the lines. The steps after it change those
    // fields, and UPDATE writes them to the sheet, so it has to come last.
    decodeCellGroup(pc_, attr, lineA, lineB);
    if (!ws_.cellExtRef.empty()) XTERNAL(pc_);
    if (formula || ws_.cellType == ws_.typeFormula) {
      // What PARSER reports must not outlast this cell, so the message number is put back and the
      // error flag cleared. A refused formula then shows by its empty cellCompiled, which place()
      // tests.
      const int16_t msgNo = ws_.msgNo;
      ws_.cellCompiled.clear();
      PARSER(pc_, ws_.cellText, ws_.cellCompiled);
      if (isTrue(ws_, ws_.formulaError) || isTrue(ws_, ws_.refOutOfRange)) ws_.cellCompiled.clear();
      ws_.formulaError = ws_.falseValue;
      ws_.msgNo = msgNo;
      if (!isTrue(ws_, ws_.keepCompiled)) ws_.cellCompiled.clear();
    }
    // The error marker stands for a result not known yet, for example of a formula whose stored
    // result was a text; the sheet is then marked for recomputing.
    if ((ws_.cellType == ws_.typeValue || ws_.cellType == ws_.typeFormula) &&
        ws_.cellValue.isErrorMarker()) {
      ws_.recomputePending = ws_.trueValue;
      ws_.cellAux = ws_.cellCompiled;
    }
    // Loading is not to count as a change of the sheet, so the mark is put back to what it was
    // before UPDATE.
    const int16_t changed = ws_.sheetChanged;
    ws_.errCode = 0;
    UPDATE(pc_, col, row);
    ws_.sheetChanged = changed;
    ++report_->cells;
  }

  // Does the entry in the file's own sheet (a formula) still give what the
  // first sheet holds?
  bool formulaMatches(const std::string& attr, const std::string& entry,
                      const std::string& fileFormula) {
    // Compiles the kept entry, exports it and compares the text with the file's formula. The "0"
    // only fills the value line. The current-cell fields are overwritten here, so store() has to
    // decode the cell again afterwards.
    decodeCellGroup(pc_, attr, "0", entry);
    Text compiled;
    const int16_t msgNo = ws_.msgNo;
    PARSER(pc_, ws_.cellText, compiled);
    const bool refused = isTrue(ws_, ws_.formulaError) || isTrue(ws_, ws_.refOutOfRange);
    ws_.formulaError = ws_.falseValue;
    ws_.msgNo = msgNo;
    if (refused || compiled.empty()) return false;
    ExportedFormula f;
    const ExportCellKinds kinds = [&](int c, int r) {
      auto it = kinds_.find({c, r});
      return it == kinds_.end() ? ExportCellKind::kEmpty : it->second;
    };
    if (!exportFormula(compiled.view(), kinds, &f) || f.keyword) return false;
    // The writer holds a result of fixed decimals rounded: ROUND(f,n).
    const std::string ours = normalFormula(f.text), theirs = normalFormula(fileFormula);
    if (ours == theirs) return true;
    // With ours "A1/B1" the prefix "ROUND(A1/B1," has 12 characters. In "ROUND(A1/B1,2)" the first
    // character from there that is no digit is the last one, at 13, so it matches;
    // "ROUND(A1/B1,2)+1" does not.
    const std::string rounded = "ROUND(" + ours + ",";
    return theirs.size() > rounded.size() + 1 && theirs.compare(0, rounded.size(), rounded) == 0 &&
           theirs.back() == ')' &&
           theirs.find_first_not_of("0123456789", rounded.size()) == theirs.size() - 1;
  }

  // The cell as this system wrote it, when the first sheet still holds that.
  bool placeKept(const FileCell& c, int col, int row) {
    // Kept entries name cells at their own places and are not moved here, so they serve only when
    // the file's A1 lands on A1.
    if (startCol_ != 1 || startRow_ != 1) return false;
    auto it = entries_.find({c.col, c.row});
    if (it == entries_.end()) return false;
    const std::string kept = toDosText(it->second);
    // The kept text is the attribute line, a bar and the entry. The first bar divides them, so the
    // entry may hold bars itself; an empty attribute line is turned away because attr[0] is read
    // below.
    const size_t bar = kept.find('|');
    if (bar == std::string::npos || bar == 0) return false;
    const std::string attr = kept.substr(0, bar), entry = kept.substr(bar + 1);
    const bool isText = c.type == 's' || c.type == 'i';
    const bool isNumber = c.type == 'n' && !c.hasFormula;
    switch (attr[0]) {
      case 'T':
        if (!isText) return false;
        // The text comes from the first sheet, so a change made there in another program is kept;
        // the attributes and the entry line come from the kept copy.
        store(attr, dosText(textOf(c)), entry, col, row, false);
        return true;
      case 'V': {
        if (!isNumber) return false;
        const std::string value = numberLine(c.value);
        const bool extRef = attr.size() > 8 && attr[8] == 'Y';
        // The entry stays as it was typed while it still gives the cell's number; if the cell was
        // changed, the new number takes its place. With extRef set, the entry stays whatever the
        // number is.
        const std::string lineB = extRef || fileNumber(entry) == fileNumber(value) ? entry : value;
        store(attr, value, lineB, col, row, false);
        return true;
      }
      case 'F':
        if (c.hasFormula && c.sharedIndex < 0 && c.formula != "{" &&
            formulaMatches(attr, entry, c.formula)) {
          // A result that is no number becomes the error marker, which makes store() mark the
          // sheet for recomputing.
          const std::string value =
              c.type == 'n' ? numberLine(c.value) : valueText(Decimal::errorMarker());
          store(attr, value, entry, col, row, true);
          ++report_->formulas;
          return true;
        }
        if (isText && dosText(textOf(c)) == entry) {  // a keyword formula, written as its text
          store(attr, valueText(Decimal::errorMarker()), entry, col, row, true);
          return true;
        }
        return false;
      default: return false;
    }
  }

  void place(const FileCell& c, int col, int row) {
    if (placeKept(c, col, row)) return;
    const Style* s = styleOf(c);
    const char just = s ? s->just : ' ';
    NumberLook look;
    const bool numberLook = lookOf(c, &look);
    const bool isText =
        c.type == 's' || c.type == 'i' || c.type == 'd' || (c.type == 't' && !c.hasFormula);
    if (c.hasFormula) {
      std::string source = c.formula;
      // References move as far as the cells do: a load at C1 shifts by 2 columns, so A1 in a
      // formula becomes C1.
      ImportShift shift{startCol_ - 1, startRow_ - 1, 0, 0, -1};
      // Our writer's ROUND(x, decimals); a cell of the sheet's default decimals too.
      shift.roundedTo = numberLook ? (look.decimals <= 13 ? look.decimals : -1) : ws_.defDecimals;
      // A copy takes its master's text, moved by the distance between them. With A2*2 in master
      // B2, the copy in B5 lies 3 rows lower and reads A5*2; parts marked with $ stay.
      if (c.sharedIndex >= 0 && !c.sharedMaster) {
        auto m = masters_.find(c.sharedIndex);
        if (m != masters_.end()) {
          source = m->second->formula;
          shift.sharedCols = c.col - m->second->col;
          shift.sharedRows = c.row - m->second->row;
        } else {
          // Without a master there is no text to translate, so the cell falls through to its
          // value.
          source.clear();
        }
      }
      std::string entry;
      if (!source.empty() && source != "{" && importFormula(source, shift, &entry)) {
        // A stored number or truth value is taken over as the result; for a text or an error the
        // marker stays.
        std::string value = valueText(Decimal::errorMarker());
        if (c.type == 'n') value = numberLine(c.value);
        if (c.type == 'b') value = c.value == "1" ? "1" : "0";
        // store() counts the cell even if the formula turns out not to hold. The count is put back
        // in that case, because the cell is then stored a second time as a value.
        const size_t before = static_cast<size_t>(report_->cells);
        store(attrLine('F', numberLook ? &look : nullptr, just, false), value, entry, col, row,
              true);
        // The outcome is read from the workspace: the formula was taken if the type is still a
        // formula and a compiled form is there.
        if (ws_.cellType == ws_.typeFormula && !ws_.cellCompiled.empty()) {
          ++report_->formulas;
          return;
        }
        if (ws_.cellType == ws_.typeValue) return;  // a constant formula: a value it is
        // The language cannot hold it after all: its value instead.
        report_->cells = static_cast<int>(before);
      }
      // Reached by a refused translation, an array formula, a copy without its master, and an
      // entry that did not hold once stored.
      ++report_->keptValues;
    }
    if (isText || c.type == 't') {
      // Also takes the text result of a formula that could not come over.
      store(attrLine('T', nullptr, just, false), dosText(textOf(c)), "", col, row, false);
      return;
    }
    std::string value;
    if (c.type == 'b')
      value = c.value == "1" || c.value == "true" ? "1" : "0";
    else if (c.type == 'e')
      value = valueText(Decimal::errorMarker());
    else
      value = numberLine(c.value);
    // Such a cell carries only a style; without this test it would be stored as a value and fill a
    // blank cell.
    if (c.type == 'n' && c.value.empty()) return;  // a cell of a format alone
    store(attrLine('V', numberLook && c.type == 'n' ? &look : nullptr, just, false), value, value,
          col, row, false);
  }

  Pc& pc_;
  Workspace& ws_;
  const SheetPart& sheet_;
  const StringsPart& strings_;
  const StylesPart& styles_;
  const std::map<std::pair<int, int>, std::string>& entries_;
  int startCol_, startRow_;
  WorkbookReadReport* report_;
  std::map<std::pair<int, int>, ExportCellKind> kinds_;
  std::map<int, const FileCell*> masters_;
};

// The hidden sheet's texts by their cells.
std::map<std::pair<int, int>, std::string> entriesOf(const SheetPart& sheet,
                                                     const StringsPart& strings) {
  // Filed under the file's coordinates, as placeKept() looks them up. Cells of other types are
  // passed over, since a kept entry is a text.
  std::map<std::pair<int, int>, std::string> out;
  for (const FileCell& c : sheet.cells) {
    if (c.type == 's') {
      const long k = std::strtol(c.value.c_str(), nullptr, 10);
      if (k >= 0 && static_cast<size_t>(k) < strings.strings.size())
        out[{c.col, c.row}] = strings.strings[static_cast<size_t>(k)];
    } else if (c.type == 'i' || c.type == 't') {
      out[{c.col, c.row}] = c.value;
    }
  }
  return out;
}

}  // namespace

bool readWorkbookBytes(Pc& pc, const std::string& bytes, int startCol, int startRow,
                       bool withWidths, WorkbookReadReport* report, std::string* error,
                       const WorkbookLimits& limits) {
  Workspace& ws = pc.ws;
  *report = WorkbookReadReport{};
  try {
    SheetPart sheet, entrySheet;
    // Has to be set before the sheets are parsed, since the end of a cell decides by these bounds
    // whether it is kept or only counted.
    sheet.maxCol = entrySheet.maxCol = ws.maxCols;
    sheet.maxRow = entrySheet.maxRow = ws.maxRows;
    StringsPart strings;
    StylesPart styles;
    {
      // The block closes the archive before placing begins. As the parts are complete by then, a
      // Failure from a damaged member leaves the cells of the current sheet as they were.
      Archive zip(bytes, limits);
      WorkbookPart book;
      if (!zip.parse("xl/workbook.xml", book) || book.firstId.empty())
        failWith("the file holds no worksheet");
      RelsPart rels;
      if (!zip.parse("xl/_rels/workbook.xml.rels", rels))
        failWith("the workbook's parts are missing");
      auto first = rels.targets.find(book.firstId);
      if (first == rels.targets.end() || !zip.parse(memberOf(first->second), sheet))
        failWith("the first worksheet is missing");
      // Either part may be missing, so the results are not looked at: a sheet of plain numbers
      // needs no shared strings, and without styles its cells use the General format.
      zip.parse("xl/sharedStrings.xml", strings);
      zip.parse("xl/styles.xml", styles);
      // A missing PLIX part is passed over and the cells are then read as from any other workbook;
      // one that is there but damaged still fails the load.
      if (!book.entryId.empty()) {
        auto kept = rels.targets.find(book.entryId);
        if (kept != rels.targets.end()) zip.parse(memberOf(kept->second), entrySheet);
      }
    }
    const auto entries = entriesOf(entrySheet, strings);
    // A flag left over from an earlier fill would end placeAll() at its first cell although there
    // is room again.
    if (ws.memAvail > 0) ws.memFull = ws.falseValue;
    Placer placer(pc, sheet, strings, styles, entries, startCol, startRow, report);
    placer.placeAll();
    // The count is a long and the report's an int, so it is capped at 1000000000 before being
    // added.
    report->outside += static_cast<int>(std::min<long>(sheet.beyond, 1000000000L));
    if (withWidths) {
      for (const auto& [col, width] : sheet.widths) {
        const long c = static_cast<long>(col) + startCol - 1;
        if (c < 1 || c > ws.maxCols) continue;
        // The workbook's width counts a little padding that a column of
        // this system has not.
        const double w = std::round(width - 0.71);
        // A width of 9.71 gives 9, and so does 10, as 9.29 is rounded down. A width of 0 would
        // give -1, which the clamp brings back to 0.
        ws.colWidth[c] =
            static_cast<int16_t>(std::clamp(w, 0.0, static_cast<double>(kMaxColumnWidth)));
      }
    }
    // Frozen rows and columns count from the sheet's edge, so they are taken over only by a load
    // at A1. Two frozen rows make row 1 the first title row and row 3 the first that scrolls; a
    // freeze covering the whole sheet is ignored, as nothing could scroll.
    if (startCol == 1 && startRow == 1 && (sheet.frozenRows > 0 || sheet.frozenCols > 0)) {
      if (sheet.frozenRows > 0 && sheet.frozenRows < ws.maxRows) {
        ws.titleRowFirst = 1;
        ws.firstScrollRow = static_cast<int16_t>(sheet.frozenRows + 1);
      }
      if (sheet.frozenCols > 0 && sheet.frozenCols < ws.maxCols) {
        ws.titleColFirst = 1;
        ws.firstScrollCol = static_cast<int16_t>(sheet.frozenCols + 1);
      }
    }
    return true;
  } catch (const Failure& f) {
    *error = f.why;
    return false;
  } catch (const std::bad_alloc&) {
    *error = "out of memory";
    return false;
  }
}

bool readWorkbook(Pc& pc, const std::string& path, int startCol, int startRow, bool withWidths,
                  WorkbookReadReport* report, std::string* error) {
  std::string bytes;
  if (!readWholeHostFile(path, kMaxFileBytes, &bytes)) {
    *error = "the file cannot be read (or is larger than 256 MB)";
    return false;
  }
  return readWorkbookBytes(pc, bytes, startCol, startRow, withWidths, report, error);
}

// Joins the counts that are not 0 with "; ", so an empty text means there is nothing to tell. With
// keptValues 2 and outside 1 it gives "2 formulas were kept as their values; 1 cell beyond the
// sheet was left out".
std::string readRemarks(const WorkbookReadReport& r) {
  std::string out;
  auto add = [&](int n, const std::string& one, const std::string& many) {
    if (n == 0) return;
    if (!out.empty()) out += "; ";
    out += std::to_string(n) + " " + (n == 1 ? one : many);
  };
  add(r.keptValues, "formula was kept as its value", "formulas were kept as their values");
  add(r.cutTexts, "text was cut to 255 characters", "texts were cut to 255 characters");
  add(r.unmapped, "character without a DOS equivalent became \"?\"",
      "characters without a DOS equivalent became \"?\"");
  add(r.outside, "cell beyond the sheet was left out", "cells beyond the sheet were left out");
  if (r.storeFull) {
    if (!out.empty()) out += "; ";
    out += "the memory ran full: later cells were not loaded";
  }
  return out;
}

}  // namespace plix
