#pragma once
// The lists that choosers draw themselves: each item a small picture (a line style, a
// colour, a pattern, a width) drawn by the chooser, in fixed rows and columns that fill
// the list. Items flow down the first column, then the next. The list keeps each item's
// text (the chooser's number for it) as its text; only the picture shows.
//
// The painter draws one item into its rectangle; it reads nothing but the chooser's own
// fields, so it may run whenever the list paints.

#include <QRect>
#include <functional>

class QPainter;
class QWidget;

namespace tav {

using ItemPainter = std::function<void(QPainter& painter, const QRect& item, int index, bool selected)>;

// Makes the dialog's list control a drawn list of `count` items in `columns` columns: the
// items as wide as the list's inside divided by the columns, and as high as the inside
// divided by the rows.
void MakeDrawnList(QWidget* list, int count, int columns, ItemPainter painter);
// The item selected (and current), or none for -1; no notification follows.
void SelectDrawnItem(QWidget* list, int index);
// Draws every item again.
void RedrawList(QWidget* list);

}  // namespace tav
