/*
 * Shows the palette as a grid of 16 by 16 cells in a tool window and carries out the commands that
 * change it. Mouse, key and menu events are posted as messages to the window, and Command and
 * Click handle them after the event has returned. A change is worked out on a copy by the
 * functions for sorting, thinning and merging, then handed to ChangePalette, which swaps it in and
 * keeps the picture and the two colour slots in step. Marking is a separate mode in which clicks
 * flip marks and the main window is held until the marks are confirmed or cancelled. One window
 * exists at a time, behind a pointer that is null while it is closed.
 */
#include "imageeditor/dialogs/palette_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/dialogs/image_file_dialogs.h"
#include "imageeditor/dialogs/paint_colour_chooser.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/files/palette_file.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/tools/tool_engine.h"
#include "platform/font_table.h"
#include "platform/host_path.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/wait_cursor_scope.h"
#include "platform/window_messages.h"

namespace tav::paint {

// Values below 8 count as 8, so the darkest shades do not differ from each other. For 0 and 191
// the result is 183 squared, 33489.
int ClippedSquareDiff(int a, int b) {
  const int x = a < 8 ? 0 : a - 8, y = b < 8 ? 0 : b - 8;
  return (x - y) * (x - y);
}

// The squared distance from black, from 0 up to 183027 for white. It stays below 2 to the power
// 18, which BaseColourKey relies on.
uint32_t BrightnessKey(const PaletteEntry& e) {
  return static_cast<uint32_t>(ClippedSquareDiff(0, e.red) + ClippedSquareDiff(0, e.green) +
                               ClippedSquareDiff(0, e.blue));
}

namespace {

// Squeezes the dark end: 0 to 7 become 0, 8 to 15 become 0 to 3, and from 16 on the value is 8
// less, so 15 gives 3 and 16 gives 8.
int Mapped(int v) { return v < 8 ? 0 : v < 16 ? (v - 8) / 2 : v - 8; }
int ComponentDistance(int a, int b) { return std::abs(Mapped(a) - Mapped(b)); }

}  // namespace

// Puts the number of the nearest base colour above bit 18 and the brightness below it, so sorting
// by this key groups colours by base colour and orders each group from dark to light. On equal
// distance the base colour with the lower number wins.
uint32_t BaseColourKey(const PaletteEntry& e) {
  int nearest = 0, best = INT32_MAX;
  for (int n = 0; n < kBaseColours; ++n) {
    const PaletteEntry b = BaseColour(n);
    const int d = ComponentDistance(e.red, b.red) + ComponentDistance(e.green, b.green) +
                  ComponentDistance(e.blue, b.blue);
    if (d < best) {
      best = d;
      nearest = n;
    }
  }
  return (static_cast<uint32_t>(nearest) << 18) + BrightnessKey(e);
}

// A selection sort that moves the largest remaining key to the end, so the extended colours finish
// in ascending order and the base colours keep their places. Entries with equal keys may change
// their order.
void SortExtendedColours(LogicalPalette& palette, bool byBaseColour) {
  if (palette.count <= kBaseColours + 1) return;
  auto key = [&](int i) { return byBaseColour ? BaseColourKey(palette.entries[i]) : BrightnessKey(palette.entries[i]); };
  for (int q = palette.count - 1; q >= kBaseColours + 1; --q) {
    int largest = kBaseColours;
    for (int i = kBaseColours + 1; i <= q; ++i)
      if (key(i) > key(largest)) largest = i;
    if (largest != q) std::swap(palette.entries[largest], palette.entries[q]);
  }
}

// Marks colours that have a close neighbour which stays. Each round takes the unmarked entry with
// the most unmarked extended neighbours under the threshold, keeps it and marks those neighbours.
// Base colours can be the kept entry but are never marked themselves. The threshold is compared
// with a sum of squares: with 100, channel differences of 6, 6 and 5 give 97 and count as similar.
MarkSet SimilarColours(const LogicalPalette& palette, int threshold) {
  const int n = palette.count;
  auto distance = [&](int i, int j) {
    // An entry is never its own neighbour; otherwise the kept colour would be marked along with
    // the others.
    if (i == j) return INT32_MAX;
    const PaletteEntry& a = palette.entries[i];
    const PaletteEntry& b = palette.entries[j];
    return ClippedSquareDiff(a.red, b.red) + ClippedSquareDiff(a.green, b.green) + ClippedSquareDiff(a.blue, b.blue);
  };
  MarkSet absent;
  for (;;) {
    int best = -1, most = 0;
    for (int r = 0; r < n; ++r) {
      if (absent[r]) continue;
      int neighbours = 0;
      for (int s = kBaseColours; s < n; ++s)
        if (!absent[s] && distance(r, s) < threshold) ++neighbours;
      if (neighbours > most) {
        most = neighbours;
        best = r;
      }
    }
    // No entry has a neighbour left. Until then each round marks at least one entry, so the loop
    // comes to an end.
    if (best < 0) break;
    for (int s = kBaseColours; s < n; ++s)
      if (!absent[s] && distance(best, s) < threshold) absent[s] = true;
  }
  return absent;
}

// Closes the gaps in order and clears the tail. With 20 entries and marks on 17 and 18, entry 19
// moves to 17 and the count becomes 18. Marks on base colours have no effect.
LogicalPalette WithoutMarked(const LogicalPalette& palette, const MarkSet& marks) {
  LogicalPalette out = palette;
  int count = kBaseColours;
  for (int i = kBaseColours; i < palette.count; ++i)
    if (!marks[i]) out.entries[count++] = palette.entries[i];
  for (int i = count; i < kMaxPaletteEntries; ++i) out.entries[i] = PaletteEntry();
  out.count = static_cast<uint16_t>(count);
  return out;
}

// Builds the new palette from the base colours, or from the whole current palette when appending,
// plus the file's colours that are not in it yet. The search covers entries just added, so
// duplicates within the file are dropped too. Colours beyond the room left are ignored.
bool TakeFileColours(const LogicalPalette& current, const LogicalPalette& file, bool append, LogicalPalette* out) {
  constexpr int kMostReplaced = kMaxPaletteEntries - kBaseColours;
  LogicalPalette p = current;
  if (!append) p.count = kBaseColours;
  int added = 0;
  for (int i = 0; i < file.count; ++i) {
    if (p.count >= kMaxPaletteEntries || (!append && added >= kMostReplaced)) break;
    PaletteEntry c = file.entries[i];
    c.flags = 0;
    bool known = false;
    for (int k = 0; k < p.count && !known; ++k)
      known = p.entries[k].red == c.red && p.entries[k].green == c.green && p.entries[k].blue == c.blue;
    if (known) continue;
    p.entries[p.count++] = c;
    ++added;
  }
  // A file that brings nothing new leaves `out` untouched, and the caller keeps its palette even
  // when it asked for a replacement.
  if (added == 0) return false;
  *out = p;
  return true;
}

// Swaps the session's palette. The current phase is stored while the old palette still holds and
// loaded again under the new one, so the swap has to stay between those two calls.
void ChangePalette(PaintSession& session, const LogicalPalette& palette) {
  ImageDocument& doc = session.document;
  ColourModel& colours = session.colours;
  if (doc.image.count > 0) doc.StorePhase();
  colours.stack.Check("ChangePal");
  // A slot on an extended colour keeps that colour where the new palette has it (its last
  // such entry); where it has it no more, the left slot goes to black, the right to
  // transparent.
  const ColorSlot* slotOf[2] = {&colours.left, &colours.right};
  PaletteEntry kept[2];
  bool extended[2];
  // The colours themselves are copied before the swap, because afterwards the same index may hold
  // another colour.
  for (int k = 0; k < 2; ++k) {
    extended[k] = !slotOf[k]->transparent && slotOf[k]->index > 15;
    if (extended[k]) kept[k] = colours.palette.entries[slotOf[k]->index & 0xFF];
  }
  colours.palette = palette;
  colours.palette.version = 0x300;
  if (doc.image.count > 0) doc.LoadPhase();
  for (int k = 0; k < 2; ++k) {
    if (!extended[k]) continue;
    ColorSlot& slot = k == 0 ? colours.left : colours.right;
    const LogicalPalette& p = colours.palette;
    int found = -1;
    // Runs from the end downwards, so the first match is the last such entry.
    for (int i = p.count - 1; i >= kBaseColours && found < 0; --i)
      if (p.entries[i].red == kept[k].red && p.entries[i].green == kept[k].green && p.entries[i].blue == kept[k].blue)
        found = i;
    const int page = colours.palettePage;
    if (found >= 0) {
      // SelectColor reaches an extended entry as index 16 plus the page: for entry 40 the page is
      // set to 24. The user's own page is put back after the choice.
      colours.palettePage = found - kBaseColours;
      colours.SelectColor(slot, kBaseColours);
    } else {
      colours.SelectColor(slot, k == 0 ? 0 : -1);
    }
    colours.palettePage = page;
  }
  session.tools.ShowColourSlots();
  doc.Hooks().RefreshPaletteViews();
}

namespace {

// The distance from one cell to the next; the drawn square is 15 pixels, which leaves a gap of
// one. Sixteen cells from offset 2 end just above kGridBottom.
constexpr int kCellSide = 16;
constexpr int kGridBottom = 259;
constexpr int kClientW = 259;
constexpr int kClientH = 279;
// Below the grid: the entry's colour, and the two buttons of marking.
constexpr QRect kInfoTextPlace(16, 262, 90, 15);
constexpr QRect kDropMarkedPlace(120, 261, 60, 16);
constexpr QRect kCancelMarksPlace(190, 261, 60, 16);
// Where the window opens, moved inside the screen when that is smaller.
constexpr QPoint kWindowAt(600, 122);
constexpr uint32_t kCellClick = platform::kWmUser + 20;
constexpr uint32_t kMenuAt = platform::kWmUser + 21;

// The font of the window's texts: 8-point Helv, in whole pixels of the screen.
QFont WindowFont() {
  LogFont f;
  // The minus sign marks a character height in the manner of LOGFONT. The division drops the
  // fraction: at 96 pixels an inch, 768 / 72 gives 10.
  f.height = static_cast<int16_t>(-(8 * kScreenLogPixels / 72));
  f.weight = 400;
  f.pitchAndFamily = kVariablePitch | kFamilySwiss;
  f.outPrecision = 4;
  f.faceName = ByteString::Ascii("Helv");
  QFont font = SubstituteFace(f);
  font.setPixelSize(-f.height);
  return font;
}

// Alt and Ctrl held together turn loading a palette file into taking the system's.
bool AltAndCtrlHeld() {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  return (held & Qt::AltModifier) && (held & Qt::ControlModifier);
}

ByteString EntryText(const PaletteEntry& e) {
  return ByteString::Ascii(std::to_string(e.red) + " " + std::to_string(e.green) + " " + std::to_string(e.blue));
}

int CellAt(QPoint p) {
  // Tested before dividing, because integer division rounds towards zero and would count the
  // border pixels 0 and 1 as the first cell.
  if (p.x() < 2 || p.y() < 2) return -1;
  // The point (40, 20) gives column 2 and row 1, which is cell 18.
  const int col = (p.x() - 2) / kCellSide, row = (p.y() - 2) / kCellSide;
  if (col > 15 || row > 15) return -1;
  return row * 16 + col;
}

class PaletteWindow : public QWidget, public platform::MessageTarget {
 public:
  PaletteWindow(QWidget* main, PaintSession& session) : QWidget(main, Qt::Tool), main_(main), session_(session) {
    // Closing must not delete the window, as ClosePaletteWindow does that and clears the pointer
    // with it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(ToQString(S(kDialogPaletteCaption)));
    setFixedSize(kClientW, kClientH);
    setMouseTracking(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);
    info_ = new QLabel(this);
    info_->setGeometry(kInfoTextPlace);
    confirm_ = new QPushButton(ToQString(S(kDialogDropMarked)), this);
    confirm_->setGeometry(kDropMarkedPlace);
    cancel_ = new QPushButton(ToQString(S(kDialogCancelMarks)), this);
    cancel_->setGeometry(kCancelMarksPlace);
    for (QWidget* control : {static_cast<QWidget*>(info_), static_cast<QWidget*>(confirm_),
                             static_cast<QWidget*>(cancel_)})
      control->setFont(WindowFont());
    confirm_->hide();
    cancel_->hide();
    QObject::connect(confirm_, &QPushButton::clicked, this, [this] { Post(kPaletteConfirmMarks); });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { Post(kPaletteCancelMarks); });
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    QPoint at = kWindowAt;
    if (!screen.isNull()) {
      // The outer maximum wins on a screen smaller than the window, so the window's top left
      // corner stays at 0 or beyond.
      at.setX(std::max(0, std::min(at.x(), screen.right() - kClientW)));
      at.setY(std::max(0, std::min(at.y(), screen.bottom() - kClientH)));
    }
    move(at);
  }

