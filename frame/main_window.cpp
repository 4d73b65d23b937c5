/*
 * Builds the program's main window out of Qt widgets and steers it by messages. Create constructs
 * the window with its speed bar, graphics, text, chooser and debugger windows and gives up if one
 * is missing; SetupWindow then shows them. Qt events are mostly turned into posted messages, which
 * OnMessage answers by applying the current layout, running notifications or opening menus. The
 * layouts divide the client area between the graphics and text windows, and all of them reckon
 * with MainFrame.SpeedBarHeight, which must be right before they run. Closing goes through
 * CanClose, which may refuse, and then EndWindow.
 */
#include "frame/main_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>

#include "core/data/char_case.h"
#include "core/data/values.h"
#include "core/eval/evaluator.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/primitives/logo_options.h"
#include "core/services/chooser_services.h"
#include "core/services/environment_services.h"
#include "core/services/message_poll.h"
#include "core/services/print_services.h"
#include "core/services/sound_services.h"
#include "core/services/turtle_graphics_unit.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/basic_colors.h"
#include "frame/menu_commands.h"
#include "frame/project_commands.h"
#include "frame/buttons_window.h"
#include "frame/console_services.h"
#include "frame/debugger.h"
#include "frame/dialog_resources.h"
#include "frame/file_services.h"
#include "frame/frame_dialogs.h"
#include "frame/graphics_area_service.h"
#include "frame/help_window.h"
#include "frame/instance_lock.h"
#include "frame/line_editor.h"
#include "frame/logo_application.h"
#include "frame/main_commands.h"
#include "frame/memory_window_link.h"
#include "frame/speed_bar.h"
#include "frame/text_window.h"
#include "frame/text_window_view.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "platform/text_codec.h"
#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav {

LogoMainWindow* MainWindow = nullptr;

// The last term is 40 or 0 as the speed bar is shown or hidden, so a result kept across
// ShowSpeedBar goes stale.
void WindowOffsets(int* left, int* top) {
  *left = 0;
  *top = platform::metrics::kMenuHeight + platform::metrics::kCaptionHeight + MainFrame.SpeedBarHeight;
}

namespace {

using platform::metrics::kFrameHeight;
using platform::metrics::kFrameWidth;

constexpr int kSpeedBarShownHeight = 40;
// OnTimer tells timers apart by number alone, so this must stay different from kRunLookTimer.
constexpr int kWaitTimer = 1;
// Room for eight letters, a dot and a three-letter extension; UpdateMainCaption cuts the file name
// to this length.
constexpr size_t kCaptionFileLength = 12;
// The window became active or inactive.
constexpr uint32_t kActivationChanged = platform::kWmUser + 0x7F30;

// A menu that cannot be loaded gives an empty one, so the window still comes up, with nothing in
// its bar.
Menu MenuOrEmpty(const char* name) {
  std::optional<Menu> menu = LoadBlobMenu(name);
  return menu ? *std::move(menu) : Menu{};
}

// Takes red in the high byte and adds full opacity; a colour with red in the low byte must be
// turned round first, as SetMainBackground does.
QColor Rgb(uint32_t rrggbb) { return QColor(QRgb(0xFF000000 | rrggbb)); }

// The top-level widget: it only translates.
class MainView : public QMainWindow {
 public:
  // Without a focus policy the widget would not take the keyboard by click or tab, and
  // keyPressEvent depends on having it.
  explicit MainView(LogoMainWindow* owner) : owner_(owner) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  // The base class is not called: a key goes to the text window or, while there is none, nowhere.
  void keyPressEvent(QKeyEvent* event) override {
    if (LogoTextWindow* text = owner_->TextWindow()) DeliverKeyEvent(text, *event);
  }
  // The view holds the Qt focus on behalf of the text window, so gaining and losing it are passed
  // on.
  void focusInEvent(QFocusEvent* event) override {
    QMainWindow::focusInEvent(event);
    if (LogoTextWindow* text = owner_->TextWindow()) text->SetFocus();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QMainWindow::focusOutEvent(event);
    if (LogoTextWindow* text = owner_->TextWindow()) text->KillFocus();
  }
  // Both changes are posted, not acted on here, so that the layout and the accelerators are dealt
  // with from the queue after Qt has finished its own change.
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) platform::PostMessage(owner_, platform::kWmSize);
    if (event->type() == QEvent::ActivationChange) platform::PostMessage(owner_, kActivationChanged);
  }

 private:
  LogoMainWindow* owner_;
};

// The central widget keeps the client area on itself and reports size changes.
class CentralWidget : public QWidget {
 public:
  CentralWidget(LogoMainWindow* owner, std::function<void()> sync) : owner_(owner), sync_(std::move(sync)) {}

