#pragma once
// ClientFrame: a child window drawn by us around one client widget, the base of the
// frames with a caption (platform/caption_frame) and with sizing borders
// (platform/child_frame). The frame's rectangle is the window rectangle; the client sits
// at ClientRect(), where the frame puts it when it is given and whenever the frame's size
// changes. What the mouse does on the frame is posted to the owner, the window the frame
// stands for, which acts on it from the interpreter's context.

#include <QRect>
#include <QWidget>

namespace tav::platform {

class MessageTarget;

class ClientFrame : public QWidget {
 public:
  void SetClient(QWidget* client);
  QWidget* Client() const { return client_; }
  // In the frame's coordinates.
  virtual QRect ClientRect() const = 0;

 protected:
  ClientFrame(QWidget* parent, MessageTarget* owner);
  void resizeEvent(QResizeEvent* event) override;
  MessageTarget* Owner() const { return owner_; }

 private:
  MessageTarget* owner_;
  QWidget* client_ = nullptr;
};

}  // namespace tav::platform
