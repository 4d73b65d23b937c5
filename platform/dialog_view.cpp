/*
 * Turns a dialog template into a live Qt dialog and reports what the user does in it to an owner
 * as messages. The constructor builds the controls inside one child widget, client_, then picks a
 * frame and sizes the dialog round it; controls_ maps template numbers to widgets and serves the
 * later lookups. Key presses meet eventFilter before the focused control sees them, and those that
 * belong to the dialog go on to keyPressEvent. Frames come in two sorts: a captioned one is left
 * to the window manager, while the others lie inside the widget and are drawn by paintEvent, so
 * the geometry code treats the two differently.
 */
#include "platform/dialog_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "platform/beep.h"
#include "platform/dialog_widgets.h"
#include "platform/font_table.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/scroll_bar_messages.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

using namespace dialog_widgets;

// In pixels, as it is added to pos() for each arrow key press.
constexpr int kKeyboardMoveStep = 8;

QColor Rgb(uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

// The window manager draws frames with a caption.
bool ManagedFrame(DialogFrame frame) { return frame == DialogFrame::kCaption || frame == DialogFrame::kCaptionBorder; }

}  // namespace

// The widths of the frame on the left, top, right and bottom of the client area. These are nominal
// sizes: for a captioned frame they need not match what the window manager really draws.
FrameInsets InsetsOf(DialogFrame frame) {
  using namespace metrics;
  switch (frame) {
    case DialogFrame::kCaption:
      // One border height is taken off because the caption and the frame above it share a line.
      return {kDialogFrameWidth, kDialogFrameHeight + kCaptionHeight - kBorderHeight, kDialogFrameWidth,
              kDialogFrameHeight};
    case DialogFrame::kCaptionBorder:
      return {kBorderWidth, kBorderHeight + kCaptionHeight - kBorderHeight, kBorderWidth, kBorderHeight};
    case DialogFrame::kDialogFrame:
      return {kDialogFrameWidth, kDialogFrameHeight, kDialogFrameWidth, kDialogFrameHeight};
    case DialogFrame::kThinBorder: return {kBorderWidth, kBorderHeight, kBorderWidth, kBorderHeight};
    case DialogFrame::kNone: return {};
  }
  return {};
}

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
  QFont font(SubstituteFamily(ByteString(dialogTemplate.faceName), kVariablePitch | kFamilySwiss));
  // Points to pixels, rounded to nearest by adding half of 72 first. At 96 dots per inch, 8 points
  // give (768 + 36) / 72 = 11.
  font.setPixelSize((dialogTemplate.pointSize * kScreenLogPixels + 36) / 72);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

DialogView::DialogView(const DialogTemplate& dialogTemplate, QWidget* parent, MessageTarget* owner,
                       const IconLookup& icons)
    : QDialog(parent), template_(dialogTemplate), owner_(owner),
      units_(BaseUnitsOf(dialogTemplate.faceName, dialogTemplate.pointSize)) {
  // The font goes first: the controls inherit it, and PlaceControl measures combo rows with
  // fontMetrics().
  setFont(TemplateFont(template_));
  setAutoFillBackground(true);
  setSizeGripEnabled(false);
  client_ = new QWidget(this);
  Build(icons);
  // The first style that matches wins, so the default style, which has both caption and modal
  // frame, gets kCaption.
  SetFrame((template_.style & kDlgCaption) ? DialogFrame::kCaption
           : (template_.style & kDlgModalFrame) ? DialogFrame::kDialogFrame
           : (template_.style & kDlgBorder) ? DialogFrame::kThinBorder
                                             : DialogFrame::kNone);
  // The template's size is that of the client area alone. PlaceClient has to run again after the
  // resize, because SetFrame fitted the dialog round a client that had no template size yet.
  const QRect size = ToPixels(0, 0, template_.width, template_.height);
  client_->resize(size.width(), size.height());
  PlaceClient();
  FitTemplateTexts();
}

DialogView::~DialogView() = default;

