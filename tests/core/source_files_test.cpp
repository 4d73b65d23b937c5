#include "core/codes/error_numbers.h"
#include "core/primitives/source_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "core/data/image_words.h"
#include "core/data/lists.h"
#include "core/heap/cell_layout.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/message_poll.h"
#include "core/names/workspace_names.h"
#include "tests/core/file_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace tav {
namespace {

using testing::Exists;
using testing::ReadWhole;

// A workspace with awkward words, long and continued lines, every kind of item.
constexpr const char* kAwkwardSource =
    "to sq :n\r\n"
    "output :n * :n\r\n"
    "end\r\n"
    "to long :a :b\r\n"
    "print [this line is long enough to be broken by the saved file at column seventy eight and "
    "more words]\r\n"
    "print (list \"a\\ b \"c\\[d \"3.0 \"\\;x \"\xD0iauli\xF8)\r\n"
    "if :a > :b [print \"bigger] ~\r\n"
    "  [print \"smaller]\r\n"
    "end\r\n"
    "make \"v [a [b [c]] \"d 1.5 \"\\[ \\]]\r\n"
    "make \"w \"a\\ word\r\n"
    "make \"n 3.14159265358979\r\n"
    "make \"e \"\r\n"
    "pprop \"p \"k [x y]\r\n"
    "pprop \"p \"k2 \"a\\ value\r\n";

class SourceFilesTest : public testing::FileTest {
 protected:
  // Everything the workspace holds, as `po` shows it.
  // Everything the workspace holds, as `po` shows it, but `long`: the line the saved file
  // broke at the width comes back as a recorded break.
  std::string Listing() { return Run("[po [sq :v :w :n :e \"p]]"); }
  Value Text(const char* name) { return GetRef(FindNameOfValue(MakeWord(ByteString::Ascii(name))), name_record::kProcedure); }
  void Load(const std::string& name) { Run("[load \"" + name + "]"); }
  std::string ProjectFile(const std::string& name) { return ReadWhole(Project(name)); }
};

TEST_F(SourceFilesTest, ARoundTripGivesBackEveryItem) {
  scratch.MakeFile("project/in.lgo", kAwkwardSource);
  Load("in");
  ASSERT_EQ(ErrorState.ErrorCode, 0) << output << ErrorState.ErrorCode << " " << testing::DescribeValue(ErrorState.ErrorDatum);
  const std::string before = Listing();
  Root longText(Text("long"));
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  Run("[save \"out]");
  ASSERT_EQ(ErrorState.ErrorCode, 0) << output;
  EraseWholeWorkspace();
  ASSERT_NE(Listing(), before);
  Load("out");
  ASSERT_EQ(ErrorState.ErrorCode, 0) << output;
  EXPECT_EQ(Listing(), before);
  Root loadedText(Text("long"));
  EXPECT_TRUE(ValuesEqual(loadedText, longText));
  // The file is a fixpoint: saving what was loaded writes the same bytes.
  Run("[save \"again]");
  EXPECT_EQ(ProjectFile("again.lgo"), ProjectFile("out.lgo"));
}

TEST_F(SourceFilesTest, TheFileIsWrittenAsTheFormatSays) {
  scratch.MakeFile("project/in.lgo", kAwkwardSource);
  Load("in");
  Run("[save \"out]");
  const std::string text = ProjectFile("out.lgo");
  // Procedures in name order, then variables, then property lists.
  size_t longAt = text.find("to long"), sqAt = text.find("to sq"), makeAt = text.find("make \"");
  size_t ppropAt = text.find("pprop \"p");
  EXPECT_LT(longAt, sqAt);
  EXPECT_LT(sqAt, makeAt);
  EXPECT_LT(makeAt, ppropAt);
  EXPECT_NE(text.find("to sq :n\r\n output :n * :n\r\nend\r\n\r\n"), std::string::npos) << text;
  // Every line ends with CR LF; a line broken at the width ends in " ~" and goes on after
  // a blank; an item starts beyond column 78 only at the start of a line.
  size_t start = 0, broken = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF";
    std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    std::string items = line;
    if (items.size() >= 2 && items.compare(items.size() - 2, 2, " ~") == 0) {
      ++broken;
      items.resize(items.size() - 2);
    }
    size_t lastItem = items.rfind(' ');
    if (lastItem != std::string::npos && lastItem > 0) {
      EXPECT_LE(lastItem, 78u) << line;
    }
    start = end + 2;
  }
  EXPECT_GE(broken, 2u) << "the long line and the recorded break: " << text;
  EXPECT_NE(text.find(" ~\r\n  [print \"smaller]"), std::string::npos) << "the recorded indentation";
}

