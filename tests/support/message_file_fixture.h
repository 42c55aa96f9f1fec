// tests/support/message_file_fixture.h: a message file for tests, built from
// its source text (the notation of data/messages.txt) and opened as the main
// program opens PLIX.MSG.  Run it inside a MemoryDir (tests/support/memory_dir.h)
// or a ScratchDir (tests/support/scratch_dir.h): the file lands in the current
// directory of the Pc's file system and PLIX_MSG is pointed at it, and the
// MemoryDir or ScratchDir puts PLIX_MSG back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/dos_files.h"
#include "machine/pc.h"
#include "ui/message_file.h"

namespace plix::testsupport {

// Builds the message file from source under fileName in the current
// directory of pc's file system, sets PLIX_MSG to that name and opens the
// file under msgFile.
inline void openMessageFile(Pc& pc, std::string_view source, const char* fileName = "PLIX.MSG") {
  std::string error;
  const std::string file = buildMessageFile(source, &error);
  ASSERT_EQ(error, "");
  int fd = -1;
  size_t done = 0;
  ASSERT_EQ(pc.fs->open(fileName, OpenFor::kWrite, &fd), 0);
  EXPECT_EQ(pc.fs->write(fd, file.data(), file.size(), &done), 0);
  EXPECT_EQ(pc.fs->close(fd), 0);
  ASSERT_EQ(done, file.size());
  setenv("PLIX_MSG", fileName, 1);
  dosOpenRandom(pc, pc.ws.msgFile, fileName, kMsgRecordLength);
}

}  // namespace plix::testsupport
