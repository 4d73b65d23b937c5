/*
 * Paints image lists and makes the pictures they show. The pictures are composed pixel by pixel
 * into QImages, stored on the items by SetItemPicture, and later drawn by a delegate together with
 * the label. MakePictureList has to come first, because it gives the list that delegate. The
 * functions that change the look find the delegate through the list and do nothing when it is of
 * another type.
 */
#include "media/picture_lists.h"

#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "core/data/char_case.h"
#include "core/data/image_phases.h"
#include "platform/column_list.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
const QColor kCursorLight(240, 240, 240);


// Paints one item in layers: background, picture, label band, text, focus frame, grid. The order
// matters, since the band covers whatever part of a picture reaches down into it.
class PictureItemDelegate : public platform::ColumnItemDelegate {
 public:
  PictureItemDelegate(QSize item, int textHeight, PicturePlacement placement)
      : ColumnItemDelegate(item), textHeight_(textHeight), placement_(placement) {}

  // Changes only the painting; the list itself still selects items, and SelectedCount still counts
  // them.
  void SetSelectable(bool selectable) { selectable_ = selectable; }
  void SetCursorBackground() { cursorLight_ = true; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    using namespace platform::metrics;
    const QRect r(option.rect.topLeft(), Item());
    painter->save();
    painter->fillRect(r, cursorLight_ ? kCursorLight : platform::metrics::SystemQColor(kColourWindow));
    const QImage picture = PictureOf(index);
    if (!picture.isNull()) {
      QPoint at = r.topLeft();
      if (placement_ == PicturePlacement::kCentredWithGrid) {
        // Centred across the whole item but down only within the 64-pixel place, two rows lower. A
        // 40 x 30 picture in an item 70 wide lands 15 to the right and 19 down.
        at = QPoint(r.left() + (r.width() - picture.width()) / 2, r.top() + (kPicturePlace - picture.height()) / 2 + 2);
      }
      // A picture larger than the item, such as a wide strip, must not run into its neighbours.
      painter->setClipRect(r);
      painter->drawImage(at, picture);
      painter->setClipping(false);
    }
    // The label's band along the bottom, less the grid's column and row; among cursor
    // previews an unselected band is light grey and one row taller.
    const QRect band(r.left(), r.top() + r.height() - textHeight_ - 1, r.width() - 1, textHeight_);
    const bool selected = selectable_ && (option.state & QStyle::State_Selected);
    if (selected) {
      painter->fillRect(band, platform::metrics::SystemQColor(kColourHighlight));
    } else if (cursorLight_) {
      painter->fillRect(QRect(r.left(), band.top() - 1, r.width() - 1, textHeight_ + 1), kCursorLight);
    } else {
      painter->fillRect(band, platform::metrics::SystemQColor(kColourWindow));
    }
    QFont font = option.font;
    font.setStyleStrategy(QFont::NoAntialias);
    painter->setFont(font);
    painter->setPen(platform::metrics::SystemQColor(selected ? kColourHighlightText : kColourWindowText));
    painter->drawText(QRect(band.left() + 2, band.top(), band.width() - 2, band.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, LabelOf(index));
    if (selectable_ && (option.state & QStyle::State_HasFocus)) {
      painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
      // shrunk to stay inside the band.
      painter->drawRect(band.adjusted(0, 0, -1, -1));
    }
    if (placement_ == PicturePlacement::kCentredWithGrid) {
      painter->setPen(Qt::black);
      // QRect's right() and bottom() are the last column and row inside the item, the ones the
      // band leaves free.
      painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    painter->restore();
  }

 private:
  int textHeight_;
  PicturePlacement placement_;
  bool selectable_ = true;
  bool cursorLight_ = false;
};

// Gives null for a null widget or one that is not a QListWidget; the callers test for that.
QListWidget* ListOf(QWidget* w) { return qobject_cast<QListWidget*>(w); }
PictureItemDelegate* DelegateOf(QListWidget* list) {
  return list != nullptr ? dynamic_cast<PictureItemDelegate*>(list->itemDelegate()) : nullptr;
}

// (background AND mask) XOR colour, as a mask and its picture are drawn over white.
QImage Compose(Value phase, int width, int height) {
  const PhaseFields f = ReadPhaseFields(phase);
  const Bitmap* colour = PhaseColourBitmap(phase);
  if (colour == nullptr || f.width <= 0 || f.height <= 0) return QImage();
  const Bitmap* mask = PhaseMaskBitmap(phase);
  // The phase's fields may give a larger size than the bitmap has, so the smaller of the two keeps
  // the sampling inside it.
  const int w = std::min<int>(f.width, colour->width()), h = std::min<int>(f.height, colour->height());
  QImage out(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Nearest pixel of the source for a scaled picture.
      const int sx = x * w / width, sy = y * h / height;
      uint32_t c = colour->image().pixel(sx, sy) & kWhite;
      // White AND the mask is the mask itself, so one XOR is enough. Where the mask is white and
      // the colour black the result is white; where the mask is black the colour shows as it is.
      // Without a mask, or beyond its edge, the colour is taken unchanged.
      if (mask != nullptr && sx < mask->width() && sy < mask->height()) c ^= mask->image().pixel(sx, sy) & kWhite;
      out.setPixel(x, y, 0xFF000000 | c);
    }
  }
  return out;
}

}  // namespace