 protected:
  // The client area is resized at once and the layout only posted: ApplyLayout measures the client
  // area, which must have its new size by then.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    sync_();
    platform::PostMessage(owner_, platform::kWmSize);
  }

 private:
  LogoMainWindow* owner_;
  std::function<void()> sync_;
};

// The blank stand-in the layouts place when no graphics unit made the graphics window.
class GraphicsPlaceholder : public GraphicsArea {
 public:
  explicit GraphicsPlaceholder(QWidget* parent) : widget_(new QWidget(parent)) {
    widget_->setObjectName(QStringLiteral("LogoGraphWindow"));
    widget_->setAutoFillBackground(true);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget_->setPalette(palette);
    // One pixel beyond the screen's width on either side, matching the offset of -1 and the two
    // border pixels of PlaceGraphWindow.
    widget_->setGeometry(-1, -1, platform::metrics::ScreenWidth() + 2, platform::metrics::ScreenHeight() + 100);
  }
  // Deleting a child widget takes it off its parent, so the client area will not delete it again,
  // provided this object goes first.
  ~GraphicsPlaceholder() override { delete widget_; }

  QWidget* Widget() override { return widget_; }

  // The window is as large as the space offered but no larger than the screen, plus two border
  // pixels. With a screen 1920 wide and 1000 offered it is 1002 wide at x = -1, centred or not;
  // with 2500 offered it is 1922 wide and, centred, starts at 289. A negative space, which
  // SplitLayout can pass, leaves the minimum of 2.
  void PlaceGraphWindow(int availableWidth, int availableHeight, bool centre, bool) override {
    constexpr int kBorders = 2;
    int areaWidth = platform::metrics::ScreenWidth();
    int areaHeight = platform::metrics::ScreenHeight();
    int width = std::max(kBorders + std::min(areaWidth, availableWidth), kBorders);
    int height = std::max(kBorders + std::min(areaHeight, availableHeight), kBorders);
    int x = centre ? (availableWidth - width) / 2 : -1;
    int y = (centre ? (availableHeight - height) / 2 : -1) + MainFrame.SpeedBarHeight;
    widget_->setGeometry(x, y, width, height);
    widget_->show();
  }

 private:
  QWidget* widget_;
};

// What the line editor asks of the main window: help, the choosers, closing, commands.
void InstallLineEditorServices() {
  LineEditorServices& editor = TheLineEditor().Services();
  editor.showHelpForWord = [](const ByteString& word) { ShowHelpForWord(word); };
  // F9 offers everything; Enter on a one-word line only Do it.
  editor.chooseInputForWord = [](const ByteString& word, ByteString* text, bool allFlags, bool* replacesWord) {
    ChooserFlags flags;
    flags.commandListAllowed = flags.appendReturn = flags.insertAllowed = allFlags;
    flags.doItAllowed = true;
    return ChooseInputForWord(MainWindow, word, text, flags, replacesWord);
  };
  editor.popupChooserMenu = [](ByteString* text) { PopupChooserMenu(MainWindow, text, false); };
  // The close is posted, so the window is not asked to close from inside the line editor's own
  // call; a command is sent directly instead of being queued.
  editor.closeMainWindow = [] {
    if (MainWindow != nullptr) platform::PostMessage(MainWindow, platform::kWmClose);
  };
  editor.mainWindowCommand = [](uint16_t command) {
    if (MainWindow != nullptr) platform::SendMessage(MainWindow, platform::kWmCommand, command);
  };
}

}  // namespace

// A constructor cannot return a failure, so the parts are tested here. A memory window counts as
// missing only if a maker exists and failed; having no maker is allowed. The caller gets null
// after a failure, and the half-made window is already deleted.
LogoMainWindow* LogoMainWindow::Create(const FrameStartOptions& options, const ByteString& caption) {
  auto* window = new LogoMainWindow(options, caption);
  if (window->speedBar_ == nullptr || window->textWindow_ == nullptr || window->graphWindow_ == nullptr ||
      window->memoryWindowMissing_ || ChooserWindow() == nullptr || !window->debuggerMade_) {
    delete window;
    return nullptr;
  }
  window->InitHelpFileNames();
  return window;
}

