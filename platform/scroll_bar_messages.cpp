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

}  // namespace tav::platform
