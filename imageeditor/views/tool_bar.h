#pragma once
// The editor's tool bars: rows of hand-drawn push buttons, two-picture toggles that form
// one radio group a bar, colour cells and sunken text fields. A bar tracks the mouse
// itself: a push button shows pressed while the pointer is on it and posts its command
// when the button is released on it; a toggle goes down at the press and posts wherever
// it is released; a right click posts the item's alternative command (none for 0, and
// an item of -1 never posts). The item under the pointer names its hint.
//
// Items go in rows: an item given a y above 0 starts a row at x = gap, else it follows
// the previous one after `gap` pixels. A button's rectangle is its picture and 3 more
// pixels each way; a field's one pixel less at the right and bottom.

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "platform/backed_widget.h"
#include "platform/byte_string.h"

namespace tav::paint {

class ToolBar : public platform::BackedWidget {
 public:
  // A bar whose colour cells show the colours of `colours`.
  ToolBar(QWidget* parent, const ColourModel& colours);

  // Empties the bar and places it.
  void PlaceToolbar(int x, int y, int width, int height);
  void AddPushButton(int command, int alternative, int gap, int y, const char* picture);
  void AddToggle(int command, int alternative, int gap, int y, const char* picture, const char* pressed);
  void AddColorCell(int command, int cell, int alternative, int gap, int y, int width, int height);
  void AddField(int command, int alternative, int gap, int y, int width, int height, bool bold);

  void EnableItem(int command, bool enabled);
  void SetCellColor(int command, int cell);
  // Draws the colour cell of that cell index again (the colour-cell bar's cells).
  void RefreshCell(int cell);
  void SetItemText(int command, const ByteString& text);
  void PressInGroup(int command);
  void SwapItemPictures(int command1, int command2);
  // The progress bar of a field: a dark-grey bar of `width` from its left edge.
  void ShowProgress(int command, int width);

  // For tests: whether the item of the command is pressed and enabled, and its rectangle.
  bool ItemPressed(int command) const;
  bool ItemEnabled(int command) const;
  QRect ItemRect(int command) const;

  // Where the bar reports: a command to post, the hint of the item under the pointer (0
  // for none), a double click outside every item.
  std::function<void(int command)> onCommand;
  std::function<void(int command, int value)> onHint;
  std::function<void()> onDoubleClick;

  // The value of the bar's item clicked last (the colour cell's index), and whether Ctrl
  // was held as that click ended.
  int ClickedItemValue() const { return clickedValue_; }
  bool ClickedWithControl() const { return clickedWithControl_; }

 protected:
  void PaintArea(const QRect& area) override;
  QRgb FillColour() const override { return 0xFFC0C0C0; }
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class Kind { Push, Toggle, Field };
  struct Item {
    Kind kind = Kind::Push;
    int command = 0, value = 0, alternative = 0;
    QImage picture, second;
    bool pressed = false, enabled = true, bold = false;
    bool colourCell = false;  // a colour cell (a cell of the palette, or a slot)
    QRect rect;  // inclusive of the frame
    ByteString text;
  };
  void Add(Item item, int gap, int y);
  Item* Find(int command);
  const Item* Find(int command) const;
  Item* At(QPoint point);
  void Redraw(const Item& item);
  void DrawItem(QPainter& p, const Item& item) const;
  void ShowPressed(Item& item, bool pressed);

  QImage CellPicture(int width, int height, int cell) const;

  const ColourModel& colours_;
  std::vector<Item> items_;
  int nextX_ = 0, nextY_ = 0;
  int active_ = -1;
  bool right_ = false;
  int clickedValue_ = 0;
  bool clickedWithControl_ = false;
};

}  // namespace tav::paint
