/*
 * Lays out items in one vector, draws them by hand into the backing image and turns mouse events
 * into callbacks. PlaceToolbar starts a bar and the Add calls fill it in order, since an item's
 * place can depend on the one before it; after that, setters find an item by its command, change
 * it and mark its rectangle for repainting. A press stores the item's index in active_ and the
 * button in right_, moves only change how the item looks, and the release decides what is posted.
 * The clicked value and the Ctrl state are stored before onCommand runs, so the receiver can read
 * them from inside that call.
 */
#include "imageeditor/views/tool_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "imageeditor/art/tool_bar_art.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/views/hint_areas.h"
#include "platform/text_codec.h"

namespace tav::paint {
namespace {

constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kDarkGrey = 0xFF808080;

// The size is in pixels, so the text keeps its height whatever the screen's resolution. DrawItem
// measures and draws with the same font, which centring relies on.
QFont FieldFont(bool bold) {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The rows above the baseline that the code page's tallest letters take: the carons, dots
// and rings over capitals reach higher than the font's ascent (a row above it in Liberation
// Sans at 11 pixels), so a field places its text by that ink, not by the ascent.
int InkAbove(const QFont& font) {
  static const QString kCapitals = QString::fromUtf8("ĄĮĀĆÄÅĘĒČÉŹĖĢĶĪĻŠŃŅÓŌÕÖŲŁŚŪÜŻŽ");
  return -QFontMetrics(font).tightBoundingRect(kCapitals).top();
}

}  // namespace

// When the colour model gives no bitmap the result is a null image, which draws as nothing.
QImage ToolBar::CellPicture(int width, int height, int cell) const {
  std::unique_ptr<Bitmap> bitmap = colours_.MakeColorBitmap(width, height, cell);
  return bitmap ? bitmap->ToImage() : QImage();
}

// Without mouse tracking Qt sends moves only while a button is held, and the hints need them with
// none down.
ToolBar::ToolBar(QWidget* parent, const ColourModel& colours) : BackedWidget(parent), colours_(colours) {
  setMouseTracking(true);
}

// active_ is an index into items_, so it is reset together with the list; a press under way when
// the bar is rebuilt posts nothing at its release.
void ToolBar::PlaceToolbar(int x, int y, int width, int height) {
  items_.clear();
  active_ = -1;
  nextX_ = nextY_ = 0;
  setGeometry(x, y, width, height);
  show();
  InvalidateAll();
}

// Works out the item's rectangle and keeps where the next one goes. QRect's corners are inclusive:
// a button with a picture 20 wide at x = 5 runs from 5 to 28, and nextX_ becomes 28. With a gap of
// 0 the next item then starts at 28 and shares that frame column; with a gap of 1 the two frames
// stand side by side. The first item of a bar starts a row even when its y is 0. Growing the
// vector can move the items, so pointers from Find or At must not be kept across an Add.
void ToolBar::Add(Item item, int gap, int y) {
  const QSize size = item.picture.deviceIndependentSize().toSize();
  int x;
  if (!items_.empty() && y <= 0) {
    x = nextX_ + gap;
    y = nextY_;
  } else {
    x = gap;
  }
  const int shrink = item.kind == Kind::Field ? 1 : 0;
  item.rect = QRect(QPoint(x, y), QPoint(x + size.width() + 3 - shrink, y + size.height() + 3 - shrink));
  nextX_ = item.rect.right();
  nextY_ = y;
  items_.push_back(std::move(item));
  Redraw(items_.back());
}

void ToolBar::AddPushButton(int command, int alternative, int gap, int y, const char* picture) {
  Item item;
  item.command = command;
  item.alternative = alternative;
  item.picture = ToolPicture(picture, Scale());
  Add(std::move(item), gap, y);
}

void ToolBar::AddToggle(int command, int alternative, int gap, int y, const char* picture, const char* pressed) {
  Item item;
  item.kind = Kind::Toggle;
  item.command = command;
  item.alternative = alternative;
  item.picture = ToolPicture(picture, Scale());
  item.second = ToolPicture(pressed, Scale());
  Add(std::move(item), gap, y);
}

// A colour cell is a push button whose value is the cell index. Several cells can share a command,
// and the value then tells them apart in hints and clicks.
void ToolBar::AddColorCell(int command, int cell, int alternative, int gap, int y, int width, int height) {
  Item item;
  item.command = command;
  item.value = cell;
  item.alternative = alternative;
  item.colourCell = true;
  item.picture = CellPicture(width, height, cell);
  Add(std::move(item), gap, y);
}

// The blank picture is the field's canvas: ShowProgress paints its bar into it, and SetItemText
// wipes it.
void ToolBar::AddField(int command, int alternative, int gap, int y, int width, int height, bool bold) {
  Item item;
  item.kind = Kind::Field;
  item.command = command;
  item.alternative = alternative;
  item.bold = bold;
  item.value = bold ? 1 : 0;
  item.picture = QImage(width, height, QImage::Format_RGB32);
  item.picture.fill(kGrey);
  Add(std::move(item), gap, y);
}

// Answers the first item with the command. For cells that share one that is the first cell added,
// so the setters that go by command reach only that cell.
ToolBar::Item* ToolBar::Find(int command) {
  for (Item& item : items_)
    if (item.command == command) return &item;
  return nullptr;
}

const ToolBar::Item* ToolBar::Find(int command) const {
  for (const Item& item : items_)
    if (item.command == command) return &item;
  return nullptr;
}

ToolBar::Item* ToolBar::At(QPoint point) {
  for (Item& item : items_)
    if (item.rect.contains(point)) return &item;
  return nullptr;
}

void ToolBar::EnableItem(int command, bool enabled) {
  Item* item = Find(command);
  if (item == nullptr || item->enabled == enabled) return;
  item->enabled = enabled;
  Redraw(*item);
}

// Only the picture changes, at its present size, as the rectangle is not worked out again. The
// item's value stays the one given to AddColorCell, and clicks, hints and RefreshCell go on using
// it.
void ToolBar::SetCellColor(int command, int cell) {
  Item* item = Find(command);
  if (item == nullptr) return;
  item->picture = CellPicture(item->picture.width(), item->picture.height(), cell);
  Redraw(*item);
}

// Looks by cell index because the command may be shared. The colourCell test is needed since plain
// push buttons keep the value 0 and would otherwise match cell 0. The search ends at the first
// match.
void ToolBar::RefreshCell(int cell) {
  for (Item& item : items_)
    if (item.kind == Kind::Push && item.value == cell && item.colourCell) {
      item.picture = CellPicture(item.picture.width(), item.picture.height(), cell);
      Redraw(item);
      return;
    }
}

void ToolBar::SetItemText(int command, const ByteString& text) {
  Item* item = Find(command);
  if (item == nullptr || item->text == text) return;
  item->text = text;
  // The text replaces whatever the field showed (a progress bar).
  if (item->kind == Kind::Field) item->picture.fill(kGrey);
  Redraw(*item);
}

// Puts down the enabled toggle of the command and lets up the other enabled ones; disabled toggles
// keep their state. It posts no command, so callers can use it to show a state. The value is
// stored even when the toggle was already down.
void ToolBar::PressInGroup(int command) {
  for (Item& item : items_) {
    if (item.kind != Kind::Toggle || !item.enabled) continue;
    const bool pressed = item.command == command;
    if (pressed) clickedValue_ = item.value;
    if (item.pressed == pressed) continue;
    item.pressed = pressed;
    Redraw(item);
  }
}

// Only the normal pictures change places: commands, rectangles and a toggle's pressed picture
// stay, so the two pictures should be of the same size.
void ToolBar::SwapItemPictures(int command1, int command2) {
  Item* a = Find(command1);
  Item* b = Find(command2);
  if (a == nullptr || b == nullptr) return;
  std::swap(a->picture, b->picture);
  Redraw(*a);
  Redraw(*b);
}

// The width is held between 1 and the picture's own: 0 still shows one column, and 300 in a field
// 224 wide fills it. Emptying the text keeps it from being drawn over the bar, and makes the next
// non-empty SetItemText differ from what is stored, so that it is not skipped.
void ToolBar::ShowProgress(int command, int width) {
  Item* item = Find(command);
  if (item == nullptr) return;
  item->text = ByteString();
  item->picture.fill(kGrey);
  QPainter p(&item->picture);
  p.fillRect(0, 0, std::clamp(width, 1, item->picture.width()), item->picture.height(), QColor::fromRgb(kDarkGrey));
  p.end();
  Redraw(*item);
  UpdateNow();
}

bool ToolBar::ItemPressed(int command) const {
  const Item* item = Find(command);
  return item != nullptr && item->pressed;
}

bool ToolBar::ItemEnabled(int command) const {
  const Item* item = Find(command);
  return item != nullptr && item->enabled;
}

QRect ToolBar::ItemRect(int command) const {
  const Item* item = Find(command);
  return item ? item->rect : QRect();
}

void ToolBar::Redraw(const Item& item) { Invalidate(item.rect.adjusted(0, 0, 1, 1)); }

// Rebuilds the area from the background up. Items are drawn in the order they were added, so where
// two share a frame column the later one's frame is on top.
void ToolBar::PaintArea(const QRect& area) {
  QPainter p(&Backing());
  p.setClipRect(area);
  p.fillRect(area, QColor::fromRgb(kGrey));
  p.setPen(Qt::white);
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(QColor::fromRgb(kDarkGrey));
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  for (const Item& item : items_)
    if (item.rect.intersects(area)) DrawItem(p, item);
}

// Draws from the item's state alone, field or button, and leaves the clip as it was, for the items
// that follow.
void ToolBar::DrawItem(QPainter& p, const Item& item) const {
  const QRect& r = item.rect;
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  if (item.kind == Kind::Field) {
    p.drawImage(l + 1, t + 1, item.picture);
    if (!item.text.empty()) {
      // Centred across the field, the tops of the tallest letters on its top row; what
      // does not fit is cut at the field's edges, never drawn over its frame.
      const QFont font = FieldFont(item.bold);
      const QString text = ToQString(item.text);
      const QRect inside(QPoint(l + 1, t + 1), item.picture.size());
      p.save();
      p.setClipRect(inside, Qt::IntersectClip);
      p.setFont(font);
      p.setPen(Qt::black);
      // A text wider than the field gives a negative offset and loses as much on the left as on
      // the right: 100 pixels in a field of 84 start 8 before its edge.
      const int x = inside.left() + (inside.width() - QFontMetrics(font).horizontalAdvance(text)) / 2;
      p.drawText(x, inside.top() + InkAbove(font), text);
      p.restore();
    }
    p.setPen(Qt::white);
    p.drawLine(rt, t, rt, b);
    p.drawLine(l, b, rt, b);
    p.setPen(QColor::fromRgb(kDarkGrey));
    p.drawLine(l, t, rt, t);
    p.drawLine(l, t, l, b);
    return;
  }
  // A black frame without its corners.
  p.setPen(Qt::black);
  p.drawLine(l + 1, t, rt - 1, t);
  p.drawLine(l + 1, b, rt - 1, b);
  p.drawLine(l, t + 1, l, b - 1);
  p.drawLine(rt, t + 1, rt, b - 1);
  const bool twoPictures = !item.second.isNull();
  const QImage& picture = item.pressed && twoPictures ? item.second : item.picture;
  // A pressed picture moves one pixel right and down, which frees the column and row just inside
  // the frame for the shadow drawn below.
  const int offset = item.pressed ? 2 : 1;
  const QSize size = picture.deviceIndependentSize().toSize();
  p.fillRect(l + 1, t + 1, rt - l - 1, b - t - 1, QColor::fromRgb(kGrey));
  p.drawImage(l + offset, t + offset, picture);
  if (!item.enabled) {
    // The grey pattern over the picture: every other pixel light grey.
    QImage pattern(2, 2, QImage::Format_ARGB32);
    pattern.fill(Qt::transparent);
    pattern.setPixel(0, 0, kGrey);
    pattern.setPixel(1, 1, kGrey);
    p.fillRect(QRect(l + offset, t + offset, size.width(), size.height()), QBrush(pattern));
  }
  // A raised button has two dark lines at the right and bottom and one white line at the top and
  // left, the ends stepped so that the edges meet at a slant. A pressed one has its shadow at the
  // top and left: black for a toggle with its own pressed picture, dark grey for a button with one
  // picture.
  if (!item.pressed) {
    p.setPen(QColor::fromRgb(kDarkGrey));
    p.drawLine(rt - 1, t + 1, rt - 1, b - 1);
    p.drawLine(rt - 2, t + 2, rt - 2, b - 1);
    p.drawLine(l + 1, b - 1, rt - 1, b - 1);
    p.drawLine(l + 2, b - 2, rt - 1, b - 2);
    p.setPen(Qt::white);
    p.drawLine(l + 1, t + 1, rt - 3, t + 1);
    p.drawLine(l + 1, t + 1, l + 1, b - 3);
  } else {
    p.setPen(twoPictures ? QColor(Qt::black) : QColor::fromRgb(kDarkGrey));
    p.drawLine(l + 1, t + 1, rt - 1, t + 1);
    p.drawLine(l + 1, t + 1, l + 1, b - 1);
    if (twoPictures) {
      p.setPen(QColor::fromRgb(kGrey));
      p.drawLine(rt - 1, t + 2, rt - 1, b - 1);
      p.drawLine(l + 2, b - 1, rt - 1, b - 1);
    }
  }
}

// A button goes down only if its release could post something: not when disabled, not with an
// alternative of -1, and not for a right click with an alternative of 0. Letting it up has no such
// conditions, so a button disabled while held still comes up.
void ToolBar::ShowPressed(Item& item, bool pressed) {
  if (pressed) {
    if (item.pressed || !item.enabled || item.alternative == -1 || (right_ && item.alternative == 0)) return;
  } else if (!item.pressed) {
    return;
  }
  item.pressed = pressed;
  Redraw(item);
}

void ToolBar::mousePressEvent(QMouseEvent* event) {
  // While one button holds an item, a press of the other is ignored, so right_ keeps telling which
  // button began the click.
  if (active_ >= 0 || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) return;
  right_ = event->button() == Qt::RightButton;
  Item* item = At(event->position().toPoint());
  if (item == nullptr) return;
  // The colour cells share one command: the item is the one under the pointer.
  if (!right_ && item->kind == Kind::Toggle) PressInGroup(item->command);
  // Kept as an index, and for fields too: a field shows no pressed state but posts its command
  // when released inside.
  active_ = static_cast<int>(item - items_.data());
  if (item->kind == Kind::Toggle) {
    if (item->enabled && item->alternative != -1 && !right_ && !item->pressed) {
      item->pressed = true;
      Redraw(*item);
    }
  } else if (item->kind == Kind::Push) {
    ShowPressed(*item, true);
  }
}

void ToolBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // During a press the hint stays as it was and only a push button follows the pointer, going up
  // when it leaves and down again when it returns.
  if (active_ >= 0) {
    Item& item = items_[static_cast<size_t>(active_)];
    if (item.kind == Kind::Push) ShowPressed(item, item.rect.contains(at));
    return;
  }
  const Item* item = At(at);
  if (item == nullptr) {
    if (onHint) onHint(kHintAreaNone, 0);
    return;
  }
  // Hovering sets the clicked value as well, so a receiver should read ClickedItemValue within
  // onCommand, before the pointer reaches another item.
  clickedValue_ = item->value;
  if (onHint) onHint(item->command, item->value);
}

// Ends the press. A toggle posts wherever the pointer is and only for the left button; other items
// post only when released inside, the alternative for a right click. A post of 0 means nothing to
// send, which is how an alternative of 0 stays silent.
void ToolBar::mouseReleaseEvent(QMouseEvent* event) {
  if (active_ < 0) return;
  Item& item = items_[static_cast<size_t>(active_)];
  active_ = -1;
  const bool inside = item.rect.contains(event->position().toPoint());
  clickedWithControl_ = (event->modifiers() & Qt::ControlModifier) != 0;
  int post = 0;
  if (item.kind == Kind::Toggle) {
    clickedValue_ = item.value;
    if (item.enabled && !right_ && item.alternative != -1) post = item.command;
  } else if (inside) {
    ShowPressed(item, false);
    clickedValue_ = item.value;
    if (item.enabled && item.alternative != -1) post = right_ ? item.alternative : item.command;
  } else {
    ShowPressed(item, false);
  }
  // Called last, with the press already ended and the item no longer used, so the receiver may
  // rebuild this bar from within the call.
  if (post != 0 && onCommand) onCommand(post);
}

void ToolBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (active_ >= 0) return;
  if (At(event->position().toPoint()) != nullptr) {
    // A double click on an item is a press: Qt sends it in place of the second press.
    mousePressEvent(event);
    return;
  }
  if (onDoubleClick) onDoubleClick();
}

}  // namespace tav::paint
