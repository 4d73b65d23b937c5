#pragma once
// The window bases of the environment.
//
// A LogoWindow is the program's object for one window: it holds the window's Qt widget,
// its child objects (the windows it owns, top-level or child) and an enabled flag of its
// own, and it receives the window's messages from our queue, always in the interpreter's
// context. Its widget only translates Qt events into messages or key entries.
//
//   - LogoWindow: the base; answers the palette question (a direct-colour display has no
//     palette to realise, so the answer is 0 changed entries).
//   - LogoTopWindow: a top-level window. The window system's close request becomes the
//     system command close, so the window's close checks run; becoming active or
//     inactive reaches the window as kWmNcActivate (wParam 1 when it became active). Alt
//     pressed and released alone never selects the menu bar (the program's style answers
//     that).
//   - LogoToolWindow: a floating tool window that never keeps the keyboard: it does not
//     take the focus, and after a click the focus goes back to the application's
//     accelerator window.
//   - LogoFrameWindow: a frame window; it carries the modal lock.
//
// The enabled flag is not Qt's: disabling a Qt top-level would grey all its children and
// menus. A disabled window's widgets get no input (the application's input filter drops
// it), and it looks as it did.
//
// A parent owns its child objects; destroying a window destroys its children first, then
// its widget. Windows are destroyed from the interpreter's context only, never by Qt.

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/message_queue.h"

namespace tav {

class LogoWindow;

// The windows a modal lock disabled, each with its serial, so that a window destroyed
// meanwhile is skipped (frame/modal_lock.h).
class ModalLockList {
 public:
  void Add(LogoWindow* window);
  // Enables the recorded windows that still exist, in order, and empties the list.
  void EnableAll();
  size_t size() const { return windows_.size(); }
  bool Contains(const LogoWindow* window) const;

 private:
  std::vector<std::pair<LogoWindow*, uint64_t>> windows_;
};

// What a window tells, and asks of, the application while it lives. The application
// installs itself here when it is made, so that no window needs to know it.
class WindowWatcher {
 public:
  virtual ~WindowWatcher() = default;
  // A window is going away.
  virtual void WindowDestroyed(LogoWindow* window) = 0;
  // The window whose keyboard accelerators are active; null for none.
  virtual LogoWindow* AcceleratorWindow() const = 0;
};

// Null removes the watcher.
void SetWindowWatcher(WindowWatcher* watcher);

class LogoWindow : public platform::MessageTarget {
 public:
  explicit LogoWindow(LogoWindow* parent);
  ~LogoWindow() override;

  LogoWindow* Parent() const { return parent_; }
  // Moves the window object under another parent (null for none); the caller moves the
  // widget to the new parent's widget itself.
  void SetParent(LogoWindow* parent);
  const std::vector<LogoWindow*>& Children() const { return children_; }
  QWidget* Widget() const { return widget_; }
  // Where the window's child windows are placed; the widget itself unless a subclass has a
  // client widget inside a frame.
  virtual QWidget* ClientWidget() const { return widget_; }

  // A child window lies inside its parent's client area; the others are top-level windows
  // (owned by their parent, if any).
  bool IsChildWindow() const;
  bool IsVisible() const;
  bool IsEnabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }

  void HandleMessage(const platform::Message& message) override;

  // Palette realisation: the number of palette entries that changed.
  virtual int QueryNewPalette();
  // The modal lock message; only frame windows (and panes that hold top-level windows)
  // answer it.
  virtual void ModalLock(LogoWindow* keep, ModalLockList& list) {}
  virtual bool CanClose() { return true; }
  // Before the program's windows close: a window that shows text not yet stored (an
  // editor) closes as closing it alone does, with its own question, so that what the user
  // sees is stored or knowingly dropped; false when the user keeps it open. The base asks
  // each of its children.
  virtual bool CloseEditorsAsking();
  // A window with a sizing border (frame windows; lesson windows say so too): the next-
  // window command cycles through those that are visible.
  virtual bool HasSizingBorder() const { return false; }
  // Closes the window when CanClose agrees; the program's own windows hide and are
  // destroyed by their owner.
  virtual void CloseWindow();

  // The window object of a widget, or null.
  static LogoWindow* FromWidget(const QWidget* widget);
  // Whether input to `widget` is dropped: it or a widget above it, up to its top-level
  // window, belongs to a disabled window.
  static bool InputLocked(const QWidget* widget);
  // Whether `window` still exists and is the window `serial` was taken from.
  static bool Alive(const LogoWindow* window, uint64_t serial);
  uint64_t Serial() const { return serial_; }

 protected:
  // Takes ownership of the widget.
  void SetWidget(QWidget* widget);

  virtual void OnCommand(int id) {}
  virtual void OnSysCommand(int command);
  virtual void OnTimer(int id) {}
  // Every other message.
  virtual void OnMessage(const platform::Message& message) {}

 private:
  LogoWindow* parent_;
  std::vector<LogoWindow*> children_;
  QWidget* widget_ = nullptr;
  bool enabled_ = true;
  uint64_t serial_;
};

class LogoTopWindow : public LogoWindow {
 public:
  explicit LogoTopWindow(LogoWindow* parent) : LogoWindow(parent) {}

 protected:
  // Also routes the window system's close request to the system command.
  void SetTopWidget(QWidget* widget);
};

class LogoToolWindow : public LogoTopWindow {
 public:
  explicit LogoToolWindow(LogoWindow* parent) : LogoTopWindow(parent) {}
  // Asks for the keyboard to go back to the accelerator window; safe in Qt handlers (a
  // control of the window that takes the mouse itself asks when it is let go).
  void ReturnFocusLater();

 protected:
  void SetToolWidget(QWidget* widget);
  void OnMessage(const platform::Message& message) override;
};

class LogoFrameWindow : public LogoTopWindow {
 public:
  explicit LogoFrameWindow(LogoWindow* parent) : LogoTopWindow(parent) {}

  // Disables every visible, enabled top-level child except `keep` into the list, and
  // passes the lock on to each of them, so windows owned by owned windows are reached.
  void ModalLock(LogoWindow* keep, ModalLockList& list) override;
  bool HasSizingBorder() const override { return true; }
};

// A top-level widget with a parent becomes its parent's owned window: the window system
// keeps it above its owner (and raises it with it), as the buttons window is kept.
void MakeOwnedWindow(QWidget* widget);
// A visible top-level window with a sizing border.
bool IsVisibleFrameWindow(const LogoWindow* window);
// How many of the window's children are such windows.
int CountFrameWindows(const LogoWindow* window);
// Raises the window's visible owned top-level windows, so that they stay above it as
// owned windows do, whatever the window manager does (or when there is none).
void RaiseOwnedWindows(const LogoWindow* window);
// Invalidates the whole window and repaints it at once.
void RepaintWindowNow(LogoWindow* window);
// Destroys the window from the message queue, once the handler that asks has returned
// (a window that closes itself); nothing when it is gone by then.
void DestroyWindowLater(LogoWindow* window);

}  // namespace tav
