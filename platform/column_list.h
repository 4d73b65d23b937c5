#pragma once
// Lists of a dialog whose items are pictures of one size that flow down a column and then
// into the next, the list scrolling sideways (the picture lists of both programs). The
// caller's delegate paints the items.

#include <QSize>

class QAbstractItemDelegate;
class QWidget;

namespace tav::platform {

// Makes the dialog's list control such a list of items `item` in size, painted by the
// delegate (which the list takes over); `extended` lets the user select several.
void MakeColumnFlowList(QWidget* list, QSize item, QAbstractItemDelegate* delegate, bool extended);
// The list's height that shows `rows` whole rows of items with its frame and scroll bar.
int ColumnFlowListHeight(QWidget* list, int rows);

}  // namespace tav::platform