QRect DialogView::ToPixels(int x, int y, int width, int height) const {
  PixelRect r = MapDialogRect(x, y, width, height, units_);
  return QRect(r.x, r.y, r.width, r.height);
}

// Makes the widgets in template order and ties labels to the controls they name. The fixed texts
// wait for a second pass, when every number is already in controls_.
void DialogView::Build(const IconLookup& icons) {
  QButtonGroup* radios = nullptr;
  QLabel* pendingLabel = nullptr;
  for (const ControlTemplate& c : template_.controls) {
    QWidget* w = MakeControl(c, icons, radios);
    // The stored pointer leads into template_.controls, so that vector must not be changed while
    // the view lives.
    all_.emplace_back(&c, w);
    if (c.id != kUnnumbered) controls_[c.id] = w;
    // A static's access key moves the focus to the control after it.
    if (pendingLabel != nullptr && w->focusPolicy() != Qt::NoFocus) {
      // Only the nearest label gets the control: with two statics before an edit, the second
      // replaces the first as the pending one and becomes the edit's label.
      pendingLabel->setBuddy(w);
      pendingLabel->setProperty(kHasBuddy, true);
      pendingLabel = nullptr;
    }
    // A noprefix static has no access key and so never waits for a control, but it does not cancel
    // a label that is already waiting. The cast relies on MakeStaticLabel returning a QLabel.
    if (c.kind == ControlKind::kStatic && !(c.flags & kCtlNoPrefix)) pendingLabel = static_cast<QLabel*>(w);
    if (c.flags & kCtlDefault) defaultId_ = c.id;
  }
  for (const ControlTemplate& c : template_.controls) {
    if (c.id != kUnnumbered && !c.text.empty()) SetControlText(c.id, c.text);
  }
}

