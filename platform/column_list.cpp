#include "platform/column_list.h"

#include <QAbstractItemDelegate>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace tav::platform {

void MakeColumnFlowList(QWidget* control, QSize item, QAbstractItemDelegate* delegate, bool extended) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr) {
    delete delegate;
    return;
  }
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(true);
  list->setSpacing(0);
  list->setGridSize(item);
  delegate->setParent(list);
  list->setItemDelegate(delegate);
  list->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int ColumnFlowListHeight(QWidget* control, int rows) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr) return 0;
  // A row that does not fit whole would be wrapped into the next column, leaving the
  // first one empty: the scroll bar is counted at its largest, with a pixel to spare.
  const int bar = std::max(list->horizontalScrollBar()->sizeHint().height(),
                           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
  return rows * list->gridSize().height() + 2 * list->frameWidth() + bar + 1;
}

}  // namespace tav::platform
