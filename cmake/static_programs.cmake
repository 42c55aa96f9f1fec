# cmake/static_programs.cmake: the programs linked statically (option
# PLIX_STATIC), where the platform allows it.  Every command starts two
# programs (the command program and the host again), so the dynamic loader's
# work at each start is a large part of a command's round trip.
#
# Included after find_package(Curses): when the option is on, CURSES_LIBRARIES
# names the static ncurses libraries, and plix_static_program(target) links a
# program with -static.  Off by default where a static C++ program with
# ncurses cannot be linked, and always with the sanitizers or the fuzzers.
include(CheckCXXSourceCompiles)

set(plix_static_default OFF)
if(NOT PLIX_SANITIZE AND NOT PLIX_FUZZ)
  find_library(PLIX_NCURSESW_STATIC NAMES libncursesw.a)
  find_library(PLIX_TINFO_STATIC NAMES libtinfo.a)
  if(PLIX_NCURSESW_STATIC)
    set(plix_static_curses ${PLIX_NCURSESW_STATIC})
    if(PLIX_TINFO_STATIC)
      list(APPEND plix_static_curses ${PLIX_TINFO_STATIC})
    endif()
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
    set(CMAKE_REQUIRED_LIBRARIES ${plix_static_curses})
    set(CMAKE_REQUIRED_QUIET TRUE)
    check_cxx_source_compiles([[
      #include <curses.h>
      #include <string>
      int main(int argc, char**) {
        std::string s(static_cast<size_t>(argc), 'x');
        if (argc > 5) { initscr(); endwin(); }
        return static_cast<int>(s.size()) - argc;
      }]] PLIX_STATIC_LINK_WORKS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_QUIET)
    if(PLIX_STATIC_LINK_WORKS)
      set(plix_static_default ON)
    endif()
  endif()
endif()
option(PLIX_STATIC "Link the programs statically (ncurses included)" ${plix_static_default})
if(PLIX_STATIC AND (PLIX_SANITIZE OR PLIX_FUZZ))
  message(FATAL_ERROR "PLIX_STATIC cannot be used with PLIX_SANITIZE or PLIX_FUZZ")
endif()
if(PLIX_STATIC)
  if(NOT plix_static_curses)
    message(FATAL_ERROR "PLIX_STATIC needs the static ncurses libraries "
                        "(libncursesw.a, from libncurses-dev)")
  endif()
  set(CURSES_LIBRARIES ${plix_static_curses})
endif()

function(plix_static_program target)
  if(PLIX_STATIC)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
