#include "platform/dialog_view.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QValidator>
#include <algorithm>

#include "platform/beep.h"
#include "platform/font_table.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/scroll_bar_messages.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

// The raw text a control was given, kept for reading it back as it was set.
constexpr const char* kRawText = "tavRawText";
// A static whose "&" the label itself shows as an access key.
constexpr const char* kHasBuddy = "tavHasBuddy";
constexpr int kKeyboardMoveStep = 8;
// An edit, whose typed characters the view checks.
constexpr const char* kEditFilter = "tavEditFilter";
// A control whose text has been fitted (FitControlToText).
constexpr const char* kFittedText = "tavFittedText";

QColor Rgb(uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

bool InCodePage(QChar ch) {
  uint8_t byte = 0;
  return ch.unicode() < 0x80 || ByteOfCodePoint(ch.unicode(), &byte);
}

bool AllInCodePage(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar ch) { return InCodePage(ch); });
}

QString OnlyCodePage(const QString& text) {
  QString out;
  for (QChar ch : text) {
    if (InCodePage(ch)) out += ch;
  }
  return out;
}

// Line ends of the program's texts (CR LF, CR or LF) as Qt shows them, and back.
QString ShownText(const ByteString& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

ByteString ProgramText(QString shown) {
  shown.replace(QChar(0x2029), QChar('\n'));
  shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(shown);
}

// A static without a control to take its access key shows the text without the marks.
QString WithoutAccessMarks(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QChar('&') && i + 1 < text.size()) ++i;
    else if (text[i] == QChar('&')) continue;
    out += text[i];
  }
  return out;
}

class CodePageValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return AllInCodePage(input) ? Acceptable : Invalid; }
};

// A multi-line edit: Tab moves on, pasted text loses what the code page lacks, and the
// limit counts every line end as the two characters it is in the program's texts.
class TextEdit : public QPlainTextEdit {
 public:
  explicit TextEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
  int limit = 30000;
  int ProgramLength() const {
    const QString text = toPlainText();
    return static_cast<int>(text.size() + text.count(QChar('\n')));
  }
  int Room(int replacing) const { return limit - (ProgramLength() - replacing); }

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (isReadOnly() || !source->hasText()) return;
    QString text = OnlyCodePage(source->text());
    const QString selected = textCursor().selectedText();
    const int room = Room(static_cast<int>(selected.size() + selected.count(QChar(0x2029))));
    int keep = 0, used = 0;
    while (keep < text.size() && used + (text[keep] == QChar('\n') ? 2 : 1) <= room) {
      used += text[keep] == QChar('\n') ? 2 : 1;
      ++keep;
    }
    if (keep < text.size()) SystemBeep();
    textCursor().insertText(text.left(keep));
  }
};

// An owner-drawn button: its two faces, nothing else.
class FaceButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QImage normal, pressed;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QImage& face = isDown() ? pressed : normal;
    if (!face.isNull()) painter.drawImage(0, 0, face);
  }
};

class BlackRect : public QWidget {
 public:
  BlackRect(QWidget* parent, bool filled) : QWidget(parent), filled_(filled) {}
  QImage picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (filled_) {
      painter.fillRect(rect(), Qt::black);
    } else {
      painter.setPen(Qt::black);
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
  }

 private:
  bool filled_;
};

// The window manager draws frames with a caption.
bool ManagedFrame(DialogFrame frame) { return frame == DialogFrame::kCaption || frame == DialogFrame::kCaptionBorder; }

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kCheckBox || kind == ControlKind::kRadioButton;
}

}  // namespace