void LogoMainWindow::BuildView() {
  view_ = new MainView(this);
  view_->setObjectName(QString::fromStdString(className_));
  view_->setWindowTitle(ToQString(caption_));
  // The program's icon (a turtle), for this window and every other window of the program,
  // until a project brings an icon of its own.
  defaultIcon_ = QIcon(QPixmap::fromImage(ProgramBitmap("app_logo")));
  QGuiApplication::setWindowIcon(defaultIcon_);
  view_->setWindowIcon(defaultIcon_);
  view_->setMenuBar(new QMenuBar(view_));
  menuBar_ = std::make_unique<MenuBarView>(view_->menuBar(), this);
  // The models stay in menus_ for the window's life and the bar is given their addresses;
  // OnMessage compares the shown address with that of the main menu.
  menus_.main = MenuModel(MenuOrEmpty("EMPTY_MENU"));
  menus_.noMenu = MenuModel(MenuOrEmpty("NOMENU"));
  menuBar_->Show(&menus_.main);
  central_ = new CentralWidget(this, [this] { SyncClientGeometry(); });
  view_->setCentralWidget(central_);
  client_ = new QWidget(central_);
  // Qt paints the palette's window colour on a child only with this set; SetMainBackground relies
  // on it too.
  client_->setAutoFillBackground(true);
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, Rgb(platform::metrics::SystemColour(platform::metrics::kColourAppWorkspace)));
  client_->setPalette(palette);
  SetTopWidget(view_);
}

// Run-time mode fills the screen without a frame; a client size the project or the
// start-up file asked for is centred on the screen, as wide as the screen at the most.
void LogoMainWindow::PlaceOnScreen() {
  const int screenWidth = platform::metrics::ScreenWidth();
  const int screenHeight = platform::metrics::ScreenHeight();
  // A size from the project wins; the start-up file's is used only when the project gave no width
  // and both of its own numbers are positive.
  if (options_.projectClientWidth <= 0 && MainFrame.StartupAreaSize.width > 0 && MainFrame.StartupAreaSize.height > 0) {
    options_.projectClientWidth = MainFrame.StartupAreaSize.width;
    options_.projectClientHeight = MainFrame.StartupAreaSize.height;
  }
  bool sizeAsked = options_.projectClientWidth > 0 && options_.projectClientHeight > 0;
  if (options_.runTimeMode) {
    // Only the client area is on the screen: a frameless full-screen window.
    view_->setWindowFlag(Qt::FramelessWindowHint, true);
    view_->menuBar()->hide();
    view_->setGeometry(0, 0, screenWidth, screenHeight);
  } else if (sizeAsked) {
    int width = options_.projectClientWidth;
    // The size asked for is that of the client area, so the menu bar's height is added to get the
    // view's.
    int height = options_.projectClientHeight + view_->menuBar()->sizeHint().height();
    // A request too wide for the screen is forgotten, not just cut: 1400 on a screen of 1366 gives
    // width 1366 and clears the stored size, so SetupWindow finds no size asked for and maximizes
    // the window.
    if (width + 2 * kFrameWidth > screenWidth) {
      width = screenWidth;
      options_.projectClientWidth = options_.projectClientHeight = 0;
    }
    height = std::min(height, screenHeight);
    // A width of 800 on a screen of 1920 starts at x = 560; the lower limit of 0 keeps the top
    // left corner on the screen.
    view_->setGeometry(std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 2), width,
                       height);
  }
}

// Stops at the first part that cannot be made, and Create then deletes the object, so the
// destructor has to cope with every point at which this can return.
LogoMainWindow::LogoMainWindow(const FrameStartOptions& options, const ByteString& caption)
    : LogoFrameWindow(nullptr), options_(options), caption_(caption) {
  // BuildView uses this name as the view's object name, so it has to be claimed first.
  className_ = ClaimNumberedName(RuntimeFolderPath(), "LogoMainWindow", &classLock_);
  BuildView();
  MainWindow = this;
  InstallMainWindowHost(this);
  ProjectFileName.clear();

  PlaceOnScreen();

  screenLayout_ = options_.runTimeMode ? kGraphicsLayout : kSplitLayout;
  centreDrawing_ = true;
  drawingScrollBars_ = false;
  timerFired_ = true;
  // A named project has no bar unless the switch asks for it, and run-time mode has none unless
  // the project is only loaded. A named project with the switch, outside run-time mode, starts
  // with the bar.
  bool speedBarShown = !((options_.projectNamed && !options_.speedBarSwitch) ||
                         (options_.runTimeMode && !options_.loadOnly));
  // Set before the bar and the graphics window are made, since placing the graphics window reads
  // it.
  MainFrame.SpeedBarHeight = speedBarShown ? kSpeedBarShownHeight : 0;

  // The services replaced here are kept so that the destructor can put them back.
  previousEnvironment_ = SetEnvironmentServices(&environment_);
  speedBar_ = SpeedBar::Create(this, client_, !speedBarShown, options_.noCloseSwitch);
  if (speedBar_ == nullptr) return;

  if (GraphicsAreaMaker maker = TheGraphicsAreaMaker()) {
    graphWindow_ = maker(this, client_, options_.runTimeMode);
  } else {
    graphWindow_ = std::make_unique<GraphicsPlaceholder>(client_);
  }

  textWindow_ = new LogoTextWindow(this, this, ByteString::Ascii("Command window"), options_.projectNamed ? 0 : 6);
  SetTheTextWindow(textWindow_);
  InstallFrameDialogs();
  InstallFrameFileServices(this);
  InstallLineEditorServices();

  if (MemoryWindowMaker maker = TheMemoryWindowMaker()) {
    memoryWindowMissing_ = maker(this, CopyMessageText(kMessageMemoryWindowTitle)) == nullptr;
    if (memoryWindowMissing_) return;
  }
  // No flag is needed for this failure: Create sees that ChooserWindow() is null.
  if (!CreateChooserWindow(this)) return;
  // The debugger's window belongs to the memory window; without one, to this window.
  LogoWindow* memory = MemoryWindowObject();
  debuggerMade_ = CreateDebugWindow(memory != nullptr ? memory : this);
  SetDebugFirstStepHook(DebugFirstStep);
  // The shared printer and the print choices; without a usable printer, printing is
  // unavailable for the whole run.
  if (!Printing().OpenPrinter()) LogoOptions.print = 2;
  // The view has not been shown yet, so the client area is sized here without waiting for a resize
  // event.
  SyncClientGeometry();
}

