# cmake/printout_libs.cmake: the libraries that draw the printout as PDF
# pages (printout/): cairo, with fontconfig and FreeType for the font.
#
# Included after cmake/static_programs.cmake.  Sets PLIX_PRINTOUT_LIBS for
# the printout library: with PLIX_STATIC the static archives of cairo and of
# everything under it (pixman, fontconfig, FreeType, libpng, brotli, expat,
# zlib), checked to link into a static program that finds a font through
# fontconfig; otherwise the shared libraries that pkg-config names.
find_package(PkgConfig)
set(plix_printout_missing
  "The PDF printout needs cairo, fontconfig and a monospaced font. Install them with:\n"
  "    sudo apt-get install libcairo2-dev libfontconfig-dev fonts-dejavu-core\n")
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config is missing (sudo apt-get install pkg-config).\n"
                      ${plix_printout_missing})
endif()
pkg_check_modules(PLIX_CAIRO QUIET cairo cairo-pdf cairo-ft fontconfig freetype2)
if(NOT PLIX_CAIRO_FOUND)
  message(FATAL_ERROR ${plix_printout_missing})
endif()

if(PLIX_STATIC)
  set(PLIX_PRINTOUT_LIBS "")
  foreach(lib cairo pixman-1 fontconfig freetype png16 brotlidec brotlicommon expat z)
    find_library(PLIX_STATIC_${lib} NAMES lib${lib}.a)
    if(NOT PLIX_STATIC_${lib})
      message(FATAL_ERROR "PLIX_STATIC needs the static library lib${lib}.a, which is missing.\n"
                          ${plix_printout_missing}
                          "or configure with -DPLIX_STATIC=OFF")
    endif()
    list(APPEND PLIX_PRINTOUT_LIBS ${PLIX_STATIC_${lib}})
  endforeach()
  list(APPEND PLIX_PRINTOUT_LIBS m pthread)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  set(CMAKE_REQUIRED_INCLUDES ${PLIX_CAIRO_INCLUDE_DIRS})
  set(CMAKE_REQUIRED_LIBRARIES ${PLIX_PRINTOUT_LIBS})
  set(CMAKE_REQUIRED_QUIET TRUE)
  check_cxx_source_compiles([[
    #include <cairo-ft.h>
    #include <cairo-pdf.h>
    #include <fontconfig/fontconfig.h>
    int main(int argc, char**) {
      if (argc > 5) {
        FcInit();
        cairo_surface_t* s = cairo_pdf_surface_create("x.pdf", 10, 10);
        cairo_font_face_t* f = cairo_ft_font_face_create_for_pattern(FcPatternCreate());
        cairo_font_face_destroy(f);
        cairo_surface_destroy(s);
      }
      return 0;
    }]] PLIX_STATIC_CAIRO_LINKS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_LIBRARIES)
  unset(CMAKE_REQUIRED_QUIET)
  if(NOT PLIX_STATIC_CAIRO_LINKS)
    message(FATAL_ERROR "cairo's static libraries do not link into a static program; "
                        "configure with -DPLIX_STATIC=OFF")
  endif()
else()
  set(PLIX_PRINTOUT_LIBS ${PLIX_CAIRO_LINK_LIBRARIES})
endif()