FrameInsets InsetsOf(DialogFrame frame) {
  using namespace metrics;
  switch (frame) {
    case DialogFrame::kCaption:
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
  font.setPixelSize((dialogTemplate.pointSize * kScreenLogPixels + 36) / 72);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

DialogView::DialogView(const DialogTemplate& dialogTemplate, QWidget* parent, MessageTarget* owner,
                       const IconLookup& icons)
    : QDialog(parent), template_(dialogTemplate), owner_(owner),
      units_(BaseUnitsOf(dialogTemplate.faceName, dialogTemplate.pointSize)) {
  setFont(TemplateFont(template_));
  setAutoFillBackground(true);
  setSizeGripEnabled(false);
  client_ = new QWidget(this);
  Build(icons);
  SetFrame((template_.style & kDlgCaption) ? DialogFrame::kCaption
           : (template_.style & kDlgModalFrame) ? DialogFrame::kDialogFrame
           : (template_.style & kDlgBorder) ? DialogFrame::kThinBorder
                                             : DialogFrame::kNone);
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

void DialogView::Build(const IconLookup& icons) {
  QButtonGroup* radios = nullptr;
  QLabel* pendingLabel = nullptr;
  for (const ControlTemplate& c : template_.controls) {
    QWidget* w = MakeControl(c, icons, radios);
    all_.emplace_back(&c, w);
    if (c.id != kUnnumbered) controls_[c.id] = w;
    // A static's access key moves the focus to the control after it.
    if (pendingLabel != nullptr && w->focusPolicy() != Qt::NoFocus) {
      pendingLabel->setBuddy(w);
      pendingLabel->setProperty(kHasBuddy, true);
      pendingLabel = nullptr;
    }
    if (c.kind == ControlKind::kStatic && !(c.flags & kCtlNoPrefix)) pendingLabel = static_cast<QLabel*>(w);
    if (c.flags & kCtlDefault) defaultId_ = c.id;
  }
  for (const ControlTemplate& c : template_.controls) {
    if (c.id != kUnnumbered && !c.text.empty()) SetControlText(c.id, c.text);
  }
}

void DialogView::FitTemplateTexts() {
  for (auto& [c, w] : all_) {
    if (!c->text.empty()) FitWidget(*c, w);
  }
}

namespace {

// The gap kept between a grown text and the control beside it, and inside a group box.
constexpr int kTextGap = 2;
constexpr int kGroupMargin = 4;
// A push button's frame and padding around its text.
constexpr int kButtonPadding = 12;
// The room a combo box's field leaves around its text.
constexpr int kComboTextMargin = 6;
// A group box's title starts this far in and keeps as much room after it.
constexpr int kGroupTitleIndent = 8;

QString ShownLabel(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return WithoutAccessMarks(button->text());
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return WithoutAccessMarks(group->title());
  return QString();
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QChar('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

bool Overlap(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

}  // namespace

int PushButtonTextWidth(const QWidget* button) {
  return WidestLine(button->fontMetrics(), ShownLabel(button)) + kButtonPadding;
}

QSize DialogView::TextNeed(const ControlTemplate& c, const QWidget* w) const {
  const QSize own = w->size();
  if (c.kind == ControlKind::kComboBox) {
    // A drop-down list shows its chosen entry in its field: the field holds the widest.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    if (combo == nullptr || (c.flags & kCtlSimple) || combo->count() == 0) return own;
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return QSize(std::max(own.width(), widest + kComboTextMargin + (combo->width() - field.width())), own.height());
  }
  const QString text = ShownLabel(w);
  if (text.isEmpty()) return own;
  const QFontMetrics metrics = w->fontMetrics();
  switch (c.kind) {
    case ControlKind::kStatic: {
      const auto* label = static_cast<const QLabel*>(w);
      const int frame = 2 * label->frameWidth();
      const int lines = static_cast<int>(text.count(QChar('\n'))) + 1;
      // A static one line high is a label beside its control: it grows to the right.
      if (!label->wordWrap() || own.height() < 2 * metrics.height()) {
        return QSize(std::max(own.width(), WidestLine(metrics, text) + frame),
                     std::max(own.height(), lines * metrics.height() + frame));
      }
      const QRect needed = metrics.boundingRect(QRect(0, 0, own.width() - frame, 1 << 20),
                                                Qt::TextWordWrap | label->alignment(), text);
      return QSize(std::max(own.width(), needed.width() + frame), std::max(own.height(), needed.height() + frame));
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: return QSize(std::max(own.width(), w->sizeHint().width()), own.height());
    case ControlKind::kButton:
      if (c.flags & kCtlOwnerDraw) return own;
      return QSize(std::max(own.width(), PushButtonTextWidth(w)), own.height());
    case ControlKind::kGroupBox:
      return QSize(std::max(own.width(), metrics.horizontalAdvance(text) + 2 * kGroupTitleIndent), own.height());
    default: return own;
  }
}

int DialogView::InsertBand(bool vertical, int at, int wanted, const QWidget* grown) {
  // The dialog grows no larger than the work area.
  const FrameInsets in = InsetsOf(frame_);
  const QRect area = metrics::WorkArea();
  const int most = vertical ? area.height() - in.top - in.bottom - client_->height()
                            : area.width() - in.left - in.right - client_->width();
  const int size = std::min(wanted, most);
  if (size <= 0) return 0;
  for (auto& [c, w] : all_) {
    if (w == grown) continue;
    QRect r = w->geometry();
    const int start = vertical ? r.top() : r.left();
    const int end = vertical ? r.bottom() + 1 : r.right() + 1;
    if (start >= at) {
      r.translate(vertical ? 0 : size, vertical ? size : 0);
    } else if (end > at) {
      if (vertical) r.setHeight(r.height() + size);
      else r.setWidth(r.width() + size);
    } else {
      continue;
    }
    w->setGeometry(r);
  }
  client_->resize(client_->width() + (vertical ? 0 : size), client_->height() + (vertical ? size : 0));
  PlaceClient();
  return size;
}

void DialogView::FitWidget(const ControlTemplate& c, QWidget* w) {
  w->setProperty(kFittedText, true);
  const QSize need = TextNeed(c, w);
  for (bool vertical : {false, true}) {
    QRect r = w->geometry();
    const int missing = vertical ? need.height() - r.height() : need.width() - r.width();
    if (missing <= 0) continue;
    // The room up to the next control on its row (or column), the edge of a group box
    // around it, or the edge of the dialog.
    int limit = vertical ? client_->height() - kGroupMargin : client_->width() - kGroupMargin;
    const int edge = vertical ? r.bottom() + 1 : r.right() + 1;
    limit = std::max(limit, edge);
    for (auto& [oc, o] : all_) {
      if (o == w || o->isHidden() != w->isHidden()) continue;
      const QRect q = o->geometry();
      const bool across = vertical ? Overlap(q.left(), q.right() + 1, r.left(), r.right() + 1)
                                   : Overlap(q.top(), q.bottom() + 1, r.top(), r.bottom() + 1);
      if (!across) continue;
      const int qStart = vertical ? q.top() : q.left();
      const int qEnd = vertical ? q.bottom() + 1 : q.right() + 1;
      const int rStart = vertical ? r.top() : r.left();
      if (qStart >= edge) {
        limit = std::min(limit, qStart - kTextGap);
      } else if (oc->kind == ControlKind::kGroupBox && qStart <= rStart && qEnd >= edge) {
        limit = std::min(limit, std::max(edge, qEnd - kGroupMargin));
      }
    }
    const int room = std::max(0, limit - edge);
    const int opened = missing > room ? InsertBand(vertical, edge, missing - room, w) : 0;
    const int grow = std::min(missing, room + opened);
    if (vertical) r.setHeight(r.height() + grow);
    else r.setWidth(r.width() + grow);
    w->setGeometry(r);
  }
}

void DialogView::FitControlToText(int id) {
  for (auto& [c, w] : all_) {
    if (c->id == id) FitWidget(*c, w);
  }
}

void DialogView::FitCaption() {
  if (frame_ != DialogFrame::kCaption && frame_ != DialogFrame::kCaptionBorder) return;
  const int need = CaptionWidthFor(windowTitle());
  if (need > client_->width()) InsertBand(false, client_->width(), need - client_->width(), nullptr);
}

std::vector<int> DialogView::ClippedTexts(bool fittedOnly) const {
  std::vector<int> clipped;
  for (const auto& [c, w] : all_) {
    if (fittedOnly && !w->property(kFittedText).toBool()) continue;
    const QSize need = TextNeed(*c, w);
    const QRect r = w->geometry();
    if (need.width() > r.width() || need.height() > r.height()) clipped.push_back(c->id);
  }
  return clipped;
}


namespace {

QLabel* MakeStaticLabel(const ControlTemplate& c, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(!(c.flags & kCtlNoWrap));
  Qt::Alignment h = (c.flags & kCtlCentre) ? Qt::AlignHCenter : (c.flags & kCtlRight) ? Qt::AlignRight : Qt::AlignLeft;
  label->setAlignment(h | Qt::AlignTop);
  label->setMargin(0);
  label->setIndent(0);
  if (c.flags & kCtlBorder) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  return label;
}

QLabel* MakeIconLabel(const ControlTemplate& c, const DialogView::IconLookup& icons, QWidget* parent) {
  auto* icon = new QLabel(parent);
  QImage image = icons ? icons(c.iconName) : QImage();
  if (!image.isNull()) icon->setPixmap(QPixmap::fromImage(image));
  return icon;
}

// Edits, buttons, lists, combo boxes and scroll bars take the focus: by Tab when the
// template says so, else by a click only.
void SetControlState(const ControlTemplate& c, QWidget* w) {
  const bool takesFocus = c.kind == ControlKind::kEdit || IsButtonKind(c.kind) || c.kind == ControlKind::kListBox ||
                          c.kind == ControlKind::kScrollBar || c.kind == ControlKind::kComboBox;
  if (!takesFocus) w->setFocusPolicy(Qt::NoFocus);
  else if (c.flags & kCtlTabStop) w->setFocusPolicy(Qt::StrongFocus);
  else w->setFocusPolicy(Qt::ClickFocus);
  if (c.flags & kCtlDisabled) w->setEnabled(false);
  if (c.flags & kCtlHidden) w->hide();
}

}  // namespace

QWidget* DialogView::MakeEdit(const ControlTemplate& c) {
  const int id = c.id;
  QWidget* w = nullptr;
  if (c.flags & kCtlMultiline) {
    auto* edit = new TextEdit(client_);
    edit->setLineWrapMode((c.flags & (kCtlHScroll | kCtlAutoHScroll)) ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((c.flags & kCtlVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((c.flags & kCtlHScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (c.flags & kCtlReadOnly) {
      edit->setReadOnly(true);
      edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
      if (edit->document()->isModified()) Post(id, kEnChange);
    });
    w = edit;
  } else {
    auto* edit = new QLineEdit(client_);
    edit->setValidator(new CodePageValidator(edit));
    edit->setFrame(true);
    edit->setReadOnly(c.flags & kCtlReadOnly);
    if (c.flags & kCtlPassword) edit->setEchoMode(QLineEdit::Password);
    connect(edit, &QLineEdit::textEdited, this, [this, id] { Post(id, kEnChange); });
    w = edit;
  }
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
      if (radios == nullptr || (c.flags & kCtlGroup)) radios = new QButtonGroup(client_);
      radios->addButton(button);
      break;
    default: {
      QPushButton* push = (c.flags & kCtlOwnerDraw) ? new FaceButton(client_) : new QPushButton(client_);
      push->setAutoDefault(!(c.flags & kCtlOwnerDraw));
      push->setDefault(c.flags & kCtlDefault);
      button = push;
      break;
    }
  }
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
    connect(list, &QListWidget::currentRowChanged, this, [this, id] { Post(id, kLbnSelChange); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Post(id, kLbnDblClk); });
    return list;
  }
  auto* combo = new QComboBox(client_);
  combo->setEditable(c.flags & kCtlDropDown);
  combo->setInsertPolicy(QComboBox::NoInsert);
  if (combo->lineEdit() != nullptr) {
    combo->lineEdit()->setValidator(new CodePageValidator(combo));
    combo->lineEdit()->installEventFilter(this);
    combo->installEventFilter(this);
  }
  connect(combo, &QComboBox::activated, this, [this, id] { Post(id, kCbnSelChange); });
  return combo;
}

void DialogView::PlaceControl(const ControlTemplate& c, QWidget* w) {
  QRect r = ToPixels(c.x, c.y, c.width, c.height);
  if (c.kind == ControlKind::kIcon) {
    r.setSize(QSize(metrics::kIconWidth, metrics::kIconHeight));
  } else if (c.kind == ControlKind::kComboBox && !(c.flags & kCtlSimple)) {
    // The template gives the height of the dropped list; the box is one edit line high.
    const int boxHeight = ToPixels(0, 0, 0, 12).height();
    auto* combo = static_cast<QComboBox*>(w);
    combo->setMaxVisibleItems(std::max(1, (r.height() - boxHeight) / std::max(1, fontMetrics().height() + 2)));
    r.setHeight(boxHeight);
  }
  w->setGeometry(r);
}

QWidget* DialogView::MakeControl(const ControlTemplate& c, const IconLookup& icons, QButtonGroup*& radios) {
  QWidget* w = nullptr;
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

QWidget* DialogView::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void DialogView::Post(int id, int notification) { PostMessage(owner_, kWmCommand, id, notification); }

void DialogView::SetFolderText(int id, const ByteString& path) {
  SetControlText(id, path);
  auto* label = qobject_cast<QLabel*>(Control(id));
  if (label == nullptr) return;
  const QFontMetrics metrics(label->font());
  const int room = label->contentsRect().width();
  QString rest = label->text();
  if (metrics.horizontalAdvance(rest) <= room) return;
  const QString more = QStringLiteral("...");
  for (;;) {
    int cut = -1;
    for (int i = 1; i < rest.size(); ++i) {
      if ((rest[i] == '/' || rest[i] == '\\') && i + 1 < rest.size()) {
        cut = i;
        break;
      }
    }
    if (cut < 0) break;  // the last folder alone, cut at the edge if it must be
    rest = rest.mid(cut);
    if (metrics.horizontalAdvance(more + rest) <= room) break;
  }
  label->setText(more + rest);
}

void DialogView::SetControlText(int id, const ByteString& text) {
  QWidget* w = Control(id);
  const ControlTemplate* c = TemplateOf(id);
  if (w == nullptr || c == nullptr) return;
  w->setProperty(kRawText, QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size())));
  QString shown = ShownText(text);
  QSignalBlocker block(w);
  switch (c->kind) {
    case ControlKind::kStatic: {
      auto* label = static_cast<QLabel*>(w);
      if (!(c->flags & kCtlNoPrefix) && !label->property(kHasBuddy).toBool()) shown = WithoutAccessMarks(shown);
      label->setText(shown);
      break;
    }
    case ControlKind::kGroupBox: static_cast<QGroupBox*>(w)->setTitle(shown); break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: static_cast<QAbstractButton*>(w)->setText(shown); break;
    case ControlKind::kEdit:
      if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(ToQString(text));
        edit->setModified(false);
      } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        multi->setPlainText(shown);
        multi->document()->setModified(false);
      }
      break;
    case ControlKind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      if (combo->isEditable()) combo->setEditText(ToQString(text));
      else combo->setCurrentIndex(combo->findText(ToQString(text), Qt::MatchFixedString));
      break;
    }
    default: break;
  }
}

ByteString DialogView::ControlText(int id) const {
  QWidget* w = Control(id);
  if (w == nullptr) return ByteString();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->text());
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return ProgramText(multi->toPlainText());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQString(combo->currentText());
  const QByteArray raw = w->property(kRawText).toByteArray();
  return ByteString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
}

void DialogView::SetCaption(const ByteString& caption) {
  setProperty(kRawText, QByteArray(reinterpret_cast<const char*>(caption.data()), static_cast<int>(caption.size())));
  setWindowTitle(ToQString(caption));
}

ByteString DialogView::Caption() const {
  const QByteArray raw = property(kRawText).toByteArray();
  return ByteString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
}

void DialogView::LimitText(int id, int characters) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(std::max(1, characters));
  else if (auto* multi = dynamic_cast<TextEdit*>(w)) multi->limit = std::max(1, characters);
  else if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr)
    combo->lineEdit()->setMaxLength(std::max(1, characters));
}

void DialogView::SelectText(int id, int start, int end) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const int last = end < 0 ? static_cast<int>(edit->text().size()) : end;
    edit->setSelection(start, last - start);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = multi->textCursor();
    cursor.setPosition(std::min(start, multi->document()->characterCount() - 1));
    if (end < 0) cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else cursor.setPosition(std::min(end, multi->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    multi->setTextCursor(cursor);
  }
}

bool DialogView::SelectionEmpty(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return !edit->hasSelectedText();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return !multi->textCursor().hasSelection();
  return true;
}

ByteString DialogView::SelectedText(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->selectedText());
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return ProgramText(multi->textCursor().selectedText());
  return ByteString();
}

void DialogView::ReplaceSelection(int id, const ByteString& text) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->insert(ToQString(text));
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    multi->textCursor().insertText(ShownText(text));
    multi->document()->setModified(true);
  }
}