void MakePictureList(QWidget* control, int columnWidth, int itemHeight, int textHeight, PicturePlacement placement,
                     bool extended) {
  platform::MakeColumnFlowList(control, new PictureItemDelegate(QSize(columnWidth, itemHeight), textHeight, placement),
                               extended);
}

void SetPictureColumnWidth(QWidget* control, int columnWidth) { platform::SetColumnFlowWidth(control, columnWidth); }

int PictureListHeight(QWidget* control, int rows) { return platform::ColumnFlowListHeight(control, rows); }

void SetItemPicture(QWidget* control, int index, const QImage& picture, const ByteString& label) {
  ByteString lower = label;
  // Lowered byte by byte in the ANSI character set, before the conversion to a QString.
  for (size_t i = 0; i < lower.size(); ++i) lower.at(i) = AnsiLowerChar(lower[i]);
  platform::SetColumnFlowItem(control, index, picture, ToQString(lower));
}

void SetLabelsSelectable(QWidget* control, bool selectable) {
  QListWidget* list = ListOf(control);
  if (PictureItemDelegate* delegate = DelegateOf(list)) {
    delegate->SetSelectable(selectable);
    list->viewport()->update();
  }
}

void SetCursorBackground(QWidget* control) {
  QListWidget* list = ListOf(control);
  PictureItemDelegate* delegate = DelegateOf(list);
  // Also covers a null list, for which DelegateOf answers null, so the list can be used freely
  // below.
  if (delegate == nullptr) return;
  delegate->SetCursorBackground();
  QPalette palette = list->viewport()->palette();
  // The delegate colours only the items; the palette colours the part of the viewport that no item
  // covers.
  palette.setColor(QPalette::Base, kCursorLight);
  list->viewport()->setPalette(palette);
  list->viewport()->setAutoFillBackground(true);
  list->viewport()->update();
}

int SelectedCount(QWidget* control) {
  QListWidget* list = ListOf(control);
  return list != nullptr ? static_cast<int>(list->selectedItems().size()) : 0;
}

bool ItemSelected(QWidget* control, int index) {
  QListWidget* list = ListOf(control);
  // QListWidget answers null for an index out of range, which counts as not selected.
  QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
  return item != nullptr && item->isSelected();
}

void SelectAllItems(QWidget* control) {
  if (QListWidget* list = ListOf(control)) {
    // Selecting everything sends no selection signals from the list, so a caller must itself
    // refresh whatever depends on the selection.
    QSignalBlocker block(list);
    list->selectAll();
  }
}

QImage PhaseThumbnail(Value phase) {
  const PhaseFields f = ReadPhaseFields(phase);
  int w = f.width, h = f.height;
  const int longer = std::max(w, h);
  if (longer > kPicturePlace) {
    // Both sides shrink by the same ratio: 200 x 50 becomes 64 x 16. The lower bound of 1 keeps a
    // very thin picture visible: 300 x 2 would otherwise get a height of 0.
    w = std::max(1, w * kPicturePlace / longer);
    h = std::max(1, h * kPicturePlace / longer);
  }
  return w > 0 && h > 0 ? Compose(phase, w, h) : QImage();
}

QImage PhaseStripPicture(Value phase) {
  const PhaseFields f = ReadPhaseFields(phase);
  if (f.width <= 0 || f.height <= 0) return QImage();
  // Cut, not scaled: the rows below 64 are left out.
  QImage full = Compose(phase, f.width, f.height);
  // A phase of 200 x 100 gives its top 200 x 64; one lower than 64 keeps its own height.
  return full.isNull() ? full : full.copy(0, 0, f.width, std::min<int>(f.height, kPicturePlace));
}

QImage CursorPreviewPicture(const Bitmap& andPlane, const Bitmap& xorPlane) {
  const int w = std::min(andPlane.width(), xorPlane.width()), h = std::min(andPlane.height(), xorPlane.height());
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // AND 1 keeps the grey and AND 0 makes black, then XOR 1 inverts. The four pairs of AND and
      // XOR give black (0, 0), white (0, 1), the grey (1, 0) and the inverted grey, 0x0F0F0F (1,
      // 1).
      uint32_t c = andPlane.PixelIndex(x, y) == 1 ? kCursorLight.rgb() & kWhite : 0;
      if (xorPlane.PixelIndex(x, y) == 1) c ^= kWhite;
      out.setPixel(x, y, 0xFF000000 | c);
    }
  }
  return out;
}

}  // namespace tav
