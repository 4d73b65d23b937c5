// The editor's help commands open the help viewer on the right file and page.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/commands/command_table.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/dialogs/animation_preview.h"
#include "imageeditor/dialogs/image_file_dialogs.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "imageeditor/dialogs/text_tool_dialog.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/help_viewer.h"
#include "platform/program_folders.h"

namespace tav::paint {
namespace {

// A help file with a page for each of the editor's contexts.
void WriteHelpFile(const std::string& path) {
  // Each @context line ties a number to the page of the same number, so a test can tell from the
  // page name which context was asked for. Number 607 has neither a page nor a context.
  std::ofstream out(path, std::ios::binary);
  out << "TAVRINO HELP 1\n@label title Help\n"
         "@page contents\tContents\n<p>contents</p>\n"
         "@page p601\tThe editor\n<p>editor</p>\n"
         "@page p602\tA topic\n<p>topic</p>\n"
         "@page p603\tOpening images\n<p>open</p>\n"
         "@page p604\tSaving\n<p>save</p>\n"
         "@page p605\tThe phase list\n<p>phases</p>\n"
         "@page p606\tThe text tool\n<p>text</p>\n"
         "@page p608\tThe animation\n<p>animation</p>\n"
         "@page p609\tOpening other kinds\n<p>other</p>\n"
         "@context 601 p601\n@context 602 p602\n@context 603 p603\n@context 604 p604\n@context 605 p605\n"
         "@context 606 p606\n@context 608 p608\n@context 609 p609\n";
}

// Each test gets a fresh folder for its help files. The viewer is reached through free functions,
// not through the fixture, so TearDown closes it: one left open would carry over into the next
// test, and a test that expects a null HelpViewerWidget() would fail.
class PaintHelpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    char pattern[] = "/tmp/paint_help_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override {
    platform::CloseHelpViewer();
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(PaintHelpTest, Command401OpensTheMainProgramsHelpAtItsPageOnTheEditor) {
  LoadStringTables();
  char pattern[] = "/tmp/paint_help_config_XXXXXX";
  const std::string config = mkdtemp(pattern);
  // Set before the session and the window exist, so that whatever they look up under this variable
  // comes from an empty folder and not from the user's own configuration.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The program folder holds the main program's help file and none of the editor's own.
  const std::string file = ProgramFolderPath() + "/tavrino.hlp";
  // With the editor's own file there, ChooseHelpFile would take it instead, and the topic command
  // below would show p602 rather than p601.
  ASSERT_FALSE(std::filesystem::exists(ProgramFolderPath() + "/tavpaint.hlp"));
  WriteHelpFile(file);
  // Gone again however the test ends, so that no later window of the run finds it.
  const std::unique_ptr<const std::string, void (*)(const std::string*)> removed(
      &file, [](const std::string* f) { std::filesystem::remove(*f); });
  {
    // The inner block ends the window and the session before the variable is unset and the
    // configuration folder removed.
    PaintSession session;
    PaintWindow window(session);
    window.Command(kPaintHelpContents);
    // An ASSERT, because the next lines dereference the widget.
    ASSERT_NE(platform::HelpViewerWidget(), nullptr);
    EXPECT_TRUE(platform::HelpViewerWidget()->isVisible());
    EXPECT_EQ(platform::HelpViewerPage(), "p601");
    EXPECT_TRUE(platform::HelpViewerWidget()->windowTitle().contains("The editor"));
    // The topic too opens the main program's page on the editor.
    window.Command(kPaintHelpNow);
    EXPECT_EQ(platform::HelpViewerPage(), "p601");
    platform::CloseHelpViewer();
  }
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(config);
}

// The Help menu's commands on a session, in a window that has only a help file.
struct HelpWindow : CommandWindow {
  // Help() hands out a reference to this member, so assigning a new choice changes what the next
  // command sees without building another window.
  PaintHelp help;
  const PaintHelp& Help() const override { return help; }
};

TEST_F(PaintHelpTest, TheEditorsOwnHelpFileKeepsTheContextsAndAMissingFileOpensNothing) {
  PaintSession session;
  HelpWindow window;
  // The folder is still empty here, so the choice falls back to the main program's file.
  EXPECT_TRUE(ChooseHelpFile(folder_).mainProgramFile);
  window.help = ChooseHelpFile(folder_);
  // The command counts as handled even though there is no file to open; false is kept for numbers
  // that are no command, like 405 at the end.
  EXPECT_TRUE(RunCommand(session, window, kPaintHelpContents));
  EXPECT_EQ(platform::HelpViewerWidget(), nullptr);

  WriteHelpFile(folder_ + "/tavpaint.hlp");
  // The choice is made again because the earlier PaintHelp still describes the folder without a
  // file.
  const PaintHelp own = ChooseHelpFile(folder_);
  EXPECT_FALSE(own.mainProgramFile);
  EXPECT_EQ(own.file, folder_ + "/tavpaint.hlp");
  window.help = own;
  struct Case { int command; const char* page; };
  for (const Case& c : {Case{kPaintHelpContents, "p601"}, Case{kPaintHelpNow, "p602"}, Case{kPaintHelpSearch, "contents"}}) {
    EXPECT_TRUE(RunCommand(session, window, c.command));
    EXPECT_EQ(platform::HelpViewerPage(), c.page) << c.command;
  }
  EXPECT_FALSE(RunCommand(session, window, 405)) << "no command";
}

TEST_F(PaintHelpTest, TheDialogsHelpButtonsShowAndOpenTheirPages) {
  LoadStringTables();
  WriteHelpFile(folder_ + "/tavpaint.hlp");
  // The dialogs take their help from this shared setting rather than from a window, so it is put
  // back to an empty PaintHelp at the end of the test.
  SetEditorHelp(nullptr, ChooseHelpFile(folder_));
  PaintSession session;
  ImageDocument& doc = session.document;
  // One 4 by 4 image in slot 1, with count and current both 1, gives the dialogs a document that
  // is not empty.
  doc.work.width = doc.work.height = 32;
  doc.image[1].width = doc.image[1].height = 4;
  doc.image[1].stored = Bitmap::MakeColour(4, 4);
  doc.image.count = 1;
  doc.current = 1;
  ByteString name;
  struct Case {
    const char* dialog;
    std::function<void()> run;
    const char* page;
  };
  const Case cases[] = {{"text tool", [&] { RunTextToolDialog(session); }, "p606"},
                        {"phase list", [&] { RunPhaseListDialog(doc); }, "p605"},
                        {"animation", [&] { RunAnimation(session); }, "p608"},
                        {"image open", [&] { RunLgwOpenDialog(session, &name); }, "p603"},
                        {"save", [&] { RunSaveImageDialog(session, &name); }, "p604"},
                        {"other kinds", [&] { RunOpenImageDialog(session, &name, true); }, "p609"}};
  for (const Case& c : cases) {
    std::string shown;
    bool visible = false;
    // The driver works the dialog while c.run() is under way: it notes whether button 900 shows,
    // presses it, reads the page and then cancels, which lets the run return.
    EditorDialog::SetDriver([&](EditorDialog& d) {
      // isVisibleTo asks whether the button would show if the view did, so the answer doesn't
      // depend on the dialog being on screen.
      visible = d.View()->Control(900)->isVisibleTo(d.View());
      d.Press(900);
      shown = platform::HelpViewerPage();
      d.Press(kIdCancel);
    });
    c.run();
    EXPECT_TRUE(visible) << c.dialog;
    EXPECT_EQ(shown, c.page) << c.dialog;
    platform::CloseHelpViewer();
  }
  // The last driver holds references to the loop's shown and visible, which are gone by now, so it
  // must not stay installed.
  EditorDialog::SetDriver(nullptr);
  SetEditorHelp(nullptr, PaintHelp());
}

}  // namespace
}  // namespace tav::paint
