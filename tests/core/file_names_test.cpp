/*
 * Checks how file names are completed, tested and resolved, with names in the program's backslash
 * form and files in a scratch folder. Completion is pure text work on made-up paths, while the
 * tests of files and of the clipboard name touch the disk. The functions rewrite the name they are
 * given, so each case starts from a fresh copy. Failures come back as status numbers or through
 * ErrorState.
 */
#include "core/primitives/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "platform/temp_files.h"
#include "tests/core/file_fixture.h"

namespace tav {
namespace {

using testing::Exists;

class FileNamesTest : public testing::FileTest {};

// One completion: the name as typed, the folder and extension to complete it with, and the full
// name expected.
struct CompletionCase {
  const char* name;
  const char* folder;
  const char* extension;
  const char* completed;
};

// Each ".." takes one folder away: from C:\LOGO\WORK two of them reach C:\, and a third changes
// nothing. A leading % becomes the program folder, in the name or in the folder. The extension is
// added when the last part has none, so abc.txt keeps its own while sub.d\abc gets .lgo.
TEST_F(FileNamesTest, CompletionAgainstAFolder) {
  Folders.ProgramFolder = ByteString::Ascii("C:\\PROG");
  const CompletionCase cases[] = {
      {"abc", "C:\\LOGO\\WORK", ".lgo", "C:\\LOGO\\WORK\\abc.lgo"},
      {"..\\abc", "C:\\LOGO\\WORK", ".lgo", "C:\\LOGO\\abc.lgo"},
      {"..\\..\\abc", "C:\\LOGO\\WORK", ".lgo", "C:\\abc.lgo"},
      {"..\\..\\..\\abc", "C:\\LOGO\\WORK", ".lgo", "C:\\abc.lgo"},  // never above the root
      {"..", "C:\\LOGO\\WORK", "", "C:\\LOGO"},
      {"abc.txt", "C:\\LOGO\\WORK", ".lgo", "C:\\LOGO\\WORK\\abc.txt"},
      {"A:abc", "C:\\LOGO\\WORK", ".lgo", "A:abc.lgo"},
      {"\\abc", "C:\\LOGO\\WORK", ".lgo", "\\abc.lgo"},
      {"sub.d\\abc", "C:\\LOGO\\WORK", ".lgo", "C:\\LOGO\\WORK\\sub.d\\abc.lgo"},
      {"%\\demo\\x", "C:\\LOGO\\WORK", ".lgo", "C:\\PROG\\demo\\x.lgo"},
      {"x", "%\\image", ".lgw", "C:\\PROG\\image\\x.lgw"},
      {"abc\\", "C:\\LOGO\\WORK", "", "C:\\LOGO\\WORK\\abc"},
      {"a\\\\\\b", "C:\\LOGO\\WORK", "", "C:\\LOGO\\WORK\\a\\b"},
      {"", "C:\\LOGO\\WORK", "", "C:\\LOGO\\WORK"},
      {"sub/x", "\\home\\u", ".lgo", "\\home\\u\\sub/x.lgo"},
      {"/tmp/x", "\\home\\u", ".lgo", "/tmp/x.lgo"},
  };
  for (const CompletionCase& c : cases) {
    ByteString name = ByteString::Ascii(c.name);
    CompletePath(name, ByteString::Ascii(c.folder), c.extension);
    EXPECT_EQ(name.bytes(), c.completed) << c.name << " in " << c.folder;
  }
}

TEST_F(FileNamesTest, ImageNamesAndExtensions) {
  Folders.CurrentFolder = ByteString::Ascii("C:\\W");
  Folders.ScreenFolder = ByteString::Ascii("C:\\W\\screen");
  SetImageFolderReference(&Folders.ScreenFolder);
  // A name with # and digits goes to the current folder as .lgp, a plain one to the image folder
  // as .bmp. At most four digits are kept: "#123456x" becomes #1234 followed by the path of x. A
  // number with no name stays as it is.
  const std::pair<const char*, const char*> images[] = {
      {"#12pic", "#12C:\\W\\pic.lgp"}, {"pic", "C:\\W\\screen\\pic.bmp"}, {"#3", "#3"}, {"#123456x", "#1234C:\\W\\x.lgp"},
  };
  for (const auto& [given, completed] : images) {
    ByteString name = ByteString::Ascii(given);
    CompleteImageFileName(name);
    EXPECT_EQ(name.bytes(), completed) << given;
  }
  EXPECT_TRUE(HasExtension(ByteString::Ascii("c:\\x\\A.lgp"), ".LGP"));
  // The dot belongs to the folder x.y, not to the file, so there is no extension.
  EXPECT_FALSE(HasExtension(ByteString::Ascii("c:\\x.y\\a"), ".LGP"));
  EXPECT_TRUE(HasExtension(ByteString::Ascii("LGW-1-ABCDEFGH.tmp"), ".TMP"));
  EXPECT_EQ(CompanionName(ByteString::Ascii("x.lgo")).bytes(), "x.lgw");
}

TEST_F(FileNamesTest, TestsOnFiles) {
  scratch.MakeFile("project/file.lgo", "x");
  scratch.MakeFolder("project/folder.lgo");
  // A pipe without a writer: an ordinary blocking open for reading would wait here, so the status
  // has to come without one.
  ASSERT_EQ(mkfifo(Project("pipe").c_str(), 0600), 0);
  scratch.MakeFile("plain");
  struct Case {
    std::string name;
    int openStatus;
  };
  // Status 2 means that nothing is there, which includes a path leading through a plain file.
  // Status 1 covers what exists but is no ordinary file, and names that are empty or contain a
  // zero byte.
  const Case cases[] = {
      {Dos(Project("file.lgo")), 0},
      {Dos(Project("FILE.LGO")), 0},  // found whatever its case
      {Dos(Project("missing")), 2},
      {Dos(Project("folder.lgo")), 1},
      {Dos(Project("pipe")), 1},
      {Dos(scratch / "plain") + "\\x", 2},
      {Dos(Project("file.lgo")) + std::string(1, '\0') + "x", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileOpenStatus(ByteString(c.name)), c.openStatus) << c.name;
    EXPECT_EQ(FileExists(ByteString(c.name)), c.openStatus == 0) << c.name;
  }
  // A folder and a pipe are refused with 5 and a missing file gives 2. The file goes even when
  // named in another case, and the folder must still be there afterwards.
  EXPECT_EQ(RemoveFile(ByteString(Dos(Project("folder.lgo")))), 5);
  EXPECT_EQ(RemoveFile(ByteString(Dos(Project("pipe")))), 5);
  EXPECT_EQ(RemoveFile(ByteString(Dos(Project("missing")))), 2);
  EXPECT_EQ(RemoveFile(ByteString(Dos(Project("FILE.lgo")))), 0);
  EXPECT_FALSE(Exists(Project("file.lgo")));
  EXPECT_TRUE(Exists(Project("folder.lgo")));
}

TEST_F(FileNamesTest, TheClipboardNameIsATemporaryFile) {
  // Has to outlive the calls below, since its destructor takes the clipboard service away again.
  testing::FakeClipboard clipboard;
  clipboard.data[ClipboardFormat::kProject] = ByteString::Ascii("project bytes");
  for (const char* given : {"clipboard", "CLIPBOARD", "i\xF0karpin\xEB", "I\xD0KARPIN\xCB"}) {
    ByteString name = ByteString::Ascii(given);
    // True means that the name was the clipboard's, in either language and either case. The name
    // is then replaced by that of a temporary file holding the bytes of the format asked for.
    ASSERT_TRUE(ResolveFileName(name, Folders.CurrentFolder, ".lgp", "LGP", ClipboardFormat::kProject)) << given;
    EXPECT_EQ(ErrorState.ErrorCode, 0);
    std::string host = HostFileName(name);
    EXPECT_EQ(testing::ReadWhole(host), "project bytes");
    EXPECT_TRUE(IsOwnTempFile(host));
    EXPECT_TRUE(DeleteTempFile(host));
  }
  // Nothing in the format: the file is made, and the error names the clipboard.
  ByteString name = ByteString::Ascii("clipboard");
  // The answer is true even though the format is empty, so a caller must look at ErrorState as
  // well as at the result.
  EXPECT_TRUE(ResolveFileName(name, Folders.CurrentFolder, ".lgw", "LGW", ClipboardFormat::kImageFile));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), "I\xD0KARPIN\xCB");
  DeleteTempFile(HostFileName(name));
  ClearError();
  // Any other name is completed.
  ByteString other = ByteString::Ascii("clip");
  EXPECT_FALSE(ResolveFileName(other, ByteString::Ascii("C:\\X"), ".lgo", "LGO"));
  EXPECT_EQ(other.bytes(), "C:\\X\\clip.lgo");
}

TEST_F(FileNamesTest, WithoutARuntimeFolderTheClipboardHasNoFile) {
  testing::ScratchFolder open;
  chmod(open.path().c_str(), 0777);  // a folder others may write is refused
  testing::ScopedEnvironment base("XDG_RUNTIME_DIR", open.path().c_str());
  testing::ScopedEnvironment temp("TMPDIR", (open / "missing").c_str());
  // SetUp has already chosen a runtime folder, so the choice is made again under the two changed
  // variables.
  EstablishRuntimeFolder();
  ByteString name = ByteString::Ascii("clipboard");
  // The checks apply when no folder could be found; if one was still established, the clipboard
  // has a place for its file and the error does not arise.
  if (RuntimeFolderPath().empty()) {
    EXPECT_TRUE(ResolveFileName(name, Folders.CurrentFolder, ".lgo", "LGW"));
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotMakeClipboardFile);
    EXPECT_EQ(ErrorState.ErrorText, ClipboardLocalName());
  }
}

}  // namespace
}  // namespace tav
