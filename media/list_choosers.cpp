/*
 * Builds four modal choosers on ListChooser, each with one number field and one list of pictures.
 * Line style, base colour and fill pattern share NumberListChooser and differ in a constant
 * NumberListKind that gives the template, the counts, the start rule and the painter. The pen
 * width has a class of its own, because its items are not their own indexes and a preview follows
 * the typed number. The Run functions at the end create the dialog and return what ExecDialog
 * gives.
 */
#include "media/list_choosers.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <string>

#include "core/texts/text_names.h"
#include "frame/basic_colors.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "media/chooser_frame.h"
#include "media/colour_swatches.h"
#include "media/list_chooser.h"
#include "platform/dialog_view.h"
#include "platform/metrics.h"

namespace tav {
namespace {

QColor Window() { return platform::metrics::SystemQColor(platform::metrics::kColourWindow); }
QColor WindowText() { return platform::metrics::SystemQColor(platform::metrics::kColourWindowText); }

ByteString Decimal(int n) { return ByteString::Ascii(std::to_string(n)); }

// The pointer that marks the chosen line: a small arrow at the item's top left.
void DrawPointer(QPainter& p, const QRect& item) {
  const int x = item.left() + 2, y = item.top() + 1;
  // At most 9 pixels high, less in a low item. With h = 9 the corners are (x, y), (x + 5, y + 4)
  // and (x, y + 8).
  const int h = std::min(item.height() - 2, 9);
  QPolygon arrow;
  arrow << QPoint(x, y) << QPoint(x + h / 2 + 1, y + h / 2) << QPoint(x, y + h - 1);
  p.setPen(Qt::NoPen);
  p.setBrush(WindowText());
  p.drawPolygon(arrow);
}

// A line across the middle of the item, from 14 pixels right of its left edge to 2
// pixels left of its right edge.
void DrawItemLine(QPainter& p, const QRect& item, const QPen& pen) {
  const int left = item.left() + 14, right = item.left() + item.width() - 2;
  p.save();
  // The clip keeps a thick line inside its own item; save and restore keep the clip and the pen
  // from reaching what is painted next.
  p.setClipRect(QRect(left, item.top(), right - left, item.height()));
  p.setPen(pen);
  const int y = item.top() + item.height() / 2;
  p.drawLine(QPoint(left, y), QPoint(right, y));
  p.restore();
}

// Qt counts dash patterns in pen widths, as dash and gap in turn, so with a pen of 1 the numbers
// are pixels: style 1 is 18 drawn and 6 blank. Style 0 and any unlisted one stay solid. The flat
// cap keeps the dashes from growing into the gaps.
QPen StylePen(int style) {
  QPen pen(WindowText(), 1);
  pen.setCapStyle(Qt::FlatCap);
  switch (style) {
    case 1: pen.setDashPattern({18, 6}); break;
    case 2: pen.setDashPattern({3, 3}); break;
    case 3: pen.setDashPattern({9, 6, 3, 6}); break;
    case 4: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
  }
  return pen;
}

void DrawStyleItem(QPainter& p, const QRect& item, int index, bool selected) {
  p.fillRect(item, Window());
  if (selected) DrawPointer(p, item);
  DrawItemLine(p, item, StylePen(index));
}

void DrawWidthItem(QPainter& p, const QRect& item, int index, bool selected) {
  p.fillRect(item, Window());
  if (selected) DrawPointer(p, item);
  // The index is used unchecked and must be 0 to 6, the range that PenWidthChooser gives its list.
  QPen pen(WindowText(), kPenWidths[index]);
  pen.setCapStyle(Qt::FlatCap);
  DrawItemLine(p, item, pen);
}

// Hatch styles by list index 1 to 6: backward diagonal, cross, diagonal cross, forward
// diagonal, horizontal, vertical; index 0 is solid black.
Qt::BrushStyle PatternBrush(int index) {
  static constexpr Qt::BrushStyle kHatches[] = {Qt::SolidPattern,    Qt::BDiagPattern, Qt::CrossPattern,
                                                Qt::DiagCrossPattern, Qt::FDiagPattern, Qt::HorPattern,
                                                Qt::VerPattern};
  // Needs an index of 0 to 6; the count of 7 in kFillPatterns has to agree with this table.
  return kHatches[index];
}

void DrawPatternItem(QPainter& p, const QRect& item, int index, bool selected) {
  p.fillRect(item, Window());
  const QRect inside = item.adjusted(2, 2, -2, -2);
  // A hatch brush paints just its lines, so the white ground must come first or the window colour
  // would show between them.
  p.fillRect(inside, Qt::white);
  p.fillRect(inside, QBrush(Qt::black, PatternBrush(index)));
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  // An outline drawn with a pen of 1 reaches one pixel past the rectangle's width and height; the
  // shrink by 1 keeps it on the edge of the pattern.
  p.drawRect(inside.adjusted(0, 0, -1, -1));
  if (selected) DrawSelectionFrame(p, item);
}

// A chooser of one field of the numbers 0 to count - 1, each item its own number.
struct NumberListKind {
  const char* templateName;
  uint32_t helpContext;
  uint16_t caption;
  int count;
  int columns;
  bool startsFromGiven;  // the given value only with Do it, else 0
  bool checksWhenClosing;
  void (*draw)(QPainter& p, const QRect& item, int index, bool selected);
};

constexpr NumberListKind kLineStyles = {"CHLINESTYLE", kHelpLineStyle, 27, 5, 1, false, false, DrawStyleItem};
constexpr NumberListKind kBaseColours = {"CHCOLOROLD", kHelpShapeColour, 25, 16, 4, true, true, DrawColourItem};
constexpr NumberListKind kFillPatterns = {"CHPATTERN", kHelpFillPattern, 29, 7, 2, false, false, DrawPatternItem};

class NumberListChooser : public ListChooser {
 public:
  // With startsFromGiven the value is cut to its low four bits, so 18 starts as 2 and the start
  // lies in 0 to 15. Otherwise the value counts only when Do it is allowed, and 0 stands in for it
  // when not.
  NumberListChooser(LogoWindow* parent, ByteString* text, uint16_t code, int value, const NumberListKind& kind)
      : ListChooser(parent, text, code, kind.templateName, kind.helpContext),
        kind_(kind),
        start_(kind.startsFromGiven ? value & 15 : ChooserButtons.ChooserDoItAllowed ? value : 0) {}

