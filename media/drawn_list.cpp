/*
 * Turns a dialog's list widget into a grid of cells painted by a callback. MakeDrawnList works out
 * one cell size and gives it to both the grid and the delegate, which calls the painter for each
 * row that needs drawing. A control that is not a QListWidget is left as it is by all three
 * functions.
 */
#include "media/drawn_list.h"

#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tav {
namespace {

class DrawnItemDelegate : public QStyledItemDelegate {
 public:
  DrawnItemDelegate(QObject* parent, QSize size, ItemPainter painter)
      : QStyledItemDelegate(parent), size_(size), painter_(std::move(painter)) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Save and restore keep the painter's pen, brush and clip from leaking into the next item.
    painter->save();
    const QRect r(option.rect.topLeft(), size_);
    painter->setClipRect(r);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter_(*painter, r, index.row(), (option.state & QStyle::State_Selected) != 0);
    painter->restore();
  }

 private:
  QSize size_;
  ItemPainter painter_;
};

}  // namespace

void MakeDrawnList(QWidget* control, int count, int columns, ItemPainter painter) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr || count <= 0) return;
  columns = std::max(columns, 1);
  // Rounds up, so that a partly filled column counts: 16 items in 3 columns need (16 + 2) / 3 = 6
  // rows.
  const int rows = (count + columns - 1) / columns;
  list->setFrameStyle(QFrame::Box | QFrame::Plain);
  list->setLineWidth(1);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Read only after the frame and scroll bars are set, since they decide how much room is left
  // inside.
  const QRect inside = list->contentsRect();
  const QSize item(std::max(1, inside.width() / columns), std::max(1, inside.height() / rows));
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(columns > 1);
  list->setResizeMode(QListView::Fixed);
  list->setMovement(QListView::Static);
  list->setUniformItemSizes(true);
  list->setSpacing(0);
  list->setGridSize(item);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is passed as parent so that it deletes the delegate; setItemDelegate takes no
  // ownership.
  list->setItemDelegate(new DrawnItemDelegate(list, item, std::move(painter)));
}

void SelectDrawnItem(QWidget* control, int index) {
  auto* list = qobject_cast<QListWidget*>(control);
  if (list == nullptr) return;
  // With the list's signals blocked, a selection made by the program is not reported as the
  // user's.
  const QSignalBlocker quiet(list);
  list->clearSelection();
  if (index >= 0 && index < list->count()) {
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else {
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  }
  list->viewport()->update();
}

void RedrawList(QWidget* control) {
  if (auto* list = qobject_cast<QListWidget*>(control)) list->viewport()->update();
}

}  // namespace tav
