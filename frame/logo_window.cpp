/*
 * Keeps the tree of the program's windows, each wrapping a Qt widget, together with a registry of
 * the live ones. Event filters turn Qt's close requests, activation changes and tool clicks into
 * posted messages, which HandleMessage later sorts out to virtual handlers. Code that keeps a
 * window pointer while windows may go, such as the modal lock list, stores the serial number with
 * it and asks Alive before using it. Destroying a window destroys its children first and tells the
 * watcher last.
 */
#include "frame/logo_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <algorithm>
#include <unordered_map>

#include "platform/backed_widget.h"
#include "platform/qt_handler_depth.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

WindowWatcher* gWatcher = nullptr;

// A tool window hands the keyboard back after a click.
constexpr uint32_t kFocusBack = platform::kWmUser + 0x7F01;

struct WindowRegistry {
  std::unordered_map<const QWidget*, LogoWindow*> byWidget;
  std::unordered_map<const LogoWindow*, uint64_t> alive;
  uint64_t nextSerial = 1;
};

WindowRegistry& Registry() {
  static WindowRegistry registry;
  return registry;
}

// The window system's close button asks for the system command, as the system menu does.
class CloseRequestFilter : public QObject {
 public:
  CloseRequestFilter(LogoWindow* window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a close from the window system is spontaneous; one the program makes itself passes
    // through. Ignoring the event keeps the widget open until the posted command is handled.
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      platform::PostMessage(window_, platform::kWmSysCommand, platform::kScClose);
      return true;
    }
    if (event->type() == QEvent::ActivationChange && watched->isWidgetType()) {
      platform::PostMessage(window_, platform::kWmNcActivate, static_cast<QWidget*>(watched)->isActiveWindow() ? 1 : 0);
    }
    return false;
  }

 private:
  LogoWindow* window_;
};

class ToolClickFilter : public QObject {
 public:
  ToolClickFilter(LogoWindow* window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Only observed: the widget still gets its release, and the posted message moves the focus
    // afterwards.
    if (event->type() == QEvent::MouseButtonRelease) platform::PostMessage(window_, kFocusBack);
    return false;
  }

 private:
  LogoWindow* window_;
};

}  // namespace

LogoWindow::LogoWindow(LogoWindow* parent) : parent_(parent) {
  WindowRegistry& registry = Registry();
  serial_ = registry.nextSerial++;
  registry.alive[this] = serial_;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

// Children go first because their widgets may be Qt children of this one's: Qt would delete those
// with the parent, and each child window would then delete its widget a second time. The registry
// entries go before the widget, so that lookups during its destruction no longer find this window.
LogoWindow::~LogoWindow() {
  platform::CheckOutsideQtHandlers("window destruction");
  while (!children_.empty()) delete children_.back();  // each removes itself
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  WindowRegistry& registry = Registry();
  registry.alive.erase(this);
  if (widget_ != nullptr) {
    registry.byWidget.erase(widget_);
    delete widget_;
  }
  if (gWatcher != nullptr) gWatcher->WindowDestroyed(this);
}

// Only the lists of children change; the Qt parent of the widget stays as it was.
void LogoWindow::SetParent(LogoWindow* parent) {
  if (parent == parent_ || parent == this) return;
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

// The window owns the widget it is given and deletes it at the end. A widget replaced here only
// loses its registry entry; it is not deleted.
void LogoWindow::SetWidget(QWidget* widget) {
  WindowRegistry& registry = Registry();
  if (widget_ != nullptr) registry.byWidget.erase(widget_);
  widget_ = widget;
  if (widget_ != nullptr) registry.byWidget[widget_] = this;
}

bool LogoWindow::IsChildWindow() const { return widget_ != nullptr && !widget_->isWindow(); }

bool LogoWindow::IsVisible() const { return widget_ != nullptr && widget_->isVisible(); }

void LogoWindow::HandleMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmCommand: OnCommand(static_cast<int>(message.wParam)); break;
    case platform::kWmSysCommand: OnSysCommand(static_cast<int>(message.wParam)); break;
    case platform::kWmTimer: OnTimer(static_cast<int>(message.wParam)); break;
    case platform::kWmClose: CloseWindow(); break;
    default: OnMessage(message); break;
  }
}

