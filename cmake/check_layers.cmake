# cmake/check_layers.cmake: the check that the libraries' #include lines go
# one way.  Run as
#   cmake -DSOURCE_DIR=DIR -DTABLE=FILE [-DSTAMP=FILE] -P check_layers.cmake
# TABLE has one line per library folder (written by the build from the
# plix_module and plix_tests calls):
#   FOLDER|ALLOWED,ALLOWED,...
# ALLOWED are the folders that files in FOLDER may include from (its own, and
# the folders of every library below it); there is no exception.  A quoted
# #include names a file by its path from SOURCE_DIR; it belongs to the
# FOLDER it sits in directly.  Any include outside what the table
# allows stops the build with one line per fault.  With STAMP, the file is
# touched when all is well.
#
# Why a check rather than one include root per library: the sources keep a
# single root and the "folder/file.h" form of their includes, and the rules
# live in one table that the libraries' own link lines produce.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${TABLE}" rows)
set(folders "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 folder)
  list(APPEND folders "${folder}")
endforeach()

# The folder an included path belongs to: its directory, when that is a
# library folder (a library is the files directly in its folder).
function(folder_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  if(dir IN_LIST folders)
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    list(APPEND result "${inc}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" parts "${row}")
  list(LENGTH parts nparts)
  list(GET parts 0 folder)
  set(allowed "")
  if(nparts GREATER 1)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
  endif()
  file(GLOB files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    includes_of("${SOURCE_DIR}/${f}" incs)
    foreach(inc IN LISTS incs)
      folder_of("${inc}" owner)
      if(NOT owner)
        list(APPEND faults "${f} includes \"${inc}\", which is in no library folder")
      elseif(NOT owner IN_LIST allowed)
        string(REPLACE ";" ", " shown "${allowed}")
        list(APPEND faults "${f} includes \"${inc}\": ${folder} may include only ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers (CMakeLists.txt, plix_module):\n  ${text}\n")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
