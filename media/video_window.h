#pragma once
// LogoMCIWindow: the window of one video (window class "LogoMCIWindow"), a child of the
// graphics window or a top-level window owned by the main window. It draws nothing of
// its own: the device of its alias draws the pictures, and the window passes on what
// happens to it as media commands: its paint as "update A paint hdc N", a new client
// size as "put A destination at 0 0 W H". Errors of those commands only beep.
//
// Its frame follows the window style: a caption (both caption bits) gives the caption
// frame with the title, a sizing frame or a border a plain frame of that width; a
// top-level window takes the window system's frame when it has a caption and none
// otherwise. With the system-menu style a child's caption carries the system-menu box,
// which opens the frame windows' system menu in the program's texts. Destroying the window closes its device ("close A").
//
// The open video windows form a list, the newest first (VideoWindowList).

#include <QRect>
#include <cstdint>
#include <vector>

#include "frame/logo_window.h"
#include "frame/system_menu.h"
#include "media/media_control.h"
#include "platform/byte_string.h"

namespace tav {

// The window styles the video windows read.
inline constexpr uint32_t kWsChild = 0x40000000;
inline constexpr uint32_t kWsVisible = 0x10000000;
inline constexpr uint32_t kWsClipSiblings = 0x04000000;
inline constexpr uint32_t kWsCaption = 0x00C00000;
inline constexpr uint32_t kWsBorder = 0x00800000;
inline constexpr uint32_t kWsDlgFrame = 0x00400000;
inline constexpr uint32_t kWsVScroll = 0x00200000;
inline constexpr uint32_t kWsHScroll = 0x00100000;
inline constexpr uint32_t kWsSysMenu = 0x00080000;
inline constexpr uint32_t kWsThickFrame = 0x00040000;

class VideoView;

class LogoMCIWindow : public LogoTopWindow, public MediaWindow {
 public:
  // Null when the window cannot be made. `rect` is the window rectangle: in the parent's
  // client coordinates for a child, on the screen otherwise.
  static LogoMCIWindow* Create(LogoWindow* parent, QWidget* parentWidget, const ByteString& title,
                               const ByteString& alias, uint32_t style, const QRect& rect);
  ~LogoMCIWindow() override;

  const ByteString& Alias() const { return alias_; }
  uint32_t Handle() const { return handle_; }
  uint32_t Style() const { return style_; }
  QWidget* Client() const;

  // MediaWindow.
  void PictureChanged() override;
  QImage& PaintTarget() override;
  int PaintScale() const override;
  QSize ClientSize() const override;

  // For the client view, in the interpreter's context.
  void VideoWindowPaint();
  // The window system's close: the window goes, and its device with it.
  void CloseWindow() override;

 protected:
  void OnMessage(const platform::Message& message) override;

 private:
  LogoMCIWindow(LogoWindow* parent, const ByteString& alias, uint32_t style);
  // Sends the command "verb alias rest"; an error beeps.
  void SendOwnCommand(const std::string& text);

  ByteString alias_;
  uint32_t style_;
  uint32_t handle_ = 0;
  VideoView* view_ = nullptr;
  SystemMenu systemMenu_;  // with the system-menu style: the frame's, in our texts
};

// The window size that a client of `size` needs with the frame of the style: a sizing
// frame, else a border, else a dialog frame on each side; a caption adds its height less
// the border it shares; scroll bars add their width or height.
QSize GrowVideoSize(uint32_t style, QSize size);

// Closes every open video window (at the end of the video unit).
void DeleteAllVideoWindows();
// The video window of the alias (without regard to case), or null.
LogoMCIWindow* FindVideoWindow(const ByteString& alias);

}  // namespace tav
