/*
 * Turns a list control into columns of thumbnails and gives access to them by index. Picture and
 * label are stored in the item under two private roles, and the delegate reads them back each time
 * it paints. The item functions take a plain QWidget; when it is not a list, or the index has no
 * item, they do nothing or return an empty value. MakeThumbnailList has to come first, since the
 * column width is changed through the delegate it supplies.
 */
#include "imageeditor/thumbnail_list.h"

#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/column_list.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {

constexpr int kPictureRole = Qt::UserRole + 11;
constexpr int kLabelRole = Qt::UserRole + 12;

QColor SystemColor(int index) { return QColor(QRgb(0xFF000000 | platform::metrics::SystemColour(index))); }

class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  ThumbnailDelegate(QObject* parent, QSize item, int labelHeight, ThumbnailLayout layout)
      : QStyledItemDelegate(parent), item_(item), labelHeight_(labelHeight), layout_(layout) {}
  void SetWidth(int width) { item_.setWidth(width); }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return item_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    using namespace platform::metrics;
    // The cell takes its size from item_, not from option.rect, so a new width shows only after
    // SetWidth.
    const QRect r(option.rect.topLeft(), item_);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, SystemColor(kColourWindow));
    const QImage picture = index.data(kPictureRole).value<QImage>();
    if (layout_ == ThumbnailLayout::kPhaseTopLeft) {
      if (!picture.isNull()) painter->drawImage(r.topLeft(), picture, QRect(0, 0, kThumbnailPlace, kThumbnailPlace));
      // Moving the top edge down by height - 3 leaves the lowest three pixel rows, for example
      // rows 57 to 59 of a cell 60 high.
      if (selected) painter->fillRect(r.adjusted(0, r.height() - 3, 0, 0), SystemColor(kColourHighlight));
      painter->restore();
      return;
    }
    // The picture is centred but not scaled: one 32 wide in a cell 50 wide starts 9 pixels in.
    // Whatever reaches past the cell is cut by the clip.
    if (!picture.isNull())
      painter->drawImage(QPoint(r.left() + (r.width() - picture.width()) / 2,
                                r.top() + 2 + (kThumbnailPlace - picture.height()) / 2),
                         picture);
    painter->setPen(Qt::black);
    // QRect's right and bottom are the last column and row inside the rectangle, so both lines lie
    // within the clip.
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // The band stops one row above the bottom line and one column short of the right line, so
    // filling it wipes out neither. With a height of 60 and a label height of 14 it covers rows 45
    // to 58.
    const QRect band(r.left(), r.bottom() - labelHeight_, r.width() - 1, labelHeight_);
    painter->fillRect(band, SystemColor(selected ? kColourHighlight : kColourWindow));
    QFont font = option.font;
    font.setStyleStrategy(QFont::NoAntialias);
    painter->setFont(font);
    painter->setPen(SystemColor(selected ? kColourHighlightText : kColourWindowText));
    painter->drawText(band.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(kLabelRole).toString());
    painter->restore();
  }

 private:
  QSize item_;
  int labelHeight_;
  ThumbnailLayout layout_;
};

QListWidget* AsList(QWidget* w) { return qobject_cast<QListWidget*>(w); }

}  // namespace

void MakeThumbnailList(QWidget* control, int width, int height, int labelHeight, ThumbnailLayout layout) {
  platform::MakeColumnFlowList(control, QSize(width, height),
                               new ThumbnailDelegate(nullptr, QSize(width, height), labelHeight, layout), false);
}

// Delegate and grid must change together: the grid spaces the columns, while the delegate's size
// decides how wide a cell is painted. The cast also turns away a list that has some other
// delegate.
void SetThumbnailColumnWidth(QWidget* control, int width) {
  QListWidget* list = AsList(control);
  auto* delegate = list != nullptr ? dynamic_cast<ThumbnailDelegate*>(list->itemDelegate()) : nullptr;
  if (delegate == nullptr) return;
  delegate->SetWidth(width);
  list->setGridSize(QSize(width, list->gridSize().height()));
}

int ThumbnailListHeight(QWidget* control, int rows) { return platform::ColumnFlowListHeight(control, rows); }

void SetThumbnail(QWidget* control, int index, const QImage& picture, const ByteString& label) {
  QListWidget* list = AsList(control);
  QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
  if (item == nullptr) return;
  item->setData(kPictureRole, picture);
  item->setData(kLabelRole, ToQString(label));
}

QImage ThumbnailOf(QWidget* control, int index) {
  QListWidget* list = AsList(control);
  QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
  return item != nullptr ? item->data(kPictureRole).value<QImage>() : QImage();
}

ByteString ThumbnailLabel(QWidget* control, int index) {
  QListWidget* list = AsList(control);
  QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
  return item != nullptr ? FromQString(item->data(kLabelRole).toString()) : ByteString();
}

}  // namespace tav::paint
