// The lesson window on real files: its place, size and caption from the header or from
// `loadproblem`, the cascade, painting with pictures and image lines at their places,
// scrolling, a file that changes or goes, bad files, closing, and the lesson list of F8.

#include <QImage>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/folders.h"
#include "frame/cascade_positions.h"
#include "frame/lesson_chooser.h"
#include "frame/lesson_commands.h"
#include "frame/lesson_window.h"
#include "frame/menu_commands.h"
#include "frame/picture_service.h"
#include "frame/text_window.h"
#include "platform/backed_widget.h"
#include "platform/host_path.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

namespace fs = std::filesystem;

// The top byte is alpha, so a pixel compared with these whole values must be opaque as well.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// Pictures as the graphics unit gives them: BMP files through Qt's reader, and image
// files whose phases are blue blocks of 10 x 12 (as many as asked, at most 3).
std::unique_ptr<Bitmap> LoadTestBitmap(const ByteString& name) {
  // QImage does not throw on a missing or unreadable file but comes back null, which is passed on
  // as no picture.
  QImage image(QString::fromStdString(HostPath(name)));
  return image.isNull() ? nullptr : Bitmap::FromImage(image, BitmapKind::Colour);
}

// Only the file's presence matters, not its contents, and `first` is not used. A missing file sets
// the error and gives an empty value.
Value ReadTestImage(const ByteString& name, int first, int count) {
  if (!fs::exists(HostPath(name))) {
    SetError(kErrorCannotOpenFile);
    return Value();
  }
  // Rooted because every further phase is made on the interpreter's heap while the earlier ones
  // are held only by this list.
  RootedList phases;
  for (int i = 0; i < std::min(count, 3); ++i) {
    std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(10, 12);
    colour->Fill(Rgb(0, 0, 255));
    phases.push_back(MakePhase(std::move(colour), nullptr, 0, 0, 10, 12));
  }
  return MakeImage(phases);
}

void NoFaces(const Bitmap&, int, int, std::unique_ptr<Bitmap>*, std::unique_ptr<Bitmap>*) {}

ByteString NoShapeName(const ByteString&) { return ByteString(); }

// Installed by address, so it lives at namespace scope and outlasts each test.
const PictureService kTestPictures = {LoadTestBitmap, ReadTestImage, NoShapeName, NoFaces, nullptr, nullptr};

class LessonWindowTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    // The process number keeps test programs running side by side out of each other's folder.
    // Tests in one process share the name, so it is emptied before use.
    folder_ = fs::temp_directory_path() / ("tavlessons-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    savedFolder_ = Folders.ProblemFolder;
    Folders.ProblemFolder = DosName(folder_.string());
    InstallPictureService(&kTestPictures);
    // The size is that of the offscreen screen. The places the tests expect, from 379,295 on,
    // follow from this table.
    BuildCascadeTable(1024, 768, 40);
  }
  void TearDown() override {
    InstallPictureService(nullptr);
    Folders.ProblemFolder = savedFolder_;
    InterpreterFrameTest::TearDown();
    // The folder goes last, after the windows, because painting a lesson reads its file again.
    fs::remove_all(folder_);
  }

  // Writes a lesson file (UTF-8 text in the program's code page) and answers its name.
  ByteString Write(const std::string& file, const std::string& utf8) {
    // Converted before writing and written in binary mode, so the line ends and the code page's
    // bytes reach the file just as the test gives them.
    ByteString bytes = FromUtf8(utf8);
    std::ofstream out(folder_ / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Name(file);
  }
  ByteString Name(const std::string& file) { return DosName((folder_ / file).string()); }

  // Null when the lesson cannot be opened. Otherwise the window has been shown and its waiting
  // messages handled on return.
  ProblemWindow* Open(const ByteString& name, const LessonGeometry* given = nullptr) {
    ProblemWindow* window = ProblemWindow::Create(main_, name, given);
    if (window != nullptr) window->Show(true);
    Pump();
    return window;
  }
  static platform::BackedWidget* View(ProblemWindow* window) {
    // The drawing surface is found by its type among all descendants, at whatever depth it sits;
    // the first match is taken.
    for (QWidget* child : window->Widget()->findChildren<QWidget*>())
      if (auto* view = dynamic_cast<platform::BackedWidget*>(child)) return view;
    return nullptr;
  }
  // Paints the whole client now.
  static QImage Painted(ProblemWindow* window) {
    // The backing holds what the last paint drew, so it is read only after a forced one.
    RepaintWindowNow(window);
    return View(window)->Backing();
  }
  int LessonWindows() {
    int n = 0;
    // A window that is closing can still be among the children until its messages are handled, so
    // it is not counted.
    for (LogoWindow* child : main_->Children())
      if (auto* lesson = dynamic_cast<ProblemWindow*>(child); lesson != nullptr && !lesson->Closing()) ++n;
    return n;
  }

  fs::path folder_;
  ByteString savedFolder_;
};