TEST_F(SourceFilesTest, NamedItemsAreWrittenInTheOrderGiven) {
  scratch.MakeFile("project/in.lgo", kAwkwardSource);
  Load("in");
  Run("[( save \"part [:w sq] \"\"p )]");
  ASSERT_EQ(ErrorState.ErrorCode, 0) << testing::DescribeValue(ErrorState.ErrorDatum);
  EXPECT_EQ(ProjectFile("part.lgo"),
            "make \"w \"a\\ word\r\nto sq :n\r\n output :n * :n\r\nend\r\n\r\n"
            "pprop \"p \"k [x y]\r\npprop \"p \"k2 \"a\\ value\r\n");
  EXPECT_EQ(OperandCount(), 0);
}

TEST_F(SourceFilesTest, AppendAddsToTheEnd) {
  Define("f", "[[] [print 1]]");
  Define("g", "[[] [print 2]]");
  Run("[make \"x 1]");
  scratch.MakeFile("project/x.lgo", "print \"old\r\n");
  Run("[append \"x \"f]");
  EXPECT_EQ(ProjectFile("x.lgo"), "print \"old\r\nto f\r\n print 1\r\nend\r\n\r\n");
  // Without names only the procedures; a missing file is made.
  Run("[append \"new]");
  EXPECT_EQ(ProjectFile("new.lgo"), "to f\r\n print 1\r\nend\r\n\r\nto g\r\n print 2\r\nend\r\n\r\n");
}

