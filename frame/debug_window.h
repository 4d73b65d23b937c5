#pragma once
// DebugWindow: the debugger's small tool window, with its seven buttons in two rows:
// Step, ProcStep, EndProc, Run and Animate above, Pause at the left and Stop at the right
// below. Each button shows one of two faces of the program's bitmaps, DEBUGn_H normally
// and DEBUGn_D while it is held down; all faces have the size of DEBUG1_D, w x h, and the
// window is 5w + 26 wide and 2h + 16 plus the caption high, in the bottom-right corner of
// the screen. Its system menu holds Move and Close and the four options of the debugger
// (core/eval/debug_run.h), each checked while on; the window manager draws the caption, so
// the menu opens from a right click in the window.
//
// Like every window of the program, the widgets only translate: a click becomes the
// button's command, the menu's items system commands; what they do is the debugger's
// (frame/debugger.h), which makes the window and hands it the DebugWindowActions it calls.
// The window never keeps the keyboard.

#include <QImage>

class QAbstractButton;
#include <array>

#include "frame/logo_window.h"
#include "frame/system_menu.h"

namespace tav {

class FocusReturnCheckBox;

// What the window's buttons and menu do, given by the debugger that makes the window.
struct DebugWindowActions {
  // A click on a button (id 100 to 106).
  void (*buttonClicked)(int id);
  // The system menu's Close.
  void (*close)();
  // One of the four option commands: the option's new value.
  bool (*toggleOption)(int command);
};

class DebugWindow : public LogoToolWindow {
 public:
  enum ButtonId : int {
    kStep = 100,
    kProcStep = 101,
    kEndProc = 102,
    kRun = 103,
    kPause = 104,
    kStop = 105,
    kAnimate = 106,
  };
  static constexpr int kButtonCount = 7;
  // The system menu's option commands.
  static constexpr int kTraceLinesCommand = 16;
  static constexpr int kTraceCallsCommand = 32;
  static constexpr int kShowProceduresCommand = 48;
  static constexpr int kTailCallsCommand = 64;

  // Null when a face is missing or a button cannot be made. Made hidden.
  static DebugWindow* Create(LogoWindow* owner, const DebugWindowActions& actions);
  ~DebugWindow() override;

  // Shown without taking the keyboard, and brought to the top.
  void ShowOnTop();
  void Hide();
  // Step, ProcStep, EndProc, Run and Animate take clicks, or not.
  void EnableStepButtons(bool enable);
  bool StepButtonsEnabled() const;
  // The option's check mark in the system menu follows its value.
  void CheckOption(int command, bool on);
  const SystemMenu& SysMenu() const { return sysMenu_; }
  // The face shown for the button (id 100 to 106), pressed or not.
  const QImage& Face(int id, bool pressed) const;
  QAbstractButton* Button(int id) const;

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  DebugWindow(LogoWindow* owner, const DebugWindowActions& actions);
  bool Build();

  std::array<FocusReturnCheckBox*, kButtonCount> buttons_{};
  std::array<std::array<QImage, 2>, kButtonCount> faces_{};
  SystemMenu sysMenu_;
  DebugWindowActions actions_;
};

}  // namespace tav