  void HandleMessage(const platform::Message& m) override {
    switch (m.code) {
      case platform::kWmCommand: return Command(static_cast<int>(m.wParam));
      case kCellClick:
        // wParam is the cell, or -1 outside the cells; bit 0 of lParam is the right button and bit
        // 1 the Ctrl key, as mouseReleaseEvent packs them.
        return Click(static_cast<int>(m.wParam), (m.lParam & 1) != 0, (m.lParam & 2) != 0);
      case kMenuAt: return Menu(QPoint(platform::LowHalf(m.wParam), platform::HighHalf(m.wParam)));
      default: break;
    }
  }

  void Command(int command, bool altAndCtrl = false) {
    // Exchanged before the test below, so that the command is judged by the rule for
    // kPaletteGrabSystem and not by the one for opening.
    if (command == kPaletteOpen && altAndCtrl) command = kPaletteGrabSystem;
    // Repeats the menu's test for commands that arrive by another way. The two marking commands
    // are no menu items, and PaletteMenuItemEnabled answers false for them, so they are let
    // through by name.
    if (!PaletteMenuItemEnabled(Palette(), command) && command != kPaletteConfirmMarks &&
        command != kPaletteCancelMarks)
      return;
    const LogicalPalette& p = Palette();
    switch (command) {
      case kPaletteBaseColours: {
        LogicalPalette base = p;
        base.count = kBaseColours;
        return Change(base);
      }
      case kPaletteSortByLightness:
      case kPaletteSortByBaseColours: {
        LogicalPalette sorted = p;
        SortExtendedColours(sorted, command == kPaletteSortByBaseColours);
        return Change(sorted);
      }
      case kPaletteOpen:
      case kPaletteAppend: return LoadFile(command == kPaletteAppend);
      case kPaletteSave: {
        ByteString name;
        // A palette that could not be written is said, as every save of the editor is.
        if (RunPaletteFileDialog(session_, &name, 2) && !WritePaletteFile(HostPath(name), p))
          ShowMessage(P(kMessageCannotSavePalette));
        return;
      }
      case kPaletteMark: return StartMarking(MarkSet());
      case kPaletteMarkSimilar: return Reduce();
      case kPaletteConfirmMarks: {
        const MarkSet marks = marks_;
        // Marking ends in either case, with or without marks, so the main window is released
        // before the palette changes.
        EndMarking();
        if (marks.any()) Change(WithoutMarked(Palette(), marks));
        return;
      }
      case kPaletteCancelMarks: EndMarking(); return update();
      default: return;
    }
  }

