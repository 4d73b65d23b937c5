// The scroll-bar control of the dialogs: the bar posts its scroll codes to the dialog and
// never moves by itself; the control clamps every position into the range, answers the
// codes with its line and page steps, and moves its range and position in and out of the
// transfer record.

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog_template.h"
#include "platform/dialog_view.h"
#include "platform/message_queue.h"
#include "platform/pump.h"
#include "platform/scroll_bar_control.h"
#include "platform/window_messages.h"

namespace tav::testing {
namespace {

// Hands the bar's messages to the control, as a dialog does, and counts every change of
// position the control hears of.
class Owner : public platform::MessageTarget {
 public:
  void HandleMessage(const platform::Message& m) override {
    if (m.code != platform::kWmHScroll || control == nullptr) return;
    codes.push_back(static_cast<int>(m.wParam));
    if (platform::HighHalf(m.lParam) == control->Id())
      control->Scroll(static_cast<int>(m.wParam), platform::LowHalf(m.lParam));
  }
  platform::ScrollBarControl* control = nullptr;
  std::vector<int> codes;
};

class CountingBar : public platform::ScrollBarControl {
 public:
  using ScrollBarControl::ScrollBarControl;
  void SetPosition(int position) override {
    ScrollBarControl::SetPosition(position);
    ++changes;
  }
  int changes = 0;
};

class ScrollBarControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto parsed = platform::ParseDialogTemplates("dialog BARS 120 30\n  scrollbar 116 4 4 104 9\nend\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    view_ = std::make_unique<platform::DialogView>(parsed.dialogs[0], nullptr, &owner_, nullptr);
    bar_ = std::make_unique<CountingBar>(view_.get(), 116);
    bar_->Setup();
    owner_.control = bar_.get();
  }
  void TearDown() override {
    owner_.control = nullptr;
    platform::pump();
  }
  QScrollBar* Widget() { return qobject_cast<QScrollBar*>(view_->Control(116)); }

  Owner owner_;
  std::unique_ptr<platform::DialogView> view_;
  std::unique_ptr<CountingBar> bar_;
};

TEST_F(ScrollBarControlTest, RangeAndPositionAreClampedAndTransferred) {
  int low = -1, high = -1;
  bar_->GetRange(&low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  bar_->SetRange(0, 1000);
  bar_->SetPosition(300);
  bar_->changes = 0;
  bar_->SetRange(0, 255);  // 300 lies outside: clamped, and the control hears of it
  EXPECT_EQ(bar_->GetPosition(), 255);
  EXPECT_EQ(bar_->changes, 1);
  bar_->SetPosition(50);
  bar_->changes = 0;
  bar_->SetRange(0, 255);
  EXPECT_EQ(bar_->GetPosition(), 50);
  EXPECT_EQ(bar_->changes, 0);
  bar_->SetPosition(-5);
  EXPECT_EQ(bar_->GetPosition(), 0);

  bar_->SetRange(0, 100);
  bar_->SetPosition(95);
  bar_->Scroll(platform::kSbPageDown, 0);
  EXPECT_EQ(bar_->GetPosition(), 100);
  bar_->changes = 0;
  EXPECT_EQ(bar_->DeltaPos(0), 100);
  EXPECT_EQ(bar_->changes, 0);
  bar_->Scroll(platform::kSbTop, 0);
  EXPECT_EQ(bar_->GetPosition(), 0);
  bar_->Scroll(platform::kSbThumbTrack, 42);
  EXPECT_EQ(bar_->GetPosition(), 42);

  platform::ScrollBarControl::Record record;
  EXPECT_EQ(bar_->Transfer(&record, platform::ScrollBarControl::kGetData), 6);
  EXPECT_EQ(record.low, 0);
  EXPECT_EQ(record.high, 100);
  EXPECT_EQ(record.position, 42);
  record = {10, 20, 30};
  EXPECT_EQ(bar_->Transfer(&record, 0), 6);  // no direction: nothing changes
  EXPECT_EQ(bar_->GetPosition(), 42);
  EXPECT_EQ(bar_->Transfer(&record, platform::ScrollBarControl::kSetData), 6);
  bar_->GetRange(&low, &high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 20);
  EXPECT_EQ(bar_->GetPosition(), 20);
}

TEST_F(ScrollBarControlTest, TheBarPostsItsCodesAndTheControlMovesIt) {
  bar_->SetRange(0, 255);
  bar_->SetPosition(100);
  bar_->lineStep = 1;
  bar_->pageStep = 16;
  QScrollBar* bar = Widget();
  view_->show();
  // The right arrow: one line; the bar itself stays until the message is handled.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 3, bar->height() / 2));
  EXPECT_EQ(bar->value(), 100);
  platform::pump();
  EXPECT_EQ(bar_->GetPosition(), 101);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  platform::pump();
  EXPECT_EQ(bar_->GetPosition(), 85);
  // Dragging tracks: every move of the thumb is a position.
  bar->setSliderDown(true);
  bar->setSliderPosition(200);
  platform::pump();
  EXPECT_EQ(bar_->GetPosition(), 200);
  bar->setSliderDown(false);
  platform::pump();
  EXPECT_EQ(owner_.codes, (std::vector<int>{platform::kSbLineDown, platform::kSbPageUp, platform::kSbThumbTrack,
                                            platform::kSbThumbPosition}));
}

}  // namespace
}  // namespace tav::testing
