/*
 * Checks which paths a save may write to, that a failed append leaves no trace, how file name
 * patterns match, and how whole files and kinds of paths are told apart. Apart from the pattern
 * test, the tests build real files, links and pipes in a scratch folder. After a refused append
 * they look at the disk again, so a call that reports failure but still changes a file is caught.
 */
#include "platform/file_targets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory_search.h"
#include "platform/file_bytes.h"
#include "file_size_limit.h"
#include "scratch_folder.h"

namespace tav {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

TEST(FileTargets, WhatASaveMayWrite) {
  ScratchFolder scratch;
  scratch.MakeFile("plain", "x");
  scratch.MakeFolder("folder");
  ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink((scratch / "plain").c_str(), (scratch / "link").c_str()), 0);
  // The target does not exist, so a save through this link would make a new file; it counts as
  // writable just as a plain missing name does.
  ASSERT_EQ(symlink((scratch / "nothing").c_str(), (scratch / "dangling").c_str()), 0);
  scratch.MakeFile("plain-through");
  EXPECT_TRUE(MayWriteFile(scratch / "plain"));
  EXPECT_TRUE(MayWriteFile(scratch / "new"));
  EXPECT_TRUE(MayWriteFile(scratch / "link"));
  EXPECT_TRUE(MayWriteFile(scratch / "dangling"));
  EXPECT_FALSE(MayWriteFile(scratch / "folder"));
  EXPECT_FALSE(MayWriteFile(scratch / "pipe"));
  EXPECT_FALSE(MayWriteFile(scratch / "plain-through/x"));
  EXPECT_FALSE(MayWriteFile(""));
  chmod((scratch / "plain").c_str(), 0444);
  // Root may write whatever the mode bits say, so the 0444 case holds only for other users.
  if (geteuid() != 0) {
    EXPECT_FALSE(MayWriteFile(scratch / "plain")) << "a read-only file stays";
  }
}

TEST(FileTargets, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  ScratchFolder scratch;
  std::string shared = scratch.MakeFolder("shared", 01777);
  scratch.MakeFile("target", "mine");
  std::string link = shared + "/link";
  ASSERT_EQ(symlink((scratch / "target").c_str(), link.c_str()), 0);
  // lchown changes the owner of the link itself; chown would follow it and give the target away
  // instead.
  ASSERT_EQ(lchown(link.c_str(), 12345, 12345), 0);
  EXPECT_FALSE(MayWriteFile(link));
  EXPECT_FALSE(AppendFileBytes(link, "more"));
  EXPECT_EQ(ReadWhole(scratch / "target"), "mine");
  // In a folder that is not shared and sticky the same link may be followed.
  std::string own = scratch.MakeFolder("own", 0755);
  ASSERT_EQ(symlink((scratch / "target").c_str(), (own + "/link").c_str()), 0);
  ASSERT_EQ(lchown((own + "/link").c_str(), 12345, 12345), 0);
  EXPECT_TRUE(MayWriteFile(own + "/link"));
}

TEST(FileTargets, AFailedAppendPutsTheFileBack) {
  ScratchFolder scratch;
  std::string file = scratch.MakeFile("log", "first\r\n");
  EXPECT_TRUE(AppendFileBytes(file, "second\r\n"));
  EXPECT_EQ(ReadWhole(file), "first\r\nsecond\r\n");
  {
    // The file holds 7 + 8 = 15 bytes, so 5 of the 100 fit under the limit of 20 before writing
    // fails. Those 5 must be cut off again, and the new file, which has room for 20, must be
    // removed.
    testing::FileSizeLimit limit(20);
    EXPECT_FALSE(AppendFileBytes(file, std::string(100, 'x')));
    EXPECT_FALSE(AppendFileBytes(scratch / "fresh", std::string(100, 'x')));
  }
  EXPECT_EQ(ReadWhole(file), "first\r\nsecond\r\n");
  EXPECT_FALSE(testing::Exists(scratch / "fresh")) << "a file made for the append goes again";
}

TEST(FileTargets, PatternsMatchAsUsersWriteThem) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // "*.*" takes a name without a dot too, while "*" alone stops at an extension: it matches noext
  // but not a.lgo.
  const Case cases[] = {
      {"a.lgo", "*.*", true},       {"noext", "*.*", true},      {"a.lgo", "*.LGO", true},
      {"a.b.lgo", "*.lgo", true},   {"a.lgo", "?.lgo", true},    {"ab.lgo", "?.lgo", false},
      {"noext", "*", true},         {"a.lgo", "*", false},       {"lesson1.txt", "les*1.t?t", true},
      {"\xC0\xE8.lgo", "\xE0\xC8.lgo", true},  // Baltic letters in either case
      {"a.lgo", "a.lgp", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNamePattern(ByteString::Ascii(c.name), ByteString::Ascii(c.pattern)), c.matches)
        << c.name << " ~ " << c.pattern;
}

TEST(FileTargets, WholeFilesAndKindsOfPaths) {
  ScratchFolder scratch;
  std::string file = scratch.MakeFile("bytes", std::string("a\0b", 3));
  ByteString bytes;
  ASSERT_TRUE(ReadFileBytes(file, &bytes));
  EXPECT_EQ(bytes.size(), 3u);
  // Three bytes against a limit of 2 fail the call; a file cut to fit would not pass for the
  // whole.
  EXPECT_FALSE(ReadFileBytes(file, &bytes, 2)) << "longer than the limit";
  EXPECT_TRUE(OverwriteFileBytes(file, ByteString::Ascii("new")));
  EXPECT_EQ(ReadWhole(file), "new");
  ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(OpenPlainFileForReading(scratch / "pipe"), -1) << "never waits for a writer";
  EXPECT_EQ(KindOfPath(scratch / "pipe"), PathKind::kOther);
  EXPECT_EQ(KindOfPath(scratch.path()), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(scratch / "missing"), PathKind::kMissing);
  EXPECT_EQ(KindOfPath(file), PathKind::kPlainFile);
}

}  // namespace
}  // namespace tav
