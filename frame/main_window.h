#pragma once
// LogoMainWindow: the program's top-level window and the parent of everything else. It
// arranges the graphics window and the text window in one of three screen layouts below
// the speed bar's strip, keeps the caption, an optional background and icon, forwards
// keys and focus to the text window, and serves timed waits with its timer 1. Its menu
// bar shows the menu the run state chooses (frame/run_look.h); its commands are in
// frame/main_commands.h.
//
// Layouts, with W the client width and H the client height less MainFrame.SpeedBarHeight:
//   - split screen (3): the text window at the bottom in its own height (dragging its top
//     edge changes it, up to Rows - 1 lines), the graphics window in the space above;
//   - text screen (1): the text window covers the client area below the speed bar;
//   - graphics screen (2): the graphics window alone.
// The text window's side and bottom borders lie outside the client area.
//
// The graphics window comes from the graphics unit (frame/graphics_area_service.h);
// without one the layouts place a blank stand-in.
//
// While it lives, the main window is the interpreter's environment
// (frame/frame_environment.h).
//
// The memory window comes from the workspace (frame/memory_window_link.h); it is made
// with the main window and destroyed with it. The user-buttons window
// (frame/buttons_window.h) and the debugger's window (frame/debugger.h) are made with
// them, the debugger's owned by the memory window. The shared printer is opened and
// closed with the main window through the print service (core/services/print_services.h).

#include <QIcon>
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "frame/console_services.h"
#include "frame/frame_environment.h"
#include "frame/graphics_area_service.h"
#include "frame/logo_window.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_host.h"
#include "frame/menu_bar.h"
#include "frame/run_look.h"
#include "core/heap/value.h"
#include "frame/text_window.h"
#include "platform/byte_string.h"

namespace tav {

class DeviceContext;
class LogoApplication;
class SpeedBar;

inline constexpr uint8_t kTextLayout = 1;
inline constexpr uint8_t kGraphicsLayout = 2;
inline constexpr uint8_t kSplitLayout = 3;

// Places the graphics window sets itself to WM_USER + 103.
inline constexpr uint32_t kSetPlacementMessage = 0x0400 + 103;
// A media command sent with the main window as its notification target has completed
// (wParam says how, lParam names the device): the main window runs MainFrame.MediaNotifyList.
inline constexpr uint32_t kMediaNotifiedMessage = 0x03B9;

// The host of the text window, of the console and of its own parts
// (frame/main_window_host.h).
class LogoMainWindow : public LogoFrameWindow, public TextWindowHost, public ConsoleHost, public MainWindowHost {
 public:
  // Null when a child window cannot be made.
  static LogoMainWindow* Create(const FrameStartOptions& options, const ByteString& caption);
  ~LogoMainWindow() override;

