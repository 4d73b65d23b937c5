#pragma once
// A plain client widget that tells its owner of every size change by posting kWmSize
// (no parameters: the owner reads the size it needs). Panes and clients whose owner lays
// out what they hold are built on it.

#include <QWidget>

namespace tav::platform {

class MessageTarget;

class SizeReportingWidget : public QWidget {
 public:
  SizeReportingWidget(QWidget* parent, MessageTarget* owner) : QWidget(parent), owner_(owner) {}

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  MessageTarget* owner_;
};

}  // namespace tav::platform
