#pragma once
// Lists of a dialog whose items are pictures of one size that flow down a column and then
// into the next, the list scrolling sideways (the picture lists of both programs). Each
// item keeps its text (a file name, a variable name, a phase number) as the list's text,
// and beside it a picture and a label that the caller's delegate, a ColumnItemDelegate,
// paints; the pictures are made when the list is filled, so painting only copies them.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

class QWidget;

namespace tav::platform {

// The base of the delegates that paint such items: it keeps the item's size, whose width
// follows the list's column width, and reads an item's picture and label.
class ColumnItemDelegate : public QStyledItemDelegate {
 public:
  explicit ColumnItemDelegate(QSize item) : QStyledItemDelegate(nullptr), item_(item) {}
  void SetWidth(int width) { item_.setWidth(width); }
  QSize Item() const { return item_; }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return item_; }

  static QImage PictureOf(const QModelIndex& index);
  static QString LabelOf(const QModelIndex& index);

 private:
  QSize item_;
};

// Makes the dialog's list control such a list of items of the delegate's size, painted
// by the delegate (which the list takes over); `extended` lets the user select several.
void MakeColumnFlowList(QWidget* list, ColumnItemDelegate* delegate, bool extended);
// A new width of the columns and their items.
void SetColumnFlowWidth(QWidget* list, int width);
// The list's height that shows `rows` whole rows of items with its frame and scroll bar.
int ColumnFlowListHeight(QWidget* list, int rows);
// The picture and label of item `index`; a null picture and an empty label where the
// item has none (or there is no such item).
void SetColumnFlowItem(QWidget* list, int index, const QImage& picture, const QString& label);
QImage ColumnFlowPicture(QWidget* list, int index);
QString ColumnFlowLabel(QWidget* list, int index);

}  // namespace tav::platform
