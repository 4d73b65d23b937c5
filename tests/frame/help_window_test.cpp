#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>

#include "core/primitives/logo_options.h"
#include "frame/console_services.h"
#include "frame/help_window.h"
#include "frame/line_editor.h"
#include "frame/main_commands.h"
#include "frame/standard_dialogs.h"
#include "frame/text_window.h"
#include "frame/text_window_view.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/frame_fixture.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// The real window over the interpreter, with the English help file the build wrote
// installed as the test program's second help file (the first stays missing, as the
// tests of the help commands want it).
class HelpWindowTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    if (HasFatalFailure()) return;
    // In a folder of this run's own: the same tests run side by side in another process
    // (the collection stress run), which would find the program folder's copy removed.
    char pattern[] = "/tmp/help_window_test_XXXXXX";
    folder_ = mkdtemp(pattern);
    installed_ = folder_ + "/tavrino0.hlp";
    std::filesystem::copy_file(TAV_PROGRAM_DIR "/tavrino0.hlp", installed_);
    main_->SetHelpFileNames(main_->HelpFile(), installed_);
    SetHelpFileOption(1);
  }
  void TearDown() override {
    SetHelpFileOption(0);
    CloseHelpWindow();
    main_->InitHelpFileNames();
    std::filesystem::remove_all(folder_);
    InterpreterFrameTest::TearDown();
  }
  std::string folder_;
  std::string installed_;
};

TEST_F(HelpWindowTest, CtrlF1OnAWordInTheLineEditorOpensItsPage) {
  QWidget* view = TheTextWindow()->View();
  PostText(view, "print 1 forward");
  PostKey(view, Qt::Key_F1, Qt::ControlModifier, QString());
  PostKey(view, Qt::Key_Return, Qt::NoModifier, QString("\r"));
  TheLineEditor().EditCommandLine(ByteString::Ascii("? "), false, false);
  ASSERT_NE(HelpWindowWidget(), nullptr);
  EXPECT_TRUE(HelpWindowWidget()->isVisible());
  EXPECT_EQ(HelpWindowPage(), "p151");
  EXPECT_TRUE(HelpWindowWidget()->windowTitle().contains("forward"));
  auto* page = HelpWindowWidget()->findChild<QTextBrowser*>("HelpPage");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->toPlainText().contains("pirmyn") || page->toPlainText().contains("priekin"));
}

TEST_F(HelpWindowTest, HelpCommandsOpenTheirPagesAndTheIndexNarrowsAsYouType) {
  struct Case {
    int command;
    const char* page;
  };
  for (const Case& c : {Case{600, "contents"}, Case{602, "first-steps"}, Case{610, "commands"},
                        Case{611, "keyboard"}, Case{612, "usinghelp"}, Case{613, "contents"}}) {
    MainWindowCommand(*main_, c.command);
    EXPECT_EQ(HelpWindowPage(), c.page) << c.command;
  }
  ShowHelpContext(539);  // the help of error 9
  EXPECT_EQ(HelpWindowPage(), "errors#e9");
  ShowHelpContext(704);  // the angle chooser's Help button
  EXPECT_EQ(HelpWindowPage(), "d704");

  auto* search = HelpWindowWidget()->findChild<QLineEdit*>("HelpSearch");
  auto* index = HelpWindowWidget()->findChild<QListWidget*>("HelpIndex");
  ASSERT_NE(search, nullptr);
  ASSERT_NE(index, nullptr);
  // Letters typed over the page go into the search field.
  auto* shown = HelpWindowWidget()->findChild<QTextBrowser*>("HelpPage");
  ASSERT_NE(shown, nullptr);
  shown->setFocus();
  QTest::keyClicks(shown, "fo");
  EXPECT_EQ(search->text(), "fo");
  search->setText("forw");
  ASSERT_NE(index->currentItem(), nullptr);
  EXPECT_TRUE(index->currentItem()->text().startsWith("forward"));
  for (int i = 0; i < index->count(); ++i) {
    if (!index->item(i)->isHidden()) {
      EXPECT_TRUE(index->item(i)->text().startsWith("forw", Qt::CaseInsensitive));
    }
  }
  emit search->returnPressed();
  EXPECT_EQ(HelpWindowPage(), "p151");
}

