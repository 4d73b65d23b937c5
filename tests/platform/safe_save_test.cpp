/*
 * Checks saving that replaces a file as a whole or not at all. A SafeSaveFile is opened on a
 * target, takes writes into an unfinished file beside it, and puts that in place at Commit; Cancel
 * or destruction drops it. SaveFileSafely does these steps in one call. The tests provoke failures
 * with file size limits, odd targets, foreign links and a child process that stops halfway. They
 * then look at three things: the target's contents, its mode, and whether the folder holds any
 * entry that was not there before.
 */
#include "platform/safe_save.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "platform/program_folders.h"
#include "file_size_limit.h"
#include "scratch_folder.h"

namespace tav {
namespace {

using testing::ReadWhole;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// Lists hidden names too, leaving out just the folder itself and its parent, so an unfinished file
// shows up whatever it is called. A folder that cannot be opened gives an empty set.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
  }
  if (dir) closedir(dir);
  return names;
}

// Includes the set-id and sticky bits, and follows links. A path that cannot be examined gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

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
  // The mask can be read only by setting it, so it is set to 0 for a moment and put back at once.
  mode_t mask = umask(0);
  umask(mask);
  // A new file gets the rights of an ordinary creation: with a mask of 022 that is 0644, not the
  // tighter rights a temporary file often has.
  EXPECT_EQ(ModeOf(target), 0666u & ~mask);
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"new.lgo"});
}

TEST(SafeSave, ReplacesTheOldFileKeepingItsMode) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("old.lgo", "old text");
  // These rights differ from what a new file would get under the usual mask, so the check below
  // shows that they were carried over.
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
    // The limit lives in the inner block, so it is gone before the results are read.
    testing::FileSizeLimit limit(1000);
    SafeSaveFile file;
    ASSERT_TRUE(file.Open(target));
    bool written = true;
    // Write stands before && so that it runs on every round, even after a failure; the later
    // writes must not make the file count as good again.
    for (int i = 0; i < 100; ++i) written = file.Write(std::string(1000, 'y')) && written;
    EXPECT_FALSE(written);
    // Commit has to remember the earlier failure, or it would put a file cut off at the limit in
    // the place of the good one.
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"keep.lgo"});
}

TEST(SafeSave, AFailedSmallWriteFailsAtCommit) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("keep.lgo", "precious");
  {
    testing::FileSizeLimit limit(10);
    // The 21 bytes fit into a buffer, so the limit of 10 may not be noticed until they are
    // flushed; that error must still reach the caller.
    EXPECT_FALSE(SaveFileSafely(target, "longer than ten bytes"));
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"keep.lgo"});
}

TEST(SafeSave, GivingUpKeepsTheOldFile) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("keep.lgo", "precious");
  {
    // Leaving the block destroys the object without a commit, which has to drop the unfinished
    // file just as Cancel does below.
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
  // lstat looks at the link itself. Renaming a new file onto the link's own path would have turned
  // it into a plain file and left the real one with its old text.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWhole(real), "new");
}

TEST(SafeSave, AMissingFolderFailsAtOnce) {
  ScratchFolder scratch;
  SafeSaveFile file;
  EXPECT_FALSE(file.Open(scratch / "missing/x.lgo"));
  // After a failed Open the object can still be used and keeps answering false, so a caller that
  // looks only at Commit learns of the failure.
  EXPECT_FALSE(file.Write(std::string_view("x")));
  EXPECT_FALSE(file.Commit());
}