  // While marking, a click flips the mark of an extended entry whatever the button or key.
  // Otherwise Ctrl opens the colour chooser, and a plain click puts the colour into the left or
  // right slot.
  void Click(int cell, bool right, bool control) {
    const LogicalPalette& p = Palette();
    if (marking_) {
      if (cell >= kBaseColours && cell < p.count) marks_.flip(cell);
      return update();
    }
    if (cell < 0) return;
    if (control) {
      LogicalPalette copy = p;
      // A click on any empty cell means a new entry directly behind the last: with 20 entries,
      // cell 200 becomes index 20. For a base colour ColorChooser returns false and nothing
      // changes.
      if (ColorChooser(std::min<int>(cell, p.count), &copy, session_.colours)) Change(copy);
    } else if (cell < p.count) {
      ColourModel& colours = session_.colours;
      const int kept = colours.palettePage;
      int index = cell;
      if (cell > 15) {
        // An extended colour is chosen through the page, as in ChangePalette, and the page shown
        // in the main window is restored afterwards.
        colours.palettePage = cell - kBaseColours;
        index = kBaseColours;
      }
      colours.SelectColor(right ? colours.right : colours.left, index);
      colours.palettePage = kept;
      session_.tools.ShowColourSlots();
      session_.document.Hooks().RefreshPaletteViews();
    }
    if (main_ != nullptr) main_->activateWindow();
  }