TEST_F(HelpWindowTest, AnExampleGoesToTheCommandLineAndLinksGoBackAndForward) {
  ShowHelpContext(501);  // the first steps
  auto* page = HelpWindowWidget()->findChild<QTextBrowser*>("HelpPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->toHtml().contains("copy:repeat%204%20%5Bforward%2050%20right%2090%5D"));
  // The link stands apart from the example's last letter.
  page->resize(700, 500);
  QTextCursor example = page->document()->find("repeat 4 [forward 50 right 90]");
  QTextCursor end(page->document()), start(page->document());
  for (; !example.isNull(); example = page->document()->find("repeat 4 [forward 50 right 90]", example)) {
    const QTextCursor link = page->document()->find("To the command line", example);
    ASSERT_FALSE(link.isNull());
    end.setPosition(example.selectionEnd());
    start.setPosition(link.selectionStart());
    if (page->cursorRect(start).top() <= page->cursorRect(end).bottom()) break;  // the example's own row
  }
  ASSERT_FALSE(example.isNull());
  EXPECT_GE(page->cursorRect(start).left() - page->cursorRect(end).left(), 8);
  const QString firstTitle = HelpWindowWidget()->windowTitle();
  emit page->anchorClicked(QUrl("p256"));
  EXPECT_EQ(HelpWindowPage(), "p256");
  // The title and the index follow the page shown.
  EXPECT_NE(HelpWindowWidget()->windowTitle(), firstTitle);
  auto* index = HelpWindowWidget()->findChild<QListWidget*>("HelpIndex");
  ASSERT_NE(index, nullptr);
  ASSERT_NE(index->currentItem(), nullptr);
  EXPECT_EQ(index->currentItem()->data(Qt::UserRole).toString(), "p256") << index->currentItem()->text().toStdString();
  page->backward();
  EXPECT_EQ(HelpWindowPage(), "first-steps");
  EXPECT_EQ(HelpWindowWidget()->windowTitle(), firstTitle);
  page->forward();
  EXPECT_EQ(HelpWindowPage(), "p256");

  // The paste reads the clipboard through the frame's console, as in the program.
  InstallFrameConsole(main_);
  emit page->anchorClicked(QUrl("copy:repeat%204%20%5Bforward%2050%20right%2090%5D"));
  Pump();
  PostKey(TheTextWindow()->View(), Qt::Key_Return, Qt::NoModifier, QString("\r"));
  const ByteString line = TheLineEditor().EditCommandLine(ByteString::Ascii("? "), false, false);
  EXPECT_EQ(std::string(line.view()), "repeat 4 [forward 50 right 90]");
}

// Beside a long example, as beside a short one, each link stays on one line and in sight,
// at the width the window opens with and at wider ones.
TEST_F(HelpWindowTest, TheLinkBesideALongExampleStaysWhole) {
  ShowHelpContext(501);  // the first steps, whose last example is long
  auto* page = HelpWindowWidget()->findChild<QTextBrowser*>("HelpPage");
  ASSERT_NE(page, nullptr);
  for (const int width : {page->width(), 440, 700}) {
    SCOPED_TRACE(width);
    page->resize(width, 500);
    QTextCursor link = page->document()->find("To the command line");
    int links = 0;
    for (; !link.isNull(); link = page->document()->find("To the command line", link)) {
      QTextCursor start(page->document()), end(page->document());
      start.setPosition(link.selectionStart());
      end.setPosition(link.selectionEnd());
      // The links, not the page's words about them.
      if (!end.charFormat().isAnchor()) continue;
      ++links;
      const QRect first = page->cursorRect(start), last = page->cursorRect(end);
      EXPECT_EQ(first.top(), last.top()) << "link " << links << " runs over more than one line";
      EXPECT_LE(last.right() + page->horizontalScrollBar()->value(), page->viewport()->width()) << "link " << links;
    }
    EXPECT_EQ(links, 5);
  }
}

TEST_F(HelpWindowTest, ADialogsHelpButtonOpensAWindowOverTheDialogThatOutlivesIt) {
  PageSizeRecord record;
  QWidget* over = nullptr;
  const int code = RunDialog(new PageSizeDialog(main_, &record, 640, 480),
                             {[&](LogoDialog& d) { ClickControl(d, 132); },
                              [&](LogoDialog& d) {
                                over = HelpWindowWidget() != nullptr ? HelpWindowWidget()->parentWidget() : nullptr;
                                EXPECT_EQ(over, d.View()->window());
                                EXPECT_EQ(HelpWindowPage(), "d521");
                                // It stays above the dialog, so it leaves the dialog in sight.
                                const QRect dialog = d.View()->window()->frameGeometry();
                                const QRect help = HelpWindowWidget()->frameGeometry();
                                EXPECT_FALSE(help.intersects(dialog))
                                    << help.x() << "," << help.y() << " " << help.width() << "x" << help.height()
                                    << " over " << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x"
                                    << dialog.height();
                                EXPECT_TRUE(HelpWindowWidget()->screen()->availableGeometry().contains(help));
                                PressKey(d, Qt::Key_Escape);
                              }});
  EXPECT_EQ(code, kIdCancel);
  ASSERT_NE(HelpWindowWidget(), nullptr);
  EXPECT_TRUE(HelpWindowWidget()->isVisible());
  EXPECT_EQ(HelpWindowWidget()->parentWidget(), main_->Widget());
}

}  // namespace
}  // namespace tav::testing
