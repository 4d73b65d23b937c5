/*
 * Checks temporary files on the real file system: the names and modes they get, which of them this
 * process may delete, and which leftovers a sweep takes away. Most tests make files in a
 * ScratchFolder and then look at the disk as well as at the returned value. A name carries a
 * process id, so tests build names from the ids of this process, its parent and an ended child to
 * play the different owners.
 */
#include "platform/temp_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "platform/program_folders.h"
#include "scratch_folder.h"

namespace tav {
namespace {

using testing::Exists;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A pid that surely runs no process: a child that has ended and been waited for.
pid_t DeadPid() {
  pid_t child = fork();
  // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which exit
  // would run and flush a second time.
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child stays a zombie and its pid still counts as taken.
  waitpid(child, nullptr, 0);
  return child;
}

TEST(TempFiles, NamesAreUniquePrivateAndTellTheirOwner) {
  ScratchFolder scratch;
  // For pid 4321 this accepts LGP-4321-0A1B2C3D.TMP.
  std::regex form("LGP-" + std::to_string(getpid()) + "-[A-Z0-9]{8}\\.TMP");
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::optional<std::string> path = MakeTempFileIn(scratch.path(), "LGP");
    ASSERT_TRUE(path.has_value());
    // The extra character takes in the slash, so a folder whose name merely begins the same does
    // not pass.
    EXPECT_EQ(path->substr(0, scratch.path().size() + 1), scratch.path() + "/");
    EXPECT_TRUE(std::regex_match(BaseName(*path), form)) << *path;
    struct stat st;
    ASSERT_EQ(lstat(path->c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // 07777 covers the setuid, setgid and sticky bits too, so the whole mode must be 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    // insert reports false for a name already in the set, which makes a repeated name fail.
    EXPECT_TRUE(names.insert(*path).second);
  }
  std::optional<std::string> plain = MakeTempFileIn(scratch.path(), "ICO", "");
  ASSERT_TRUE(plain.has_value());
  EXPECT_TRUE(std::regex_match(BaseName(*plain), std::regex("ICO-[0-9]+-[A-Z0-9]{8}")));
}

TEST(TempFiles, TheUmaskDoesNotChangeTheMode) {
  ScratchFolder scratch;
  mode_t old = umask(0);
  std::optional<std::string> path = MakeTempFileIn(scratch.path(), "LGW");
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(old);
  ASSERT_TRUE(path.has_value());
  struct stat st;
  ASSERT_EQ(stat(path->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(TempFiles, BadStemsAndMissingFoldersGiveNothing) {
  ScratchFolder scratch;
  for (const char* stem : {"", "A/B", "..", "TOOLONGXX", "L G"}) {
    EXPECT_FALSE(MakeTempFileIn(scratch.path(), stem).has_value()) << stem;
  }
  EXPECT_FALSE(MakeTempFileIn(scratch / "missing", "LGP").has_value());
  // The suffix is checked like the stem: a slash in it would lead out of the folder.
  EXPECT_FALSE(MakeTempFileIn(scratch.path(), "LGP", "/../x").has_value());
}

TEST(TempFiles, MadeInTheRuntimeFolder) {
  ScratchFolder scratch;
  // Declared after scratch and so destroyed before it: the variable is put back before the folder
  // it names goes away.
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", scratch.MakeFolder("run", 0700).c_str());
  ASSERT_TRUE(EstablishRuntimeFolder());
  std::optional<std::string> path = MakeTempFile("LGW");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->substr(0, path->rfind('/')), scratch / "run/tavrino");
  EXPECT_TRUE(DeleteTempFile(*path));
}

TEST(TempFiles, OnlyOwnFilesAreDeleted) {
  ScratchFolder scratch;
  std::string own = *MakeTempFileIn(scratch.path(), "LGP");
  // Right form and right pid, but not made by MakeTempFileIn: the name alone must not prove
  // ownership.
  std::string lookalike = scratch.MakeFile("LGP-" + std::to_string(getpid()) + "-ABCDEFGH.TMP");
  std::string notes = scratch.MakeFile("notes.TMP");
  std::string replaced = *MakeTempFileIn(scratch.path(), "LGW");
  // The file this process made is moved away and another takes its name.
  rename(replaced.c_str(), (scratch / "moved").c_str());
  scratch.MakeFile(BaseName(replaced), "someone else's");

  // The two answers differ only for the replaced file. Its path is still one this process made,
  // yet the file now there is another, so deletion must refuse.
  struct Row { std::string path; bool own; bool deleted; };
  const Row rows[] = {
      {lookalike, false, false}, {notes, false, false}, {scratch / "absent.TMP", false, false},
      {"", false, false},        {replaced, true, false}, {own, true, true},
  };
  for (const Row& row : rows) {
    // Asked before the deletion, because a deleted file is no longer counted as own.
    EXPECT_EQ(IsOwnTempFile(row.path), row.own) << row.path;
    EXPECT_EQ(DeleteTempFile(row.path), row.deleted) << row.path;
  }
  EXPECT_FALSE(Exists(own));
  EXPECT_FALSE(DeleteTempFile(own));  // once only
  EXPECT_FALSE(IsOwnTempFile(own));
  EXPECT_TRUE(Exists(lookalike));
  EXPECT_TRUE(Exists(notes));
  EXPECT_EQ(testing::ReadWhole(replaced), "someone else's");
}

TEST(TempFiles, AnUntidyNameStillFindsTheFile) {
  ScratchFolder scratch;
  std::string own = *MakeTempFileIn(scratch.path() + "/", "LGP");
  // Same file, other spelling: the folder was given with a slash at its end, and the path asked
  // about goes through "/./".
  std::string untidy = scratch.path() + "/./" + BaseName(own);
  EXPECT_TRUE(IsOwnTempFile(untidy));
  EXPECT_TRUE(DeleteTempFile(untidy));
  EXPECT_FALSE(Exists(own));
}

TEST(TempFiles, StaleFilesOfDeadProcessesAreRemoved) {
  ScratchFolder scratch;
  std::string dead = std::to_string(DeadPid());
  std::string alive = std::to_string(getppid());
  std::string self = std::to_string(getpid());
  scratch.MakeFolder("LGP-" + dead + "-FOLDER00.TMP");
  // The link has the name of a stale file, but neither it nor its target may be removed.
  symlink((scratch / "target").c_str(), (scratch / ("LGW-" + dead + "-LINK0000.TMP")).c_str());
  scratch.MakeFile("target");
  struct Row { std::string name; bool removed; };
  // The names with the dead pid that stay each miss the form by one thing: small letters, seven
  // characters instead of eight, no dot, or no dash after the stem.
  const Row rows[] = {
      {"LGP-" + dead + "-ABCDEFGH.TMP", true},
      {"LGW-" + dead + "-0A1B2C3D.TMP", true},
      {"ICO-" + dead + "-0A1B2C3D", true},
      {"LGP-" + alive + "-ABCDEFGH.TMP", false},   // its process runs
      {"LGP-" + self + "-ABCDEFGH.TMP", false},    // ours
      {"LGP-" + dead + "-abcdefgh.TMP", false},    // not a name we make
      {"LGP-" + dead + "-ABCDEFG.TMP", false},
      {"LGP-" + dead + "-ABCDEFGHTMP", false},
      {"LGP" + dead + "-ABCDEFGH.TMP", false},
      {"notes.TMP", false},
      {"lock", false},
  };
  for (const Row& row : rows) scratch.MakeFile(row.name, "x");
  // Only the first three rows count. The folder and the link made above fit the form of the names
  // but are not regular files.
  EXPECT_EQ(RemoveStaleTempFiles(scratch.path()), 3);
  for (const Row& row : rows) EXPECT_EQ(Exists(scratch / row.name), !row.removed) << row.name;
  EXPECT_TRUE(Exists(scratch / ("LGP-" + dead + "-FOLDER00.TMP")));
  EXPECT_TRUE(Exists(scratch / ("LGW-" + dead + "-LINK0000.TMP")));
  EXPECT_TRUE(Exists(scratch / "target"));
  EXPECT_EQ(RemoveStaleTempFiles(scratch / "missing"), 0);
}

}  // namespace
}  // namespace tav
