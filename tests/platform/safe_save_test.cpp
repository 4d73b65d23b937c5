#include "platform/safe_save.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace tav {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
  }
  if (dir) closedir(dir);
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Files may grow no larger than `bytes` while it lives: writing beyond fails with EFBIG,
// whoever runs the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST(SafeSave, WritesANewFile) {
  ScratchFolder scratch;
  std::string target = scratch / "new.lgo";
  SafeSaveFile file;
  ASSERT_TRUE(file.Open(target));
  EXPECT_TRUE(file.WriteLine(ByteString::Ascii("to square")));
  EXPECT_TRUE(file.Write(std::string_view("end")));
  EXPECT_TRUE(testing::Exists(target) == false);  // nothing in place before the commit
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadWhole(target), "to square\r\nend");
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(target), 0666u & ~mask);
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"new.lgo"});
}

TEST(SafeSave, ReplacesTheOldFileKeepingItsMode) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("old.lgo", "old text");
  chmod(target.c_str(), 0640);
  std::string big(200000, 'x');  // more than one buffer's worth
  ASSERT_TRUE(SaveFileSafely(target, big));
  EXPECT_EQ(ReadWhole(target), big);
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"old.lgo"});
}

TEST(SafeSave, AFailedWriteKeepsTheOldFile) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("keep.lgo", "precious");
  {
    FileSizeLimit limit(1000);
    SafeSaveFile file;
    ASSERT_TRUE(file.Open(target));
    bool written = true;
    for (int i = 0; i < 100; ++i) written = file.Write(std::string(1000, 'y')) && written;
    EXPECT_FALSE(written);
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"keep.lgo"});
}

TEST(SafeSave, AFailedSmallWriteFailsAtCommit) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("keep.lgo", "precious");
  {
    FileSizeLimit limit(10);
    EXPECT_FALSE(SaveFileSafely(target, "longer than ten bytes"));
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"keep.lgo"});
}

TEST(SafeSave, GivingUpKeepsTheOldFile) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("keep.lgo", "precious");
  {
    SafeSaveFile file;
    ASSERT_TRUE(file.Open(target));
    file.Write(std::string_view("half a fi"));
  }  // never committed
  SafeSaveFile cancelled;
  ASSERT_TRUE(cancelled.Open(target));
  cancelled.Write(std::string_view("other"));
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.Commit());
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"keep.lgo"});
}

TEST(SafeSave, SavesThroughALink) {
  ScratchFolder scratch;
  scratch.MakeFolder("real");
  std::string real = scratch.MakeFile("real/file.lgo", "old");
  std::string link = scratch / "link.lgo";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(SaveFileSafely(link, "new"));
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWhole(real), "new");
}

TEST(SafeSave, AMissingFolderFailsAtOnce) {
  ScratchFolder scratch;
  SafeSaveFile file;
  EXPECT_FALSE(file.Open(scratch / "missing/x.lgo"));
  EXPECT_FALSE(file.Write(std::string_view("x")));
  EXPECT_FALSE(file.Commit());
}

}  // namespace
}  // namespace tav
