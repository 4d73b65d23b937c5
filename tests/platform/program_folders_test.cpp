/*
 * Checks which folders the program takes for its own files, its settings, its work and its
 * run-time files, against real folders built in a scratch folder. Environment variables are set
 * for the length of a scope, then the folder functions are called and their answers compared with
 * paths built by hand. The runtime folder tests are driven by a table: Place puts something at the
 * folder's path, FindRuntimeFolder picks or refuses it, and CheckPrivateFolder and ModeOf confirm
 * the result.
 */
#include "platform/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace tav {
namespace {

using testing::Exists;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// Uses lstat, so a link is judged by its own mode and not its target's. The mask keeps the sticky
// and set-id bits too, so 01700 would not pass for 0700; a path that can't be read gives 0, which
// fails that comparison as well.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ProgramFolders, TheProgramFolderHoldsTheRunningExecutable) {
  std::string folder = ProgramFolderPath();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[0], '/');
  EXPECT_NE(folder.back(), '/');
  // Ties the test to the executable's name: the test program must be built as platform_tests.
  EXPECT_TRUE(Exists(folder + "/platform_tests"));
}

TEST(ProgramFolders, UserFoldersFollowTheXdgVariables) {
  ScopedEnvironment home("HOME", "/home/ona");
  struct Row { const char* config; const char* data; const char* configFolder; const char* dataFolder; };
  // A trailing slash is not doubled: "/dat/" gives "/dat/tavrino". A relative or empty value
  // counts as none, so the path is built below HOME instead.
  const Row rows[] = {
      {"/cfg", "/dat/", "/cfg/tavrino", "/dat/tavrino"},
      {nullptr, nullptr, "/home/ona/.config/tavrino", "/home/ona/.local/share/tavrino"},
      {"relative", "", "/home/ona/.config/tavrino", "/home/ona/.local/share/tavrino"},
  };
  for (const Row& row : rows) {
    ScopedEnvironment config("XDG_CONFIG_HOME", row.config);
    ScopedEnvironment data("XDG_DATA_HOME", row.data);
    EXPECT_EQ(UserConfigFolderPath(), row.configFolder);
    EXPECT_EQ(UserDataFolderPath(), row.dataFolder);
  }
}

TEST(ProgramFolders, TheWorkFolderFallsBackToTheDataFolder) {
  ScratchFolder scratch;
  std::string program = scratch.MakeFolder("program");
  std::string notAFolder = scratch.MakeFile("plain");
  std::string data = scratch / "share/deep/tavrino";
  EXPECT_EQ(StartWorkFolderPath(program, data), program);
  // The program folder was usable, so the data folder must not have been made as a side effect.
  EXPECT_FALSE(Exists(data));
  EXPECT_EQ(StartWorkFolderPath(scratch / "missing", data), data);
  EXPECT_TRUE(Exists(data));
  EXPECT_EQ(StartWorkFolderPath(notAFolder, data), data);
  // No folder can be made below a plain file, so both choices fail and the answer is the empty
  // path.
  EXPECT_EQ(StartWorkFolderPath(notAFolder, notAFolder + "/below"), "");
}

// An installed program folder is the package's: even a user who may write it (root)
// works in the data folder, so that nothing of the installed tree is written.
TEST(ProgramFolders, AnInstalledProgramFolderIsNeverTheWorkFolder) {
  ScratchFolder scratch;
  std::string program = scratch.MakeFolder("tavrino");
  std::string data = scratch / "home/.local/share/tavrino";
  EXPECT_FALSE(IsInstalledProgramFolder(program));
  scratch.MakeFile(std::string("tavrino/") + kInstalledNote);
  EXPECT_TRUE(IsInstalledProgramFolder(program));
  // Shows that the folder could be written, so the fallback checked next comes from the note alone
  // and not from missing permission.
  ASSERT_TRUE(IsWritableFolder(program));
  EXPECT_EQ(StartWorkFolderPath(program, data), data);
  EXPECT_TRUE(Exists(data));
  EXPECT_FALSE(IsInstalledProgramFolder(""));
}