TEST(SafeSave, WhatIsNoFileToReplaceIsRefusedAtOnce) {
  ScratchFolder scratch;
  scratch.MakeFolder("folder.lgo");
  std::string fifo = scratch / "pipe.lgo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string plain = scratch.MakeFile("plain", "text");
  std::string dangling = scratch / "dangling.lgo";
  ASSERT_EQ(symlink((scratch / "nowhere.lgo").c_str(), dangling.c_str()), 0);
  // Taken after the targets are set up, so that the later comparison shows both leftovers and
  // targets that vanished.
  const std::set<std::string> before = Entries(scratch.path());
  // In turn a folder, a FIFO, a link to nothing, and a path that runs through a plain file as if
  // it were a folder. Opening a FIFO for writing could block for want of a reader, so it has to be
  // recognised beforehand.
  for (const std::string& target : {scratch / "folder.lgo", fifo, dangling, plain + "/x.lgo"}) {
    SafeSaveFile file;
    EXPECT_FALSE(file.Open(target)) << target;
    EXPECT_FALSE(file.Commit()) << target;
  }
  EXPECT_EQ(Entries(scratch.path()), before);
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(lstat(dangling.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(SafeSave, AReadOnlyFileIsRefusedAsAPlainOpenWouldRefuseIt) {
  ScratchFolder scratch;
  std::string target = scratch.MakeFile("fixed.lgo", "keep");
  chmod(target.c_str(), 0444);
  // The owner's rights decide, as for an open in place; they do not stop root.
  const bool mayWrite = geteuid() == 0;
  // Replacing a file by rename asks for rights on the folder alone, so the file's own read-only
  // mode has to be checked separately for this to fail.
  EXPECT_EQ(SaveFileSafely(target, "new"), mayWrite);
  EXPECT_EQ(ReadWhole(target), mayWrite ? "new" : "keep");
  EXPECT_EQ(ModeOf(target), 0444u);
}

TEST(SafeSave, LinksInStickyFoldersAreFollowedOnlyWhereTheKernelWould) {
  // Giving a link to another user takes root's rights.
  if (geteuid() != 0) GTEST_SKIP() << "needs a link owned by another user";
  ScratchFolder scratch;
  std::string sticky = scratch.MakeFolder("sticky", 01777);
  std::string open = scratch.MakeFolder("open", 0777);
  std::string real = scratch.MakeFile("real.lgo", "real");
  constexpr uid_t kOther = 65534;
  struct Row {
    std::string link;
    uid_t owner;
    bool followed;
  };
  const Row rows[] = {
      {sticky + "/others.lgo", kOther, false},  // another user's link in a shared sticky folder
      {sticky + "/mine.lgo", 0, true},          // our own
      {open + "/others.lgo", kOther, true},     // no sticky bit: the folder's rights rule
  };
  for (const Row& row : rows) {
    ASSERT_EQ(symlink(real.c_str(), row.link.c_str()), 0);
    ASSERT_EQ(lchown(row.link.c_str(), row.owner, row.owner), 0);
    // The text names the link it was written through, so the final contents tell which save came
    // last.
    EXPECT_EQ(SaveFileSafely(row.link, "through " + row.link), row.followed) << row.link;
  }
  // The refused first row wrote nothing, the second wrote its own text, and the third, being
  // followed as well, replaced that.
  EXPECT_EQ(ReadWhole(real), "through " + open + "/others.lgo");
  // Through a folder that is such a link, too.
  std::string folderLink = sticky + "/folder";
  ASSERT_EQ(symlink(scratch.path().c_str(), folderLink.c_str()), 0);
  ASSERT_EQ(lchown(folderLink.c_str(), kOther, kOther), 0);
  // The rule holds for links in the middle of a path too: real.lgo is a plain file, but the way to
  // it leads through another user's link in the sticky folder.
  EXPECT_FALSE(SaveFileSafely(folderLink + "/real.lgo", "no"));
}

TEST(SafeSave, AStartRemovesWhatAKilledSaveLeft) {
  ScratchFolder scratch;
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", scratch.MakeFolder("run", 0700).c_str());
  // Done before the fork, so that parent and child use the same runtime folder and the parent can
  // find what the child left.
  ASSERT_TRUE(EstablishRuntimeFolder());
  std::string work = scratch.MakeFolder("work");
  std::string target = scratch.MakeFile("work/old.lgo", "old");
  pid_t child = fork();
  if (child == 0) {
    SafeSaveFile file;
    bool opened = file.Open(target) && file.Write(std::string_view("half"));
    // _exit skips destructors and exit handlers, so the unfinished file stays; the status tells
    // the parent whether the child got as far as writing.
    _exit(opened ? 0 : 1);  // killed in the middle: nothing is cleaned up
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(Entries(work).size(), 2u);  // the old file and the unfinished new one
  // A save of this process that is still going on stays.
  SafeSaveFile running;
  ASSERT_TRUE(running.Open(scratch / "work/other.lgo"));
  // Counts one removal, the dead child's file. The save opened just above belongs to a living
  // process and has to survive the sweep.
  EXPECT_EQ(RemoveUnfinishedSaves(RuntimeFolderPath()), 1);
  EXPECT_EQ(Entries(work).size(), 2u);  // the old file and this process's new one
  EXPECT_EQ(ReadWhole(target), "old");
  running.Cancel();
  EXPECT_EQ(Entries(work), std::set<std::string>{"old.lgo"});
  // Once the sweep and the cancel are done, no trace of either save may remain in the runtime
  // folder.
  EXPECT_TRUE(Entries(RuntimeFolderPath()).empty());
}

}  // namespace
}  // namespace tav
