/*
 * Fills a dialog's lists of faces, styles and sizes, reads the user's choice back from them, and
 * draws a text in the chosen font. Fill comes first and keeps the view's pointer, so the view must
 * live as long as Chosen is called; the selection itself is held by the view's lists, not here. A
 * choice becomes a picture by way of ChoiceLogFont, SampleFont and FramedTextPicture.
 * FitFaceListToNames measures the names already in the list, so it belongs after Fill.
 */
#include "platform/font_dialog.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <string>

#include "platform/dialog_view.h"
#include "platform/font_table.h"
#include "platform/framed_picture.h"
#include "platform/text_codec.h"

namespace tav::platform {
namespace {

constexpr int kSizesOffered[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kDefaultPoints = 10;
constexpr int kLongestFace = 31;
constexpr int kBold = 700;
constexpr int kRegular = 400;

// The row of the style list: 2 for bold plus 1 for italic, so weight 700 with italic gives 3.
// Weights from 600 up count as bold. Chosen reverses this sum, and the order of the style names
// must agree with both.
int StyleOf(int weight, bool italic) { return (weight >= 600 ? 2 : 0) + (italic ? 1 : 0); }

}  // namespace

void FontDialogLists::Fill(DialogView* view, const QString& startFace, const FontChoice& start,
                           const FontStyleNames& styles) {
  view_ = view;
  FillFaces(startFace);
  for (const ByteString& style : styles) view_->AddItem(kFontStyleList, style);
  view_->SetSelection(kFontStyleList, StyleOf(start.weight, start.italic));
  FillSizes(start.points > 0 ? start.points : kDefaultPoints);
}

void FontDialogLists::FillFaces(const QString& startFace) {
  for (const QString& family : QFontDatabase::families()) {
    bool lossless = false;
    const ByteString face = FromQString(family, '?', &lossless);
    // The bytes in the list later become the choice's face name, so a family that the code page
    // would change, or that is too long, is left out.
    if (lossless && !face.empty() && face.size() <= kLongestFace) view_->AddItem(kFontFaceList, face);
  }
  // The rows are read back from the list, so the selected index is the list's own and does not
  // depend on which families were left out above.
  for (int i = 0; i < view_->ItemCount(kFontFaceList); ++i) {
    if (ToQString(view_->ItemText(kFontFaceList, i)).compare(startFace, Qt::CaseInsensitive) == 0) {
      view_->SetSelection(kFontFaceList, i);
      return;
    }
  }
  if (view_->ItemCount(kFontFaceList) > 0) view_->SetSelection(kFontFaceList, 0);
}

void FontDialogLists::FillSizes(int points) {
  const ByteString start = ByteString::Ascii(std::to_string(points));
  bool listed = false;
  for (int size : kSizesOffered) {
    // An unlisted size goes in before the first larger one: 13 lands between 12 and 14. A size
    // above the last one offered, such as 80, is still unlisted after the loop and goes to the
    // end.
    if (!listed && points < size) {
      view_->AddItem(kFontSizeList, start);
      listed = true;
    }
    if (size == points) listed = true;
    view_->AddItem(kFontSizeList, ByteString::Ascii(std::to_string(size)));
  }
  if (!listed) view_->AddItem(kFontSizeList, start);
  for (int i = 0; i < view_->ItemCount(kFontSizeList); ++i) {
    if (view_->ItemText(kFontSizeList, i) == start) view_->SetSelection(kFontSizeList, i);
  }
}

bool FontDialogLists::IsListChange(int id, int notification) {
  return (id == kFontFaceList || id == kFontStyleList || id == kFontSizeList) && notification == kLbnSelChange;
}

FontChoice FontDialogLists::Chosen() const {
  FontChoice choice;
  if (view_ == nullptr) return choice;
  const int face = view_->Selection(kFontFaceList);
  if (face >= 0) choice.face = view_->ItemText(kFontFaceList, face);
  const int size = view_->Selection(kFontSizeList);
  // The number parses because FillSizes writes nothing but decimal numbers into this list.
  if (size >= 0) choice.points = std::stoi(std::string(view_->ItemText(kFontSizeList, size).view()));
  // No selection counts as regular. Row 3 gives weight 700 and italic, row 1 gives 400 and italic;
  // a starting weight of 650 therefore comes back as 700.
  const int style = std::max(0, view_->Selection(kFontStyleList));
  choice.weight = style >= 2 ? kBold : kRegular;
  choice.italic = style % 2 == 1;
  return choice;
}

void FitFaceListToNames(DialogView* view) {
  auto* list = qobject_cast<QListWidget*>(view->Control(kFontFaceList));
  if (list == nullptr) return;
  int longest = 0;
  for (int i = 0; i < list->count(); ++i) {
    longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
  }
  // An item's text keeps the focus frame's margin and a pixel at each side; the list's
  // frame and its scroll bar take the rest.
  QStyle* style = list->style();
  const int textMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
  const int needed =
      longest + textMargins + 2 * list->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  const QRect faces = view->ControlRect(kFontFaceList);
  // A list 150 pixels wide that needs 180 gives 30, which widens the list and the window and
  // shifts the controls beside it. A list that is wide enough leaves the layout untouched.
  const int wider = needed - faces.width();
  if (wider <= 0) return;
  for (const ControlTemplate& control : view->Template().controls) {
    const QRect rect = view->ControlRect(control.id);
    // Only controls that start at or beyond the list's old right edge move; those above, below or
    // to the left of it keep their place.
    if (control.id != kFontFaceList && rect.left() >= faces.right()) {
      view->MoveControl(control.id, rect.translated(wider, 0));
    }
  }
  view->MoveControl(kFontFaceList, faces.adjusted(0, 0, wider, 0));
  QRect window = view->WindowRect();
  window.setWidth(window.width() + wider);
  view->SetWindowRect(window);
}

QFont SampleFont(const LogFont& font, int pixels) {
  // SubstituteFace sets no size, so without a pixel size the font keeps Qt's default.
  QFont face = SubstituteFace(font);
  if (pixels > 0) face.setPixelSize(pixels);
  face.setStyleStrategy(QFont::NoAntialias);
  return face;
}

LogFont ChoiceLogFont(const FontChoice& choice, uint8_t charSet) {
  LogFont font;
  font.faceName = choice.face;
  font.weight = static_cast<int16_t>(choice.weight);
  font.italic = choice.italic ? 1 : 0;
  font.charSet = charSet;
  return font;
}

QImage FramedTextPicture(QSize size, const QFont& font, const QString& text, int alignment) {
  return FramedPicture(size, [&](QPainter& p, const QRect& inside) {
    p.fillRect(inside, Qt::white);
    if (text.isEmpty()) return;
    // The clip keeps a text that is wider or taller than the inside from painting over the frame.
    p.setClipRect(inside);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(inside, alignment | Qt::TextSingleLine, text);
  });
}

}  // namespace tav::platform
