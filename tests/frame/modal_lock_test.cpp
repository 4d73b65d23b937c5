#include <QTest>
#include <gtest/gtest.h>

#include "frame/logo_window.h"
#include "frame/modal_lock.h"
#include "frame_fixture.h"

namespace tav::testing {
namespace {

// A top-level frame window owned by `parent`.
class OwnedWindow : public LogoFrameWindow {
 public:
  explicit OwnedWindow(LogoWindow* parent, bool shown = true) : LogoFrameWindow(parent) {
    auto* widget = new QWidget(parent != nullptr ? parent->Widget() : nullptr, Qt::Window);
    widget->resize(100, 80);
    SetTopWidget(widget);
    if (shown) widget->show();
  }
};

using ModalLock = FrameTest;

TEST_F(ModalLock, DisablesTheVisibleEnabledWindowsAndOnlyThose) {
  auto* editor = new OwnedWindow(main_);
  auto* hidden = new OwnedWindow(main_, false);
  auto* disabled = new OwnedWindow(main_);
  disabled->Enable(false);
  auto* owned = new OwnedWindow(editor);  // owned by an owned window
  auto* underHidden = new OwnedWindow(hidden);
  auto lock = DisableOtherWindows(nullptr);
  EXPECT_TRUE(ModalLockActive());
  EXPECT_FALSE(main_->IsEnabled());
  EXPECT_FALSE(editor->IsEnabled());
  EXPECT_FALSE(owned->IsEnabled());
  EXPECT_TRUE(hidden->IsEnabled());
  EXPECT_TRUE(underHidden->IsEnabled());  // the lock skips what hidden windows own
  EXPECT_EQ(lock->size(), 3u);
  // A window shown during the lock stays usable.
  hidden->Widget()->show();
  EXPECT_TRUE(hidden->IsEnabled());
  EnableOtherWindows(std::move(lock));
  EXPECT_FALSE(ModalLockActive());
  EXPECT_TRUE(main_->IsEnabled());
  EXPECT_TRUE(editor->IsEnabled());
  EXPECT_TRUE(owned->IsEnabled());
  EXPECT_FALSE(disabled->IsEnabled());  // it was disabled before and stays so
}

TEST_F(ModalLock, NeverDisablesTheKeptWindowAndNests) {
  auto* editor = new OwnedWindow(main_);
  auto* other = new OwnedWindow(main_);
  auto outer = DisableOtherWindows(editor);
  EXPECT_TRUE(editor->IsEnabled());
  EXPECT_FALSE(other->IsEnabled());
  // A second lock kept by another window disables only what is still enabled.
  auto inner = DisableOtherWindows(other);
  EXPECT_FALSE(editor->IsEnabled());
  EXPECT_EQ(inner->size(), 1u);
  EnableOtherWindows(std::move(inner));
  EXPECT_TRUE(editor->IsEnabled());
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_FALSE(main_->IsEnabled());
  EnableOtherWindows(std::move(outer));
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_TRUE(main_->IsEnabled());
}

TEST_F(ModalLock, AWindowDestroyedDuringTheLockIsSkipped) {
  auto* editor = new OwnedWindow(main_);
  auto lock = DisableOtherWindows(nullptr);
  delete editor;
  auto* fresh = new OwnedWindow(main_);  // may take the same address
  fresh->Enable(false);
  EnableOtherWindows(std::move(lock));
  EXPECT_TRUE(main_->IsEnabled());
  EXPECT_FALSE(fresh->IsEnabled());
}

TEST_F(ModalLock, InputToALockedWindowIsDropped) {
  auto lock = DisableOtherWindows(nullptr);
  QTest::keyClick(TextView(), Qt::Key_A);
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_EQ(Text().KeyCount(), 0);
  // The window keeps Qt's own enabled state: nothing greys.
  EXPECT_TRUE(main_->View()->isEnabled());
  EnableOtherWindows(std::move(lock));
  QTest::keyClick(TextView(), Qt::Key_A);
  EXPECT_EQ(Text().KeyCount(), 1);
}

TEST_F(ModalLock, OwnedWindowsGoWithTheirOwner) {
  // The speed bar, the text window, the user-buttons window and the debugger's window
  // are there from the start.
  const size_t before = main_->Children().size();
  auto* editor = new OwnedWindow(main_);
  new OwnedWindow(editor);
  EXPECT_EQ(main_->Children().size(), before + 1);
  delete editor;
  EXPECT_EQ(main_->Children().size(), before);
}

}  // namespace
}  // namespace tav::testing
