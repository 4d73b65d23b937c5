/*
 * Lets the base class handle each resize, then posts kWmSize to the owner.
 */
#include "platform/size_reporting_widget.h"

#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::platform {

void SizeReportingWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PostMessage(owner_, kWmSize);
}

}  // namespace tav::platform