TEST(ProgramFolders, MakeFoldersMakesEveryLevel) {
  ScratchFolder scratch;
  EXPECT_TRUE(MakeFolders(scratch / "a/b/c"));
  // Asking again for folders that already stand must succeed too.
  EXPECT_TRUE(MakeFolders(scratch / "a/b/c"));
  struct stat st;
  ASSERT_EQ(stat((scratch / "a/b").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  scratch.MakeFile("file");
  EXPECT_FALSE(MakeFolders(scratch / "file/x"));
}

// A base folder of each kind the runtime folder may be asked to live in.
enum class Base { kPrivate, kOpen, kNone };
// What stands at the runtime folder's place beforehand.
enum class Before { kNothing, kPrivateFolder, kOpenFolder, kLinkToPrivate, kFile };

// One case: what the XDG base is and holds, the mode of the temporary base and what it holds, and
// which of the two must win. With Base::kNone the xdgEntry is not used.
struct RuntimeRow {
  Base xdg;
  Before xdgEntry;
  mode_t tempMode;
  Before tempEntry;
  const char* expected;  // "xdg", "temp" or "" (refused)
};

// The umask can take bits away from the mode given to mkdir: under 077 a folder asked for as 0755
// would come out as 0700 and the open case would test a private one. The chmod after it sets the
// exact mode.
void Place(const std::string& path, Before what, const std::string& elsewhere) {
  switch (what) {
    case Before::kNothing: break;
    case Before::kPrivateFolder: mkdir(path.c_str(), 0700); chmod(path.c_str(), 0700); break;
    case Before::kOpenFolder: mkdir(path.c_str(), 0755); chmod(path.c_str(), 0755); break;
    // The link's target is itself a private folder, so a refusal can only be due to the link.
    case Before::kLinkToPrivate:
      mkdir(elsewhere.c_str(), 0700);
      chmod(elsewhere.c_str(), 0700);
      symlink(elsewhere.c_str(), path.c_str());
      break;
    case Before::kFile: {
      FILE* f = fopen(path.c_str(), "w");
      if (f) fclose(f);
    } break;
  }
}

TEST(ProgramFolders, TheRuntimeFolderMustBePrivate) {
  // The XDG place is tried first and the temporary one second. In the third row the XDG folder
  // stands with mode 0755, so the answer moves on to "temp"; in the last row both places fail and
  // the answer is empty. A temporary base open to everyone passes with 01777, since the sticky bit
  // keeps other users from renaming or removing the entry.
  const RuntimeRow rows[] = {
      {Base::kPrivate, Before::kNothing, 0700, Before::kNothing, "xdg"},
      {Base::kPrivate, Before::kPrivateFolder, 0700, Before::kNothing, "xdg"},
      {Base::kPrivate, Before::kOpenFolder, 0700, Before::kNothing, "temp"},
      {Base::kPrivate, Before::kLinkToPrivate, 0700, Before::kNothing, "temp"},
      {Base::kOpen, Before::kNothing, 0700, Before::kNothing, "temp"},
      {Base::kNone, Before::kNothing, 0700, Before::kNothing, "temp"},
      {Base::kNone, Before::kNothing, 01777, Before::kNothing, "temp"},
      {Base::kNone, Before::kNothing, 0777, Before::kNothing, ""},  // no sticky bit
      {Base::kNone, Before::kNothing, 0700, Before::kPrivateFolder, "temp"},
      {Base::kNone, Before::kNothing, 0700, Before::kOpenFolder, ""},
      {Base::kNone, Before::kNothing, 0700, Before::kLinkToPrivate, ""},
      {Base::kNone, Before::kNothing, 0700, Before::kFile, ""},
      {Base::kOpen, Before::kNothing, 0700, Before::kOpenFolder, ""},
  };
  int index = 0;
  for (const RuntimeRow& row : rows) {
    SCOPED_TRACE(index++);
    ScratchFolder scratch;
    std::string xdg;
    if (row.xdg != Base::kNone) xdg = scratch.MakeFolder("run", row.xdg == Base::kPrivate ? 0700 : 0755);
    std::string temp = scratch.MakeFolder("tmp", row.tempMode);
    std::string xdgFolder = xdg + "/tavrino";
    // The user id keeps the folders of several users apart in one shared temporary folder.
    std::string tempFolder = temp + "/tavrino-" + std::to_string(geteuid());
    // Without an XDG base, xdgFolder is just "/tavrino", at the root of the file system, so
    // nothing may be placed there.
    if (!xdg.empty()) Place(xdgFolder, row.xdgEntry, scratch / "elsewhere1");
    Place(tempFolder, row.tempEntry, scratch / "elsewhere2");

    // A start value that is neither a path nor empty shows that a refusal really clears the
    // result.
    std::string found = "unchanged";
    // The added slash checks that the base is joined without doubling it.
    bool ok = FindRuntimeFolder(xdg, temp + "/", &found);
    std::string expected = std::string(row.expected) == "xdg" ? xdgFolder
                           : std::string(row.expected) == "temp" ? tempFolder : "";
    EXPECT_EQ(ok, !expected.empty());
    EXPECT_EQ(found, expected);
    if (ok) {
      EXPECT_EQ(CheckPrivateFolder(found), FolderCheck::kPrivate);
      EXPECT_EQ(ModeOf(found), 0700u);
    }
  }
}

TEST(ProgramFolders, CheckPrivateFolderNamesTheFault) {
  ScratchFolder scratch;
  std::string good = scratch.MakeFolder("good", 0700);
  scratch.MakeFolder("open", 0750);
  scratch.MakeFile("file");
  symlink(good.c_str(), (scratch / "link").c_str());
  struct Row { const char* name; FolderCheck check; };
  // Access for the group alone (0750) already counts as open. The link leads to the good folder
  // and is still reported as a link.
  const Row rows[] = {{"good", FolderCheck::kPrivate}, {"open", FolderCheck::kOpenMode},
                      {"file", FolderCheck::kNotFolder}, {"link", FolderCheck::kLink},
                      {"missing", FolderCheck::kMissing}};
  for (const Row& row : rows) EXPECT_EQ(CheckPrivateFolder(scratch / row.name), row.check) << row.name;
}

TEST(ProgramFolders, EstablishingReadsTheEnvironment) {
  ScratchFolder scratch;
  std::string run = scratch.MakeFolder("run", 0700);
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", run.c_str());
  // RuntimeFolderPath is read only after this call has succeeded, as it gives the folder
  // established here.
  ASSERT_TRUE(EstablishRuntimeFolder());
  EXPECT_EQ(RuntimeFolderPath(), run + "/tavrino");
}

}  // namespace
}  // namespace tav
