// The dialog view's fitting of texts: a label whose text the program's fonts make wider
// than its template grows, and the dialog with it (dialog_view.h, FitControlToText).

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/dialog_view.h"
#include "platform/dialog_widgets.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"

namespace tav::platform {
namespace {

using dialog_widgets::kFittedText;
using dialog_widgets::WithoutAccessMarks;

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

void DialogView::FitTemplateTexts() {
  for (auto& [c, w] : all_) {
    if (!c->text.empty()) FitWidget(*c, w);
  }
}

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

}  // namespace tav::platform