  void SetupWindow();
  QWidget* ClientWidget() const override;
  QMainWindow* View() const { return view_; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  int SpeedBarSpace() const override;
  bool InTextLayout() const override { return screenLayout_ == kTextLayout; }
  // Posts the command to this window's queue.
  void PostCommand(uint16_t command) override;

  uint8_t ScreenLayout() const { return screenLayout_; }
  void ApplyLayout();
  void SplitLayout() override;
  void TextLayout() override;
  void GraphicsLayout() override;
  void LeaveGraphicsLayout() override;
  void SetCommandLines(int lines) override;
  // The text window's size changed: in split screen the graphics window fits itself
  // to the space left.
  void TextWindowResized() override;

  // The two drawing-area options: the graphics window is centred in its space, and it
  // may get scroll bars.
  bool CentreDrawing() const { return centreDrawing_; }
  bool DrawingScrollBars() const { return drawingScrollBars_; }
  void SetDrawingOptions(bool centre, bool scrollBars) {
    centreDrawing_ = centre;
    drawingScrollBars_ = scrollBars;
  }

  void ShowSpeedBar(bool show) override;
  bool IsSpeedBarHidden() const override;

  // A direct-colour display has no palette to realise: no entry ever changes.
  int RealizeGraphicsPalette(LogoWindow* window) { return 0; }
  void SetMainWindowIcon(const QIcon& icon);
  // A background of the colour `rgb` (0x00bbggrr) when on; the class background when off.
  void SetMainBackground(uint32_t rgb, bool on);
  void UpdateMainCaption() override;
  ByteString Caption() const { return caption_; }

  using Placement = MainWindowPlacement;
  Placement GetMainWindowPlacement() const override;
  void SetMainWindowPlacement(const Placement& placement, bool setCaption) override;
  void MaximizeMainWindow() override;

  void InitHelpFileNames();
  // Names the two help files otherwise (a test installs its own help file where no other
  // run of the same program looks).
  void SetHelpFileNames(std::string first, std::string second) {
    helpFile_ = std::move(first);
    secondHelpFile_ = std::move(second);
    currentHelpFile_ = helpFile_;
  }
  void SelectHelpFile(bool second) override { currentHelpFile_ = second ? secondHelpFile_ : helpFile_; }
  const std::string& CurrentHelpFile() const override { return currentHelpFile_; }
  const std::string& HelpFile() const { return helpFile_; }
  const std::string& SecondHelpFile() const { return secondHelpFile_; }

  // Waits `ms` milliseconds on timer 1 while letting messages through; an error or a
  // stop request ends the wait early.
  void WaitForTimer(uint32_t ms) override;
  bool TimerFired() const { return timerFired_; }

  bool CanClose() override;
  void CloseWindow() override;
  bool CloseFromLogo(bool askToSave) override;
  // Whether unsaved work may be given up (the project commands ask the user).
  virtual bool AskSaveChanges();
  void SetMenuBuilt() override;
  bool MenuNotBuilt() const override { return menuNotBuilt_; }
  bool Destroyed() const override { return destroyed_; }

  // ---- MainWindowHost ----
  LogoWindow* Window() override { return this; }
  LogoTextWindow* TextWindow() const override { return textWindow_; }
  GraphicsArea* GraphWindow() const override { return graphWindow_.get(); }
  SpeedBar* Speed() const override { return speedBar_; }
  // The memory window comes from frame/memory_window_link.h.
  LogoWindow* MemoryWindowObject() const override;

  // The menus and accelerators the run state switches, and the bar that shows them.
  MainMenus& Menus() override { return menus_; }
  MenuBarView* MenuBar() const { return menuBar_.get(); }
  void ShowMenu(MenuModel* menu) override;
  void SetLayoutCheckMarks() override;
  bool IsActiveWindow() const override;
  void CheckMainMenuItem(int command, bool checked) override { menus_.main.CheckMenuItem(command, checked); }
  void EnableMainMenuItem(int command, bool enabled) override { menus_.main.EnableMenuItem(command, enabled); }
  const std::string& ClassName() const { return className_; }
  const FrameStartOptions& StartOptions() const override { return options_; }

 protected:
  void OnTimer(int id) override;
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  // The steps of the constructor: the window's widgets and menus, then its place.
  void BuildView();
  void PlaceOnScreen();
  LogoMainWindow(const FrameStartOptions& options, const ByteString& caption);
  void SetPlacement();
  void SyncClientGeometry();
  void RunMediaNotifyList();
  // The window goes once it agreed to close: hidden, and the quit message posted.
  void EndWindow();

  FrameStartOptions options_;
  QMainWindow* view_ = nullptr;
  QWidget* central_ = nullptr;
  QWidget* client_ = nullptr;
  SpeedBar* speedBar_ = nullptr;
  MainMenus menus_;
  std::unique_ptr<MenuBarView> menuBar_;
  FrameEnvironment environment_;
  EnvironmentServices* previousEnvironment_ = nullptr;
  std::unique_ptr<GraphicsArea> graphWindow_;
  LogoTextWindow* textWindow_ = nullptr;
  uint8_t screenLayout_ = kSplitLayout;
  bool centreDrawing_ = true;
  bool drawingScrollBars_ = false;
  bool timerFired_ = true;
  bool menuNotBuilt_ = true;
  bool destroyed_ = false;
  bool memoryWindowMissing_ = false;
  bool debuggerMade_ = false;
  bool backgroundOn_ = false;
  bool notifyBusy_ = false;   // MainFrame.MediaNotifyList runs
  bool notifyAgain_ = false;  // another notification came meanwhile
  uint32_t background_ = 0;
  ByteString caption_;
  std::string currentHelpFile_, helpFile_, secondHelpFile_;
  std::string className_;
  std::unique_ptr<class InstanceLock> classLock_;
  QIcon defaultIcon_;
  QIcon customIcon_;
};

// Where the environment places windows: left 0, top below the caption, the menu bar and
// the speed bar.
void WindowOffsets(int* left, int* top);

// Makes the application's main window and sets it up; a second copy that should not run
// halts first (LogoApplication::RefuseSecondCopy). Null when the main window could not be
// made.
LogoMainWindow* InitMainWindow(LogoApplication& app, const FrameStartOptions& options);

// The main window object, or null.
extern LogoMainWindow* MainWindow;

}  // namespace tav
