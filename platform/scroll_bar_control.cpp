/*
 * Moves a Qt scroll bar in answer to scroll codes and transfers; the bar itself holds range and
 * position. A code becomes a step, a thumb position or an end of the range and goes through the
 * virtual SetPosition, which clamps it, so ColourValueBar's override can call its callback after
 * the move. Without a bar, reads give 0 and no thumb moves. Setup gives the bar its range and
 * belongs before the first scroll code.
 */
#include "platform/scroll_bar_control.h"

#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/dialog_view.h"
#include "platform/window_messages.h"

namespace tav::platform {

ScrollBarControl::ScrollBarControl(DialogView* view, int id) : id_(id) {
  if (view != nullptr) bar_ = qobject_cast<QScrollBar*>(view->Control(id));
}

void ScrollBarControl::Setup() { SetRange(0, 100); }

void ScrollBarControl::GetRange(int* low, int* high) const {
  *low = bar_ != nullptr ? bar_->minimum() : 0;
  *high = bar_ != nullptr ? bar_->maximum() : 0;
}

int ScrollBarControl::GetPosition() const { return bar_ != nullptr ? bar_->value() : 0; }

void ScrollBarControl::SetRange(int low, int high) {
  if (bar_ == nullptr) return;
  const int position = GetPosition();
  // Only a position that no longer fits goes through SetPosition: at 80, a new range of 0 to 50
  // passes the old 80 on, which is clamped to 50.
  if (position < low || position > high) {
    {
      // The bar would clamp by itself; the derived control must hear of the change.
      const QSignalBlocker quiet(bar_);
      bar_->setUpdatesEnabled(false);
      const int keep = bar_->value();
      bar_->setRange(low, high);
      bar_->setValue(keep);
      bar_->setUpdatesEnabled(true);
    }
    SetPosition(position);
    return;
  }
  bar_->setRange(low, high);
}

void ScrollBarControl::SetPosition(int position) {
  if (bar_ == nullptr) return;
  int low = 0, high = 0;
  GetRange(&low, &high);
  if (position > high) position = high;
  if (position < low) position = low;
  bar_->setValue(position);
  bar_->update();
}

int ScrollBarControl::DeltaPos(int delta) {
  if (delta != 0) SetPosition(GetPosition() + delta);
  // Read back from the bar, since the clamp may shorten the step: 95 plus 10 in 0 to 100 gives
  // 100.
  return GetPosition();
}

void ScrollBarControl::Scroll(int code, int thumb) {
  int low = 0, high = 0;
  switch (code) {
    case kSbLineUp: DeltaPos(-lineStep); break;
    case kSbLineDown: DeltaPos(lineStep); break;
    case kSbPageUp: DeltaPos(-pageStep); break;
    case kSbPageDown: DeltaPos(pageStep); break;
    case kSbThumbPosition:
    case kSbThumbTrack: SetPosition(thumb); break;
    case kSbTop:
      GetRange(&low, &high);
      SetPosition(low);
      break;
    case kSbBottom:
      GetRange(&low, &high);
      SetPosition(high);
      break;
    default: break;
  }
}

int ScrollBarControl::Transfer(Record* record, int direction) {
  if (record != nullptr && direction == kGetData) {
    int low = 0, high = 0;
    GetRange(&low, &high);
    record->low = static_cast<int16_t>(low);
    record->high = static_cast<int16_t>(high);
    record->position = static_cast<int16_t>(GetPosition());
  } else if (record != nullptr && direction == kSetData) {
    // The range goes first, so that the position is clamped to the new limits and not to the old
    // ones.
    SetRange(record->low, record->high);
    SetPosition(record->position);
  }
  return 6;
}

ColourValueBar::ColourValueBar(DialogView* view, int id, QColor tint, std::function<void()> moved)
    : ScrollBarControl(view, id), view_(view), tint_(tint), moved_(std::move(moved)) {}

void ColourValueBar::Setup() {
  ScrollBarControl::Setup();
  SetRange(0, 255);
  QWidget* bar = view_ != nullptr ? view_->Control(Id()) : nullptr;
  if (bar == nullptr) return;
  QPalette palette = bar->palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, tint_);
  bar->setPalette(palette);
}

void ColourValueBar::SetPosition(int position) {
  // The base call comes first so that moved_ finds the new position in the bar.
  ScrollBarControl::SetPosition(position);
  if (moved_) moved_();
}

}  // namespace tav::platform