// Cells are 8 x 15. With the thin border of "!" 60 by 20 of them make an outer size of 2 + 480 + 4
// = 486 by 2 + 300 + 19 = 321.
TEST_F(LessonWindowTest, TheHeaderGivesPlaceSizeCaptionAndFrame) {
  ProblemWindow* w = Open(Write("fixed.txt", "#!%60,20,0,0 Titulas\r\nTekstas"));
  ASSERT_NE(w, nullptr);
  // The text's margin at both sides: half a cell.
  EXPECT_EQ(w->OuterRect(), QRect(0, 0, 2 + 60 * 8 + 4, 2 + 20 * 15 + 20 - 1));
  EXPECT_EQ(ToUtf8(w->Caption()), "Titulas");
  EXPECT_TRUE(w->Fixed());
  EXPECT_TRUE(w->NoSizingBorder());
  // The "%" of the header takes Move out of the system menu, but a fixed lesson can still be
  // closed.
  EXPECT_FALSE(w->SysMenu().Has(platform::kScMove));
  EXPECT_TRUE(w->SysMenu().Has(platform::kScClose));
  // The client shows the columns and rows asked for.
  EXPECT_EQ(View(w)->width(), 60 * 8 + 4);
  EXPECT_EQ(View(w)->height(), 20 * 15);
  EXPECT_EQ(w->Widget()->objectName(), QStringLiteral("TUwindow"));
}