// Also runs for a window whose constructor stopped half-way, which is why the text window is
// tested for null.
LogoMainWindow::~LogoMainWindow() {
  CloseHelpWindow();
  Printing().ClosePrinter();
  EraseEveryTurtle();
  KillRunTimer();
  RemoveFrameDialogs();
  SetDebugFirstStepHook(nullptr);
  RemoveDebugger();
  if (textWindow_ != nullptr) {
    RemoveFrameConsole();
    // The text window is not deleted here, so it is cut off from this host, which is about to
    // vanish.
    textWindow_->SetHost(nullptr);
    SetTheTextWindow(nullptr);
  }
  RemoveFrameFileServices(this);
  // The placeholder deletes its own widget, a child of the client area, so it goes here while that
  // parent still exists.
  graphWindow_.reset();
  // Put back what was there, unless someone has replaced us meanwhile.
  EnvironmentServices* current = SetEnvironmentServices(previousEnvironment_);
  // Setting the services returns those in force, which is how a later replacement is noticed: if
  // it was not ours that came out, it goes back in.
  if (current != &environment_) SetEnvironmentServices(current);
  // Both globals are cleared only if they still mean this window, so a successor's entry is left
  // alone.
  if (MainWindow == this) MainWindow = nullptr;
  if (TheMainWindowHost() == this) InstallMainWindowHost(nullptr);
}

void LogoMainWindow::SetupWindow() {
  // The wait cursor stays until SetMenuBuilt removes it.
  view_->setCursor(Qt::WaitCursor);
  // FIXME: the system menu gets the program's texts.
  textWindow_->SetupWindow();
  textWindow_->Widget()->raise();
  if (LogoChooserWindow* buttons = ChooserWindow()) buttons->ShowButtons(LogoChooserWindow::Showing::kShowAgain);
  ShowDebugWindow();
  bool sizeAsked = options_.projectClientWidth > 0 && options_.projectClientHeight > 0;
  if (!sizeAsked && !options_.runTimeMode) {
    platform::PostMessage(this, platform::kWmSysCommand, platform::kScMaximize);
  }
  // FIXME: the bitmap "LOGO" is loaded.
  if (options_.runTimeMode) {
    // In run-time mode a window with a named project is not shown by this method.
    if (!options_.projectNamed) view_->show();
  } else if (!sizeAsked) {
    // Placed at once, and again from the queue behind the maximize command posted above. If the
    // window is maximized by then, SetPlacement leaves its restored rectangle alone.
    platform::SendMessage(this, kSetPlacementMessage);
    platform::PostMessage(this, kSetPlacementMessage);
  }
  if (options_.runTimeMode) SetMainBackground(BasicColors[0], true);
}

// CanClose refuses while menuNotBuilt_ is set, so the window cannot be closed before this call.
void LogoMainWindow::SetMenuBuilt() {
  menuNotBuilt_ = false;
  view_->unsetCursor();
}

QWidget* LogoMainWindow::ClientWidget() const { return client_; }

// Null both without a memory window object and when that object has no window; the constructor
// then gives the debugger this window as its owner.
LogoWindow* LogoMainWindow::MemoryWindowObject() const {
  MemoryWindowFace* memory = TheMemoryWindow();
  return memory != nullptr ? memory->Window() : nullptr;
}

// These measure the whole client area, with the speed bar's strip; the layouts take the strip off
// the height themselves.
int LogoMainWindow::ClientWidth() const { return client_->width(); }
int LogoMainWindow::ClientHeight() const { return client_->height(); }
int LogoMainWindow::SpeedBarSpace() const { return MainFrame.SpeedBarHeight; }