int LogoWindow::QueryNewPalette() { return 0; }

bool LogoWindow::CloseEditorsAsking() {
  // A copy: an editor that closes leaves the list.
  std::vector<std::pair<LogoWindow*, uint64_t>> children;
  for (LogoWindow* child : children_) children.emplace_back(child, child->Serial());
  for (auto& [child, serial] : children) {
    // Closing one editor may destroy another, so each is checked before it is asked. The first
    // refusal ends the round; editors closed before it stay closed.
    if (Alive(child, serial) && !child->CloseEditorsAsking()) return false;
  }
  return true;
}

// Closing only hides: the window object and its widget live on.
void LogoWindow::CloseWindow() {
  if (CanClose() && widget_ != nullptr) widget_->hide();
}

void LogoWindow::OnSysCommand(int command) {
  if (widget_ == nullptr) return;
  switch (command & 0xFFF0) {
    case platform::kScClose: platform::SendMessage(this, platform::kWmClose); break;
    case platform::kScMaximize: widget_->showMaximized(); break;
    case platform::kScMinimize: widget_->showMinimized(); break;
    case platform::kScRestore: widget_->showNormal(); break;
    default: break;
  }
}

LogoWindow* LogoWindow::FromWidget(const QWidget* widget) {
  auto& map = Registry().byWidget;
  auto it = map.find(widget);
  return it == map.end() ? nullptr : it->second;
}

bool LogoWindow::InputLocked(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    LogoWindow* window = FromWidget(w);
    if (window != nullptr && !window->IsEnabled()) return true;
    // Stops at the top-level widget, so a dialog whose owner is disabled still takes input.
    if (w->isWindow()) break;
  }
  return false;
}

// The pointer serves only as a key, so it may dangle. If serial 5 has died and serial 9 now sits
// at its address, asking for 5 answers false.
bool LogoWindow::Alive(const LogoWindow* window, uint64_t serial) {
  auto& alive = Registry().alive;
  auto it = alive.find(window);
  return it != alive.end() && it->second == serial;
}

void LogoTopWindow::SetTopWidget(QWidget* widget) {
  MakeOwnedWindow(widget);
  SetWidget(widget);
  widget->installEventFilter(new CloseRequestFilter(this, widget));
}

void LogoToolWindow::SetToolWidget(QWidget* widget) {
  // With the tool type set first, MakeOwnedWindow no longer sees a plain window and leaves the
  // flags alone. The next two settings keep the tool window from taking the keyboard when it is
  // shown or clicked.
  widget->setWindowFlag(Qt::Tool, true);
  widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  SetTopWidget(widget);
  widget->installEventFilter(new ToolClickFilter(this, widget));
}

void LogoToolWindow::ReturnFocusLater() { platform::PostMessage(this, kFocusBack); }

void LogoToolWindow::OnMessage(const platform::Message& message) {
  if (message.code != kFocusBack) return;
  // Looked up when the message is handled, so the keyboard goes to the window whose accelerators
  // are active by then.
  LogoWindow* target = gWatcher != nullptr ? gWatcher->AcceleratorWindow() : nullptr;
  if (target != nullptr && target->Widget() != nullptr) {
    target->Widget()->activateWindow();
    target->Widget()->setFocus(Qt::OtherFocusReason);
  }
}

