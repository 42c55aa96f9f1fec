# cmake/printout_libs.cmake: the libraries that draw the printout as PDF
# pages (printout/): cairo, with fontconfig and FreeType for the font.
#
# Included after cmake/static_programs.cmake.  Sets PLIX_PRINTOUT_LIBS for
# the printout library: with PLIX_STATIC the static archives of cairo and of
# everything under it (pixman, fontconfig, FreeType, libpng, brotli, expat,
# zlib), checked to link into a static program that finds a font through
# fontconfig; otherwise the shared libraries that pkg-config names.
find_package(PkgConfig)
plix_require(PKG_CONFIG_FOUND pkg-config "pkg-config, which finds cairo for the PDF printout,")
# Each module the printout draws with, and the package that brings it.
foreach(dep "cairo;libcairo2-dev" "cairo-pdf;libcairo2-dev" "cairo-ft;libcairo2-dev"
            "fontconfig;libfontconfig-dev" "freetype2;libfreetype-dev")
  list(GET dep 0 module)
  list(GET dep 1 package)
  string(MAKE_C_IDENTIFIER "PLIX_PC_${module}" var)
  pkg_check_modules(${var} QUIET ${module})
  plix_require(${var}_FOUND ${package} "${module}, for the PDF printout,")
endforeach()
pkg_check_modules(PLIX_CAIRO QUIET cairo cairo-pdf cairo-ft fontconfig freetype2)

if(PLIX_STATIC)
  set(PLIX_PRINTOUT_LIBS "")
  # The static archive of each library under cairo, and its package.
  foreach(dep "cairo;libcairo2-dev" "pixman-1;libpixman-1-dev" "fontconfig;libfontconfig-dev"
              "freetype;libfreetype-dev" "png16;libpng-dev" "brotlidec;libbrotli-dev"
              "brotlicommon;libbrotli-dev" "expat;libexpat1-dev" "z;zlib1g-dev")
    list(GET dep 0 lib)
    list(GET dep 1 package)
    find_library(PLIX_STATIC_${lib} NAMES lib${lib}.a)
    plix_require(PLIX_STATIC_${lib} ${package} "lib${lib}.a, for static programs that print,"
                 "or configure with -DPLIX_STATIC=OFF")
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