TEST_F(SourceFilesTest, SavingSwitchedOffRefusesSaveButNotAppend) {
  Define("f", "[[] [print 1]]");
  LogoOptions.save = 0;
  Run("[( save \"x \"f \"g )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorSavingSourceOff);
  EXPECT_EQ(OperandCount(), 0);
  EXPECT_FALSE(Exists(Project("x.lgo")));
  Run("[append \"x \"f]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(Exists(Project("x.lgo")));
}

TEST_F(SourceFilesTest, AFailedSaveLeavesTheOldFileByteForByte) {
  const std::string old = "print \"old\r\n";
  scratch.MakeFile("project/x.lgo", old);
  scratch.MakeFile("plain");
  for (int i = 0; i < 40; ++i) Define("p" + std::to_string(i), "[[] [print [a line of some length]]]");
  {
    testing::FileSizeLimit limit(64);
    Run("[save \"x]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
    EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), Dos(Project("x.lgo")));
    Run("[append \"x]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  }
  EXPECT_EQ(ProjectFile("x.lgo"), old);
  // An error in the names is a failed save too.
  Run("[save \"x \"nosuch]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoProcedure);
  EXPECT_EQ(ProjectFile("x.lgo"), old);
  // A folder path that runs through a plain file.
  Run("[save \"" + Dos(scratch / "plain") + "\\x]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  // No file is left behind by any of them.
  std::string listing = Run("[print dir]");
  EXPECT_EQ(listing, "[x.lgo 12]\n");
}

TEST_F(SourceFilesTest, TargetsThatAreNoPlainFileAreRefusedAtOnce) {
  Define("f", "[[] [print 1]]");
  scratch.MakeFolder("project/folder.lgo");
  ASSERT_EQ(mkfifo(Project("pipe.lgo").c_str(), 0600), 0);
  auto started = std::chrono::steady_clock::now();
  for (const char* name : {"folder", "pipe"}) {
    Run(std::string("[save \"") + name + "]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile) << name;
    Run(std::string("[append \"") + name + "]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile) << name;
    Run(std::string("[load \"") + name + "]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile) << name;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "nothing waits";
}

TEST_F(SourceFilesTest, ACompanionFileTakesTheImages) {
  static ByteString written;
  static int calls = 0;
  static const ImageFileService service = {[](ByteString* file, Value images) {
    ++calls;
    if (file->empty()) file->appendAscii(std::string(2, '\0'));
    uint32_t count = CountOf(images);
    file->at(0) = static_cast<uint8_t>(file->at(0) + count);  // one "phase" an image
    written = *file;
    return true;
  }};
  InstallImageFileService(&service);
  Root image(EmptyImage());
  SetVariable(ByteString::Ascii("pic"), image);
  Run("[make \"n 1]");
  Run("[save \"x]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(ProjectFile("x.lgo").find("make \"pic loadimage \"* [1 0]\r\n"), std::string::npos);
  EXPECT_TRUE(Exists(Project("x.lgw")));
  EXPECT_EQ(LgwFileName(), DosName(Project("x.lgw")));
  // A companion of the file's own name would be written into the text being saved.
  Run("[save \"pic.lgw]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  EXPECT_FALSE(Exists(Project("pic.lgw")));
  InstallImageFileService(nullptr);
  // Without a writer of image files, the image is left out as before.
  Run("[save \"y]");
  EXPECT_EQ(ProjectFile("y.lgo"), "make \"n 1\r\n");
}

TEST_F(SourceFilesTest, TheClipboardIsATextFile) {
  testing::FakeClipboard clipboard;
  Define("f", "[[] [print 1]]");
  Run("[save \"clipboard]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(console.clipboard.bytes(), "to f\r\n print 1\r\nend\r\n\r\n");
  EXPECT_TRUE(SourceFileName().empty()) << "the clipboard is no current file";
  EraseWholeWorkspace();
  console.clipboard = ByteString::Ascii("to g\nprint \"pasted\nend\nprint \"run\n");
  Run("[load \"i\xF0karpin\xEB]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Run("[g]"), "pasted\n");
  // Nothing to save leaves the clipboard as it was; an empty clipboard loads nothing.
  EraseWholeWorkspace();
  Run("[save \"CLIPBOARD]");
  EXPECT_EQ(console.clipboard.bytes(), "to g\nprint \"pasted\nend\nprint \"run\n");
  console.clipboard.clear();
  EXPECT_EQ(Run("[load \"clipboard]"), "");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(SourceFilesTest, LoadingRunsTheLinesUntilAnError) {
  scratch.MakeFile("project/x.lgo",
                   "print \"one\r\nto f\r\nprint \"f\r\nend\r\nprint nosuch.value\r\nprint \"never\r\n");
  EXPECT_EQ(Run("[load \"x]"), "one\n");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoProcedure);
  EXPECT_FALSE(TextIo.InputFromFile);
  EXPECT_EQ(Run("[f]"), "f\n") << "the definition before the error stays";
  EXPECT_EQ(Folders.LoadFolder, DosName(scratch / "project"));
  EXPECT_EQ(SourceFileName(), DosName(Project("x.lgo")));
  EXPECT_EQ(LgwFileName(), DosName(Project("x.lgw")));
  Run("[load \"nosuch]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  EXPECT_EQ(testing::DescribeValue(ErrorState.ErrorDatum), Dos(Project("nosuch.lgo")));
}

TEST_F(SourceFilesTest, AwkwardFilesLoad) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* output;
  };
  const std::string megabyte(1 << 20, 'x');
  const Case cases[] = {
      {"lf", "to f\nprint \"lf\nend\nf\n", "lf\n"},
      {"no end", "to f\r\nprint \"open\r\n", ""},
      {"cp1257", "print \"\xD0iauli\xF8\r\n", "\xD0iauli\xF8\n"},
      // The reader parts words at a NUL: the loading stops at the unknown "b".
      {"nul", std::string("print \"a\0b\r\nprint \"never\r\n", 27), ""},
      // A line keeps its first 9999 characters; the rest of it is dropped.
      {"long", "make \"w \"" + megabyte + "\r\nprint count :w\r\n", "9990\n"},
      {"end outside", "end\r\nprint \"never\r\n", ""},
  };
  for (const Case& c : cases) {
    scratch.MakeFile("project/case.lgo", c.bytes);
    std::string shown = Run("[load \"case]");
    EXPECT_EQ(shown, c.output) << c.name;
    EXPECT_FALSE(TextIo.InputFromFile) << c.name;
  }
  // The file that ended inside a definition still defined it.
  scratch.MakeFile("project/case.lgo", "to h\r\nprint \"open\r\n");
  Run("[load \"case]");
  EXPECT_EQ(Run("[h]"), "open\n");
  scratch.MakeFile("project/case.lgo", "end\r\n");
  Run("[load \"case]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEndOutsideDefinition);
}

TEST_F(SourceFilesTest, AnEndOutsideADefinitionIsNamedByItsOwnWord) {
  // Not by the name of `load` that read the line, nor by the call that ran it.
  scratch.MakeFile("project/case.lgo", "print \"one\r\nEnd\r\n");
  EXPECT_EQ(Run("[catch \"error [load \"case] show item 5 error]"), "one\nEnd\n");
  EXPECT_EQ(Run("[catch \"error [run [end]] show item 5 error]"), "end\n");
  Run("[load \"case]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEndOutsideDefinition);
  EXPECT_EQ(ErrorState.ErrorText, ByteString::Ascii("End"));
}

// The peak and the present resident memory of this process, in kB, from the kernel.
long MemoryOfSelf(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field) + 1));
  }
  return -1;
}

TEST_F(SourceFilesTest, AFileWithoutLineEndsCostsNoMoreMemoryThanALine) {
  // 160 MB of NULs (a sparse file): one line, never held whole.
  constexpr off_t kSize = off_t{160} << 20;
  const std::string path = Project("flat.lgo");
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, kSize), 0);
  close(fd);
  // Measured in a child, whose peak starts at what it has now.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const long before = MemoryOfSelf("VmRSS:");
    Run("[load \"flat]");
    const long grown = MemoryOfSelf("VmHWM:") - before;
    _exit(ErrorState.ErrorCode == 0 && before > 0 && grown < (32 << 10) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  // What follows the first 9999 characters of a line is dropped with it.
  scratch.MakeFile("project/case.lgo", "make \"w \"" + std::string(20000, 'x') + " print \"lost\r\nprint count :w\r\n");
  EXPECT_EQ(Run("[load \"case]"), "9990\n");
}

TEST_F(SourceFilesTest, AFileThatLoadsAnotherIsRefused) {
  scratch.MakeFile("project/inner.lgo", "print \"inner\r\n");
  scratch.MakeFile("project/outer.lgo", "print \"outer\r\nload \"inner\r\nprint \"after\r\n");
  EXPECT_EQ(Run("[load \"outer]"), "outer\n");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorLoadWhileLoading);
  EXPECT_FALSE(TextIo.InputFromFile);
}

TEST_F(SourceFilesTest, StopEndsALoadOfDefinitions) {
  scratch.MakeFile("project/x.lgo", "to f\r\nprint 1\r\nend\r\nto g\r\nprint 2\r\nend\r\n");
  RequestStop();
  Run("[load \"x]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_FALSE(TextIo.InputFromFile);
  ClearStopRequest();
  EXPECT_EQ(Run("[print defined? \"g]"), "false\n");
}

TEST_F(SourceFilesTest, DefinitionsAreAnnouncedOnlyWhenLoadIsTyped) {
  scratch.MakeFile("project/x.lgo", "to f\r\nprint 1\r\nend\r\n");
  NoteRunState(kRunRunning);  // as the top-level loop has it while a line runs
  std::string typed = Run("[load \"x]");
  EXPECT_NE(typed.find("f"), std::string::npos) << typed;
  Define("loader", "[[] [load \"x]]");
  EXPECT_EQ(Run("[loader]"), "");
  NoteRunState(kRunStarting);
  EXPECT_EQ(Run("[load \"x]"), "");
}

}  // namespace
}  // namespace tav