void MakeOwnedWindow(QWidget* widget) {
  const Qt::WindowFlags flags = widget->windowFlags();
  // Child widgets, ownerless windows and those already of another type, such as tools, stay as
  // they are.
  if (widget->parentWidget() == nullptr || (flags & Qt::WindowType_Mask) != Qt::Window) return;
  // X11 names a window's owner (WM_TRANSIENT_FOR) only for dialog and tool windows; the
  // window keeps the buttons a plain window has.
  widget->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

bool IsVisibleFrameWindow(const LogoWindow* window) {
  return window != nullptr && window->IsVisible() && !window->IsChildWindow() && window->HasSizingBorder();
}

int CountFrameWindows(const LogoWindow* window) {
  if (window == nullptr) return 0;
  return static_cast<int>(std::count_if(window->Children().begin(), window->Children().end(),
                                        [](const LogoWindow* child) { return IsVisibleFrameWindow(child); }));
}

void RaiseOwnedWindows(const LogoWindow* window) {
  if (window == nullptr) return;
  for (const LogoWindow* child : window->Children()) {
    // Raised in list order, so the last visible child ends on top.
    if (child->Widget() != nullptr && !child->IsChildWindow() && child->IsVisible()) child->Widget()->raise();
  }
}

namespace {

// A separate target, so that no window has to delete itself while handling a message.
class Reaper : public platform::MessageTarget {
 public:
  void HandleMessage(const platform::Message& message) override {
    auto* window = reinterpret_cast<LogoWindow*>(message.wParam);
    // If the window was destroyed before the message came, or was posted twice, Alive fails and
    // nothing is deleted again.
    if (LogoWindow::Alive(window, static_cast<uint64_t>(message.lParam))) delete window;
  }
};

}  // namespace

void DestroyWindowLater(LogoWindow* window) {
  // Never destroyed: it must outlive every window, up to the program's last drain.
  static Reaper* reaper = new Reaper;
  platform::PostMessage(reaper, 0, reinterpret_cast<intptr_t>(window), static_cast<intptr_t>(window->Serial()));
}

void RepaintWindowNow(LogoWindow* window) {
  platform::CheckOutsideQtHandlers("RepaintWindowNow");
  if (window == nullptr || window->Widget() == nullptr) return;
  QWidget* widget = window->Widget();
  // BackedWidget has no meta-object of its own: findChildren would hand out every widget.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    auto* backed = dynamic_cast<platform::BackedWidget*>(child);
    if (backed == nullptr) continue;
    backed->InvalidateAll();
    backed->RunPaint();
  }
  if (auto* backed = dynamic_cast<platform::BackedWidget*>(widget)) {
    backed->InvalidateAll();
    backed->RunPaint();
  }
  // Qt's repaint draws at once instead of waiting for the event loop, so it follows after the
  // backed widgets have run their paint.
  widget->repaint();
}

void LogoFrameWindow::ModalLock(LogoWindow* keep, ModalLockList& list) {
  // A copy: a lock never creates or destroys windows, but the list must not move under us.
  std::vector<LogoWindow*> children = Children();
  for (LogoWindow* child : children) {
    // Skipping `keep` also skips everything below it, so its own windows stay enabled.
    if (child->Widget() == nullptr || child->IsChildWindow() || child == keep) continue;
    // Windows already disabled are not recorded. If an outer dialog has locked A, an inner one
    // adds only B, and its end enables B while A stays locked.
    if (!child->IsVisible() || !child->IsEnabled()) continue;
    list.Add(child);
    child->Enable(false);
    child->ModalLock(keep, list);
  }
}

// The watcher is borrowed: null must be set before it is destroyed, as the application's
// destructor does.
void SetWindowWatcher(WindowWatcher* watcher) { gWatcher = watcher; }

void ModalLockList::Add(LogoWindow* window) { windows_.emplace_back(window, window->Serial()); }

// Windows destroyed during the lock are skipped, and the list is emptied, so a second call does
// nothing.
void ModalLockList::EnableAll() {
  for (auto& [window, serial] : windows_) {
    if (LogoWindow::Alive(window, serial)) window->Enable(true);
  }
  windows_.clear();
}

bool ModalLockList::Contains(const LogoWindow* window) const {
  return std::any_of(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.first == window; });
}

}  // namespace tav