TEST_F(LessonWindowTest, APlainFirstLineOpensFiftyByFifteenAtTheCascade) {
  // Makes the next lesson without a place of its own take the first cascade position, whatever was
  // opened before.
  ResetCascade();
  ProblemWindow* first = Open(Write("a.txt", "Pirmoji\r\n"));
  ProblemWindow* second = Open(Write("b.txt", "#, Antroji\r\n"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // With the sizing border, 8 pixels in all, the default 50 by 15 cells come to 412 x 252.
  EXPECT_EQ(first->OuterRect(), QRect(379, 295, 8 + 50 * 8 + 4, 8 + 15 * 15 + 20 - 1));
  EXPECT_EQ(second->OuterRect().topLeft(), QPoint(379 + 22, 295 + 22));
  EXPECT_EQ(ToUtf8(first->Caption()), "Pirmoji");
  EXPECT_EQ(ToUtf8(second->Caption()), "Antroji");
  EXPECT_EQ(CascadePositionCount(), 10);
  // No caption: "Užduotis" and the file's name.
  ProblemWindow* unnamed = Open(Write("c.txt", "#40,5\r\n"));
  EXPECT_EQ(ToUtf8(unnamed->Caption()), "Užduotis c.txt");
}

TEST_F(LessonWindowTest, ArrangingSendsTheLessonsToTheCascade) {
  ProblemWindow* a = Open(Write("a.txt", "#20,5,0,0 A\r\n"));
  ProblemWindow* b = Open(Write("b.txt", "#20,5,50,50 B\r\n"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both lessons opened at places from their headers. The cascade is reset afterwards, so that the
  // arranging is expected to begin at 379,295.
  ResetCascade();
  platform::SendMessage(main_, platform::kWmCommand, kCmdArrangeWindows);
  EXPECT_EQ(a->OuterRect().topLeft(), QPoint(379, 295));
  EXPECT_EQ(b->OuterRect().topLeft(), QPoint(401, 317));
  // Arranging moves without resizing: 20 by 5 cells stay 172 x 102.
  EXPECT_EQ(a->OuterRect().size(), QSize(8 + 20 * 8 + 4, 8 + 5 * 15 + 20 - 1));
}

TEST_F(LessonWindowTest, AWindowPastTheScreensEdgeComesBack) {
  ProblemWindow* w = Open(Write("wide.txt", "#126,10,900,700\r\n"));
  ASSERT_NE(w, nullptr);
  const QRect r = w->OuterRect();
  // 8 + 1008 + 4 = 1020 pixels, so from 900 the window must move left to 4 to fit in 1024. QRect's
  // bottom is the last row inside, hence 767 on a screen 768 high.
  EXPECT_EQ(r.width(), 8 + 126 * 8 + 4);
  EXPECT_EQ(r.left(), 1024 - r.width());
  EXPECT_EQ(r.bottom(), 767);
}

TEST_F(LessonWindowTest, LoadproblemLaysOutOpensOnceAndCloses) {
  Write("pamoka.txt", "#50,15 Pamoka\r\nTekstas");
  Ok("[loadproblem \"pamoka]");
  // The extension may be left out and case does not count, so both calls name one lesson and leave
  // one window.
  Ok("[loadproblem \"PAMOKA.TXT]");
  Pump();
  EXPECT_EQ(LessonWindows(), 1);
  // The list is left, top, columns, rows and a number for the frame, where 3 gives both the fixed
  // place and the thin border. 30 by 5 cells come to 246 x 96.
  Ok("[( loadproblem \"pamoka [10 20 30 5 3] )]");
  Pump();
  ASSERT_EQ(LessonWindows(), 1);
  ProblemWindow* w = FindProblemWindow(main_, Name("pamoka.txt"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->OuterRect(), QRect(10, 20, 2 + 30 * 8 + 4, 2 + 5 * 15 + 20 - 1));
  EXPECT_TRUE(w->Fixed());
  EXPECT_TRUE(w->NoSizingBorder());
  // Run and not Ok, since an error is expected: four numbers are one short.
  Run("[( loadproblem \"pamoka [0 0 300 200] )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadItemCount);
  Run("[loadproblem \"nera]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  Ok("[closeproblem \"pamoka]");
  Pump();
  EXPECT_EQ(LessonWindows(), 0);
  Write("kita.txt", "Kita");
  Ok("[loadproblem \"pamoka loadproblem \"kita]");
  Pump();
  EXPECT_EQ(LessonWindows(), 2);
  // An empty list in place of a name closes all the open lessons.
  Ok("[closeproblem []]");
  Pump();
  EXPECT_EQ(LessonWindows(), 0);
}

TEST_F(LessonWindowTest, KeysScrollByLinesAndPages) {
  std::string body = "#20,10 Ilga\r\n";
  // The empty line after each word ends its paragraph; without it the words would be run together
  // to fill lines of 20 characters.
  for (int i = 1; i <= 40; ++i) body += "eilute" + std::to_string(i) + "\r\n\r\n";
  ProblemWindow* w = Open(Write("long.txt", body));
  ASSERT_NE(w, nullptr);
  // The paint reads the file and lays it out, which gives the line count and scroll range. The
  // second one follows the pump, to draw with whatever the first set off.
  Painted(w);
  Pump();
  Painted(w);
  EXPECT_EQ(w->DocumentLines(), 40);
  EXPECT_TRUE(w->ScrollBarShown());
  // 40 lines with 10 in sight leave 30 as the last top line.
  EXPECT_EQ(w->ScrollMaximum(), 30);
  QWidget* keys = View(w);
  auto press = [&](Qt::Key key) {
    QTest::keyClick(keys, key);
    Pump();
    return w->ScrollPosition();
  };
  // The presses build on one another: a page is the 10 visible rows, so 1 goes to 11 and 30 back
  // to 20. Down at the end stays at 30.
  EXPECT_EQ(press(Qt::Key_Down), 1);
  EXPECT_EQ(press(Qt::Key_PageDown), 11);
  EXPECT_EQ(press(Qt::Key_End), 30);
  EXPECT_EQ(press(Qt::Key_Down), 30);
  EXPECT_EQ(press(Qt::Key_PageUp), 20);
  EXPECT_EQ(press(Qt::Key_Up), 19);
  EXPECT_EQ(press(Qt::Key_Home), 0);
  platform::SendMessage(w, platform::kWmVScroll, platform::kSbThumbPosition, 12);
  EXPECT_EQ(w->ScrollPosition(), 12);
  // A thumb position past the end is held to the maximum of 30.
  platform::SendMessage(w, platform::kWmVScroll, platform::kSbThumbPosition, 99);
  EXPECT_EQ(w->ScrollPosition(), 30);
}

TEST_F(LessonWindowTest, PicturesAndImagesStandAtTheirLines) {
  QImage picture(30, 40, QImage::Format_RGB32);
  picture.fill(kRed);
  ASSERT_TRUE(picture.save(QString::fromStdString((folder_ / "pic.bmp").string())));
  std::ofstream(folder_ / "robot.lgw") << "x";
  ProblemWindow* w = Open(Write("pictures.txt", "#40,20\r\nVirsus\r\n\r\n#pic\r\n\r\n$robot 1 3 2\r\n\r\nApacia"));
  ASSERT_NE(w, nullptr);
  QImage shown = Painted(w);
  // A line of text, three for the picture, one for the phases, which are 12 pixels high in a line
  // of 15, and one more of text.
  EXPECT_EQ(w->DocumentLines(), 1 + 3 + 1 + 1);
  // The picture's top left at half a cell in, on the second line; 40 pixels take 3 lines.
  EXPECT_EQ(shown.pixel(4, 15), kRed);
  EXPECT_EQ(shown.pixel(33, 54), kRed);
  EXPECT_NE(shown.pixel(34, 20), kRed);
  EXPECT_NE(shown.pixel(4, 55), kRed);
  // Three phases side by side with gaps of 2 pixels, on the fifth line.
  const int y = 15 + 45 + 2;
  // Both edge columns of each phase: 10 pixels from 4 end at 13, and with the gap of 2 the next
  // begin at 16 and 28. The columns tested after these lie in the gaps or just past the last
  // phase.
  for (int x : {4, 13, 16, 25, 28, 37}) EXPECT_EQ(shown.pixel(x, y), kBlue) << x;
  for (int x : {14, 15, 26, 27, 38}) EXPECT_NE(shown.pixel(x, y), kBlue) << x;
  // The picture's line shows no text: nothing black next to it.
  for (int x = 40; x < 200; ++x) EXPECT_NE(shown.pixel(x, 20) & 0xFFFFFF, 0u) << x;
}

TEST_F(LessonWindowTest, ThePaintReadsTheFileAgain) {
  const ByteString name = Write("changing.txt", "#30,10\r\nviena");
  ProblemWindow* w = Open(name);
  ASSERT_NE(w, nullptr);
  Painted(w);
  EXPECT_EQ(w->DocumentLines(), 1);
  Write("changing.txt", "#30,10\r\nviena\r\n\r\ndvi\r\n\r\ntrys");
  Painted(w);
  EXPECT_EQ(w->DocumentLines(), 3);
  fs::remove(folder_ / "changing.txt");
  // With its file gone the lesson paints plain white, yet the line count of the last good reading
  // stays.
  QImage blank = Painted(w);
  EXPECT_EQ(w->DocumentLines(), 3);
  EXPECT_EQ(blank.pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(LessonWindowTest, BadFilesShowWhatTheyCan) {
  // All four header numbers are the largest that 16 bits hold, and the caption and body run
  // through every byte value, up and then down.
  std::string binary = "#65535,65535,65535,65535 ";
  for (int c = 0; c < 256; ++c) binary.push_back(static_cast<char>(c));
  for (int c = 255; c >= 0; --c) binary.push_back(static_cast<char>(c));
  std::ofstream(folder_ / "binary.txt", std::ios::binary) << binary;
  ProblemWindow* b = Open(Name("binary.txt"));
  ASSERT_NE(b, nullptr);
  Painted(b);
  EXPECT_LE(b->OuterRect().right(), 1023);
  ProblemWindow* m = Open(Write("missing.txt", "#20,5\r\n#nera\r\n\r\n$nera 1 2"));
  ASSERT_NE(m, nullptr);
  Painted(m);
  // Neither the picture nor the image exists, so each line stays as text and takes one line.
  EXPECT_EQ(m->DocumentLines(), 2);
  // ReadTestImage sets an error for a missing file; painting must not leave it behind for the
  // interpreter.
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(ProblemWindow::Create(main_, Name("nera.txt"), nullptr), nullptr);
  // A folder whose name looks like a lesson's exists on the disk but cannot be read as one.
  fs::create_directories(folder_ / "aplankas.txt");
  EXPECT_EQ(ProblemWindow::Create(main_, Name("aplankas.txt"), nullptr), nullptr);
}

TEST_F(LessonWindowTest, CtrlF4AndMinimisingClose) {
  ProblemWindow* w = Open(Write("close.txt", "Uzdaryti"));
  ASSERT_NE(w, nullptr);
  platform::SendMessage(w, platform::kWmCommand, kCmdClose);
  Pump();
  EXPECT_EQ(LessonWindows(), 0);
  ProblemWindow* again = Open(Name("close.txt"));
  ASSERT_NE(again, nullptr);
  // Minimising a lesson closes it; the window is not kept as an icon.
  platform::SendMessage(again, platform::kWmSysCommand, platform::kScMinimize);
  Pump();
  EXPECT_EQ(LessonWindows(), 0);
}

TEST_F(LessonWindowTest, WhatIsTypedIntoALessonGoesToTheCommandLine) {
  ProblemWindow* w = Open(Write("typed.txt", "Pamoka"));
  ASSERT_NE(w, nullptr);
  while (TheTextWindow()->KeyCount() > 0) TheTextWindow()->ReadKey();
  // The queue was emptied above, so the count is that of this text alone: four characters and the
  // Return.
  platform::SendMessage(w, kTypingMessage, 0, 0, ByteString::Ascii("fd 1\r"));
  EXPECT_EQ(TheTextWindow()->KeyCount(), 5);
}

// The list opens with its first lesson selected and the focus on the list: Enter opens it.
TEST_F(LessonWindowTest, EnterInTheNewListOpensTheFirstLesson) {
  // Written in the reverse of the list's order, so opening "antis" shows that the first row is
  // chosen by sorting and not by creation.
  Write("zebras.txt", "Zebras\r\n");
  Write("antis.txt", "Antis\r\n");
  bool listHasFocus = false;
  // The steps are handed over before the message is sent, because the dialog runs inside that call
  // and it returns only once the dialog has ended.
  WithDialogSteps({[&](LogoDialog& d) {
                    listHasFocus = d.View()->focusWidget() == d.View()->Control(102);
                    PressKey(d, Qt::Key_Return);
                  }},
                  [&] { platform::SendMessage(main_, platform::kWmCommand, kCmdLessons); });
  Pump();
  EXPECT_TRUE(listHasFocus);
  EXPECT_NE(FindProblemWindow(main_, Name("antis.txt")), nullptr);
}

TEST_F(LessonWindowTest, TheListShowsCaptionsInOrderAndOpensTheChoice) {
  Write("zebras.txt", "#50,15 Zebras\r\n");
  Write("antis.txt", "Antis\r\n");
  Write("be.txt", "#50,15\r\n");
  // Does not match *.txt, so it must not appear in the list.
  Write("kita.lgo", "ne pamoka\r\n");
  std::vector<std::string> shown;
  // Goes in as the search pattern and comes back as the full name of the chosen lesson.
  ByteString path = Folders.ProblemFolder;
  path.appendAscii("\\*.txt");
  int answer = 0;
  int selected = -1;
  WithDialogSteps({[&](LogoDialog& d) {
                     auto* list = qobject_cast<QListWidget*>(d.View()->Control(102));
                     // Six characters are enough to tell the entries apart and stop short of the
                     // base name, which each entry carries after its caption column.
                     for (int i = 0; i < list->count(); ++i)
                       shown.push_back(list->item(i)->text().left(6).trimmed().toStdString());
                     selected = d.View()->Selection(102);
                     d.View()->SetSelection(102, -1);
                     ClickControl(d, 1);  // no selection: a beep, the dialog stays
                   },
                   [&](LogoDialog& d) {
                     d.View()->SetSelection(102, 2);
                     ClickControl(d, 1);
                   }},
                  [&] { answer = ChooseLesson(main_, &path); });
  EXPECT_EQ(answer, 1);
  // Case does not count in the order, or "be.txt" would come after "Zebras". That entry shows its
  // file name because its header has no caption.
  EXPECT_EQ(shown, (std::vector<std::string>{"Antis", "be.txt", "Zebras"}));
  EXPECT_EQ(selected, 0) << "the first lesson starts selected";
  EXPECT_EQ(path, Name("zebras.txt"));
  // F8: the list, then the lesson's window.
  WithDialogSteps({[&](LogoDialog& d) {
                    d.View()->SetSelection(102, 0);
                    ClickControl(d, 1);
                  }},
                  [&] { platform::SendMessage(main_, platform::kWmCommand, kCmdLessons); });
  Pump();
  EXPECT_NE(FindProblemWindow(main_, Name("antis.txt")), nullptr);
  EXPECT_TRUE(LessonFilesPresent());
}

}  // namespace
}  // namespace tav::testing
