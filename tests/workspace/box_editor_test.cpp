// The box editor: how a box's text is read back by the box's kind, and the editor laid
// over a box (through a stand-in of the turtle boxes), typed into and closed as a user
// would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/turtle_box_services.h"
#include "frame/text_window.h"
#include "platform/key_translation.h"
#include "platform/window_messages.h"
#include "tests/core/heap_fixture.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/box_editor.h"

namespace tav::testing {
namespace {

TEST_F(MemoryWindowTest, BoxTextsReadBackByTheirKind) {
  struct Row {
    uint8_t kind;
    const char* text;
    const char* value;  // null: refused
  };
  const Row rows[] = {
      {0, "hello world", "hello world"},  // one word, the blank kept
      {0, "two\r\nlines", "two lines"},
      {1, "hello world", "[hello world]"},
      {1, "hello", "hello"},
      {1, "", ""},
      {1, "a ]", nullptr},
      {2, "hello [big world]", "[hello [big world]]"},
      {3, "  yes  ", "yes"},
      {6, "42", "42"},
      {4, "1 2\r\n3", "[[1 2] [3]]"},
      {4, "1 2\r\n", "[[1 2] []]"},
      {5, "", "[]"},
  };
  for (const Row& row : rows) {
    ClearError();
    Value value = ReadBoxText(ByteString(std::string(row.text)), row.kind);
    if (row.value == nullptr) {
      EXPECT_NE(ErrorState.ErrorCode, 0) << row.text;
      continue;
    }
    EXPECT_EQ(ErrorState.ErrorCode, 0) << row.text;
    EXPECT_EQ(DescribeValue(value), row.value) << int(row.kind) << " " << row.text;
  }
}

// A box of kind 1 showing "hello" at (100, 100); what the editor stores is recorded.
struct FakeBoxes {
  static bool Layout(Value, Value, BoxLayout* layout) {
    layout->kind = 1;
    layout->text = ByteString::Ascii("hello");
    layout->left = layout->top = 100;
    layout->right = 180;
    layout->bottom = 130;
    return true;
  }
  static void Set(const ByteString& name, Value value) {
    stored = name.bytes() + " " + DescribeValue(value);
  }
  // The editor exists once the box turtle is hidden: what the user does is queued then.
  static void Show(Value, bool shown) {
    if (shown || script == nullptr) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("BoxEditWindow")) continue;
      script(LogoWindow::FromWidget(w));
    }
  }
  static bool Drop(const ByteString&, int, int) { return false; }
  static inline std::string stored;
  static inline std::function<void(LogoWindow*)> script;
};

const TurtleBoxService kFakeBoxes = {FakeBoxes::Layout, FakeBoxes::Set, FakeBoxes::Show, FakeBoxes::Drop, nullptr};

TEST_F(MemoryWindowTest, TheBoxEditorStoresWhatWasTypedOrNothingAfterEscape) {
  InstallTurtleBoxService(&kFakeBoxes);
  Step("[make \"b \"hello]");
  Value record = LookupName(NameStore.NameTree, ByteString::Ascii("b"));
  struct Row {
    const char* typed;
    int command;  // 907 stores and closes; 0: Escape
    bool stored;
    const char* value;
  };
  for (const Row& row : {Row{"big ", 907, true, "b [big hello]"}, Row{"big ", 0, false, ""}, Row{"", 907, false, ""}}) {
    FakeBoxes::stored.clear();
    FakeBoxes::script = [&](LogoWindow* editor) {
      if (*row.typed) platform::PostMessage(editor, kTypingMessage, 0, 0, ByteString(std::string(row.typed)));
      if (row.command != 0) {
        platform::PostMessage(editor, platform::kWmCommand, row.command);
      } else {
        platform::PostMessage(editor, platform::kWmChar, platform::kCharEscape);
      }
    };
    EXPECT_EQ(EditTurtleBox(record, record), row.stored) << row.typed << row.command;
    EXPECT_EQ(FakeBoxes::stored, row.value);
    EXPECT_FALSE(BoxEditWindow::Open());
  }
  FakeBoxes::script = nullptr;
  InstallTurtleBoxService(nullptr);
}

TEST_F(MemoryWindowTest, TheBoxEditorsOwnKeysWorkWhileOtherWindowsAreDisabled) {
  InstallTurtleBoxService(&kFakeBoxes);
  Step("[make \"b \"hello]");
  Value record = LookupName(NameStore.NameTree, ByteString::Ascii("b"));
  // Escape after a while, should F12 be lost: the test then fails instead of waiting.
  QTimer rescue;
  rescue.setSingleShot(true);
  FakeBoxes::script = [&](LogoWindow* editor) {
    platform::SendMessage(editor, kTypingMessage, 0, 0, ByteString::Ascii("big "));
    // As the window system tells the editor it became the active window.
    platform::SendMessage(editor, platform::kWmNcActivate, 1);
    QCoreApplication::postEvent(editor->Widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier));
    QObject::connect(&rescue, &QTimer::timeout,
                     [editor] { platform::PostMessage(editor, platform::kWmChar, platform::kCharEscape); });
    rescue.start(3000);
  };
  EXPECT_TRUE(EditTurtleBox(record, record));
  rescue.stop();
  EXPECT_EQ(FakeBoxes::stored, "b [big hello]");
  FakeBoxes::script = nullptr;
  InstallTurtleBoxService(nullptr);
}

}  // namespace
}  // namespace tav::testing
