/*
 * Checks how the folders for each kind of file are set up, changed, reported and used to find
 * files. The tests change them through setpath, load or a direct dispatch, then read the Folders
 * record and the text printed by path and loadpath. Paths are kept in DOS form below the scratch
 * folder, while CurrentFolderPath gives the host's form of the current one.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/primitives/folders.h"

#include <gtest/gtest.h>

#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "tests/core/file_fixture.h"

namespace tav {
namespace {

class FoldersTest : public testing::FileTest {
 protected:
  std::string Work() const { return Dos(scratch.path()); }
};

TEST_F(FoldersTest, TheFoldersStartInTheWorkFolder) {
  const std::pair<FolderKind, const char*> folders[] = {
      {FolderKind::kDemo, "\\demo"},       {FolderKind::kImage, "\\image"}, {FolderKind::kProblem, "\\problem"},
      {FolderKind::kProject, "\\project"}, {FolderKind::kWave, "\\wave"},   {FolderKind::kScreen, "\\screen"},
  };
  for (const auto& [kind, local] : folders) EXPECT_EQ(FolderOfKind(kind).bytes(), Work() + local);
  EXPECT_EQ(Folders.LoadFolder, Folders.CurrentFolder);
  // Addresses are compared, not texts: ImageFolder returns a reference to one of the fields of
  // Folders, so a later change of that field shows through it.
  EXPECT_EQ(&ImageFolder(), &Folders.ScreenFolder) << "the screen folder exists";
  EXPECT_EQ(CurrentFolderPath(), scratch / "project");
  // Without a screen folder the BMP folder is the project folder, and follows it.
  rmdir((scratch / "screen").c_str());
  // Sets the folders up afresh now that the screen folder is gone from the disk.
  InitFolders();
  EXPECT_EQ(&ImageFolder(), &Folders.CurrentFolder);
  EXPECT_EQ(Run("[print ( path \"screen )]"), Work() + "\\project\n");
}

TEST_F(FoldersTest, SetpathAndPathByKind) {
  scratch.MakeFolder("project/sub");
  scratch.MakeFolder("pictures");
  Run("[setpath \"sub]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Folders.CurrentFolder.bytes(), Work() + "\\project\\sub");
  EXPECT_EQ(CurrentFolderPath(), scratch / "project/sub");
  EXPECT_EQ(Run("[print path]"), Work() + "\\project\\sub\n");
  // The current folder is project\sub by now, so two steps up reach the work folder and then
  // pictures.
  Run("[setpath \"..\\..\\pictures]");
  EXPECT_EQ(Folders.CurrentFolder.bytes(), Work() + "\\pictures");
  // The kind is matched without regard to case, and % stands for the work folder. The error object
  // names the input at fault: the folder if it does not exist, the kind if it is unknown. An empty
  // word changes nothing and is no error.
  RunRows({
      {"[( setpath \"demo \"..\\nosuch )]", "", kErrorNoSuchFolder, "..\\nosuch"},
      {"[( setpath \"rooms \".. )]", "", kErrorNoSuchFolder, "rooms"},
      {"[( setpath \"SCREEN \"%\\pictures )]", "", 0},
      {"[( setpath )]", "", kErrorTooFewInputs},
      {"[( setpath \"a \"b \"c )]", "", kErrorTooManyInputs},
      {"[( path \"a \"b )]", "", kErrorTooManyInputs},
      {"[setpath \"]", "", 0},
      {"[setpath [a]]", "", kErrorNeedsPlainWord},
  });
  EXPECT_EQ(Folders.DemoFolder.bytes(), Work() + "\\demo") << "a folder that does not exist changes nothing";
  EXPECT_EQ(Folders.ScreenFolder.bytes(), Work() + "\\pictures");
  EXPECT_EQ(&ImageFolder(), &Folders.ScreenFolder);
  EXPECT_EQ(Run("[print ( path \"image )]"), Work() + "\\image\n");
  EXPECT_EQ(Run("[print ( path \"problem )]"), Work() + "\\problem\n");
}

TEST_F(FoldersTest, DrivesAndWildcards) {
  Run("[setpath \"c:\\]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // The closing backslash is dropped, and the bare drive stands for the root of the host's file
  // system.
  EXPECT_EQ(Folders.CurrentFolder.bytes(), "c:");
  EXPECT_EQ(CurrentFolderPath(), "/");
  ByteString path = ByteString(Work() + "\\demo\\*.lgp");
  // CheckFolderPath rewrites its argument: with true a wildcard in the last part is cut off, and a
  // closing \. goes as well, which leaves the plain folder.
  EXPECT_TRUE(CheckFolderPath(path, true));
  EXPECT_EQ(path.bytes(), Work() + "\\demo");
  ByteString dotted = ByteString(Work() + "\\demo\\.");
  EXPECT_TRUE(CheckFolderPath(dotted, false));
  EXPECT_EQ(dotted.bytes(), Work() + "\\demo");
  ByteString missing = ByteString(Work() + "\\nothing");
  EXPECT_FALSE(CheckFolderPath(missing, false));
}

TEST_F(FoldersTest, TheLoadFolderAndTheFolderCodes) {
  scratch.MakeFolder("demo/more");
  scratch.MakeFile("demo/more/x.lgo", "print \"x\r\n");
  Run("[load \"%\\demo\\more\\x]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // Loading a file makes its folder the load folder. Given a name, loadpath joins it on; y.txt was
  // not created, so the file need not exist.
  EXPECT_EQ(Run("[print loadpath]"), Work() + "\\demo\\more\n");
  EXPECT_EQ(Run("[print ( loadpath \"y.txt )]"), Work() + "\\demo\\more\\y.txt\n");
  EXPECT_EQ(ProblemOrDemoFolder(0).bytes(), Work() + "\\demo");
  // Codes 47 to 50 and 68 have no names; a library reaches them by code.
  PushOperand(MakeWord(ByteString::Ascii("more")));
  DispatchFilePrimitive(47, 1);
  // The relative name was resolved against the demo folder, not against the current folder, which
  // is still project.
  EXPECT_EQ(Folders.DemoFolder.bytes(), Work() + "\\demo\\more");
  PushOperand(MakeWord(ByteString::Ascii("nosuch")));
  DispatchFilePrimitive(68, 1);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchFolder);
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeSetScreenFolder);
}

}  // namespace
}  // namespace tav
