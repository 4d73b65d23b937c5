/*
 * Fits an optional client widget to the rectangle that the derived frame computes.
 */
#include "platform/client_frame.h"

namespace tav::platform {

ClientFrame::ClientFrame(QWidget* parent, MessageTarget* owner) : QWidget(parent), owner_(owner) {
  // Qt no longer clears the background, so a derived paintEvent must cover every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientFrame::SetClient(QWidget* client) {
  client_ = client;
  if (client_ != nullptr) client_->setGeometry(ClientRect());
}

void ClientFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (client_ != nullptr) client_->setGeometry(ClientRect());
}

}  // namespace tav::platform
