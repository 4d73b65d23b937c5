/*
 * Runs instruction lists through the file, bit, program and window primitives and compares the
 * printed text and error numbers with the expected ones. The tests work in a scratch folder tree,
 * so erased files and started programs leave real traces to check. For windows, lessons and the
 * editor a test installs a table of callbacks that record what they were given, and puts nullptr
 * back at its end. The rows of a table share state and depend on their order.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/primitives/file_primitives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/heap/error_state.h"
#include "core/services/desk_window_services.h"
#include "core/services/window_place_services.h"
#include "tests/core/file_fixture.h"

namespace tav {
namespace {

using testing::Exists;

class FilePrimitivesTest : public testing::FileTest {};

TEST_F(FilePrimitivesTest, DirListsFoldersFirstThenByExtensionAndName) {
  // The five characters give the size 5 in the listings. Zeta.LGP must come out in lower case, and
  // .hidden.lgo must not appear.
  for (const char* f : {"b.lgo", "a.lgo", "c.lgp", "Zeta.LGP", "noext", ".hidden.lgo", "a.txt"})
    scratch.MakeFile(std::string("project/") + f, "12345");
  // 70000 is above 65535, so the listing proves that a size is not cut to 16 bits.
  scratch.MakeFile("project/big.lgp", std::string(70000, 'x'));
  scratch.MakeFolder("project/sub");
  scratch.MakeFolder("project/Older");
  scratch.MakeFolder("project/.git");
  scratch.MakeFile("project/sub/inner.lgp", "1");
  // Plain dir gives files alone, by extension and then name: noext has no extension and leads,
  // then lgo, lgp and txt. Folders show with size 0. Two patterns give one list sorted as a whole,
  // and a folder that does not exist gives an empty list, not an error.
  RunRows({
      {"[show dir]", "[[noext 5][a.lgo 5][b.lgo 5][big.lgp 70000][c.lgp 5][zeta.lgp 5][a.txt 5]]\n"},
      {"[show ( dir \"< )]", "[[older 0][sub 0]]\n"},
      {"[show ( dir \"*.lgo )]", "[[a.lgo 5][b.lgo 5]]\n"},
      {"[show ( dir \"? )]", "[[c.lgp 5]]\n"},
      {"[show ( dir \"sub\\\\* \"?.lgo )]", "[[a.lgo 5][b.lgo 5][inner.lgp 1]]\n"},
      {"[show ( dir \"nosuch\\\\* )]", "[]\n"},
      {"[show ( dir [a] )]", "", kErrorNeedsPlainWord},
  });
}

TEST_F(FilePrimitivesTest, EraseFileAndFileExists) {
  scratch.MakeFile("project/x.lgo", "print 1\r\n");
  // A folder that bears the default extension: "f leads to f.lgo, which exists but is no file, so
  // file? must say false and erasefile must leave it alone.
  scratch.MakeFolder("project/f.lgo");
  RunRows({
      {"[print file? \"x]", "true\n"},
      {"[print file? \"X.LGO]", "true\n"},
      {"[print file? \"nosuch]", "false\n"},
      {"[print file? \"f]", "false\n"},
      {"[erasefile \"nosuch]", "", kErrorCannotOpenFile, "nosuch"},
      {"[erasefile \"f]", "", kErrorCannotOpenFile, "f"},
      {"[erasefile \"x]", ""},
      {"[print file? \"x]", "false\n"},
      {"[erasefile \"]", "", kErrorEmptyWord},
  });
  EXPECT_TRUE(Exists(Project("f.lgo")));
}

TEST_F(FilePrimitivesTest, BitOperations) {
  // In binary 12 is 1100 and 10 is 1010, hence 1000 = 8, 1110 = 14 and 0110 = 6. Operands run from
  // 0 to 65535. Without inputs .or gives 0 and .and gives 65535, the values that would leave a
  // further operand unchanged.
  RunRows({
      {"[print .and 12 10]", "8\n"},
      {"[print .or 12 10]", "14\n"},
      {"[print .xor 12 10]", "6\n"},
      {"[print .not 0]", "65535\n"},
      {"[print ( .and 65535 255 15 )]", "15\n"},
      {"[print ( .or )]", "0\n"},
      {"[print ( .and )]", "65535\n"},
      {"[print .and 70000 1]", "", kErrorOutOfRange, "[0 65535 70000]"},
      {"[print .xor 1 -1]", "", kErrorOutOfRange},
      {"[( ignore 1 [2] \"three )]", ""},
  });
}

TEST_F(FilePrimitivesTest, TheFailingPrimitiveIsRecordedAndUnknownCodesSaySo) {
  Run("[print .and 70000 1]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeDotAnd);
  ClearError();
  // The empty run leaves the output empty, so the question marks below come from the direct
  // dispatch of code 63.
  EXPECT_EQ(Run("[]"), "");
  DispatchFilePrimitive(63, 0);
  EXPECT_EQ(output, "??????\n");
}

TEST_F(FilePrimitivesTest, RunProgramStartsWithAnArgumentVector) {
  // The program starts in the project folder; the quoted argument stays one.
  Run("[print ( runprogram [touch \"a b\" c] 2 ) > 31]");
  // As with WinExec on Windows, a result above 31 means the program was started; the rows below
  // expect 2, file not found.
  EXPECT_EQ(output, "true\n");
  // The program runs on its own, so its files may appear after the primitive has returned. The
  // loop polls for both and gives up after ten seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((!Exists(Project("a b")) || !Exists(Project("c"))) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(Exists(Project("a b")));
  EXPECT_TRUE(Exists(Project("c")));
  EXPECT_FALSE(Exists(Project("a")));
  RunRows({
      {"[print runprogram \"no.such.program.here]", "2\n"},
      {"[print runprogram \"]", "2\n"},
      {"[print ( runprogram \"true 5 )]", "", kErrorOutOfRange},
      // A name with ";" is a file name, never a command of a shell.
      {"[print runprogram [true;touch injected]]", "2\n"},
  });
  EXPECT_FALSE(Exists(Project("injected")));
}

// The main window's place as a test keeps it: the caption stays unless a title is given.
WindowPlace gPlace;
int gMaximized = 0;
const MainWindowPlaceService kPlace = {[] { return gPlace; },
                                       [](const WindowPlace& p) {
                                         // Picked before the assignment overwrites gPlace, because
                                         // a place without a title must keep the old caption.
                                         ByteString title = p.hasTitle ? p.title : gPlace.title;
                                         gPlace = p;
                                         gPlace.title = title;
                                         gPlace.hasTitle = true;
                                       },
                                       [] { ++gMaximized; }};

TEST_F(FilePrimitivesTest, TheMainWindowsPlace) {
  InstallMainWindowPlaceService(&kPlace);
  gPlace = WindowPlace{};
  RunRows({
      {"[setlogosize [10 20 640 480]]", ""},
      {"[show logosize]", "[10 20 640 480 0 []]\n"},
      {"[setlogosize [1 2 3 4 2 [My title]]]", ""},
      {"[show logosize]", "[1 2 3 4 2 [My title]]\n"},
      {"[setlogosize [0 0 640 480 5]]", ""},
      {"[show logosize]", "[-4 -42 1032 814 0 [My title]]\n"},
      {"[setlogosize []]", ""},
      {"[setlogosize [1 2 3]]", "", kErrorBadItemCount, "[1 2 3]"},
      {"[setlogosize [1 2 3 40000]]", "", kErrorOutOfRange, "[-32767 32767 40000]"},
      {"[setlogosize [1 2 3 4 6]]", "", kErrorOutOfRange},
      {"[setlogosize \"x]", "", kErrorNeedsList},
  });
  EXPECT_EQ(gMaximized, 1);
  EXPECT_TRUE(gPlace.hasTitle);
  // The last place accepted was given with code 5, yet it is stored as a normal window, as the 0
  // in its listing shows. The refused rows after it changed nothing.
  EXPECT_EQ(gPlace.showCommand, kShowNormal);
  InstallMainWindowPlaceService(nullptr);
}

TEST_F(FilePrimitivesTest, TheButtonsWindowsPlaceAndLessons) {
  // Static, so that the lambdas below can write to them without a capture.
  static ByteString opened;
  static bool withLayout = false;
  static const LessonWindowService lessons = {
      [](const ByteString& name, const LessonLayout* layout) {
        opened = name;
        withLayout = layout != nullptr;
      },
      [](const ByteString*) {}};
  InstallLessonWindowService(&lessons);
  scratch.MakeFile("problem/one.txt", "lesson\r\n");
  RunRows({
      {"[setbuttonssize [5 6 70 80 [Buttons]]]", ""},
      {"[show buttonssize]", "[5 6 70 80 [Buttons]]\n"},
      {"[setbuttonssize [5 6 70]]", "", kErrorBadItemCount},
      {"[setbuttonssize []]", ""},
      {"[show buttonssize]", "[0 0 0 0]\n"},
      {"[loadproblem \"nosuch]", "", kErrorCannotOpenFile},
      {"[( loadproblem \"one [0 0 300 200] )]", "", kErrorBadItemCount, "[0 0 300 200]"},
      {"[( loadproblem \"one [0 0 300 200 4] )]", "", kErrorOutOfRange},
      {"[( loadproblem \"one [0 0 300 200 1] )]", ""},
      {"[closeproblem []]", ""},
  });
  // Of the four loadproblem rows the last alone is accepted, so both values come from it: a layout
  // needs five items, and a fifth item of 4 is out of range while 1 is not.
  EXPECT_EQ(opened, DosName(scratch / "problem/one.txt"));
  EXPECT_TRUE(withLayout);
  InstallLessonWindowService(nullptr);
}

TEST_F(FilePrimitivesTest, EditFileAndScreenPoints) {
  static ByteString edited = ByteString::Ascii("none");
  static const FileEditorService editor = {[](const ByteString& name) { edited = name; },
                                           [] { return ByteString::Ascii("default"); }};
  InstallFileEditorService(&editor);
  Run("[editfile \"notes]");
  EXPECT_EQ(edited, DosName(Project("notes.lgo")));
  Run("[editfile []]");
  // An empty list makes the editor service supply the name, which then gets the same extension and
  // folder as a name typed in.
  EXPECT_EQ(edited, DosName(Project("default.lgo")));
  Run("[( editfile )]");
  // The name was default.lgo before this run, so an empty one proves that the callback was reached
  // again.
  EXPECT_TRUE(edited.empty());
  InstallFileEditorService(nullptr);
  // Without a graphics window the centre lies at the screen's top-left corner.
  RunRows({
      {"[show .windowspos [10.7 -20.2]]", "[10 20]\n"},
      {"[show .windowspos []]", "[0 0]\n"},
      {"[show .windowspos [1]]", "", kErrorNeedsPair},
      {"[setmousepos [1 2]]", ""},
  });
}

}  // namespace
}  // namespace tav
