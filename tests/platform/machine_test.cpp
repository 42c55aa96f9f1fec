// The machine: its header guards against other layouts, and a mapped
// machine is private and survives being mapped again.
#include "platform/machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

// checkHeader answers with the reason for a refusal, so an empty string means the header is
// accepted.
TEST(Machine, NewMachineIsZeroWithAValidHeader) {
  auto m = newMachine();
  EXPECT_EQ(checkHeader(m.get(), sizeof(Machine)), "");
  EXPECT_EQ(m->ws.workspaceActive, 0);
  EXPECT_EQ(m->ws.cmdKey, 0);
  EXPECT_EQ(m->store[0], 0);
}

TEST(Machine, HeaderChecksRefuseOtherLayouts) {
  auto m = newMachine();
  struct Case {
    const char* what;
    void (*damage)(Machine&);
    size_t size;
  };
  // The first three rows damage the header itself; the last two leave it whole and give
  // checkHeader a shorter length, one byte too few and then 3 bytes.
  const Case cases[] = {
      {"magic", [](Machine& x) { x.header.magic[0] = 'Q'; }, sizeof(Machine)},
      {"version", [](Machine& x) { x.header.layoutVersion += 1; }, sizeof(Machine)},
      {"size field", [](Machine& x) { x.header.size -= 16; }, sizeof(Machine)},
      {"image size", [](Machine&) {}, sizeof(Machine) - 1},
      {"no header", [](Machine&) {}, 3},
  };
  for (const Case& c : cases) {
    // A copy for each row, so that damage does not add up and hide which check refused.
    auto copy = std::make_unique<Machine>(*m);
    c.damage(*copy);
    EXPECT_NE(checkHeader(copy.get(), c.size), "") << c.what;
  }
}

TEST(MappedMachine, CreateIsPrivateAndOpenSeesTheSameState) {
  std::string error;
  auto created = MappedMachine::create(&error);
  ASSERT_TRUE(created) << error;
  const std::string path = created->path();
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string dir = path.substr(0, path.rfind('/'));
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  created->machine().ws.cmdKey = 'S';
  created->machine().store[100] = 0xAB;
  {
    auto again = MappedMachine::open(path, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->machine().ws.cmdKey, 'S');
    EXPECT_EQ(again->machine().store[100], 0xAB);
  }
  created->remove();
  EXPECT_NE(stat(path.c_str(), &st), 0);
  EXPECT_NE(stat(dir.c_str(), &st), 0);
}

TEST(MappedMachine, OpenRefusesADamagedFileWithoutTouchingIt) {
  const testsupport::TempDir dir;
  const std::string path = dir.str() + "/machine";
  const std::string junk(sizeof(Machine), 'z');
  std::ofstream(path, std::ios::binary) << junk;
  std::string error;
  EXPECT_FALSE(MappedMachine::open(path, &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  std::ifstream in(path, std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, junk);
}

TEST(MappedMachine, OpenOfAMissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(MappedMachine::open("/nonexistent/plix/machine", &error));
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace plix
