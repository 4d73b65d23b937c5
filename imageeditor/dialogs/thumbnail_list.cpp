/*
 * Shows pictures with labels as cells of a column-flow list. MakeThumbnailList gives the list a
 * delegate that fixes the cell size and layout, and the other functions pass pictures, labels and
 * sizes to and from the platform's list, which holds the items. Labels are byte strings outside
 * and Qt strings inside, converted on the way in and out.
 */
#include "imageeditor/dialogs/thumbnail_list.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/column_list.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {


class ThumbnailDelegate : public platform::ColumnItemDelegate {
 public:
  ThumbnailDelegate(QSize item, int labelHeight, ThumbnailLayout layout)
      : ColumnItemDelegate(item), labelHeight_(labelHeight), layout_(layout) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    using namespace platform::metrics;
    // Takes the place from the view but the size from the item, so the sums below rest on the
    // fixed cell size.
    const QRect r(option.rect.topLeft(), Item());
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, platform::metrics::SystemQColor(kColourWindow));
    const QImage picture = PictureOf(index);
    if (layout_ == ThumbnailLayout::kPhaseTopLeft) {
      if (!picture.isNull()) painter->drawImage(r.topLeft(), picture, QRect(0, 0, kThumbnailPlace, kThumbnailPlace));
      // This layout draws no label, so a strip of three rows along the cell's bottom shows the
      // selection: rows 67 to 69 of a cell 70 high.
      if (selected) painter->fillRect(r.adjusted(0, r.height() - 3, 0, 0), platform::metrics::SystemQColor(kColourHighlight));
      painter->restore();
      return;
    }
    // Centres the picture across the cell and within the thumbnail place, two rows down; a larger
    // one gets a negative shift and is cut by the clip.
    if (!picture.isNull())
      painter->drawImage(QPoint(r.left() + (r.width() - picture.width()) / 2,
                                r.top() + 2 + (kThumbnailPlace - picture.height()) / 2),
                         picture);
    painter->setPen(Qt::black);
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // Stops short of the two separator lines: in a cell of 80 x 90 with a label height of 16, the
    // band covers rows 73 to 88 and columns 0 to 78.
    const QRect band(r.left(), r.bottom() - labelHeight_, r.width() - 1, labelHeight_);
    painter->fillRect(band, platform::metrics::SystemQColor(selected ? kColourHighlight : kColourWindow));
    QFont font = option.font;
    font.setStyleStrategy(QFont::NoAntialias);
    painter->setFont(font);
    painter->setPen(platform::metrics::SystemQColor(selected ? kColourHighlightText : kColourWindowText));
    painter->drawText(band.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      LabelOf(index));
    painter->restore();
  }

 private:
  int labelHeight_;
  ThumbnailLayout layout_;
};

}  // namespace

void MakeThumbnailList(QWidget* control, int width, int height, int labelHeight, ThumbnailLayout layout) {
  platform::MakeColumnFlowList(control, new ThumbnailDelegate(QSize(width, height), labelHeight, layout), false);
}

void SetThumbnailColumnWidth(QWidget* control, int width) { platform::SetColumnFlowWidth(control, width); }

int ThumbnailListHeight(QWidget* control, int rows) { return platform::ColumnFlowListHeight(control, rows); }

void SetThumbnail(QWidget* control, int index, const QImage& picture, const ByteString& label) {
  platform::SetColumnFlowItem(control, index, picture, ToQString(label));
}

QImage ThumbnailOf(QWidget* control, int index) { return platform::ColumnFlowPicture(control, index); }

ByteString ThumbnailLabel(QWidget* control, int index) {
  return FromQString(platform::ColumnFlowLabel(control, index));
}

}  // namespace tav::paint
