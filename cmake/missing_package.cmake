# cmake/missing_package.cmake: one way for the build to stop when something
# it needs is missing, naming the Debian package that brings it and the
# command that installs it, as the README's install line gives it.
#
#   plix_require(FOUND PACKAGE WHAT [HINT...])
# stops the configuration unless FOUND is true: "WHAT is missing", the
# install command for PACKAGE, and any HINT lines after it.
function(plix_require found package what)
  if(NOT ${found})
    string(JOIN "\n" hints ${ARGN})
    message(FATAL_ERROR
      "${what} is missing (Debian package ${package}). Install it with:\n"
      "    apt-get update && apt-get install -y ${package}\n"
      "(as root; otherwise put sudo before each part)\n"
      "${hints}")
  endif()
endfunction()
