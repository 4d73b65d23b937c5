/*
 * Sets up the program's one application object on top of an existing Qt application and hooks it
 * into the window watcher, the quit handler and two event filters. A key press that the active
 * table knows becomes a command message, posted to the window the table belongs to. Windows report
 * their destruction back here, so that stored pointers to them are dropped. The object must be
 * destroyed before the Qt application, which is the parent of the accelerator filter.
 */
#include "frame/logo_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "core/services/halt_request.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/instance_lock.h"
#include "frame/logo_window.h"
#include "frame/modal_lock.h"
#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "platform/text_codec.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr size_t kTitleLength = 80;
// Borrowed from the object Create returned; while it is set, Create refuses to make another.
LogoApplication* gApplication = nullptr;

// What a letter key types for the character entries: Ctrl makes the control characters.
uint8_t CharacterOfKey(uint8_t vk, bool shift, bool control) {
  if (vk < platform::kVkA || vk >= platform::kVkA + 26) return 0;
  // Ctrl wins over Shift: the third letter key gives 2 + 1 = 3 with or without it.
  if (control) return static_cast<uint8_t>(vk - platform::kVkA + 1);
  // Letter key codes are taken to be the ASCII capitals: 67 stays 'C' with Shift and becomes 67 -
  // 65 + 97 = 99, 'c', without.
  return static_cast<uint8_t>(shift ? vk : vk - 'A' + 'a');
}

// Keys of the active table become commands of the accelerator window; a translated key
// goes no further.
class AcceleratorFilter : public QObject {
 public:
  AcceleratorFilter(LogoApplication* app, QObject* parent) : QObject(parent), app_(app) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (ModalLockActive() || QApplication::activeModalWidget() != nullptr) return false;
    LogoWindow* target = app_->AcceleratorWindow();
    if (target == nullptr || app_->ActiveAccelerators() == nullptr) return false;
    if (LogoWindow::InputLocked(static_cast<QWidget*>(watched))) return false;
    // A window of plain widgets that takes its keys itself (the help window).
    if (static_cast<QWidget*>(watched)->window()->property("tavOwnKeys").toBool()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers mods = key->modifiers();
    const uint8_t vk = platform::VirtualKeyOfEvent(*key);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool control = mods.testFlag(Qt::ControlModifier);
    uint16_t command = app_->TranslateAccelerator(vk, shift, control, mods.testFlag(Qt::AltModifier),
                                                  CharacterOfKey(vk, shift, control));
    if (command == 0) return false;
    // Posted rather than run here, so that the command's handler does not start inside Qt's
    // delivery of the key.
    platform::PostMessage(target, platform::kWmCommand, command);
    return true;
  }

 private:
  LogoApplication* app_;
};

}  // namespace

LogoApplication* Application() { return gApplication; }

LogoApplication::LogoApplication(const ByteString& title, bool singleInstance)
    : title_(title.substr(0, kTitleLength)), singleInstance_(singleInstance) {}

std::unique_ptr<LogoApplication> LogoApplication::Create(std::string_view name, const ByteString& title,
                                                         bool singleInstance) {
  if (gApplication != nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return nullptr;
  }
  std::unique_ptr<LogoApplication> app(new LogoApplication(title, singleInstance));
  const std::string& folder = RuntimeFolderPath();
  // Without a runtime folder no lock is tried and firstInstance_ stays true, so the copy may run;
  // with one, a lock that cannot be had marks this copy as a later one.
  if (!folder.empty()) {
    app->instanceLock_ = InstanceLock::TryAcquire(folder + "/" + std::string(name) + ".lock");
    app->firstInstance_ = app->instanceLock_ != nullptr;
  }
  gApplication = app.get();
  SetWindowWatcher(app.get());
  platform::SetQuitHandler([](int code) { RequestHalt(code); });
  InstallModalInputFilter();
  app->acceleratorFilter_ = new AcceleratorFilter(app.get(), QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(app->acceleratorFilter_);
  return app;
}

LogoApplication::~LogoApplication() {
  // The main window goes while the watcher is still set, so that its destructor can call
  // WindowDestroyed on an intact object.
  delete mainWindow_;
  mainWindow_ = nullptr;
  delete acceleratorFilter_;
  platform::SetQuitHandler(nullptr);
  SetWindowWatcher(nullptr);
  gApplication = nullptr;
}

void LogoApplication::RefuseSecondCopy() {
  if (firstInstance_ || !singleInstance_) return;
  auto* box = new QMessageBox(QMessageBox::Warning, ToQString(CopyMessageText(kMessageProgramTitle)),
                              ToQString(CopyMessageText(kMessageAlreadyRunning)), QMessageBox::Ok);
  ExecDialog(box);
  RequestHalt(0);
}

void LogoApplication::ProcessPendingMessages() { platform::pump(platform::PumpWait::kNoWait); }

void LogoApplication::WaitForMessage() { platform::pump(platform::PumpWait::kWait); }

// Both pointers are borrowed: the table must stay alive until it is replaced or its window is
// destroyed.
void LogoApplication::SetActiveAccelerators(LogoWindow* window, const AcceleratorTable* table) {
  acceleratorWindow_ = window;
  accelerators_ = table;
}

uint16_t LogoApplication::TranslateAccelerator(uint8_t virtualKey, bool shift, bool control, bool alt,
                                               uint8_t character) const {
  if (accelerators_ == nullptr || virtualKey == 0) return 0;
  for (const Accelerator& entry : *accelerators_) {
    // A character entry ignores shift and control, which are already worked into the character:
    // Ctrl with the third letter arrives as 3 and matches an entry for 3. Other entries need the
    // key and all three modifiers to agree. The first match in table order wins.
    if (entry.character != 0) {
      if (character == entry.character && entry.alt == alt) return entry.command;
    } else if (entry.virtualKey == virtualKey && entry.shift == shift && entry.control == control && entry.alt == alt) {
      return entry.command;
    }
  }
  return 0;
}

int LogoApplication::ExecDialog(QDialog* dialog) {
  // Owning the dialog from the start deletes it even when a halt unwinds out of the pump.
  std::unique_ptr<QDialog> owned(dialog);
  bool ended = false;
  int code = 0;
  QObject::connect(dialog, &QDialog::finished, [&](int result) {
    ended = true;
    code = result;
  });
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  while (!ended) platform::pump(platform::PumpWait::kWait);
  dialog->hide();
  // Qt's reject is the program's cancel.
  return code == QDialog::Rejected ? 2 : code;
}

LogoWindow* LogoApplication::MakeWindow(LogoWindow* window) {
  if (window == nullptr) return nullptr;
  // A window without a widget counts as not made; it is deleted, so the caller must use only the
  // answer.
  if (window->Widget() == nullptr) {
    delete window;
    return nullptr;
  }
  return window;
}

// Called from the window's destructor, so the pointer is only compared, not followed.
void LogoApplication::WindowDestroyed(LogoWindow* window) {
  if (acceleratorWindow_ == window) {
    acceleratorWindow_ = nullptr;
    accelerators_ = nullptr;
  }
  if (mainWindow_ == window) mainWindow_ = nullptr;
}

}  // namespace tav
