// The phase chooser of `setframe`: the shape's phases in one row, the current one
// selected and in view, the number of the chosen one, and cancelling.

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/services/chooser_services.h"
#include "media/phase_chooser.h"
#include "media/picture_lists.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// The list's control number in the chooser's dialog, used to reach both the widget and its
// selection.
constexpr int kPhases = 110;

class PhaseChooserTest : public InterpreterFrameTest {
 protected:
  // Phases 8 + k wide and 10 high, the last `wide` ones 128 x 32.
  Value ShapeOf(int phases, int wide = 0) {
    // Keeps the phases rooted while further ones and the image itself are made.
    RootedList list;
    for (int k = 1; k <= phases; ++k) {
      // ShapeOf(24, 1) makes phase 12 20 x 10, and phase 24, the only one above 24 - 1, 128 x 32.
      const bool large = k > phases - wide;
      const int w = large ? 128 : 8 + k, h = large ? 32 : 10;
      std::unique_ptr<Bitmap> bitmap = Bitmap::MakeColour(w, h);
      bitmap->Fill(Rgb(0, 128, 0));
      list.push_back(MakePhase(std::move(bitmap), nullptr, 0, 0, w, h));
    }
    // The result is a bare Value, so the callers put it in a Root at once.
    return MakeImage(list);
  }
};

QListWidget* List(LogoDialog& d) { return qobject_cast<QListWidget*>(d.View()->Control(kPhases)); }

TEST_F(PhaseChooserTest, TheCurrentPhaseSelectedAndInsertGivesTheChosenOne) {
  Root shape(ShapeOf(24, 1));
  ByteString text = ByteString::Ascii("old");
  PhaseChoice choice;
  // Phases count from 1 and list rows from 0, so phase 12 is row 11 below.
  choice.currentPhase = 12;
  choice.doItAllowed = true;
  choice.insertAllowed = true;
  int count = 0, selected = -1, rows = 0;
  bool inView = false;
  QSize scaled;
  int code = 0;
  // The step copies what it sees into locals, because the list can be asked only while the dialog
  // runs; the checks follow once it has closed.
  WithDialogSteps({[&](LogoDialog& d) {
                     QListWidget* list = List(d);
                     count = list->count();
                     selected = d.View()->Selection(kPhases);
                     // Both rectangles are in the viewport's coordinates; a phase that is only
                     // partly visible counts as in view.
                     inView = list->viewport()->rect().intersects(list->visualItemRect(list->item(11)));
                     // One row: every item at the same height.
                     rows = list->visualItemRect(list->item(0)).top() == list->visualItemRect(list->item(1)).top();
                     // Row 23 is the single wide phase; 128 x 32 halved to the 64 limit gives 64 x
                     // 16.
                     scaled = list->item(23)->data(Qt::UserRole + 1).value<QImage>().size();
                     ClickControl(d, 1);
                   }},
                  [&] { code = RunPhaseChooser(nullptr, &text, shape, choice); });
  EXPECT_EQ(count, 24);
  EXPECT_EQ(selected, 11);
  EXPECT_TRUE(inView);
  EXPECT_TRUE(rows);
  // Wider than 64: scaled, keeping its proportions.
  EXPECT_EQ(scaled, QSize(64, 16));
  EXPECT_EQ(code, kChooserInsert);
  EXPECT_EQ(ToUtf8(text), "12");
}

TEST_F(PhaseChooserTest, ADoubleClickEndsAsTheCallerAllowsAndCancelKeepsTheText) {
  Root shape(ShapeOf(3));
  ByteString text = ByteString::Ascii("old");
  PhaseChoice choice;
  choice.insertAllowed = true;
  int code = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     QListWidget* list = List(d);
                     // The item's rectangle is relative to the viewport, so the clicks go to the
                     // viewport and not to the list. Row 2 is phase 3.
                     const QPoint at = list->visualItemRect(list->item(2)).center();
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                     QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                   }},
                  [&] { code = RunPhaseChooser(nullptr, &text, shape, choice); });
  EXPECT_EQ(code, kChooserInsert);
  EXPECT_EQ(ToUtf8(text), "3");
  // Put back, since the first run left 3 here and Escape must be seen to leave the caller's text
  // alone.
  text = ByteString::Ascii("old");
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { code = RunPhaseChooser(nullptr, &text, shape, choice); });
  EXPECT_EQ(code, kChooserCancel);
  EXPECT_EQ(ToUtf8(text), "old");
}

}  // namespace
}  // namespace tav::testing