void LogoMainWindow::PostCommand(uint16_t command) { platform::PostMessage(this, platform::kWmCommand, command); }

void LogoMainWindow::SyncClientGeometry() {
  QRect area = central_->rect();
  // In run-time mode the strip is pushed out above the visible area. With a central widget of 800
  // by 600 and a bar of 40, the client area starts at -40 and is 640 high; the layouts skip its
  // first 40, so the drawing begins at the top of the screen.
  if (options_.runTimeMode) area.adjust(0, -MainFrame.SpeedBarHeight, 0, 0);
  client_->setGeometry(area);
}

// ---- Layouts ------------------------------------------------------------------------

void LogoMainWindow::ApplyLayout() {
  // Runs on every size message while the window is visible and not minimized, and when the speed
  // bar comes or goes; each layout measures afresh.
  switch (screenLayout_) {
    case kTextLayout: TextLayout(); break;
    case kGraphicsLayout: GraphicsLayout(); break;
    default: SplitLayout(); break;
  }
}

void LogoMainWindow::SetLayoutCheckMarks() {
  menus_.main.CheckMenuItem(kCmdSplitLayout, screenLayout_ == kSplitLayout);
  menus_.main.CheckMenuItem(kCmdGraphicsLayout, screenLayout_ == kGraphicsLayout);
  menus_.main.CheckMenuItem(kCmdTextLayout, screenLayout_ == kTextLayout);
}

void LogoMainWindow::SplitLayout() {
  screenLayout_ = kSplitLayout;
  SetLayoutCheckMarks();
  const int w = ClientWidth();
  const int h = ClientHeight() - MainFrame.SpeedBarHeight;
  // Restored before it is measured: after the text layout it is maximized, and its height would
  // not be the one to split by.
  textWindow_->ShowNormal();
  const int stored = textWindow_->WindowRect().height();
  // The text window is never taller than the space plus one frame. With h = 600, a bar of 40, a
  // frame of 4 and a stored height of 150, it keeps 150.
  const int height = std::min(kFrameHeight + h, stored);
  // Its frame lies just outside the client area on the left, right and bottom. With the same
  // numbers the top is 600 + 4 + 40 - 150 = 494 and the bottom 644, 4 below the client height of
  // 640.
  textWindow_->MoveWindow(QRect(-kFrameWidth, h + kFrameHeight + MainFrame.SpeedBarHeight - height,
                                std::max(w + 2 * kFrameWidth, 2 * kFrameWidth), std::max(height, 2 * kFrameHeight)));
  textWindow_->Widget()->raise();
  // The graphics window gets what is left: 600 + 4 - 150 = 454, which with the bar's 40 ends at
  // 494, where the text window starts.
  graphWindow_->PlaceGraphWindow(w, h + kFrameHeight - stored, centreDrawing_, drawingScrollBars_);
  if (LogoChooserWindow* buttons = ChooserWindow()) buttons->ShowButtons(LogoChooserWindow::Showing::kShowAgain);
  ShowDebugWindow();
}

void LogoMainWindow::TextLayout() {
  screenLayout_ = kTextLayout;
  SetLayoutCheckMarks();
  const int w = ClientWidth();
  const int h = ClientHeight() - MainFrame.SpeedBarHeight;
  textWindow_->Hide();
  textWindow_->ShowMaximized();
  textWindow_->Widget()->raise();
  // The graphics window is still given the full space, but lies beneath the text window.
  graphWindow_->PlaceGraphWindow(w, std::max(0, h), centreDrawing_, drawingScrollBars_);
  graphWindow_->Widget()->lower();
  // Raised last, so that the bar stays above the text window raised before it.
  if (speedBar_ != nullptr) speedBar_->Widget()->raise();
}

void LogoMainWindow::GraphicsLayout() {
  screenLayout_ = kGraphicsLayout;
  SetLayoutCheckMarks();
  const int w = ClientWidth();
  const int h = ClientHeight() - MainFrame.SpeedBarHeight;
  textWindow_->Hide();
  graphWindow_->PlaceGraphWindow(w, std::max(0, h), centreDrawing_, drawingScrollBars_);
}

// Brings the text window back into view; the split and text layouts already show it and are left
// as they are.
void LogoMainWindow::LeaveGraphicsLayout() {
  if (screenLayout_ == kGraphicsLayout) SplitLayout();
}

void LogoMainWindow::SetCommandLines(int lines) {
  textWindow_->SetTextWindowLines(lines);
  // Only the split layout shares the height between the two windows, so only it must be worked out
  // again.
  if (screenLayout_ == kSplitLayout) SplitLayout();
}