void DialogView::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(readOnly);
  else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->setReadOnly(readOnly);
}

bool DialogView::Modified(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->isModified();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->document()->isModified();
  return false;
}

void DialogView::CheckControl(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (button == nullptr) return;
  QSignalBlocker block(button);
  QButtonGroup* group = button->group();
  const bool exclusive = group != nullptr && group->exclusive();
  // An exclusive group would refuse to leave every button unchecked.
  if (exclusive && !checked) group->setExclusive(false);
  button->setChecked(checked);
  if (exclusive && !checked) group->setExclusive(true);
}

bool DialogView::IsChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  return button != nullptr && button->isChecked();
}

void DialogView::ClearItems(int id) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* list = qobject_cast<QListWidget*>(w)) list->clear();
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->clear();
}

int DialogView::AddItem(int id, const ByteString& text) {
  QWidget* w = Control(id);
  const ControlTemplate* c = TemplateOf(id);
  if (w == nullptr || c == nullptr) return -1;
  QSignalBlocker block(w);
  const QString shown = ToQString(text);
  const bool sorted = c->flags & kCtlSort;
  const int count = ItemCount(id);
  int at = count;
  if (sorted) {
    for (int i = 0; i < count; ++i) {
      if (QString::compare(shown, ToQString(ItemText(id, i)), Qt::CaseInsensitive) < 0) {
        at = i;
        break;
      }
    }
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) list->insertItem(at, shown);
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->insertItem(at, shown);
  else return -1;
  return at;
}