QWidget* DialogView::MakeEdit(const ControlTemplate& c) {
  const int id = c.id;
  QWidget* w = nullptr;
  if (c.flags & kCtlMultiline) {
    auto* edit = new TextEdit(client_);
    // Either horizontal flag turns wrapping off, since lines may then run past the right edge.
    edit->setLineWrapMode((c.flags & (kCtlHScroll | kCtlAutoHScroll)) ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((c.flags & kCtlVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((c.flags & kCtlHScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (c.flags & kCtlReadOnly) {
      edit->setReadOnly(true);
      // Set after setReadOnly, which puts its own interaction flags in place; this keeps selection
      // by keyboard possible.
      edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
      // textChanged also fires when the program sets the text. Setting the whole text leaves the
      // document unmodified, so that is not reported as a change by the user.
      if (edit->document()->isModified()) Post(id, kEnChange);
    });
    w = edit;
  } else {
    auto* edit = new QLineEdit(client_);
    edit->setValidator(new CodePageValidator(edit));
    edit->setFrame(true);
    edit->setReadOnly(c.flags & kCtlReadOnly);
    if (c.flags & kCtlPassword) edit->setEchoMode(QLineEdit::Password);
    // textEdited, unlike textChanged, stays silent when the program calls setText.
    connect(edit, &QLineEdit::textEdited, this, [this, id] { Post(id, kEnChange); });
    w = edit;
  }
  // Tells eventFilter that typed characters in this widget must be checked against the code page.
  w->setProperty(kEditFilter, true);
  return w;
}

QWidget* DialogView::MakeButton(const ControlTemplate& c, QButtonGroup*& radios) {
  const int id = c.id;
  QAbstractButton* button = nullptr;
  switch (c.kind) {
    case ControlKind::kCheckBox: button = new QCheckBox(client_); break;
    case ControlKind::kRadioButton:
      button = new QRadioButton(client_);
      // Each run of radio buttons gets its own QButtonGroup, because Qt would otherwise make all
      // radio buttons under client_ exclude one another. Two radios, a static and a third radio
      // give two groups; a group flag on a radio splits a run as well.
      if (radios == nullptr || (c.flags & kCtlGroup)) radios = new QButtonGroup(client_);
      radios->addButton(button);
      break;
    default: {
      QPushButton* push = (c.flags & kCtlOwnerDraw) ? new FaceButton(client_) : new QPushButton(client_);
      // An owner-drawn button does not become the default button merely by having the focus.
      push->setAutoDefault(!(c.flags & kCtlOwnerDraw));
      push->setDefault(c.flags & kCtlDefault);
      button = push;
      break;
    }
  }
  // clicked comes from the user or from click(), not from setChecked, so the program can set a
  // check mark without a message going out.
  connect(button, &QAbstractButton::clicked, this, [this, id] { Post(id, kBnClicked); });
  return button;
}

QWidget* DialogView::MakeList(const ControlTemplate& c) {
  const int id = c.id;
  if (c.kind == ControlKind::kListBox) {
    auto* list = new QListWidget(client_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy((c.flags & kCtlHScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    // currentRowChanged fires for changes made by code as well as by the user; the combo's
    // activated signal below fires for the user's choice only.
    connect(list, &QListWidget::currentRowChanged, this, [this, id] { Post(id, kLbnSelChange); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Post(id, kLbnDblClk); });
    return list;
  }
  auto* combo = new QComboBox(client_);
  combo->setEditable(c.flags & kCtlDropDown);
  combo->setInsertPolicy(QComboBox::NoInsert);
  if (combo->lineEdit() != nullptr) {
    combo->lineEdit()->setValidator(new CodePageValidator(combo));
    // The edit line is a child of the combo box, so the filter that MakeControl installs on the
    // combo does not see its keys.
    combo->lineEdit()->installEventFilter(this);
    combo->installEventFilter(this);
  }
  connect(combo, &QComboBox::activated, this, [this, id] { Post(id, kCbnSelChange); });
  return combo;
}

// Turns the template's rectangle into pixels, except that icons have a fixed size and a dropping
// combo keeps only its edit line's height.
void DialogView::PlaceControl(const ControlTemplate& c, QWidget* w) {
  QRect r = ToPixels(c.x, c.y, c.width, c.height);
  if (c.kind == ControlKind::kIcon) {
    r.setSize(QSize(metrics::kIconWidth, metrics::kIconHeight));
  } else if (c.kind == ControlKind::kComboBox && !(c.flags & kCtlSimple)) {
    // The template gives the height of the dropped list; the box is one edit line high.
    const int boxHeight = ToPixels(0, 0, 0, 12).height();
    auto* combo = static_cast<QComboBox*>(w);
    // Rows that fit below the box, at least one. In 6 x 13 base units a height of 64 is 104
    // pixels; less a box of about 20, rows of 13 + 2 pixels give 5 items.
    combo->setMaxVisibleItems(std::max(1, (r.height() - boxHeight) / std::max(1, fontMetrics().height() + 2)));
    r.setHeight(boxHeight);
  }
  w->setGeometry(r);
}

// Makes one control of any kind, then places it, sets its state and puts the dialog's key filter
// on it. The caller keeps radios between calls, as it carries the current radio group.
QWidget* DialogView::MakeControl(const ControlTemplate& c, const IconLookup& icons, QButtonGroup*& radios) {
  QWidget* w = nullptr;
  // Any other kind of control ends the run, so the next radio button starts a new group.
  if (c.kind != ControlKind::kRadioButton) radios = nullptr;
  switch (c.kind) {
    case ControlKind::kStatic: w = MakeStaticLabel(c, client_); break;
    case ControlKind::kBlackRect: w = new BlackRect(client_, true); break;
    case ControlKind::kBlackFrame: w = new BlackRect(client_, false); break;
    case ControlKind::kGroupBox: w = new QGroupBox(client_); break;
    case ControlKind::kEdit: w = MakeEdit(c); break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: w = MakeButton(c, radios); break;
    case ControlKind::kListBox:
    case ControlKind::kComboBox: w = MakeList(c); break;
    case ControlKind::kScrollBar: {
      auto* bar = new QScrollBar((c.flags & kCtlVertical) ? Qt::Vertical : Qt::Horizontal, client_);
      // A dialog's scroll bar has a small thumb of its own size: Qt sizes it by the page
      // step, which would cover most of a short range (three phases) and hardly move.
      // Paging is the owner's (it hears the page codes), so the bar's own step is 0.
      bar->setPageStep(0);
      ConnectBarControl(bar, owner_, c.id);
      w = bar;
      break;
    }
    case ControlKind::kIcon: w = MakeIconLabel(c, icons, client_); break;
  }
  PlaceControl(c, w);
  SetControlState(c, w);
  w->installEventFilter(this);
  return w;
}

const ControlTemplate* DialogView::TemplateOf(int id) const { return template_.Control(id); }

// Null for a number the template does not have; unnumbered controls cannot be found this way.
QWidget* DialogView::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Notifications of buttons, edits, lists and combos leave through here; scroll bars are connected
// to the owner directly.
void DialogView::Post(int id, int notification) { PostMessage(owner_, kWmCommand, id, notification); }

// Changes the frame while keeping the client's size, so the outer size changes instead. Qt hides a
// window when its flags are set, so a dialog on screen has to be shown again afterwards.
void DialogView::SetFrame(DialogFrame frame) {
  frame_ = frame;
  Qt::WindowFlags flags = Qt::Dialog;
  if (ManagedFrame(frame)) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (template_.style & kDlgSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  const QSize client = client_->size();
  setWindowFlags(flags);
  client_->resize(client);
  PlaceClient();
}

// Fits the dialog round the client, and must follow each change of frame_ or of the client's size.
// A managed frame lies outside the widget and takes no room here. The fixed size keeps the user
// from resizing the dialog.
void DialogView::PlaceClient() {
  const FrameInsets in = ManagedFrame(frame_) ? FrameInsets{} : InsetsOf(frame_);
  client_->move(in.left, in.top);
  setFixedSize(client_->width() + in.left + in.right, client_->height() + in.top + in.bottom);
}

QRect DialogView::WindowRect() const {
  const FrameInsets in = InsetsOf(frame_);
  if (ManagedFrame(frame_)) {
    // geometry() leaves out the window manager's frame, so the nominal insets are added to get the
    // outer rectangle.
    const QRect client(geometry().topLeft(), client_->size());
    return client.adjusted(-in.left, -in.top, in.right, in.bottom);
  }
  return QRect(geometry().topLeft(), size());
}

void DialogView::SetWindowRect(const QRect& wanted) {
  // A dialog opens where the user can see all of it.
  const QRect rect = metrics::InsideWorkArea(wanted);
  const FrameInsets in = InsetsOf(frame_);
  const int width = std::max(0, rect.width() - in.left - in.right);
  const int height = std::max(0, rect.height() - in.top - in.bottom);
  // The client must be resized and placed first, because setGeometry below uses the size() that
  // results.
  client_->resize(width, height);
  PlaceClient();
  // A frame of the window manager's: the client goes where the rectangle puts it, as
  // WindowRect reads it back (move would place the manager's frame there instead, and the
  // window would creep by the frame's size each time it is put back).
  if (ManagedFrame(frame_)) setGeometry(QRect(QPoint(rect.left() + in.left, rect.top() + in.top), size()));
  else move(rect.topLeft());
}

void DialogView::PlaceCentred() {
  QRect window = WindowRect();
  QRect area;
  QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  // Centres over the parent's window only while that is visible, otherwise on the screen.
  if (over != nullptr && over->isVisible()) area = over->frameGeometry();
  else area = QRect(0, 0, metrics::ScreenWidth(), metrics::ScreenHeight());
  window.moveCenter(area.center());
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // window 700 wide on a screen of 640 gets the bounds 0 and 0, so its left edge stays in view.
  window.moveLeft(std::clamp(window.left(), 0, std::max(0, metrics::ScreenWidth() - window.width())));
  window.moveTop(std::clamp(window.top(), 0, std::max(0, metrics::ScreenHeight() - window.height())));
  SetWindowRect(window);
}

void DialogView::SetColours(uint32_t background, uint32_t text, uint32_t editBackground, uint32_t editText) {
  QPalette p = palette();
  p.setColor(QPalette::Window, Rgb(background));
  p.setColor(QPalette::WindowText, Rgb(text));
  p.setColor(QPalette::Button, Rgb(background));
  p.setColor(QPalette::ButtonText, Rgb(text));
  setPalette(p);
  // Edits need colours of their own on top of the dialog's palette. The loop reaches numbered
  // edits only.
  for (auto& [id, w] : controls_) {
    if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr) continue;
    QPalette e = w->palette();
    e.setColor(QPalette::Base, Rgb(editBackground));
    e.setColor(QPalette::Text, Rgb(editText));
    w->setPalette(e);
  }
}

void DialogView::BeginKeyboardMove() {
  // A second call would overwrite the starting position and the remembered focus.
  if (moving_) return;
  moving_ = true;
  moveStart_ = pos();
  focusBeforeMove_ = focusWidget();
  setFocusPolicy(Qt::StrongFocus);
  // The dialog takes the focus itself, so that the arrow keys move it and not a caret or a
  // selection.
  setFocus(Qt::OtherFocusReason);
}

// Ends the move where the dialog stands, or back at its start when keep is false, and returns the
// focus to the control that had it.
void DialogView::EndKeyboardMove(bool keep) {
  moving_ = false;
  if (!keep) move(moveStart_);
  setFocusPolicy(Qt::NoFocus);
  if (focusBeforeMove_ != nullptr) focusBeforeMove_->setFocus(Qt::OtherFocusReason);
  focusBeforeMove_ = nullptr;
}

// Reports a press without clicking the widget. A disabled control beeps instead, while a number
// with no control is still posted, so the owner hears Escape even in a dialog without such a
// button.
void DialogView::PressButton(int id) {
  QWidget* w = Control(id);
  if (w != nullptr && !w->isEnabled()) {
    SystemBeep();
    return;
  }
  Post(id, kBnClicked);
}

// Does not pass keys on to QDialog, whose own handling of Enter and Escape would click or close
// without the owner. The keypad modifier is dropped so that keypad keys act like the main ones.
void DialogView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (moving_) {
    const int dx = key == Qt::Key_Left ? -kKeyboardMoveStep : key == Qt::Key_Right ? kKeyboardMoveStep : 0;
    const int dy = key == Qt::Key_Up ? -kKeyboardMoveStep : key == Qt::Key_Down ? kKeyboardMoveStep : 0;
    if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) EndKeyboardMove(true);
    else if (key == Qt::Key_Escape) EndKeyboardMove(false);
    // During a move every other key is swallowed too.
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // A focused push button takes Enter in place of the default one. Check boxes and radio buttons
    // are not QPushButtons, so Enter on them presses the default.
    int id = defaultId_;
    for (auto& [number, w] : controls_) {
      if (w == button) id = number;
    }
    PressButton(id);
    return;
  }
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    PressButton(2);
    return;
  }
  if (SystemKey(event)) return;
  event->ignore();
}

// Alt+Space and Shift+F10 ask the owner for the system menu, Alt+F4 asks it to close. Returns true
// when the key was used.
bool DialogView::SystemKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if ((key == Qt::Key_Space && mods == Qt::AltModifier) || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
    PostMessage(owner_, kWmSysCommand, kScKeyMenu);
    return true;
  }
  if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
    PostMessage(owner_, kWmSysCommand, kScClose);
    return true;
  }
  return false;
}

// Returning true keeps the key from the watched control. The order matters: a running move comes
// first, then system keys, Enter in a combo, access keys, and last the checks for edits.
bool DialogView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // The system keys and a keyboard move belong to the dialog, whatever has the focus.
  if (moving_) {
    keyPressEvent(key);
    return true;
  }
  if (SystemKey(key)) return true;
  // Enter in the edit line of a combo box presses the dialog's button, as in an edit;
  // the combo box would otherwise keep it.
  auto* line = qobject_cast<QLineEdit*>(watched);
  auto* combo = qobject_cast<QComboBox*>(line != nullptr ? line->parentWidget() : watched);
  if (combo != nullptr && combo->isEditable() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    keyPressEvent(key);
    return true;
  }
  if (auto* focused = qobject_cast<QAbstractButton*>(watched); focused != nullptr && PressAccessKey(key)) return true;
  if (!watched->property(kEditFilter).toBool()) return QDialog::eventFilter(watched, event);
  const QString text = key->text();
  // Keys such as Backspace carry unprintable text and pass through.
  if (!text.isEmpty() && text[0].isPrint() && !AllInCodePage(text)) {
    SystemBeep();
    return true;
  }
  if (auto* multi = dynamic_cast<TextEdit*>(watched)) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const ControlTemplate* c = nullptr;
    for (auto& [id, w] : controls_) {
      // An edit without a number is not found, and so counts as one that does not want Enter.
      if (w == multi) c = TemplateOf(id);
    }
    const bool wantsReturn = c != nullptr && (c->flags & kCtlWantReturn);
    // Ctrl+Enter is let through to the edit, so a line break can still be typed where plain Enter
    // presses the button.
    if (enter && !wantsReturn && !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      return true;
    }
    if (!multi->isReadOnly() && (enter || (!text.isEmpty() && text[0].isPrint()))) {
      const QString selected = multi->textCursor().selectedText();
      // Qt gives a line break in a selection as one character, U+2029, but it counts as two here,
      // just as a typed Enter needs room for 2. Selecting "ab", a break and "c" gives 4 + 1 = 5.
      const int replacing = static_cast<int>(selected.size() + selected.count(QChar(0x2029)));
      if (multi->Room(replacing) < (enter ? 2 : static_cast<int>(text.size()))) {
        SystemBeep();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// As in the system's dialogs, a letter or digit typed while a button has the focus
// presses the shown, enabled button, check box or radio button whose access key it is
// ("Ne" for N in a question box); Alt is not needed then.
bool DialogView::PressAccessKey(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.size() != 1 || !text[0].isLetterOrNumber() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  const QChar wanted = text[0].toLower();
  for (auto& [id, w] : controls_) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) continue;
    const QString label = button->text();
    // Stays null when the label has no access key, and then matches no letter or digit.
    QChar accessKey;
    // Stops one short of the end, so a lone "&" at the end is ignored. "A && &Bc" skips the pair
    // and yields b.
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
      if (label[i] != '&') continue;
      if (label[i + 1] == '&') {  // "&&" shows one "&"
        ++i;
        continue;
      }
      accessKey = label[i + 1].toLower();
      break;
    }
    if (accessKey != wanted) continue;
    button->setFocus();
    // click() also toggles a check box or radio button, and its clicked signal posts the message.
    button->click();
    return true;
  }
  return false;
}

void DialogView::closeEvent(QCloseEvent* event) {
  // A close that comes from the window system is refused and handed to the owner as a request; the
  // program's own close() goes through.
  if (event->spontaneous()) {
    event->ignore();
    PostMessage(owner_, kWmSysCommand, kScClose);
    return;
  }
  event->accept();
}

void DialogView::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (ManagedFrame(frame_) || frame_ == DialogFrame::kNone) return;
  QPainter painter(this);
  const QRect all = rect();
  painter.setPen(Rgb(metrics::SystemColour(metrics::kColourWindowFrame)));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1.
  painter.drawRect(all.adjusted(0, 0, -1, -1));
  if (frame_ == DialogFrame::kDialogFrame) {
    const FrameInsets in = InsetsOf(frame_);
    const QColor band = Rgb(metrics::SystemColour(metrics::kColourActiveCaption));
    // The four bands fill what lies between the outer line and the client. With an inset of 5, the
    // line takes 1 pixel and the band 4.
    painter.fillRect(QRect(1, 1, all.width() - 2, in.top - 1), band);
    painter.fillRect(QRect(1, all.height() - in.bottom, all.width() - 2, in.bottom - 1), band);
    painter.fillRect(QRect(1, 1, in.left - 1, all.height() - 2), band);
    painter.fillRect(QRect(all.width() - in.right, 1, in.right - 1, all.height() - 2), band);
  }
}

}  // namespace tav::platform
