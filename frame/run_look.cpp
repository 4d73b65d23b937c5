/*
 * Switches the main window between its idle, running and run-time looks: menu, accelerators, speed
 * buttons, memory window and the visibility of its other windows. SetRunState notes the state,
 * lets one Enter function set up the look, then installs the accelerator table chosen there.
 * Entering the running state only starts a timer for the visible part; ShowRunningLook stops that
 * timer, takes the menu away and hides windows. The next idle state brings them back, guided by a
 * property left on each hidden widget. The first idle state builds the menu instead.
 */
#include "frame/run_look.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "core/eval/debug_run.h"
#include "core/heap/internal_error.h"
#include "core/names/primitive_names.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "core/texts/numbered_texts.h"
#include "core/services/run_state.h"
#include "core/primitives/text_io.h"
#include "core/texts/text_names.h"
#include "frame/frame_options.h"
#include "frame/logo_application.h"
#include "frame/main_accelerators.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_host.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_commands.h"
#include "frame/speed_bar.h"
#include "platform/text_codec.h"
#include "platform/timers.h"

namespace tav {

namespace {

void (*gDebugFirstStep)() = nullptr;

// Marks a widget hidden by HideTopWindows and tells whether it was the active one. An unset
// property reads as 0, so neither value may be 0.
constexpr char kClosedProperty[] = "LogoClosed";
constexpr int kClosedInactive = 1;
constexpr int kClosedActive = 2;

// The window the next idle state activates, with its serial to tell whether it is still
// the same window.
struct WindowToActivate {
  LogoWindow* window = nullptr;
  uint64_t serial = 0;
};
WindowToActivate gWindowToActivate;

// The speed buttons the idle state offers and the running look takes away (STOP and the
// three layouts stay).
constexpr int kIdleButtons[] = {600, 211, 213, 995, 996, 997, 998};
constexpr int kRunningLookButtons[] = {kCmdHelpContents, kCmdOpenProject, kCmdSaveProjectAs, kCmdMemoryWindow, kCmdChooserForWord, kCmdButtons, kCmdLessons, kCmdDemos};

void EnableButton(MainWindowHost& main, int id, bool enable) {
  if (SpeedBar* bar = main.Speed()) bar->EnableSpeedButton(id, enable);
}

void EnableMemoryWindow(MainWindowHost& main, bool enable) {
  if (LogoWindow* memory = main.MemoryWindowObject()) memory->Enable(enable);
}

[[noreturn]] void MissingMenu() { FatalError(ToUtf8(CopyMessageText(kMessageProgramFailed))); }

Menu LoadMenuOrFail(const char* name) {
  std::optional<Menu> menu = LoadBlobMenu(name);
  if (!menu) MissingMenu();
  // MissingMenu does not return, so the optional holds a menu here.
  return *std::move(menu);
}

const AcceleratorTable* RunningTable() {
  return LoadAccelerators(LogoOptions.functionKeys == 1 ? "LogoRun" : "LogoRun0");
}

// The frame keeps its own copy of the options its text window reads.
void SyncFrameOptions() {
  FrameOptions().functionKeys = LogoOptions.functionKeys;
  FrameOptions().beep = LogoOptions.beep != 0;
  FrameOptions().sound = LogoOptions.sound != 0;
}

void BuildMainMenu(MainWindowHost& main) {
  MainMenus& menus = main.Menus();
  // Changes noted before the first idle state do not count as unsaved work.
  CurrentProject.WorkspaceChanged = false;
  menus.main = MenuModel(LoadMenuOrFail("MAIN_MENU"));
  Neighbours().sendMenuToLibraries(menus.main);
  menus.idle = LoadAccelerators("Logo");
  menus.running = RunningTable();
  menus.main.EnableMenuItem(kCmdNextWindow, false);
  main.SetLayoutCheckMarks();
  SetOptionCheckMarks(menus.main);
  main.SetMenuBuilt();
  if (SpeedBar* bar = main.Speed()) bar->EnableSpeedButtons();
}

void UndoRunningLook(MainWindowHost& main) {
  EnableButton(main, kCmdStop, false);
  // Comes before the activation below: restoring may itself activate the window that was active
  // earlier, and a window asked for through SetWindowToActivate must win over it.
  RestoreHiddenWindows(main.Window());
  LogoApplication* app = Application();
  if (gWindowToActivate.window != nullptr) {
    LogoWindow* window = gWindowToActivate.window;
    if (LogoWindow::Alive(window, gWindowToActivate.serial) && window->Widget() != nullptr) {
      window->Widget()->activateWindow();
    }
    // A request serves one idle state only, and is dropped even when its window has gone in the
    // meantime.
    gWindowToActivate.window = nullptr;
  } else if (app != nullptr && app->AcceleratorWindow() != nullptr && QApplication::activeWindow() != nullptr) {
    if (QWidget* widget = app->AcceleratorWindow()->Widget()) {
      widget->window()->raise();
      RaiseOwnedWindows(app->AcceleratorWindow());
    }
  }
  if (gDebugFirstStep) gDebugFirstStep();
}

void EnterIdle(MainWindowHost& main) {
  MainMenus& menus = main.Menus();
  EnableMemoryWindow(main, true);
  // A run that ends before kRunLookDelayMs has passed never gets the running look, so short
  // commands do not make the menu and windows flicker.
  KillRunTimer();
  if (main.MenuNotBuilt()) {
    BuildMainMenu(main);
  } else {
    UndoRunningLook(main);
  }
  main.ShowMenu(&menus.main);
  for (int id : kIdleButtons) EnableButton(main, id, true);
  if (!main.StartOptions().noCloseSwitch) EnableButton(main, kCmdMemoryWindow, true);
  menus.main.EnableMenuItem(kCmdNextWindow, CountFrameWindows(main.Window()) != 0);
  menus.active = menus.idle;
}

// The menu, the speed buttons and the other windows stay as they are until the timer's delay is
// over; the accelerators change at once.
void EnterRunning(MainWindowHost& main) {
  EnableMemoryWindow(main, false);
  platform::SetTimer(main.Window(), kRunLookTimer, kRunLookDelayMs);
  main.Menus().active = main.Menus().running;
}

void EnterRunTimeMode(MainWindowHost& main) {
  MainMenus& menus = main.Menus();
  EnableMemoryWindow(main, true);
  KillRunTimer();
  // Run-time mode must come before any menu is built; entering it after an idle state ends the
  // program with the failure message.
  if (!main.MenuNotBuilt()) MissingMenu();
  menus.main = MenuModel(LoadMenuOrFail("RUN_TIME"));
  main.ShowMenu(&menus.main);
  menus.idle = menus.running = menus.active = LoadAccelerators("LogoRun0");
  SetOptionCheckMarks(menus.main);
  main.SetMenuBuilt();
}

// While another window is active its accelerators are left alone.
void InstallActiveAccelerators(MainWindowHost& main) {
  LogoApplication* app = Application();
  if (app != nullptr && main.IsActiveWindow()) app->SetActiveAccelerators(main.Window(), main.Menus().active);
}

// The windows that stay visible during a run: "LogoMCIWindow" always, "TUwindow" unless the option
// hideProblems is set.
bool Skipped(const LogoWindow* child) {
  if (HasWindowClass(child, "TUwindow")) return LogoOptions.hideProblems == 0;
  return HasWindowClass(child, "LogoMCIWindow");
}

}  // namespace

// The class name is kept as the widget's object name; a window without a widget matches no class.
bool HasWindowClass(const LogoWindow* window, const char* className) {
  return window != nullptr && window->Widget() != nullptr &&
         window->Widget()->objectName().compare(QLatin1String(className), Qt::CaseInsensitive) == 0;
}

void SetDebugFirstStepHook(void (*hook)()) { gDebugFirstStep = hook; }

void SetRunState(uint8_t state) {
  // Run-time mode is final: later states are neither noted nor shown.
  if (CurrentRunState() == kRunTimeMode) return;
  // Noted before the window is looked up, so the state is right even with no main window.
  NoteRunState(state);
  SyncFrameOptions();
  MainWindowHost* main = TheMainWindowHost();
  if (main == nullptr || main->Destroyed()) return;
  switch (state) {
    case kRunIdle: EnterIdle(*main); break;
    case kRunRunning: EnterRunning(*main); break;
    case kRunTimeMode: EnterRunTimeMode(*main); break;
    default: break;
  }
  // Must follow the switch, where the Enter functions choose the active table.
  InstallActiveAccelerators(*main);
  // Has to come last, because EnterIdle has just enabled 213 with the other idle buttons.
  if (LogoOptions.save == 0) EnableButton(*main, 213, false);
}

void KillRunTimer() {
  if (MainWindowHost* main = TheMainWindowHost()) platform::KillTimer(main->Window(), kRunLookTimer);
  // A skip that was not used up in this run must not carry over to the next one.
  MainFrame.SkipHideOnce = false;
}

void ShowRunningLook() {
  MainWindowHost* main = TheMainWindowHost();
  if (main == nullptr) return;
  platform::KillTimer(main->Window(), kRunLookTimer);
  main->ShowMenu(&main->Menus().noMenu);
  for (int id : kRunningLookButtons) EnableButton(*main, id, false);
  EnableButton(*main, 500, true);
  // The menu and buttons have changed by now; only the hiding is left out. With no marks set, the
  // next idle state has nothing to show again.
  if (DebugFlags.animating || MainFrame.SkipHideOnce) {
    MainFrame.SkipHideOnce = false;
    return;
  }
  HideTopWindows(main->Window());
}

void SetWindowToActivate(LogoWindow* window) {
  gWindowToActivate = {window, window != nullptr ? window->Serial() : 0};
}

void HideTopWindows(LogoWindow* window) {
  if (window == nullptr) return;
  for (LogoWindow* child : window->Children()) {
    if (!IsVisibleFrameWindow(child) || Skipped(child)) continue;
    QWidget* widget = child->Widget();
    if (widget->isActiveWindow()) {
      widget->setProperty(kClosedProperty, kClosedActive);
      // Activation moves to the main window before the hide; otherwise the window system would
      // pick the next active window, perhaps another program's.
      if (window->Widget() != nullptr) window->Widget()->activateWindow();
    } else {
      widget->setProperty(kClosedProperty, kClosedInactive);
    }
    widget->hide();
  }
}

void RestoreHiddenWindows(LogoWindow* window) {
  if (window == nullptr) return;
  for (LogoWindow* child : window->Children()) {
    QWidget* widget = child->Widget();
    if (widget == nullptr || child->IsChildWindow()) continue;
    int closed = widget->property(kClosedProperty).toInt();
    if (closed != kClosedInactive && closed != kClosedActive) continue;
    // The mark is cleared before showing, so a later restore does not reopen a window that was
    // closed since.
    widget->setProperty(kClosedProperty, QVariant());
    if (closed == kClosedInactive) {
      // Showing a window normally activates it. The attribute prevents that for windows that were
      // not active, and its former value is put back afterwards.
      bool before = widget->testAttribute(Qt::WA_ShowWithoutActivating);
      widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
      widget->show();
      widget->setAttribute(Qt::WA_ShowWithoutActivating, before);
    } else {
      widget->show();
      widget->activateWindow();
    }
  }
}

void SetOptionCheckMarks(MenuModel& menu) {
  menu.CheckMenuItem(kCmdLithuanianNames, Keywords.PrimitiveLanguage == NameLanguage::Lithuanian);
  menu.CheckMenuItem(kCmdErrorsInWindow, LogoOptions.error != 0);
  // Only the value 1 checks this entry, while the other numeric options count any nonzero value.
  menu.CheckMenuItem(kCmdSecondHelpFile, LogoOptions.help == 1);
  menu.CheckMenuItem(kCmdHighlight, LogoOptions.highlight != 0);
  menu.CheckMenuItem(kCmdIndent, LogoOptions.indent != 0);
  menu.CheckMenuItem(kCmdAutoPath, LogoOptions.autopath != 0);
  menu.CheckMenuItem(kCmdStepping, LogoOptions.stepping != 0);
}

void SetFunctionKeysOption(uint8_t value) {
  if (value == LogoOptions.functionKeys) return;
  LogoOptions.functionKeys = value;
  FunctionKeysChanged();
}

void FunctionKeysChanged() {
  SyncFrameOptions();
  MainWindowHost* main = TheMainWindowHost();
  if (main == nullptr || main->MenuNotBuilt()) return;
  // Run-time mode uses one table for all states, so the option does not change it.
  if (CurrentRunState() != kRunIdle && CurrentRunState() != kRunRunning) return;
  main->Menus().running = RunningTable();
  // When idle, the new table just waits for the next run; during a run it takes effect at once.
  if (CurrentRunState() == kRunRunning) {
    main->Menus().active = main->Menus().running;
    InstallActiveAccelerators(*main);
  }
}

}  // namespace tav
