#include "frame/debug_window.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "core/eval/debug_run.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_resources.h"
#include "platform/dialog_view.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {

// A button of the debug window: a check box of the window system that draws itself from
// its two faces. A click on it hands the keyboard straight back, so the user types on in
// the text window.
class FocusReturnCheckBox : public QAbstractButton {
 public:
  FocusReturnCheckBox(QWidget* parent, DebugWindow* window, const QImage* normal, const QImage* pressed)
      : QAbstractButton(parent), window_(window), normal_(normal), pressed_(pressed) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(pressed->size());
  }
  bool MousePressMark() const { return mousePressMark_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, isDown() ? *pressed_ : *normal_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) mousePressMark_ = true;
    QAbstractButton::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QAbstractButton::mouseReleaseEvent(event);
    if (mousePressMark_) window_->ReturnFocusLater();
    mousePressMark_ = false;
  }

 private:
  DebugWindow* window_;
  const QImage* normal_;
  const QImage* pressed_;
  bool mousePressMark_ = false;
};

namespace {

// The grey of the window's background.
constexpr QRgb kGrey = 0xFFC0C0C0;
// A right click asks for the system menu: wParam and lParam the point on the screen.
constexpr uint32_t kSystemMenuAsked = platform::kWmUser + 0x7F40;

struct ButtonPlan {
  int id;
  const char* text;  // the control's window text; the face carries the picture
  const char* normal;
  const char* pressed;
};
constexpr ButtonPlan kButtons[DebugWindow::kButtonCount] = {
    {DebugWindow::kStep, "Step", "DEBUG1_H", "DEBUG1_D"},
    {DebugWindow::kProcStep, "ProcStep", "DEBUG2_H", "DEBUG2_D"},
    {DebugWindow::kEndProc, "EndProc", "DEBUG3_H", "DEBUG3_D"},
    {DebugWindow::kRun, "Run", "DEBUG4_H", "DEBUG4_D"},
    {DebugWindow::kPause, "Pause", "DEBUG6_H", "DEBUG6_D"},
    {DebugWindow::kStop, "Stop", "DEBUG7_H", "DEBUG7_D"},
    {DebugWindow::kAnimate, "Animate", "DEBUG5_H", "DEBUG5_D"},
};
constexpr int kOptionCommands[] = {DebugWindow::kTraceLinesCommand, DebugWindow::kTraceCallsCommand,
                                   DebugWindow::kShowProceduresCommand, DebugWindow::kTailCallsCommand};

int IndexOf(int id) { return id - DebugWindow::kStep; }

// The window's client area: grey, and a right click asks for the system menu.
class DebugView : public QWidget {
 public:
  DebugView(QWidget* parent, DebugWindow* window) : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("LogoDebugWindow"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kGrey));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    platform::PostMessage(window_, kSystemMenuAsked, event->globalPos().x(), event->globalPos().y());
  }

 private:
  DebugWindow* window_;
};

bool OptionOn(int command) {
  switch (command) {
    case DebugWindow::kTraceLinesCommand: return DebugControl.traceLines != 0;
    case DebugWindow::kTraceCallsCommand: return DebugControl.traceCalls != 0;
    case DebugWindow::kShowProceduresCommand: return DebugControl.debugByte != 0;
    case DebugWindow::kTailCallsCommand: return DebugControl.tailCalls != 0;
    default: return false;
  }
}

}  // namespace

DebugWindow::DebugWindow(LogoWindow* owner, const DebugWindowActions& actions)
    : LogoToolWindow(owner), actions_(actions) {}

DebugWindow::~DebugWindow() = default;

DebugWindow* DebugWindow::Create(LogoWindow* owner, const DebugWindowActions& actions) {
  auto* window = new DebugWindow(owner, actions);
  if (!window->Build()) {
    delete window;
    return nullptr;
  }
  return window;
}