// Only the graphics window is placed: the text window's new height is what is being followed, so
// it must not be moved here.
void LogoMainWindow::TextWindowResized() {
  if (screenLayout_ != kSplitLayout) return;
  const int h = ClientHeight() - MainFrame.SpeedBarHeight;
  graphWindow_->PlaceGraphWindow(ClientWidth(), h + kFrameHeight - textWindow_->WindowRect().height(), centreDrawing_,
                                 drawingScrollBars_);
}

void LogoMainWindow::ShowSpeedBar(bool show) {
  if (speedBar_ == nullptr) return;
  QWidget* strip = speedBar_->Widget();
  // With a named project, a request to show the bar takes the hiding branch.
  if (show && !options_.projectNamed) {
    // Asks isHidden, not isVisible: a bar inside a window not yet shown is not visible, yet it is
    // not hidden either. If nothing changes, the layout is left alone.
    if (!strip->isHidden()) return;
    strip->show();
    strip->raise();
    menus_.main.SetMenuItemText(kCmdSpeedBar, CopyMessageText(kMessageHideSpeedBar));
    // Must be set before ApplyLayout below, which reads it. The menu item above names the opposite
    // action, the one a next click would do.
    MainFrame.SpeedBarHeight = kSpeedBarShownHeight;
  } else {
    if (strip->isHidden()) return;
    strip->hide();
    menus_.main.SetMenuItemText(kCmdSpeedBar, CopyMessageText(kMessageShowSpeedBar));
    MainFrame.SpeedBarHeight = 0;
  }
  ApplyLayout();
}

bool LogoMainWindow::IsSpeedBarHidden() const { return speedBar_ == nullptr || speedBar_->Widget()->isHidden(); }

void LogoMainWindow::ShowMenu(MenuModel* menu) { menuBar_->Show(menu); }

bool LogoMainWindow::IsActiveWindow() const { return view_->isActiveWindow(); }

// ---- Look -----------------------------------------------------------------------------

void LogoMainWindow::SetMainWindowIcon(const QIcon& icon) {
  customIcon_ = icon;
  // A null icon brings the program's own back.
  view_->setWindowIcon(icon.isNull() ? defaultIcon_ : icon);
}

// The colour comes with red in the low byte and is turned round for Rgb: 0x0000FF becomes
// 0xFF0000, pure red. Switched off, the colour is ignored and the system's workspace colour
// returns.
void LogoMainWindow::SetMainBackground(uint32_t rgb, bool on) {
  if (!on && !backgroundOn_) return;
  backgroundOn_ = on;
  background_ = rgb;
  // FIXME: the program colour nearest to rgb, once the palette unit exists.
  uint32_t rrggbb = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window,
                   Rgb(on ? rrggbb : platform::metrics::SystemColour(platform::metrics::kColourAppWorkspace)));
  client_->setPalette(palette);
  client_->update();
}

void LogoMainWindow::UpdateMainCaption() {
  ByteString caption;
  if (!ProjectTitle.empty()) {
    caption = ProjectTitle;
  } else {
    caption = CopyMessageText(kMessageProgramTitle);
    // The project's file goes before the source file; with neither, the caption is the program's
    // title alone.
    const ByteString& file = !ProjectFileName.empty() ? ProjectFileName : SourceFileName;
    if (!file.empty()) {
      // Either kind of slash ends the folder part. For "C:\work\demo.lgp" the name is "demo.lgp",
      // then "Demo.lgp", and the caption ends in " - Demo"; "demo.txt" keeps its extension.
      size_t slash = file.view().find_last_of("\\/");
      ByteString name = file.substr(slash == std::string::npos ? 0 : slash + 1, kCaptionFileLength);
      if (!name.empty()) name.at(0) = AnsiUpperChar(name[0]);
      // The test keeps size() - 4 from wrapping round for shorter names.
      if (name.size() >= 4) {
        ByteString extension = name.substr(name.size() - 4);
        // Only this copy is put in upper case for the comparison; the name shown keeps its own
        // letters.
        for (size_t i = 0; i < extension.size(); ++i) extension.at(i) = AnsiUpperChar(extension[i]);
        if (extension == ByteString::Ascii(".LGP")) name = name.substr(0, name.size() - 4);
      }
      caption.appendAscii(" - ").append(name);
    }
  }
  caption_ = caption;
  view_->setWindowTitle(ToQString(caption_));
}

