/*
 * Translates the signals of Qt scroll bars into scroll messages posted to an owner, and works out
 * where a scroll code leads. ConnectScrollBar lets the bar move by itself and posts the bare
 * position, while ConnectBarControl takes the bar's own move back and packs the position with the
 * control's id. The lambdas keep a plain pointer to the owner, so it must live as long as the
 * bar's connections.
 */
#include "platform/scroll_bar_messages.h"

#include <QScrollBar>

#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::platform {

int ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return kSbLineDown;
    case QAbstractSlider::SliderSingleStepSub: return kSbLineUp;
    case QAbstractSlider::SliderPageStepAdd: return kSbPageDown;
    case QAbstractSlider::SliderPageStepSub: return kSbPageUp;
    case QAbstractSlider::SliderToMinimum: return kSbTop;
    case QAbstractSlider::SliderToMaximum: return kSbBottom;
    // The callers post only codes of 0 or more, so -1 means that no message is sent.
    default: return -1;
  }
}

void ConnectScrollBar(QScrollBar* bar, MessageTarget* owner, uint32_t message) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, owner, message](int action) {
    if (action == QAbstractSlider::SliderMove) {
      // Dragging the thumb only tracks; the wheel and the keys set the position.
      if (!bar->isSliderDown()) PostMessage(owner, message, kSbThumbPosition, bar->sliderPosition());
      return;
    }
    int code = ScrollCodeOf(action);
    if (code >= 0) PostMessage(owner, message, code, 0);
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, owner, message] {
    PostMessage(owner, message, kSbThumbPosition, bar->sliderPosition());
  });
}

void ConnectBarControl(QScrollBar* bar, MessageTarget* owner, int id) {
  const uint32_t message = bar->orientation() == Qt::Vertical ? kWmVScroll : kWmHScroll;
  // Without tracking, value() keeps the last position set while the thumb is dragged; only
  // sliderPosition() follows the mouse.
  bar->setTracking(false);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, owner, message, id](int action) {
    // Read before the move is taken back below. With the value at 40 and a page of 10, Qt has
    // already put the slider at 50: 50 is posted, and the slider returns to 40.
    const int position = bar->sliderPosition();
    int code = ScrollCodeOf(action);
    if (action == QAbstractSlider::SliderMove) {
      if (bar->isSliderDown()) return;
      code = kSbThumbPosition;
    }
    // The owner moves the thumb: what the bar did by itself is taken back.
    bar->setSliderPosition(bar->value());
    if (code >= 0) PostMessage(owner, message, code, PackPair(position, id));
  });
  QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [owner, message, id](int position) {
    PostMessage(owner, message, kSbThumbTrack, PackPair(position, id));
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, owner, message, id] {
    PostMessage(owner, message, kSbThumbPosition, PackPair(bar->sliderPosition(), id));
  });
}

// The result is not clamped: a page up of 20 from 5 gives -15.
std::optional<int> ScrolledPosition(int code, int position, int thumb, const ScrollSteps& steps) {
  switch (code) {
    case kSbLineUp: return position - 1;
    case kSbLineDown: return position + 1;
    case kSbPageUp: return position - steps.page;
    case kSbPageDown: return position + steps.page;
    case kSbThumbPosition: return thumb;
    case kSbTop: return 0;
    case kSbBottom: return steps.last;
    default: return std::nullopt;
  }
}

}  // namespace tav::platform
