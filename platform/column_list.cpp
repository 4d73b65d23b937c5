/*
 * Sets up a QListWidget whose items wrap into columns, and keeps each item's picture and label in
 * two data roles of its own. The functions here reach an item by its index through ItemOf, while
 * the delegate's static readers take the same roles from a model index. Controls arrive as plain
 * QWidget pointers, and one that is no QListWidget is left alone.
 */
#include "platform/column_list.h"

#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace tav::platform {
namespace {

// These lie above Qt::UserRole, clear of the roles Qt uses itself, such as the one for the item's
// text.
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kLabelRole = Qt::UserRole + 2;

QListWidgetItem* ItemOf(QWidget* control, int index) {
  // The cast also gives null for a null control, and item() gives null for an index out of range.
  auto* list = qobject_cast<QListWidget*>(control);
  return list != nullptr ? list->item(index) : nullptr;
}

}  // namespace

QImage ColumnItemDelegate::PictureOf(const QModelIndex& index) { return index.data(kPictureRole).value<QImage>(); }

QString ColumnItemDelegate::LabelOf(const QModelIndex& index) { return index.data(kLabelRole).toString(); }

void MakeColumnFlowList(QWidget* control, ColumnItemDelegate* delegate, bool extended) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr) {
    // The caller has handed the delegate over, so it is freed here when no list can own it.
    delete delegate;
    return;
  }
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(true);
  list->setSpacing(0);
  list->setGridSize(delegate->Item());
  // setItemDelegate does not take ownership; the parent makes the delegate die with the list.
  delegate->setParent(list);
  list->setItemDelegate(delegate);
  list->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void SetColumnFlowWidth(QWidget* control, int width) {
  auto* list = qobject_cast<QListWidget*>(control);
  auto* delegate = list != nullptr ? dynamic_cast<ColumnItemDelegate*>(list->itemDelegate()) : nullptr;
  if (delegate == nullptr) return;
  // The delegate's size and the grid must change together, or items and columns would differ in
  // width.
  delegate->SetWidth(width);
  list->setGridSize(QSize(width, list->gridSize().height()));
}

int ColumnFlowListHeight(QWidget* control, int rows) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr) return 0;
  // A row that does not fit whole would be wrapped into the next column, leaving the
  // first one empty: the scroll bar is counted at its largest, with a pixel to spare.
  const int bar = std::max(list->horizontalScrollBar()->sizeHint().height(),
                           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
  // Three rows of 40 with a frame of 1 and a bar of 16 need 120 + 2 + 16 + 1 = 139 pixels.
  return rows * list->gridSize().height() + 2 * list->frameWidth() + bar + 1;
}

void SetColumnFlowItem(QWidget* control, int index, const QImage& picture, const QString& label) {
  QListWidgetItem* item = ItemOf(control, index);
  if (item == nullptr) return;
  item->setData(kPictureRole, picture);
  item->setData(kLabelRole, label);
}

QImage ColumnFlowPicture(QWidget* control, int index) {
  QListWidgetItem* item = ItemOf(control, index);
  return item != nullptr ? item->data(kPictureRole).value<QImage>() : QImage();
}

QString ColumnFlowLabel(QWidget* control, int index) {
  QListWidgetItem* item = ItemOf(control, index);
  return item != nullptr ? item->data(kLabelRole).toString() : QString();
}

}  // namespace tav::platform