LogoMainWindow::Placement LogoMainWindow::GetMainWindowPlacement() const {
  Placement placement;
  // For a maximized or minimized window the rectangle it would be restored to is taken, so that
  // setting this placement later does not make the full-screen size the normal one.
  QRect normal = view_->isMaximized() || view_->isMinimized() ? view_->normalGeometry() : view_->geometry();
  placement.x = normal.x();
  placement.y = normal.y();
  placement.width = normal.width();
  placement.height = normal.height();
  placement.caption = caption_;
  // 1 is normal, 2 minimized, 3 maximized; SetMainWindowPlacement reads the same numbers and takes
  // any other as normal.
  placement.showState = view_->isMinimized() ? 2 : view_->isMaximized() ? 3 : 1;
  return placement;
}

void LogoMainWindow::SetMainWindowPlacement(const Placement& placement, bool setCaption) {
  if (setCaption) {
    caption_ = placement.caption;
    view_->setWindowTitle(ToQString(caption_));
  }
  // Set before the show state, so that it is the rectangle the window can be restored to.
  view_->setGeometry(placement.x, placement.y, placement.width, placement.height);
  switch (placement.showState) {
    case 2: view_->showMinimized(); break;
    case 3: view_->showMaximized(); break;
    default: view_->showNormal(); break;
  }
}

void LogoMainWindow::MaximizeMainWindow() { platform::SendMessage(this, platform::kWmSysCommand, platform::kScMaximize); }

void LogoMainWindow::SetPlacement() {
  // Shown maximized; restored, it keeps an eighth of the screen free on every side.
  const int screenWidth = platform::metrics::ScreenWidth();
  const int screenHeight = platform::metrics::ScreenHeight();
  // A maximized window keeps the restored rectangle it has; Qt cannot set it apart.
  if (!view_->isMaximized()) {
    // On a screen of 1920 by 1080 this is 1440 by 810 at (240, 135).
    view_->setGeometry(screenWidth / 8, screenHeight / 8, screenWidth - 2 * (screenWidth / 8),
                       screenHeight - 2 * (screenHeight / 8));
  }
  view_->showMaximized();
}

void LogoMainWindow::InitHelpFileNames() {
  std::string program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
  if (program.empty()) program = "tavrino";
  std::string folder = ProgramFolderPath();
  helpFile_ = folder + "/" + program + ".hlp";
  // At most seven letters of the program's name are kept before the 0: "turtles1" gives
  // "turtles0.hlp".
  secondHelpFile_ = folder + "/" + program.substr(0, 7) + "0.hlp";
  currentHelpFile_ = helpFile_;
}

// ---- Messages -------------------------------------------------------------------------

void LogoMainWindow::WaitForTimer(uint32_t ms) {
  // Messages go on being handled during the wait, so other code can run inside this call. It ends
  // when OnTimer sets the flag or a stop is requested.
  platform::SetTimer(this, kWaitTimer, static_cast<int>(ms));
  timerFired_ = false;
  while (!timerFired_ && !TakeStopRequest()) platform::pump(platform::PumpWait::kWait);
  // After a stop the timer is still running; left alone, it could end a later wait too early.
  if (!timerFired_) platform::KillTimer(this, kWaitTimer);
}

void LogoMainWindow::OnTimer(int id) {
  if (id == kWaitTimer) {
    // The timer is used for one shot, so it is removed as soon as it fires.
    platform::KillTimer(this, kWaitTimer);
    timerFired_ = true;
  } else if (id == kRunLookTimer) {
    ShowRunningLook();
  }
}

void LogoMainWindow::OnCommand(int id) { MainWindowCommand(*this, id); }

void LogoMainWindow::OnSysCommand(int command) {
  // The low four bits of a system command are the system's own and are masked off before
  // comparing. A named project in run-time mode can be closed but not moved, sized or minimized
  // this way.
  if (options_.runTimeMode && options_.projectNamed && (command & 0xFFF0) != platform::kScClose) return;
  LogoFrameWindow::OnSysCommand(command);
}

void LogoMainWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      // A hidden or minimized window has no useful size to lay out; becoming normal again posts
      // another size message.
      if (view_->isVisible() && !view_->isMinimized()) ApplyLayout();
      break;
    case kTypingMessage:
      textWindow_->Typing(message.text);
      break;
    case kSetPlacementMessage:
      SetPlacement();
      break;
    case kMediaNotifiedMessage:
      RunMediaNotifyList();
      break;
    case kWmInitMenu:
      // The menus' items are brought up to date before the menu opens.
      if (menuBar_->Shown() == &menus_.main) InitMainMenu(*this);
      menuBar_->OpenTopMenu(static_cast<int>(message.wParam), message.lParam != 0);
      break;
    case kActivationChanged:
      // The message was queued, so the state is asked for now; the window may have lost activation
      // since.
      if (IsActiveWindow()) {
        if (LogoApplication* app = Application()) app->SetActiveAccelerators(this, menus_.active);
      }
      break;
    default:
      break;
  }
}

