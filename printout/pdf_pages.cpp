// printout/pdf_pages.cpp: writePdf (see pdf_pages.h).
#include "printout/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "dos/bios.h"
#include "printout/page_render.h"

namespace plix {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kFontPackage = "fonts-dejavu-core";
// Characters the font must have: box drawing, shades, accented letters.
constexpr FcChar32 kMustCover[] = {0x2554, 0x2502, 0x2592, 0x00E9, 0x00C7, 0x03A3};
constexpr double kUnderlineWidth = 0.6;  // points
constexpr double kLetterBox = 10.5;      // points: the least height of the font's box

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The font of kFontFamily in the weight asked for, or null with *error.
Pattern findFont(int weight, std::string* error) {
  if (!FcInit()) {
    *error = "fontconfig could not be set up";
    return nullptr;
  }
  Pattern want(FcPatternCreate());
  FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  FcPatternAddInteger(want.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(want.get(), FC_SPACING, FC_MONO);
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  Pattern got(FcFontMatch(nullptr, want.get(), &result));
  FcCharSet* chars = nullptr;
  int spacing = 0;
  bool covers = got && FcPatternGetCharSet(got.get(), FC_CHARSET, 0, &chars) == FcResultMatch &&
                FcPatternGetInteger(got.get(), FC_SPACING, 0, &spacing) == FcResultMatch &&
                spacing == FC_MONO;
  for (FcChar32 c : kMustCover) covers = covers && FcCharSetHasChar(chars, c);
  if (!covers) {
    *error = std::string("no monospaced font with the PC's characters (") + kFontFamily +
             ", in the package " + kFontPackage + ")";
    return nullptr;
  }
  return got;
}

// A font face and its proportions at a size of 1.
struct Face {
  cairo_font_face_t* face = nullptr;
  double advance = 0.6, ascent = 0.9, height = 1.2;
};

// cairo gives every page a transparency group, though nothing on our pages
// is transparent.  CUPS's filters move a page into a form of its own on the
// way to a PostScript printer, and Ghostscript turns a form with such a group
// into one bitmap of the whole page, text and all: the text can no longer be
// read or searched, and prints blurred.  So the page's group is overwritten
// with blanks (the same length: the file's offsets stay right).
void dropPageGroups(std::string* pdf) {
  static constexpr std::string_view kGroup =
      "/Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n"
      "      /CS /DeviceRGB\n   >>";
  static constexpr std::string_view kPage = "<< /Type /Page ";
  for (size_t at = pdf->find(kPage); at != std::string::npos; at = pdf->find(kPage, at + 1)) {
    const size_t end = pdf->find("endobj", at);
    const size_t group = pdf->find(kGroup, at);
    if (group != std::string::npos && group < end)
      pdf->replace(group, kGroup.size(), kGroup.size(), ' ');
  }
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class Drawing {
 public:
  Drawing(std::string* pdf, PaperSize size) {
    surface_ = cairo_pdf_surface_create_for_stream(appendTo, pdf, size.width, size.height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, "Printout");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "plix3");
    cr_ = cairo_create(surface_);
  }
  ~Drawing() {
    for (Face& f : faces_)
      if (f.face) cairo_font_face_destroy(f.face);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  bool setFaces(const Pattern& regular, const Pattern& bold) {
    const FcPattern* patterns[] = {regular.get(), bold.get()};
    for (int i = 0; i < 2; ++i) {
      Face& f = faces_[i];
      f.face = cairo_ft_font_face_create_for_pattern(const_cast<FcPattern*>(patterns[i]));
      cairo_set_font_face(cr_, f.face);
      cairo_set_font_size(cr_, 1);
      cairo_font_extents_t e;
      cairo_font_extents(cr_, &e);
      cairo_text_extents_t t;
      cairo_text_extents(cr_, "M", &t);
      if (e.ascent + e.descent <= 0 || t.x_advance <= 0) return false;
      f.advance = t.x_advance;
      f.ascent = e.ascent;
      f.height = e.ascent + e.descent;
    }
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  void page(const PrintedPage& page) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (const InkRun& run : page.runs) draw(run);
    cairo_show_page(cr_);
  }

  bool finish(std::string* error) {
    cairo_surface_finish(surface_);
    const cairo_status_t s = cairo_surface_status(surface_);
    if (s == CAIRO_STATUS_SUCCESS && cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return true;
    *error = std::string("the PDF could not be drawn: ") + cairo_status_to_string(s);
    return false;
  }

 private:
  void draw(const InkRun& run) {
    const Face& f = faces_[run.bold ? 1 : 0];
    // The font fills the cell: as wide as the cell, as high as the line (so
    // that box-drawing characters join), but never lower than kLetterBox, so
    // that at 8 lines per inch the letters keep about their height, as a
    // printer's did; a font higher than the line is centred on it.
    const double sx = run.cellWidth / f.advance;
    const double sy = std::max(run.lineHeight, kLetterBox) / f.height;
    const double baseline = run.top + (run.lineHeight - f.height * sy) / 2 + f.ascent * sy;
    cairo_set_font_face(cr_, f.face);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    cairo_set_font_matrix(cr_, &m);
    // The blanks inside a run are drawn too: they have no ink, but text
    // tools read them as the blanks between the words.
    cairo_move_to(cr_, run.x, baseline);
    cairo_show_text(cr_, cp437ToUtf8(run.text).c_str());
    const std::string& t = run.text;
    if (run.underline) {
      const double y = baseline + (run.lineHeight - f.ascent * sy) * 0.35;
      cairo_rectangle(cr_, run.x, y, run.cellWidth * static_cast<double>(t.size()),
                      kUnderlineWidth);
      cairo_fill(cr_);
    }
  }

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  Face faces_[2];
};

}  // namespace

// In a build with AddressSanitizer: fontconfig (2.14) leaves 288 bytes of
// its first pattern substitution unreachable, once per process, which the
// leak checker would report at the end of every program that drew a PDF.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLIX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PLIX_ASAN)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

bool writePdf(const Printout& printout, std::string* pdf, std::string* error) {
  pdf->clear();
  const Pattern regular = findFont(FC_WEIGHT_REGULAR, error);
  if (!regular) return false;
  const Pattern bold = findFont(FC_WEIGHT_BOLD, error);
  if (!bold) return false;
  bool ok = false;
  {
    Drawing d(pdf, paperSize(printout.paper));
    const bool faces = d.setFaces(regular, bold);
    if (faces) {
      if (printout.pages.empty()) d.page(PrintedPage{});
      for (const PrintedPage& p : printout.pages) d.page(p);
    }
    ok = d.finish(error) && faces;
    if (!faces) *error = std::string("the font ") + kFontFamily + " could not be used";
  }
  if (!ok) pdf->clear();
  dropPageGroups(pdf);
  return ok;
}

}  // namespace plix