int DialogView::ItemCount(int id) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
  return 0;
}

ByteString DialogView::ItemText(int id, int index) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* item = list->item(index);
    return item != nullptr ? FromQString(item->text()) : ByteString();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    return index >= 0 && index < combo->count() ? FromQString(combo->itemText(index)) : ByteString();
  }
  return ByteString();
}

int DialogView::Selection(int id) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  return -1;
}

void DialogView::SetSelection(int id, int index) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    list->clearSelection();
    if (index >= 0 && index < list->count()) {
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      list->scrollToItem(list->item(index));
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->setCurrentIndex(index);
  }
}

void DialogView::SetButtonFaces(int id, const QImage& normal, const QImage& pressed) {
  auto* button = dynamic_cast<FaceButton*>(Control(id));
  if (button == nullptr) return;
  button->normal = normal;
  button->pressed = pressed;
  if (!normal.isNull()) button->resize(normal.size());
  button->update();
}

void DialogView::SetFramePicture(int id, const QImage& picture) {
  auto* frame = dynamic_cast<BlackRect*>(Control(id));
  if (frame == nullptr) return;
  frame->picture = picture;
  frame->update();
}

void DialogView::SetDefaultId(int id) {
  if (auto* old = qobject_cast<QPushButton*>(Control(defaultId_))) old->setDefault(false);
  defaultId_ = id;
  if (auto* button = qobject_cast<QPushButton*>(Control(id))) button->setDefault(true);
}

