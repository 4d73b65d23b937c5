// Item views: their size follows what they print, the debugger's lines get the magenta
// bar, views open where the list mode puts them, and items that cannot be edited as text
// are refused with their errors.

#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/data/image_words.h"
#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "frame/debug_marker.h"
#include "platform/backed_widget.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/container_pane.h"
#include "workspace/item_view.h"

namespace tav::testing {
namespace {

class ItemViewTest : public MemoryWindowTest {
 protected:
  void TearDown() override {
    DebugMarker.DebugProcedure = Value();
    DebugMarker.DebugLine = -1;
    DebugMarker.DebugLineSpan = 0;
    MemoryWindowTest::TearDown();
  }
  // Opens the view of the entry (as Enter does on it).
  ItemViewWindow* OpenView(const std::string& entryKey, uint8_t kind) {
    const int index = Memory().List().FindMemoryEntry(ByteString(entryKey));
    if (index < 0) return nullptr;
    Memory().ToggleEntryView(Memory().List().Entry(index));
    Pump();
    return Memory().ViewOf(LookupName(NameStore.NameTree, ByteString(entryKey.substr(1, entryKey.size() - 2))), kind);
  }
  // Whether a client row of the view holds the colour (0x00RRGGBB) at its left edge.
  bool RowHas(ItemViewWindow* view, int line, uint32_t colour) {
    auto* canvas = view->Widget()->findChild<platform::BackedWidget*>();
    canvas->UpdateNow();
    const QImage& image = canvas->Backing();
    const int s = canvas->Scale();
    const int y = (line * platform::kFixedCellHeight + platform::kFixedCellHeight / 2) * s;
    return (image.pixel(image.width() - 2 * s, y) & 0xFFFFFF) == colour;
  }
};

TEST_F(ItemViewTest, AViewIsAsLargeAsItsTextAndViewsStackBelowEachOther) {
  DefineProcedure("square", "[[n] [repeat 4 [fd :n rt 90]]]");
  Step("[make \"size 100]");
  ItemViewWindow* first = OpenView("1square ", '1');
  ItemViewWindow* second = OpenView("2size ", '2');
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  using namespace platform::metrics;
  // " repeat 4 [fd :n rt 90]" is the widest line: 23 characters; four lines with the
  // empty one after `end`.
  const QRect a = first->Geometry();
  EXPECT_EQ(a.width(), 2 * kBorderWidth + 23 * platform::kFixedCellWidth + 1);
  EXPECT_EQ(a.height(), 2 * kBorderHeight + 3 * platform::kFixedCellHeight + kCaptionHeight);
  // A short value still shows its whole caption.
  EXPECT_GT(second->Geometry().width(), 2 * kBorderWidth + 3 * platform::kFixedCellWidth + 1);
  EXPECT_EQ(a.topLeft(), QPoint(0, 0));
  EXPECT_EQ(second->Geometry().topLeft(), QPoint(0, a.height() + 2));
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1square 2", "2size 2"}));
}

TEST_F(ItemViewTest, TheDebuggersLinesHaveTheMagentaBar) {
  DefineProcedure("steps", "[[] [print 1] [print 2] [print 3]]");
  ItemViewWindow* view = OpenView("1steps ", '1');
  ASSERT_NE(view, nullptr);
  constexpr uint32_t kMagenta = 0xFF00FF;
  EXPECT_FALSE(RowHas(view, 2, kMagenta));
  DebugMarker.DebugProcedure = MakeWord(ByteString::Ascii("steps"));
  DebugMarker.DebugLine = 2;
  DebugMarker.DebugLineSpan = 1;
  view->RepaintItemView();
  EXPECT_FALSE(RowHas(view, 0, kMagenta));
  EXPECT_FALSE(RowHas(view, 1, kMagenta));
  EXPECT_TRUE(RowHas(view, 2, kMagenta));
  EXPECT_TRUE(RowHas(view, 3, kMagenta));
  EXPECT_FALSE(RowHas(view, 4, kMagenta));
  // Another procedure's view shows no bar.
  DebugMarker.DebugProcedure = MakeWord(ByteString::Ascii("other"));
  view->RepaintItemView();
  EXPECT_FALSE(RowHas(view, 2, kMagenta));
}

TEST_F(ItemViewTest, ItemsThatCannotBeEditedAsTextAreRefused) {
  struct Row {
    const char* name;
    uint16_t error;
  };
  Step("[make \"long \"" + std::string(300, 'w') + "]");
  Value record = InternName(ByteString::Ascii("pictures"));
  PushOperand(EmptyImage());
  SetVariableRecord(record, MakeList(1));
  RefreshMemoryWindow();
  for (const Row& row : {Row{"long", kErrorEditLineTooLong}, Row{"pictures", kErrorEditHoldsImage}}) {
    ItemViewWindow* view = OpenView("2" + std::string(row.name) + " ", '2');
    ASSERT_NE(view, nullptr) << row.name;
    ClearError();
    EXPECT_FALSE(view->OpenItemEditor()) << row.name;
    EXPECT_EQ(ErrorState.ErrorCode, row.error) << row.name;
    EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  }
}

TEST_F(ItemViewTest, ClosingTheViewOfAnEntryWithAnEditorClosesTheEditorFirst) {
  DefineProcedure("p", "[[] [print 1]]");
  ItemEditWindow* editor = OpenEditor(' ', "p");
  ASSERT_NE(editor, nullptr);
  Step("[erase \"p]");
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_TRUE(EntryTexts().empty());
}

}  // namespace
}  // namespace tav::testing
