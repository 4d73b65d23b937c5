#include "core/codes/error_numbers.h"
#include "core/primitives/library_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/primitives/source_files.h"
#include "core/services/project_file_services.h"
#include "platform/file_bytes.h"
#include "platform/program_folders.h"
#include "platform/safe_save.h"
#include "platform/temp_files.h"
#include "tests/core/file_fixture.h"

namespace tav {
namespace {

using testing::Exists;

// A project-file unit that writes the names it is given as the file's bytes and reads a
// file back into `loaded`.
struct FakeProjects {
  // Static because the service table holds plain function pointers, which carry no object. What
  // one test leaves here would be seen by the next if SetUp did not clear it.
  static inline std::vector<std::string> calls;
  static inline std::string loaded;

  // The call is logged before the file is read, so a failed load still shows in the log, while
  // `loaded` keeps what it had.
  static void Load(const ByteString& file, uint16_t flags, uint16_t mask) {
    calls.push_back("load " + std::to_string(flags) + " " + std::to_string(mask));
    ByteString bytes;
    if (!ReadFileBytes(HostFileName(file), &bytes)) {
      SetError(kErrorCannotOpenFile, MakeWord(file));
      return;
    }
    loaded = bytes.bytes();
  }
  static void Save(const ByteString& file, int count, uint16_t mask, uint16_t flags, bool clipboard) {
    calls.push_back("save " + std::to_string(count) + " " + std::to_string(mask) + " " + std::to_string(flags) +
                    (clipboard ? " clipboard" : ""));
    std::string names;
    // Operand 0 is the last input, so counting down restores the order typed: with f and g pushed,
    // i = 1 gives f and i = 0 gives g, hence "f;g;". A count of 0 writes an empty file.
    for (int i = count - 1; i >= 0; --i) names += WordText(PickOperand(i)).bytes() + ";";
    // The writer takes its inputs off the stack itself, before anything can fail, so a failed save
    // leaves none behind.
    DropOperands(count);
    // Spoils the project's name on purpose; a test can then see that the caller restores it.
    CurrentProject.ProjectName = ByteString::Ascii("changed by the writer");
    if (!OverwriteOrCreate(HostFileName(file), names)) SetError(kErrorCannotCreateFile, MakeWord(file));
  }
  static bool OverwriteOrCreate(const std::string& path, const std::string& bytes) {
    // The clipboard's temporary file is ours and is written in place.
    return OverwriteFileBytes(path, ByteString(bytes)) || SaveFileSafely(path, bytes);
  }
};
// Load and save are enough for the paths tested here. A test that reaches one of the five null
// entries needs a fake for it first.
const ProjectFileService kProjects = {FakeProjects::Load, FakeProjects::Save, nullptr, nullptr, nullptr, nullptr, nullptr};

class LibraryFilesTest : public testing::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    FakeProjects::calls.clear();
    FakeProjects::loaded.clear();
    CurrentProject.ProjectName = ByteString::Ascii("current.lgp");
  }
  void TearDown() override {
    // The first test below depends on no service being installed, whatever order the tests run in.
    InstallProjectFileService(nullptr);
    FileTest::TearDown();
  }
  testing::FakeClipboard clipboard;
};

TEST_F(LibraryFilesTest, WithoutTheProjectUnitNothingIsReadOrWritten) {
  scratch.MakeFile("project/lib.lgp", "bytes");
  RunRows({
      {"[loadlibrary \"lib]", "", kErrorCannotOpenFile},
      {"[( savelibrary \"lib \"f \"g )]", "", kErrorCannotCreateFile},
      {"[loadlibrary \"nosuch]", "", kErrorCannotOpenFile},
  });
  EXPECT_EQ(testing::ReadWhole(Project("lib.lgp")), "bytes");
}

// The name lib gets its extension added, and LIB.LGP finds the same file: case does not matter and
// the extension is not added twice. The logged count is 2 because the file's own name is not among
// the operands.
TEST_F(LibraryFilesTest, LibrariesGoThroughTheProjectUnit) {
  InstallProjectFileService(&kProjects);
  RunRows({
      {"[( savelibrary \"lib \"f \"g )]", ""},
      {"[loadlibrary \"lib]", ""},
      {"[loadlibrary \"LIB.LGP]", ""},
  });
  EXPECT_EQ(testing::ReadWhole(Project("lib.lgp")), "f;g;");
  EXPECT_EQ(FakeProjects::loaded, "f;g;");
  EXPECT_EQ(FakeProjects::calls, (std::vector<std::string>{"save 2 0 0", "load 3 2038", "load 3 2038"}));
  EXPECT_EQ(CurrentProject.ProjectName.bytes(), "current.lgp") << "the project's name is put back";
}

TEST_F(LibraryFilesTest, SavingSwitchedOffAndMissingInputs) {
  InstallProjectFileService(&kProjects);
  LogoOptions.save = 0;
  RunRows({{"[( savelibrary \"lib \"f )]", "", kErrorSavingSourceOff}});
  // Saving must be on again here, or the switched-off error would hide the input errors that the
  // next rows look for.
  LogoOptions.save = 1;
  RunRows({{"[( savelibrary )]", "", kErrorTooFewInputs}, {"[( savelibrary [a] )]", "", kErrorNeedsPlainWord}});
  // All three refusals come before the service is called, so the log is empty and no file appears.
  EXPECT_TRUE(FakeProjects::calls.empty());
  EXPECT_FALSE(Exists(Project("lib.lgp")));
}

TEST_F(LibraryFilesTest, ProjectsTravelThroughTheClipboard) {
  InstallProjectFileService(&kProjects);
  clipboard.data[ClipboardFormat::kImageFile] = ByteString::Ascii("an image");
  Run("[( savelibrary \"clipboard \"f )]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(clipboard.data.at(ClipboardFormat::kProject).bytes(), "f;");
  EXPECT_EQ(clipboard.data.count(ClipboardFormat::kImageFile), 0u) << "the clipboard was emptied first";
  Run("[loadlibrary \"clipboard]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(FakeProjects::loaded, "f;");
  PasteProject();
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  CopyProject(0, false);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // The callers differ in the numbers they pass: loadlibrary gives flags 3 and mask 2038,
  // PasteProject 2 and 1250. CopyProject passes no names and flags 4, where savelibrary passes 0.
  EXPECT_EQ(FakeProjects::calls,
            (std::vector<std::string>{"save 1 0 0 clipboard", "load 3 2038", "load 2 1250", "save 0 0 4 clipboard"}));
  // Every temporary file is gone again.
  EXPECT_TRUE(std::filesystem::is_empty(RuntimeFolderPath()));
  // No project on the clipboard: the error names the clipboard.
  clipboard.data.clear();
  PasteProject();
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), ClipboardLocalName().bytes());
  ClearError();
  Run("[loadlibrary \"clipboard]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  // A clipboard that does not take the project is a failed save.
  clipboard.refuse = true;
  Run("[( savelibrary \"clipboard \"f )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
}

}  // namespace
}  // namespace tav
