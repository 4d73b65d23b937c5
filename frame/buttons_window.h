#pragma once
// LogoChooserWindow: the floating window of up to 30 user buttons (window class
// "LogoChooserWindow"). Each button has a caption or a picture, instructions and a
// place; a click types the instructions, or else the caption and Enter, into the window
// whose accelerators are active (normally the command line, where they run); a text
// that begins with "#" is typed without its "#" and without Enter, so it waits there to
// be run. The window never keeps the keyboard.
//
// Buttons 1 to 15 stand in the first column, 16 to 30 in the second; the window shows one
// column, or two once a button of the second is in use, unless a program set its size.
// While the interpreter is idle and option rightclicks is on, a right click on a button
// opens the button editor (frame/button_editor.h) and Shift with the right button drags
// the button to another place.
//
// There is one window, made with the main window and hidden at first; the window's
// Close hides it. Everything here runs in the interpreter's context.
//
// The buttons' default size comes from measuring their caption font, which loads font
// engines: it is measured when first needed, not as the window is made. Until then the
// buttons have neither font nor place and the window no rectangle; every member that
// reads or changes a button, a place or a size (and the first showing) measures first,
// so no change is ever made to an unmeasured window and measuring late lays it out
// exactly as measuring at once would have.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <array>
#include <memory>

#include "core/services/window_place_services.h"
#include "frame/button_record.h"
#include "frame/logo_window.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

class ChooserButton;

inline constexpr int kFirstButtonId = 101;
inline constexpr uint16_t kButtonsTitleText = 465;

class LogoChooserWindow : public LogoToolWindow {
 public:
  // The window at its default place (the main window's right edge, `top` below its
  // menu), hidden; null when a button cannot be made.
  static LogoChooserWindow* Create(LogoWindow* parent, int top = 40);
  ~LogoChooserWindow() override;

  // Shows or hides the window; nothing when the state would not change, except that
  // kShowAgain brings a shown window to the front once more.
  enum class Showing { kHide, kShow, kToggle, kShowAgain };
  void ShowButtons(Showing mode);
  bool Shown() const { return shown_; }

  // The record of button n (1..30), read from the button. Allocates (a picture).
  ButtonEditRecord ReadButton(int n) const;
  // Applies the record to button n (1..30): caption or faces, instructions, place.
  void ApplyButton(int n, const ButtonEditRecord& record);
  // Record n to button n for every n, then the width fitted (project loading).
  void ApplyButtons(const std::array<ButtonEditRecord, kButtonCount>& records);
  void FitWidth();
  bool AllDefault() const;
  // The highest-numbered button that is not default, 0 when all are.
  int LastUsedButton() const;

  // Place, size and title as `setbuttonssize` and `buttonssize` see them (outer
  // rectangle; the height without the caption).
  void SetPlace(const WindowPlace& place);
  // The default place and size again, as a program had never set them.
  void ResetPlace();
  WindowPlace Place() const;
  bool SizeSetByProgram() const { return sizeSet_; }
  bool TitleGiven() const { return titleGiven_; }
  bool MovedByUser() const { return moved_; }

  int DefaultButtonWidth() const;
  int DefaultButtonHeight() const;
  // Button n's widget (1..30), or null.
  QWidget* ButtonWidget(int n) const;
  // The window's outer rectangle on the screen.
  QRect OuterRect() const;
  bool HasCaption() const { return hasCaption_; }
  ByteString Title() const { return title_; }

  // What a click on button n types, and where (for the tests as for a click).
  void Click(int n);

  // The window's owner becomes `parent`, its window the owner of this one.
  void MoveUnder(LogoWindow* parent);

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  LogoChooserWindow(LogoWindow* parent);
  bool Build(int top);
  // The buttons' size, font and default places and the window's default rectangle, the
  // first time only. Const, as the first question may come through a const member.
  void Measure() const;
  void MeasureNow();
  QRect DefaultOuterRect() const;
  void SetOuterRect(const QRect& outer);
  void SetCaptionShown(bool shown);
  void RightButtonDown(int n, QPoint windowPoint, bool shift);
  void DragTo(QPoint windowPoint);
  void EndDrag();
  void EditButton(int n);
  QRect DefaultRect(int n) const;
  ChooserButton* Button(int n) const;

  QWidget* frame_ = nullptr;
  QWidget* client_ = nullptr;  // holds the buttons; its coordinates are the buttons'
  std::array<ChooserButton*, kButtonCount> buttons_{};
  bool shown_ = false;
  int dragged_ = 0;
  QPoint savedPlace_;
  QPoint grab_;
  bool sizeSet_ = false, titleGiven_ = false, moved_ = false, ignoreFirstMove_ = true;
  bool hasCaption_ = true;
  ByteString title_;
  bool measured_ = false;
  int buttonWidth_ = 121, buttonHeight_ = 20;
  QPoint recordedPlace_;
  int defaultTop_ = 40;
};

// The one window, or null.
LogoChooserWindow* ChooserWindow();
// Made by the main window as its owned window; a window that existed is closed first.
bool CreateChooserWindow(LogoWindow* parent);
// Moves the window under another owner (an editor takes it over while it is open, and
// gives it back to the main window when it goes), keeping its buttons, place, size, title
// and whether it is shown; nothing while the program is closing or without an owner's
// window.
void ReparentChooserWindow(LogoWindow* parent);
void DestroyChooserWindow();

}  // namespace tav