  void Highlight(int cell) {
    if (cell == highlight_) return;
    highlight_ = cell >= 0 && cell < Palette().count ? cell : -1;
    SetInfo(highlight_ >= 0 ? EntryText(Palette().entries[highlight_]) : ByteString());
    update();
  }
  // Marks the first entry with this colour. A colour the palette lacks still shows its three
  // numbers.
  void ShowColour(ColorRef colour) {
    const PaletteEntry e{static_cast<uint8_t>(RedOf(colour)), static_cast<uint8_t>(GreenOf(colour)),
                         static_cast<uint8_t>(BlueOf(colour)), 0};
    for (int i = 0; i < Palette().count; ++i)
      if (Palette().entries[i].red == e.red && Palette().entries[i].green == e.green &&
          Palette().entries[i].blue == e.blue)
        return Highlight(i);
    // The count is no valid entry, so paintEvent draws no frame, yet it differs from every index
    // that a later Highlight can be given from here.
    highlight_ = Palette().count;
    SetInfo(EntryText(e));
    update();
  }
  const ByteString& Info() const { return infoText_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const LogicalPalette& p = Palette();
    for (int i = 0; i < kMaxPaletteEntries; ++i) {
      const QRect cell(kCellSide * (i % 16) + 2, kCellSide * (i / 16) + 2, 15, 15);
      if (i < p.count) {
        painter.setPen(Qt::black);
        painter.setBrush(QColor(p.entries[i].red, p.entries[i].green, p.entries[i].blue));
      } else {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(Qt::NoBrush);
      }
      // A one-pixel pen draws one pixel beyond the given width and height, so 14 by 14 fills the
      // 15 pixel square.
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      if (marking_ && marks_[i] && i >= kBaseColours && i < p.count) {
        // The cross in white, exclusive-or on the cell: the diagonals and a frame.
        const int x = kCellSide * (i % 16), y = kCellSide * (i / 16);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // Exclusive-or with white turns each channel v into 255 - v, 191 into 64 for example, so
        // the cross shows on dark and light cells alike.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawLine(x + 2, y + 2, x + 14, y + 14);
        painter.drawLine(x + 2, y + 14, x + 14, y + 2);
        painter.drawRect(x + 2, y + 2, 14, 14);
        // Put back at once, or the following cells would be combined with the background as well.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(0, kGridBottom, kClientW, kGridBottom);
    // Drawn after all the cells, because the thick frame reaches over the gaps and would be
    // painted over by its neighbours.
    if (highlight_ >= 0 && highlight_ < p.count) {
      painter.setPen(QPen(QColor(255, 255, 0), 3));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(kCellSide * (highlight_ % 16) + 1, kCellSide * (highlight_ / 16) + 1, 16, 16);
    }
  }
  // Follows the pointer without a button held, which needs the mouse tracking set in the
  // constructor.
  void mouseMoveEvent(QMouseEvent* event) override {
    const int cell = CellAt(event->position().toPoint());
    SetInfo(cell >= 0 && cell < Palette().count ? EntryText(Palette().entries[cell]) : ByteString());
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    // The menu belongs to the strip below the grid and is not offered while marking.
    if (event->button() == Qt::RightButton && !marking_ && at.y() > kGridBottom) {
      const QPoint global = event->globalPosition().toPoint();
      platform::PostMessage(this, kMenuAt, platform::PackPair(global.x(), global.y()));
    }
  }
  // A release within the grid's height counts as the click. CellAt may give -1 in the border;
  // Click then changes no colour and no mark.
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (at.y() >= kGridBottom) return;
    const bool right = event->button() == Qt::RightButton;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    platform::PostMessage(this, kCellClick, CellAt(at), (right ? 1 : 0) | (control ? 2 : 0));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (marking_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
      return Post(kPaletteConfirmMarks);
    if (marking_ && event->key() == Qt::Key_Escape) return Post(kPaletteCancelMarks);
    QWidget::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override;

 private:
  void Post(int command) { platform::PostMessage(this, platform::kWmCommand, command); }
  void SetInfo(const ByteString& text) {
    // Mouse moves within one cell bring the same text again, and the label is left alone then.
    if (text == infoText_) return;
    infoText_ = text;
    info_->setText(ToQString(text));
  }
  // The session's palette, which the window shows.
  const LogicalPalette& Palette() const { return session_.colours.palette; }
  void Change(const LogicalPalette& p) {
    // The index may belong to another colour in the new palette, so the highlight is dropped
    // first.
    highlight_ = -1;
    ChangePalette(session_, p);
    update();
  }
  // Called with an empty set for marking by hand, or with the result of SimilarColours as a
  // proposal that the user can still alter.
  void StartMarking(const MarkSet& marks) {
    marks_ = marks;
    marking_ = true;
    highlight_ = -1;
    confirm_->show();
    cancel_->show();
    HoldMain(true);
    update();
  }
  void EndMarking() {
    marking_ = false;
    confirm_->hide();
    cancel_->hide();
    HoldMain(false);
  }
  // Marking holds the main window: this window becomes modal to it, so that it alone takes
  // input. (Disabling the main window would disable this one too, a window of its own.)
  // A window takes a new modality only when shown again.
  void HoldMain(bool hold) {
    // Already in the wanted state, so the window is spared a needless hiding and showing.
    if ((windowModality() == Qt::WindowModal) == hold) return;
    const bool shown = isVisible();
    // Taken before hiding, so that the window can be put back in the same place when it is shown
    // again.
    const QPoint at = pos();
    if (shown) hide();
    setWindowModality(hold ? Qt::WindowModal : Qt::NonModal);
    if (!shown) return;
    move(at);
    show();
    if (hold) activateWindow();
    else if (main_ != nullptr) main_->activateWindow();
  }
  void LoadFile(bool append) {
    ByteString name;
    if (!RunPaletteFileDialog(session_, &name, append ? 1 : 0)) return;
    LogicalPalette file;
    // Anything but 0 means that the file gave no palette; the current one stays.
    if (ReadPaletteFile(HostPath(name), &file) != 0) return;
    LogicalPalette next;
    if (TakeFileColours(Palette(), file, append, &next)) Change(next);
  }
  void Reduce() {
    if (threshold_ == 0) threshold_ = 10.0;
    if (!RunNumberDialog(kDialogSimilarColoursCaption, &threshold_)) return;
    // The number entered is scaled by 10 and compared with squared distances. The preset 10.0
    // gives 100, so two colours that differ in one channel by 9 (81) are similar and by 10 (100)
    // are not. The sign is ignored, and anything below 0.1 becomes 0 and ends here.
    const int t = static_cast<int>(std::abs(threshold_ * 10));
    if (t == 0) return;
    // The wait cursor lives only inside this lambda, so it is gone before marking starts.
    const MarkSet similar = [&] {
      platform::OverrideWaitCursor wait;
      return SimilarColours(Palette(), t);
    }();
    if (similar.any()) StartMarking(similar);
  }
  void Menu(QPoint at) {
    QMenu menu(this);
    auto item = [&](int text, int command) {
      QAction* a = menu.addAction(ToQString(S(text)));
      a->setEnabled(PaletteMenuItemEnabled(Palette(), command));
      a->setData(command);
    };
    item(83, kPaletteBaseColours);
    item(84, kPaletteMark);
    menu.addSeparator();
    item(85, kPaletteDropUnused);
    item(86, kPaletteMarkSimilar);
    item(87, kPaletteSortByLightness);
    item(88, kPaletteSortByBaseColours);
    menu.addSeparator();
    item(89, kPaletteOpen);
    item(90, kPaletteSave);
    item(91, kPaletteAppend);
    // The keys are read after the choice, so Alt and Ctrl have to be held at the moment the item
    // is picked.
    if (QAction* chosen = menu.exec(at)) Command(chosen->data().toInt(), AltAndCtrlHeld());
    // A command that started marking has made this window modal to the main one, so the focus
    // stays here.
    if (main_ != nullptr && !marking_) main_->activateWindow();
  }

  QWidget* main_;
  PaintSession& session_;
  QLabel* info_;
  QPushButton* confirm_;
  QPushButton* cancel_;
  ByteString infoText_;
  // The framed entry; -1 for none, or the count for a shown colour that is not in the palette.
  int highlight_ = -1;
  bool marking_ = false;
  // Counts only while marking_ is set: EndMarking leaves the old marks here, and StartMarking
  // replaces them.
  MarkSet marks_;
  // Kept between uses, so the number dialog offers the last value again for as long as the window
  // exists.
  double threshold_ = 10.0;
};

// The one palette window, or null. The functions below test it first, so they can be called
// whether or not the window is open.
PaletteWindow* window = nullptr;

void PaletteWindow::closeEvent(QCloseEvent* event) {
  // The close is refused and carried out later from the event loop, so that the window is not
  // taken down inside its own event and the pointer is cleared with it. The posted cancel is there
  // to end marking.
  event->ignore();
  platform::PostMessage(this, platform::kWmCommand, kPaletteCancelMarks);
  QMetaObject::invokeMethod(qApp, [] { ClosePaletteWindow(); }, Qt::QueuedConnection);
}

}  // namespace

// Shared by the menu, to grey its items, and by Command, to turn commands away. Sorting needs at
// least two extended colours, appending needs a free entry.
bool PaletteMenuItemEnabled(const LogicalPalette& p, int command) {
  const bool extended = p.count > kBaseColours;
  switch (command) {
    case kPaletteBaseColours:
    case kPaletteMark:
    case kPaletteSave: return extended;
    case kPaletteSortByLightness:
    case kPaletteSortByBaseColours: return p.count > kBaseColours + 1;
    // These need a display with a palette.
    case kPaletteDropUnused:
    case kPaletteMarkSimilar:
    case kPaletteGrabSystem: return Display().paletteDisplay && extended;
    case kPaletteAppend: return p.count < kMaxPaletteEntries;
    case kPaletteOpen: return true;
    default: return false;
  }
}

void ClosePaletteWindow() {
  if (window == nullptr) return;
  window->hide();
  // Deletion waits for the event loop, because the call may come from one of the window's own
  // handlers. The pointer is cleared at once, so that the window counts as closed from here on.
  window->deleteLater();
  window = nullptr;
}

void TogglePaletteWindow(QWidget* mainWindow, PaintSession& session) {
  if (window != nullptr) return ClosePaletteWindow();
  if (mainWindow == nullptr) return;
  window = new PaletteWindow(mainWindow, session);
  // ShowPaletteWindow tests the pointer itself, so the hook can stay set after the window has
  // closed.
  SetDialogsOpenHook(ShowPaletteWindow);
  window->show();
}

bool PaletteWindowOpen() { return window != nullptr; }

void ShowPaletteWindow(bool show) {
  // Only hides or shows; marks, highlight and position stay with the window.
  if (window != nullptr) window->setVisible(show);
}

void ShowColorInPalette(ColorRef colour) {
  if (window != nullptr) window->ShowColour(colour);
}

QWidget* PaletteWindowWidget() { return window; }
ByteString PaletteInfoText() { return window != nullptr ? window->Info() : ByteString(); }
void PaletteWindowCommand(int command, bool altAndCtrl) {
  // Runs the command directly and not through the message queue, so its effect is complete on
  // return.
  if (window != nullptr) window->Command(command, altAndCtrl);
}
void ClickPaletteCell(int cell, bool right, bool control) {
  if (window != nullptr) window->Click(cell, right, control);
}

}  // namespace tav::paint
