/*
 * Converts texts between the program's bytes and the widgets, and makes, paints and sets up the
 * controls of a dialog. The program's line break is two characters and the widget's is one, so
 * ShownText and ProgramText translate between them, and the length of a multi-line edit is counted
 * the program's way. Pasted text passes the code page filter before it is cut to the room left.
 * The painted widgets draw the images they hold, so whoever changes an image must ask for a
 * repaint.
 */
#include "platform/dialog_widgets.h"

#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "platform/beep.h"
#include "platform/text_codec.h"

namespace tav::platform::dialog_widgets {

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

QString ShownText(const ByteString& text) {
  QString s = ToQString(text);
  // The pair goes first: replacing "\r" alone before it would turn one "\r\n" into two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

ByteString ProgramText(QString shown) {
  // U+2029 is what QTextCursor puts between selected lines; it becomes "\n" first so that the next
  // step widens it too.
  shown.replace(QChar(0x2029), QChar('\n'));
  shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(shown);
}

QString WithoutAccessMarks(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    // The character after a mark is copied unseen, so "&&" gives one "&" and "&Open" gives "Open".
    // A mark at the very end is dropped.
    if (text[i] == QChar('&') && i + 1 < text.size()) ++i;
    else if (text[i] == QChar('&')) continue;
    out += text[i];
  }
  return out;
}

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kCheckBox || kind == ControlKind::kRadioButton;
}

int TextEdit::ProgramLength() const {
  const QString text = toPlainText();
  return static_cast<int>(text.size() + text.count(QChar('\n')));
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  QString text = OnlyCodePage(source->text());
  const QString selected = textCursor().selectedText();
  // The paste replaces the selection, so its length, line breaks counted twice, is handed to Room.
  const int room = Room(static_cast<int>(selected.size() + selected.count(QChar(0x2029))));
  int keep = 0, used = 0;
  // A line break goes in whole or not at all: with room for 3, "ab\ncd" keeps "ab", as the break
  // would make 4.
  while (keep < text.size() && used + (text[keep] == QChar('\n') ? 2 : 1) <= room) {
    used += text[keep] == QChar('\n') ? 2 : 1;
    ++keep;
  }
  if (keep < text.size()) SystemBeep();
  textCursor().insertText(text.left(keep));
}

void FaceButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage& face = isDown() ? pressed : normal;
  if (!face.isNull()) painter.drawImage(0, 0, face);
}

void BlackRect::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (filled_) {
    painter.fillRect(rect(), Qt::black);
  } else {
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle given, so it is
    // made one smaller to stay in the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (!picture.isNull()) painter.drawImage(0, 0, picture);
}

QLabel* MakeStaticLabel(const ControlTemplate& c, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Plain text, so that a text with tags in it is shown as written.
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

QLabel* MakeIconLabel(const ControlTemplate& c, const std::function<QImage(std::string_view)>& icons, QWidget* parent) {
  auto* icon = new QLabel(parent);
  QImage image = icons ? icons(c.iconName) : QImage();
  if (!image.isNull()) icon->setPixmap(QPixmap::fromImage(image));
  return icon;
}

void SetControlState(const ControlTemplate& c, QWidget* w) {
  const bool takesFocus = c.kind == ControlKind::kEdit || IsButtonKind(c.kind) || c.kind == ControlKind::kListBox ||
                          c.kind == ControlKind::kScrollBar || c.kind == ControlKind::kComboBox;
  if (!takesFocus) w->setFocusPolicy(Qt::NoFocus);
  else if (c.flags & kCtlTabStop) w->setFocusPolicy(Qt::StrongFocus);
  else w->setFocusPolicy(Qt::ClickFocus);
  if (c.flags & kCtlDisabled) w->setEnabled(false);
  if (c.flags & kCtlHidden) w->hide();
}

}  // namespace tav::platform::dialog_widgets
