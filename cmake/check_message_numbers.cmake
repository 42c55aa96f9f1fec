# cmake/check_message_numbers.cmake: the check that the code names every
# message by its generated name (plix::msg::kName, ui/message_numbers.h) and
# spells no message number.  Run as
#   cmake -DSOURCE_DIR=DIR -DFOLDERS=a;b;... -P check_message_numbers.cmake
# It looks at the *.h and *.cpp files directly in each folder for a number
# given to msgNo or to a routine that takes a message number, and for a
# message constant of a module's own (kMsg...); 0 ("no message") is allowed.
# The message-file module itself (ui/message_file.*) is left out: its kMsg
# constants are the file's layout, and msgbuild is where numbers are read.

cmake_minimum_required(VERSION 3.25)

set(patterns
  "msgNo[ \t]*=[ \t]*(static_cast<int16_t>\\()?[1-9]"
  "msgNo[ \t]*==[ \t]*[1-9]"
  "waitForEnterWith\\([^,]*,[ \t]*[0-9]"
  "constexpr[ \t]+int[ \t]+kMsg[A-Z][A-Za-z]*[ \t]*=[ \t]*[0-9]")
list(JOIN patterns "|" regex)
set(faults "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(REMOVE_ITEM files ui/message_file.h ui/message_file.cpp)
  foreach(f IN LISTS files)
    # One list item per line (a ";" in the code would split a CMake list).
    file(READ "${SOURCE_DIR}/${f}" content)
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "${regex}" AND NOT line MATCHES "^//")
        list(APPEND faults "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "A message number spelled in the code; use its name from "
                      "ui/message_numbers.h (data/messages.txt):\n  ${text}\n")
endif()
