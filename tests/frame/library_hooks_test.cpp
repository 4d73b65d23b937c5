// The main window's questions to the extension libraries, as the program's main block
// connects them: the library's menu item on the menu bar, its command, its help.

#include <QAction>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/libraries/extension_libraries.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/services/run_state.h"
#include "frame/library_host_services.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/menu_bar.h"
#include "frame/run_look.h"
#include "frame/text_window.h"
#include "frame_fixture.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::testing {
namespace {

// Puts a copy of the fixture library in a folder of its own, so that loading from the folder finds
// exactly one library. Whatever the text window writes or an error dialog shows is gathered in
// shown_, which lets a test tell silence from a report.
class LibraryHooksInTheFrame : public FrameTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrino-frame-libraries-XXXXXX";
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    folder_ = mkdtemp(pattern);
    chmod(folder_.c_str(), 0755);
    std::filesystem::copy_file(std::string(TAV_FIXTURE_LIBRARY_DIR) + "/hooks_library.so", folder_ + "/hooks.so");
    ASSERT_TRUE(InitHeap());
    InitValues();
    InitNameTree();
    InitPrimitiveNames();
    LoadExtensionDllsFrom(folder_);
    EnterEnglishPrimitiveNames();
    ASSERT_EQ(ExtensionDllCount(), 1);
    InstallFrameLibraryHost();
    LogoTextWindow::SetWriteObserver([this](const uint8_t* text, size_t n) { shown_.append(text, text + n); });
    // A report over the main window is an error dialog: what it shows counts as shown.
    LogoDialog::SetDriver([this](LogoDialog& dialog) {
      for (int id : {101, 102}) shown_ += dialog.View()->ControlText(id).bytes();
      dialog.EndDialog(kIdCancel);
    });
    // The base set-up runs last, with the library loaded and the host, observer and dialog driver
    // already in place.
    FrameTest::SetUp();
    SetRunState(kRunIdle);
    Pump();
  }
  // The window goes first, then the two callbacks that capture this fixture. The library is freed
  // before the heap, and the folder it was loaded from is removed last.
  void TearDown() override {
    FrameTest::TearDown();
    LogoTextWindow::SetWriteObserver(nullptr);
    LogoDialog::SetDriver(nullptr);
    RemoveFrameLibraryHost();
    FreeExtensionDlls();
    ReleaseHeap();
    std::filesystem::remove_all(folder_);
  }

  // Answers "(none)" both for a name that is not in the tree and for one that has no value, so a
  // failed check prints something readable.
  std::string Variable(const char* name) {
    Value r = LookupName(NameStore.NameTree, ByteString::Ascii(name));
    Value v = r ? GetRef(r, name_record::kValue) : Value();
    return v ? WordText(v).bytes() : "(none)";
  }

  std::string folder_;
  std::string shown_;
};

TEST_F(LibraryHooksInTheFrame, TheLibrarysItemIsOnTheMenuBarAndItsCommandReachesIt) {
  QAction* item = main_->MenuBar()->ActionOf(2000);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "Library command");
  EXPECT_NE(main_->MenuBar()->ActionOf(2001), nullptr) << "in the first menu";
  // The trigger stands for the user's choice of the item; Pump then delivers what it queued. The
  // library's variable then reads 2000, the same number the item was looked up by.
  item->trigger();
  Pump();
  EXPECT_EQ(Variable("librarycommand"), "2000");
}

TEST_F(LibraryHooksInTheFrame, HelpTheLibraryShowsIsNotLookedForElsewhere) {
  ShowHelpContext(4242);
  Pump();
  EXPECT_TRUE(shown_.empty()) << shown_;
  // The counterpart of 4242: it proves that a failed search does reach shown_, so the empty result
  // above means something.
  ShowHelpContext(4243);  // no help file is installed: error 9
  Pump();
  EXPECT_FALSE(shown_.empty());
}

}  // namespace
}  // namespace tav::testing