 protected:
  void SetupWindow() override {
    InitButtons();
    SetCaptionId(kind_.caption);
    const int count = kind_.count;
    // A start outside the list still appears in the field but selects nothing: line style 9 of 5
    // gives -1. The filter holds its own copy of the count.
    AddListField(kIdChooserList, kIdChooserField, Decimal(start_), 0, count - 1, kind_.columns, start_ < count ? start_ : -1,
                 [](int i) { return i; }, [count](const ByteString& t) { return SmallNumberText(t, count); },
                 kind_.draw);
    View()->FocusControl(kIdChooserField);
  }

  // A pasted text passes no keystroke filter: the 16-colour chooser reads it again.
  bool CanClose() override {
    // SmallNumberText accepts an empty text, so an empty field makes no beep here and is refused
    // by the base instead.
    if (kind_.checksWhenClosing && !SmallNumberText(ItemText(kIdChooserField, 255), kind_.count)) {
      Beep();
      return false;
    }
    return ListChooser::CanClose();
  }

 private:
  // A reference, so the kind must outlive the dialog; the constants above do.
  const NumberListKind& kind_;
  int start_;
};

class PenWidthChooser : public ListChooser {
 public:
  PenWidthChooser(LogoWindow* parent, ByteString* text, uint16_t code, int width)
      : ListChooser(parent, text, code, "CHPENWIDTH", kHelpPenWidth), start_(ChooserButtons.ChooserDoItAllowed ? width : 1) {}

 protected:
  void SetupWindow() override {
    InitButtons();
    SetCaptionId(kTextPenWidthTitle);
    int initial = -1;
    // Turns a width into its list index: 5 gives 3, while 4 is not in the list and leaves -1, no
    // item selected.
    for (int i = 0; i < 7; ++i) {
      if (kPenWidths[i] == start_) initial = i;
    }
    previewWidth_ = start_;
    // Setting the field inside this call runs FieldChanged below, which draws the first preview.
    AddListField(kIdChooserList, kIdChooserField, Decimal(start_), 0, 6, 1, initial, [](int i) { return kPenWidths[i]; },
                 [](const ByteString& t) { return SmallNumberText(t, 0); }, DrawWidthItem);
    View()->FocusControl(kIdChooserField);
  }

  // One character that is no digit makes the width 0, which leaves the preview blank. The cap at
  // 100000 keeps a long number from overflowing. The base call at the end still has to select the
  // matching item.
  void FieldChanged(int field) override {
    const ByteString text = ItemText(kIdChooserField, 29);
    int width = 0;
    bool number = !text.empty();
    for (size_t i = 0; i < text.size() && number; ++i) {
      if (text[i] < '0' || text[i] > '9') number = false;
      else if (width < 100000) width = width * 10 + (text[i] - '0');
    }
    previewWidth_ = number ? width : 0;
    DrawPreview();
    ListChooser::FieldChanged(field);
  }

 private:
  // A vertical line of the width at the middle of the preview, inside its frame.
  void DrawPreview() {
    ShowFramedPicture(View(), kIdPenWidthPreview, [&](QPainter& p, const QRect& inside) {
      p.fillRect(inside, Window());
      p.setClipRect(inside);
      const int w = previewWidth_;
      const int height = inside.height() + 2;
      // The bar gets shorter as it gets wider. With an inside height of 40, width 10 runs from 7
      // to 34, while width 40 would run from 22 to 19 and is not drawn.
      const int top = w / 2 + 2, bottom = height - w / 2 - 3;
      if (w > 0 && bottom > top) {
        const int left = (inside.width() + 2) / 2 - w / 2;
        p.fillRect(QRect(left, top, w, bottom - top), WindowText());
      }
    });
  }

  int start_;
  // The width to draw; 0 draws no line.
  int previewWidth_ = 1;
};

}  // namespace

int RunLineStyleChooser(LogoWindow* owner, ByteString* text, uint16_t code, int style) {
  return ExecDialog(new NumberListChooser(owner, text, code, style, kLineStyles));
}
int RunColourIndexChooser(LogoWindow* owner, ByteString* text, uint16_t code, int index) {
  return ExecDialog(new NumberListChooser(owner, text, code, index, kBaseColours));
}
int RunFillPatternChooser(LogoWindow* owner, ByteString* text, uint16_t code, int pattern) {
  return ExecDialog(new NumberListChooser(owner, text, code, pattern, kFillPatterns));
}
int RunPenWidthChooser(LogoWindow* owner, ByteString* text, uint16_t code, int width) {
  return ExecDialog(new PenWidthChooser(owner, text, code, width));
}

}  // namespace tav