// One list runs at a time: a notification that comes while it runs (its instructions
// let messages through) only asks for another round, which takes the list then pending.
void LogoMainWindow::RunMediaNotifyList() {
  if (IsEmptyList(MainFrame.MediaNotifyList)) return;
  if (notifyBusy_) {
    notifyAgain_ = true;
    return;
  }
  // Clears the flag however the method is left, also by an exception from the list being run;
  // otherwise no list would ever run again.
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{notifyBusy_};
  notifyBusy_ = true;
  bool again = false;
  do {
    // The root keeps the list alive while it runs, since the line below drops the frame's
    // reference. Emptying the frame's list before the run lets notifications that come meanwhile
    // gather for the next round.
    Root list(MainFrame.MediaNotifyList);
    MainFrame.MediaNotifyList = EmptyList;
    RunList(EvalContext::kRunList, list);
    // Read and cleared after each run: a nested call has set it and returned, so a second round
    // takes the list it left. With no such call, the loop ends after one round.
    again = notifyAgain_;
    notifyAgain_ = false;
  } while (again && !IsEmptyList(MainFrame.MediaNotifyList));
}

bool LogoMainWindow::AskSaveChanges() { return ::tav::AskSaveChanges(); }

// Asks in turn the state flags, the open editors, the user about saving, and each child window;
// the first refusal ends it. The closing flag is set only once all have agreed.
bool LogoMainWindow::CanClose() {
  // The request of `bye "false` holds for this query alone, whatever it answers.
  struct ClearRequest {
    ~ClearRequest() { MainFrame.CloseWithoutAsking = false; }
  } clearRequest;
  // A refusal with an item editor open shows the user the memory window it stands in,
  // where the editor that held the close up waits.
  struct ShowEditorWhenRefused {
    // False from the start, so every early return below counts as a refusal.
    bool allowed = false;
    ~ShowEditorWhenRefused() {
      MemoryWindowFace* memory = TheMemoryWindow();
      if (allowed || memory == nullptr || !memory->HasActiveEditor()) return;
      LogoWindow* window = memory->Window();
      if (window != nullptr && window->IsVisible() && window->Widget() != nullptr)
        window->Widget()->window()->activateWindow();
    }
  } showEditor;
  // A note that is being timed waits inside the interpreter: closing under it is refused.
  if (menuNotBuilt_ || EditorFlags.EditorQuestionFlag || SoundIsTimed()) return false;
  // The editors first: text they hold unstored is stored (or dropped by the user) before
  // the question whether the project is saved.
  if (!CloseEditorsAsking()) return false;
  // With a named project the question about saving is skipped.
  bool allowed = options_.projectNamed || AskSaveChanges();
  // Every window it owns is asked as well: an editor with unsaved text may keep it open.
  if (allowed) {
    // Works on a copy of the list, as a child that is asked may let messages through or change the
    // children.
    std::vector<LogoWindow*> children = Children();
    for (LogoWindow* child : children) {
      if (!child->CanClose()) {
        allowed = false;
        break;
      }
    }
  }
  if (allowed) {
    platform::KillTimer(this, kWaitTimer);
    MainFrame.MainClosingFlag = true;
  }
  showEditor.allowed = allowed;
  return allowed;
}

void LogoMainWindow::CloseWindow() {
  // A second close request after the window has ended does nothing.
  if (destroyed_ || !CanClose()) return;
  EndWindow();
}

bool LogoMainWindow::CloseFromLogo(bool askToSave) {
  if (destroyed_) return true;
  // CanClose clears this again on its way out, so it must be set right before that call.
  MainFrame.CloseWithoutAsking = !askToSave;
  if (!CanClose()) return false;
  // The program ends with the window: what `printto` wrote is kept first. When it cannot
  // be, the window stays and `bye` fails with that error, while the user can read it.
  if (!KeepRedirectionsForClose()) {
    // CanClose has already announced the closing; since the window stays, that is taken back.
    MainFrame.MainClosingFlag = false;
    return false;
  }
  EndWindow();
  return true;
}

void LogoMainWindow::EndWindow() {
  // Set before anything else, so that a close request arriving from here on is ignored. The object
  // itself is not deleted here.
  destroyed_ = true;
  // FIXME: help is closed.
  view_->hide();
  platform::PostQuitMessage(0);
}

// A second copy is dealt with before any window is made. The application is handed the result even
// when it is null, and setup follows only for a real window, once the application has it.
LogoMainWindow* InitMainWindow(LogoApplication& app, const FrameStartOptions& options) {
  app.RefuseSecondCopy();
  LogoMainWindow* main = LogoMainWindow::Create(options, app.Title());
  app.AdoptMainWindow(main);
  if (main != nullptr) main->SetupWindow();
  return main;
}

}  // namespace tav