void DialogView::EnableControl(int id, bool enabled) {
  if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

bool DialogView::ControlEnabled(int id) const {
  QWidget* w = Control(id);
  return w != nullptr && w->isEnabled();
}

void DialogView::ShowControl(int id, bool shown) {
  if (QWidget* w = Control(id)) w->setVisible(shown);
}

void DialogView::MoveControl(int id, const QRect& rect) {
  if (QWidget* w = Control(id)) w->setGeometry(rect);
}

QRect DialogView::ControlRect(int id) const {
  QWidget* w = Control(id);
  return w != nullptr ? w->geometry() : QRect();
}

void DialogView::FocusControl(int id) {
  QWidget* w = Control(id);
  if (w == nullptr) return;
  w->setFocus(Qt::TabFocusReason);
  // As the dialog manager does on Tab: an edit's whole text is selected.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->selectAll();
}

void DialogView::FocusFirstTabStop() {
  for (const ControlTemplate& c : template_.controls) {
    QWidget* w = Control(c.id);
    if (w != nullptr && (c.flags & kCtlTabStop) && w->isEnabled() && !w->isHidden()) {
      FocusControl(c.id);
      return;
    }
  }
}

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

void DialogView::PlaceClient() {
  const FrameInsets in = ManagedFrame(frame_) ? FrameInsets{} : InsetsOf(frame_);
  client_->move(in.left, in.top);
  setFixedSize(client_->width() + in.left + in.right, client_->height() + in.top + in.bottom);
}

QRect DialogView::WindowRect() const {
  const FrameInsets in = InsetsOf(frame_);
  if (ManagedFrame(frame_)) {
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
  if (over != nullptr && over->isVisible()) area = over->frameGeometry();
  else area = QRect(0, 0, metrics::ScreenWidth(), metrics::ScreenHeight());
  window.moveCenter(area.center());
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
  for (auto& [id, w] : controls_) {
    if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr) continue;
    QPalette e = w->palette();
    e.setColor(QPalette::Base, Rgb(editBackground));
    e.setColor(QPalette::Text, Rgb(editText));
    w->setPalette(e);
  }
}

void DialogView::BeginKeyboardMove() {
  if (moving_) return;
  moving_ = true;
  moveStart_ = pos();
  focusBeforeMove_ = focusWidget();
  setFocusPolicy(Qt::StrongFocus);
  setFocus(Qt::OtherFocusReason);
}

void DialogView::EndKeyboardMove(bool keep) {
  moving_ = false;
  if (!keep) move(moveStart_);
  setFocusPolicy(Qt::NoFocus);
  if (focusBeforeMove_ != nullptr) focusBeforeMove_->setFocus(Qt::OtherFocusReason);
  focusBeforeMove_ = nullptr;
}

void DialogView::PressButton(int id) {
  QWidget* w = Control(id);
  if (w != nullptr && !w->isEnabled()) {
    SystemBeep();
    return;
  }
  Post(id, kBnClicked);
}

void DialogView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (moving_) {
    const int dx = key == Qt::Key_Left ? -kKeyboardMoveStep : key == Qt::Key_Right ? kKeyboardMoveStep : 0;
    const int dy = key == Qt::Key_Up ? -kKeyboardMoveStep : key == Qt::Key_Down ? kKeyboardMoveStep : 0;
    if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) EndKeyboardMove(true);
    else if (key == Qt::Key_Escape) EndKeyboardMove(false);
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    auto* button = qobject_cast<QPushButton*>(focusWidget());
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
  if (!text.isEmpty() && text[0].isPrint() && !AllInCodePage(text)) {
    SystemBeep();
    return true;
  }
  if (auto* multi = dynamic_cast<TextEdit*>(watched)) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const ControlTemplate* c = nullptr;
    for (auto& [id, w] : controls_) {
      if (w == multi) c = TemplateOf(id);
    }
    const bool wantsReturn = c != nullptr && (c->flags & kCtlWantReturn);
    if (enter && !wantsReturn && !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      return true;
    }
    if (!multi->isReadOnly() && (enter || (!text.isEmpty() && text[0].isPrint()))) {
      const QString selected = multi->textCursor().selectedText();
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
    QChar accessKey;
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
    button->click();
    return true;
  }
  return false;
}

void DialogView::closeEvent(QCloseEvent* event) {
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
  painter.drawRect(all.adjusted(0, 0, -1, -1));
  if (frame_ == DialogFrame::kDialogFrame) {
    const FrameInsets in = InsetsOf(frame_);
    const QColor band = Rgb(metrics::SystemColour(metrics::kColourActiveCaption));
    painter.fillRect(QRect(1, 1, all.width() - 2, in.top - 1), band);
    painter.fillRect(QRect(1, all.height() - in.bottom, all.width() - 2, in.bottom - 1), band);
    painter.fillRect(QRect(1, 1, in.left - 1, all.height() - 2), band);
    painter.fillRect(QRect(all.width() - in.right, 1, in.right - 1, all.height() - 2), band);
  }
}

}  // namespace tav::platform