bool DebugWindow::Build() {
  for (const ButtonPlan& plan : kButtons) {
    faces_[IndexOf(plan.id)] = {ProgramBitmap(plan.normal), ProgramBitmap(plan.pressed)};
    for (const QImage& face : faces_[IndexOf(plan.id)])
      if (face.isNull()) return false;
  }
  const QSize face = faces_[IndexOf(kStep)][1].size();
  const int w = face.width(), h = face.height();
  const int width = 5 * w + 26;
  const int height = 2 * h + platform::metrics::kCaptionHeight + 16;

  // The window system keeps it above the main window, at the top of its owners: its owner
  // (the memory window) is hidden as often as not, and a window whose owner is hidden is
  // stacked as if it had none.
  const LogoWindow* top = Parent();
  while (top != nullptr && top->Parent() != nullptr) top = top->Parent();
  QWidget* ownerWidget = top != nullptr ? top->Widget() : nullptr;
  auto* view = new DebugView(ownerWidget, this);
  view->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  view->setWindowTitle(ToQString(ProgramTexts().Text(kTextDebugWindowTitle)));
  SetToolWidget(view);
  // The window rectangle is the caption, the thin border and the client area inside them.
  const platform::FrameInsets in = platform::InsetsOf(platform::DialogFrame::kCaptionBorder);
  view->setFixedSize(width - in.left - in.right, height - in.top - in.bottom);
  // In the work area's bottom-right corner; the client goes where the window rectangle
  // puts it, whatever frame the window manager draws around it.
  const QRect area = platform::metrics::WorkArea();
  const QRect outer = platform::metrics::InsideWorkArea(
      QRect(area.left() + area.width() - width - platform::metrics::kFrameWidth,
            area.top() + area.height() - height - platform::metrics::kFrameWidth, width, height));
  view->setGeometry(QRect(QPoint(outer.left() + in.left, outer.top() + in.top), view->size()));

  const QPoint places[kButtonCount] = {
      {6, 6}, {6 + (w + 3), 6}, {6 + 2 * (w + 3), 6}, {6 + 3 * (w + 3), 6},
      {6, 6 + (h + 3)}, {width - w - 8, 6 + (h + 3)}, {6 + 4 * (w + 3), 6},
  };
  for (const ButtonPlan& plan : kButtons) {
    const int i = IndexOf(plan.id);
    auto* button = new FocusReturnCheckBox(view, this, &faces_[i][0], &faces_[i][1]);
    button->setText(QString::fromLatin1(plan.text));
    button->move(places[i]);
    const int id = plan.id;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [this, id] { platform::PostMessage(this, platform::kWmCommand, id, platform::kBnClicked); });
    buttons_[i] = button;
  }

  BuildDialogSysMenu(sysMenu_);
  sysMenu_.AppendSeparator();
  for (int k = 0; k < 4; ++k)
    sysMenu_.AppendCheckItem(kOptionCommands[k], static_cast<uint16_t>(kTextFirstDebugOption + k),
                             OptionOn(kOptionCommands[k]));
  return true;
}

void DebugWindow::ShowOnTop() {
  QWidget* view = Widget();
  if (view == nullptr) return;
  view->show();
  view->raise();
}

void DebugWindow::Hide() {
  if (Widget() != nullptr) Widget()->hide();
}

void DebugWindow::EnableStepButtons(bool enable) {
  for (int id : {kStep, kProcStep, kEndProc, kRun, kAnimate}) buttons_[IndexOf(id)]->setEnabled(enable);
}

bool DebugWindow::StepButtonsEnabled() const { return buttons_[IndexOf(kStep)]->isEnabled(); }

void DebugWindow::CheckOption(int command, bool on) { sysMenu_.Check(command, on); }

const QImage& DebugWindow::Face(int id, bool pressed) const { return faces_[IndexOf(id)][pressed ? 1 : 0]; }

QAbstractButton* DebugWindow::Button(int id) const { return buttons_[IndexOf(id)]; }

void DebugWindow::OnCommand(int id) {
  if (id >= kStep && id <= kAnimate) actions_.buttonClicked(id);
}

void DebugWindow::OnSysCommand(int command) {
  const int option = command & 0xFFF0;
  if (option == platform::kScClose) {
    actions_.close();  // the window only hides when the debugger closes
    return;
  }
  for (int k : kOptionCommands) {
    if (option != k) continue;
    CheckOption(k, actions_.toggleOption(k));
    return;
  }
  LogoToolWindow::OnSysCommand(command);
}

void DebugWindow::OnMessage(const platform::Message& message) {
  if (message.code == kSystemMenuAsked) {
    for (int k : kOptionCommands) CheckOption(k, OptionOn(k));
    PopupSystemMenu(sysMenu_, Widget(), QPoint(static_cast<int>(message.wParam), static_cast<int>(message.lParam)),
                    this);
    return;
  }
  LogoToolWindow::OnMessage(message);
}

}  // namespace tav
