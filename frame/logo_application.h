#pragma once
// LogoApplication: the program's application object. It refuses a second running copy
// when asked to, owns the main window (made by InitMainWindow, frame/main_window.h),
// translates the keyboard accelerators of the window whose table is active, and offers
// the two pumps every wait uses: the drain of waiting messages and the one blocking step.
// No framework run loop is ever entered: the interpreter's top-level loop drives the
// program and pumps only through these.
//
// A quit message (posted when the main window is destroyed) halts the program in
// whichever pump meets it: RequestHalt unwinds to `main` with the quit code.
//
// Made once by `main` after the Qt application, before any window.

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

#include "frame/accelerator_table.h"
#include "frame/logo_window.h"
#include "platform/byte_string.h"

namespace tav {

class InstanceLock;

// The application watches every window: it forgets one as it goes.
class LogoApplication : public WindowWatcher {
 public:
  // Null when the application cannot be made. `name` names the single-instance lock.
  static std::unique_ptr<LogoApplication> Create(std::string_view name, const ByteString& title,
                                                 bool singleInstance);
  ~LogoApplication() override;
  LogoApplication(const LogoApplication&) = delete;
  LogoApplication& operator=(const LogoApplication&) = delete;

  const ByteString& Title() const { return title_; }
  bool FirstInstance() const { return firstInstance_; }
  bool SingleInstance() const { return singleInstance_; }

  // A second copy with SingleInstance set gets the notice that the program runs already
  // and halts with code 0; the first goes on.
  void RefuseSecondCopy();
  // The main window, destroyed with the application unless it has gone before.
  void AdoptMainWindow(LogoWindow* window) { mainWindow_ = window; }

  // Dispatches every waiting message and returns when none is left.
  void ProcessPendingMessages();
  // Waits for one message (or event) and handles it with everything that came with it.
  void WaitForMessage();

  // Makes `table` the one translated, for `window`; null switches accelerators off.
  void SetActiveAccelerators(LogoWindow* window, const AcceleratorTable* table);
  LogoWindow* AcceleratorWindow() const override { return acceleratorWindow_; }
  const AcceleratorTable* ActiveAccelerators() const { return accelerators_; }
  // The accelerator filter's work: the command of the key in the active table, or 0.
  // `character` is what the key types (0 for none), Alt aside.
  uint16_t TranslateAccelerator(uint8_t virtualKey, bool shift, bool control, bool alt,
                                uint8_t character = 0) const;

  // Runs the dialog application-modal, driven by our pump, until it ends; destroys it and
  // answers its end code (1 OK, 2 cancel, or the code it ended with).
  int ExecDialog(QDialog* dialog);
  // The window when it was made; otherwise it is destroyed and null answered.
  LogoWindow* MakeWindow(LogoWindow* window);

  // A window is going away: the application forgets it.
  void WindowDestroyed(LogoWindow* window) override;

 private:
  LogoApplication(const ByteString& title, bool singleInstance);

  ByteString title_;
  bool firstInstance_ = true;
  bool singleInstance_ = false;
  std::unique_ptr<InstanceLock> instanceLock_;
  LogoWindow* mainWindow_ = nullptr;
  LogoWindow* acceleratorWindow_ = nullptr;
  const AcceleratorTable* accelerators_ = nullptr;
  QObject* acceleratorFilter_ = nullptr;
};

// The one application object, or null before it is made and after it is gone.
LogoApplication* Application();

}  // namespace tav
