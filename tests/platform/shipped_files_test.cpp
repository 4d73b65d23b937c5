#include "platform/shipped_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace tav {
namespace {

using testing::Exists;
using testing::ReadWhole;
using testing::ScratchFolder;

// The user's folder gets what it lacks, and keeps what it has: a lesson the user
// changed, a file of the user's own, a link of the user's even when it points nowhere.
TEST(ShippedFiles, CopiesOnlyWhatTheUserFolderLacks) {
  ScratchFolder scratch;
  const std::string shipped = scratch.MakeFolder("shipped");
  const std::string user = scratch.MakeFolder("user", 0700);
  scratch.MakeFile("shipped/kvadratas.txt", "shipped lesson\r\n");
  scratch.MakeFile("shipped/suo.lgw", std::string("\x01\x00 dog", 6));
  scratch.MakeFile("shipped/changed.txt", "shipped text");
  scratch.MakeFile("shipped/linked.txt", "shipped text");
  scratch.MakeFile("shipped/.hidden", "not a shipped file");
  scratch.MakeFolder("shipped/sub");
  scratch.MakeFile("user/changed.txt", "the user's text");
  scratch.MakeFile("user/own.txt", "the user's own");
  ASSERT_EQ(symlink("nowhere", (user + "/linked.txt").c_str()), 0);

  EXPECT_EQ(CopyMissingFiles(shipped, user), 2);
  EXPECT_EQ(ReadWhole(user + "/kvadratas.txt"), "shipped lesson\r\n");
  EXPECT_EQ(ReadWhole(user + "/suo.lgw"), std::string("\x01\x00 dog", 6));
  EXPECT_EQ(ReadWhole(user + "/changed.txt"), "the user's text");
  EXPECT_EQ(ReadWhole(user + "/own.txt"), "the user's own");
  struct stat st;
  ASSERT_EQ(lstat((user + "/linked.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(Exists(user + "/.hidden"));
  EXPECT_FALSE(Exists(user + "/sub"));
  // A second start copies nothing again; a file a newer installation adds arrives.
  EXPECT_EQ(CopyMissingFiles(shipped, user), 0);
  scratch.MakeFile("shipped/newer.txt", "a new lesson");
  EXPECT_EQ(CopyMissingFiles(shipped, user), 1);
  EXPECT_EQ(ReadWhole(user + "/newer.txt"), "a new lesson");
}

TEST(ShippedFiles, AMissingFolderOnEitherSideCopiesNothing) {
  ScratchFolder scratch;
  const std::string shipped = scratch.MakeFolder("shipped");
  scratch.MakeFile("shipped/a.txt", "a");
  EXPECT_EQ(CopyMissingFiles(scratch / "none", scratch.MakeFolder("user")), 0);
  EXPECT_EQ(CopyMissingFiles(shipped, scratch / "none"), 0);
  EXPECT_FALSE(Exists(scratch / "none"));
}

}  // namespace
}  // namespace tav
