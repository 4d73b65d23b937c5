/*
 * Runs the text tool's dialog and turns what was typed into a one-phase clipboard image.
 * RunTextToolDialog sizes the preview from the document's phase and opens TextToolDialog, which
 * redraws a bitmap through DrawTextPreview after a change of text, font or offset. On closing, the
 * dialog hands back its last bitmap with the text's height, and TextPhase cuts the drawn rectangle
 * out of it. The dialog works on its own copy of the session's text state and writes it back in
 * CanClose, so the bitmap, the height and the remembered state belong to the same drawing.
 */
#include "imageeditor/dialogs/text_tool_dialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/beep.h"
#include "platform/font_table.h"
#include "platform/text_codec.h"
#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr int kLargest = 255;
constexpr int kPointsPerInch = 72;
// The style names in the order of the font dialog's list.
constexpr int kStyleTexts[] = {kDialogPlainStyle, kDialogItalicStyle, kDialogBoldStyle, kDialogBoldItalicStyle};

QColor ColorOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The font the preview draws with; no face chosen: the system font's.
QFont PreviewFont(const platform::FontChoice& choice) {
  LogFont font = platform::ChoiceLogFont(choice, kDefaultCharset);
  if (font.faceName.empty()) font.faceName = StockLogFont(StockFontKind::kSystem).faceName;
  // Points become pixels by integer division, which drops the fraction; the floor of 1 keeps a
  // size of 0 points from asking for a font of no height.
  return platform::SampleFont(font, std::max(1, choice.points * kScreenLogPixels / kPointsPerInch));
}

// Our arrow art: a black triangle on a grey face, sunken while pressed.
QImage ArrowFace(bool up, bool pressed) {
  QImage face(15, 12, QImage::Format_RGB32);
  face.fill(0xFFC0C0C0);
  QPainter p(&face);
  p.setPen(pressed ? Qt::black : Qt::white);
  p.drawLine(0, 0, 14, 0);
  p.drawLine(0, 0, 0, 11);
  p.setPen(pressed ? Qt::white : QColor(0x80, 0x80, 0x80));
  p.drawLine(14, 0, 14, 11);
  p.drawLine(0, 11, 14, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const int d = pressed ? 1 : 0;
  const QPoint upward[] = {QPoint(7 + d, 3 + d), QPoint(3 + d, 8 + d), QPoint(11 + d, 8 + d)};
  const QPoint downward[] = {QPoint(3 + d, 3 + d), QPoint(11 + d, 3 + d), QPoint(7 + d, 8 + d)};
  p.drawPolygon(up ? upward : downward, 3);
  return face;
}

}  // namespace

// The width follows the phase but the height stays 64, so a larger bitmap is shown in part: a 48 x
// 100 phase gives a 64 x 64 view onto a 96 x 200 bitmap.
QSize TextPreviewVisible(int phaseWidth) { return QSize(std::max(64, phaseWidth), 64); }

QSize TextPreviewBitmap(int phaseWidth, int phaseHeight) {
  // Twice the phase's size, kept between 64 and 255: a side of 20 gives 64, 100 gives 200, and 200
  // gives 255 rather than 400.
  return QSize(std::min(std::max(64, 2 * phaseWidth), kLargest), std::min(std::max(64, 2 * phaseHeight), kLargest));
}

std::unique_ptr<Bitmap> DrawTextPreview(const TextToolState& state, QSize size, ColorRef left, ColorRef right,
                                        int* textHeight) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(ColorOf(right));
  // Drawn without smoothing: the picture goes into an image, its pixels the slots' colours.
  const QFont font = PreviewFont(state.font);
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setPen(ColorOf(left));
  const QFontMetrics metrics(font);
  // drawText takes the baseline, so adding the ascent puts the top of the font's box at row 1, and
  // the offset lifts it from there: with an offset of 5 the top stands at row -4 and what lies
  // above row 0 is cut off.
  painter.drawText(QPoint(1, 1 - state.offset + metrics.ascent()), ToQString(state.text));
  painter.end();
  *textHeight = metrics.height() - state.offset;
  return Bitmap::FromImage(picture, BitmapKind::Colour);
}

bool TextPhase(const Bitmap& preview, int textHeight, ColorRef left, bool leftTransparent, ColorRef right,
               bool rightTransparent, PhaseRecord* phase) {
  // An offset beyond the font's height makes textHeight negative, and a large font can be taller
  // than the bitmap; the clamp keeps the scan inside the bitmap in both cases.
  const int height = std::clamp(textHeight, 0, preview.height());
  const uint32_t ground = PixelOfColour(right);
  // Starts as an inside-out box that the first differing pixel replaces with itself. If x1 is
  // still -1 after the scan, nothing was drawn, as with an empty text or two equal slot colours.
  int x0 = preview.width(), y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < preview.width(); ++x)
      if (PixelOfColour(preview.Pixel(x, y)) != ground) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return false;
  // Both end columns belong to the box, hence the 1: drawn pixels from column 3 to column 40 give
  // a width of 38.
  const int w = std::min(x1 - x0 + 1, kLargest), h = std::min(y1 - y0 + 1, kLargest);
  auto colour = Bitmap::MakeColour(w, h);
  if (!colour) return false;
  std::unique_ptr<Bitmap> mask;
  if (leftTransparent || rightTransparent) mask = Bitmap::MakeMono(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ColorRef c = preview.Pixel(x0 + x, y0 + y);
      colour->SetPixel(x, y, c);
      if (!mask) continue;
      const uint32_t p = PixelOfColour(c);
      // A mask bit of 1 marks a transparent pixel. The tests are for the exact slot colours, so a
      // pixel of a third colour would stay opaque.
      const bool clear = (rightTransparent && p == ground) || (leftTransparent && p == PixelOfColour(left));
      mask->SetPixelIndex(x, y, clear ? 1 : 0);
    }
  *phase = PhaseRecord();
  phase->width = w;
  phase->height = h;
  phase->working = std::move(colour);
  phase->mask = std::move(mask);
  return true;
}

namespace {

// The result and textHeight pointers lead to variables of the caller, filled in CanClose, so these
// must outlive the dialog.
class TextToolDialog : public EditorDialog {
 public:
  TextToolDialog(PaintSession& session, QSize visible, QSize bitmap, std::unique_ptr<Bitmap>* result,
                 int* textHeight)
      : EditorDialog(kTextToolDialog), session_(session), visible_(visible), bitmapSize_(bitmap), result_(result),
        textHeight_(textHeight), state_(session.text) {}
  ~TextToolDialog() override {
    platform::KillTimer(this, 1);
    platform::KillTimer(this, 2);
  }

 protected:
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(kDialogTextToolCaption));
    SetItemText(kIdTextFontLabel, S(kDialogFontLabel));
    SetItemText(kIdTextStyleLabel, S(kDialogStyleLabel));
    SetItemText(kIdTextSizeLabel, S(kDialogSizeLabel));
    SetItemText(kIdTextLabel, S(kDialogTextLabel));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdHelpButton, S(kDialogHelp));
    for (int id : {kIdTextFontLabel, kIdTextStyleLabel, kIdTextSizeLabel, kIdTextLabel}) v->FitControlToText(id);
    platform::FontStyleNames styles;
    for (size_t i = 0; i < styles.size(); ++i) styles[i] = S(kStyleTexts[i]);
    const QString start = state_.font.face.empty() ? SubstituteFace(StockLogFont(StockFontKind::kSystem)).family()
                                                   : ToQString(state_.font.face);
    lists_.Fill(v, start, state_.font, styles);
    state_.font = lists_.Chosen();
    v->LimitText(kIdTextField, 256);
    SetItemText(kIdTextField, state_.text);
    const QRect box = v->ControlRect(kIdTextPreview);
    v->MoveControl(kIdTextPreview, QRect(box.topLeft(), visible_ + QSize(2, 2)));
    const QImage up = ArrowFace(true, false);
    v->MoveControl(kIdTextUp, QRect(QPoint(box.left() - 1 - up.width(), box.top()), up.size()));
    // With 64 visible rows the frame covers rows 0 to 65 from its top, and the down arrow's 12
    // rows are 55 to 66, so it ends one row below the frame.
    v->MoveControl(kIdTextDown, QRect(QPoint(box.left() - 1 - up.width(), box.top() + visible_.height() + 3 - up.height()),
                                up.size()));
    v->SetButtonFaces(kIdTextUp, up, ArrowFace(true, true));
    v->SetButtonFaces(kIdTextDown, ArrowFace(false, false), ArrowFace(false, true));
    for (int id : {kIdTextUp, kIdTextDown}) v->Control(id)->installEventFilter(new HoldFilter(v, this, id));
    Redraw();
    // Once the dialog is drawn the text field takes the focus (after the window's own
    // choice of its first tab stop).
    platform::PostMessage(this, kFirstDrawing);
  }

  void HandleMessage(const platform::Message& m) override {
    if (m.code == platform::kWmTimer && (m.wParam == 1 || m.wParam == 2)) {
      // A held arrow repeats every 100 ms after the first 700.
      Arrow(m.wParam == 1 ? kIdTextUp : kIdTextDown);
      platform::SetTimer(this, static_cast<int>(m.wParam), 100);
      return;
    }
    if (m.code == kFirstDrawing) return View()->FocusControl(kIdTextField);
    if (m.code == kHold) {
      const int timer = m.wParam == kIdTextUp ? 1 : 2;
      // A click shorter than 700 ms stops the timer before it fires, which leaves the single step
      // made by the click notification in OnControl.
      if (m.lParam != 0) platform::SetTimer(this, timer, 700);
      else platform::KillTimer(this, timer);
      return;
    }
    EditorDialog::HandleMessage(m);
  }

  void OnControl(int id, int notification) override {
    if (id == kIdHelpButton && notification == platform::kBnClicked) return ShowEditorHelp(606);
    if (id == kIdTextField && notification == platform::kEnChange) {
      state_.text = ItemText(kIdTextField, 256);
      return Redraw();
    }
    if (platform::FontDialogLists::IsListChange(id, notification)) {
      state_.font = lists_.Chosen();
      // The offset was set by eye for the old font, so a new one starts from the top again; typing
      // keeps the offset.
      state_.offset = 0;
      return Redraw();
    }
    if ((id == kIdTextUp || id == kIdTextDown) && notification == platform::kBnClicked) return Arrow(id);
    EditorDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    // Reads the field once more and redraws, so that the bitmap handed over shows the final text.
    // The move below leaves preview_ empty, so the redraw has to come first.
    state_.text = ItemText(kIdTextField, 256);
    Redraw();
    // Stored before TextPhase judges the bitmap, so the font is remembered even when the text was
    // empty.
    session_.text = state_;
    *result_ = std::move(preview_);
    *textHeight_ = height_;
    return true;
  }

 private:
  // Carries the arrow's control id in wParam, and in lParam 1 for a press or 0 for a release.
  static constexpr uint32_t kHold = platform::kWmUser + 30;
  static constexpr uint32_t kFirstDrawing = platform::kWmUser + 31;

  // Pressing and releasing an arrow start and stop its repeat.
  class HoldFilter : public QObject {
   public:
    HoldFilter(QObject* parent, platform::MessageTarget* owner, int id) : QObject(parent), owner_(owner), id_(id) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonPress) platform::PostMessage(owner_, kHold, id_, 1);
      if (event->type() == QEvent::MouseButtonRelease) platform::PostMessage(owner_, kHold, id_, 0);
      return QObject::eventFilter(watched, event);
    }

   private:
    platform::MessageTarget* owner_;
    int id_;
  };

  // Up raises the offset, which DrawTextPreview subtracts from the baseline, so the text moves up.
  // Down takes it back as far as 0, where it beeps instead of moving.
  void Arrow(int id) {
    if (id == kIdTextUp) {
      ++state_.offset;
    } else if (state_.offset > 0) {
      --state_.offset;
    } else {
      platform::KillTimer(this, 2);
      return platform::SystemBeep();
    }
    Redraw();
  }

  void Redraw() {
    preview_ = DrawTextPreview(state_, bitmapSize_, session_.colours.left.colour, session_.colours.right.colour, &height_);
    if (preview_) View()->SetFramePicture(kIdTextPreview, preview_->ToImage().copy(QRect(QPoint(0, 0), visible_)));
  }

  PaintSession& session_;
  QSize visible_, bitmapSize_;
  std::unique_ptr<Bitmap>* result_;
  int* textHeight_;
  TextToolState state_;
  platform::FontDialogLists lists_;
  std::unique_ptr<Bitmap> preview_;
  int height_ = 0;
};

}  // namespace

bool RunTextToolDialog(PaintSession& session) {
  ImageDocument& doc = session.document;
  const ColorSlot& left = session.colours.left;
  const ColorSlot& right = session.colours.right;
  std::unique_ptr<Bitmap> preview;
  int textHeight = 0;
  const QSize visible = TextPreviewVisible(doc.work.width);
  const QSize bitmap = TextPreviewBitmap(doc.work.width, doc.work.height);
  if (ExecEditorDialog(new TextToolDialog(session, visible, bitmap, &preview, &textHeight)) != kIdOk || !preview)
    return false;
  PhaseRecord phase;
  if (!TextPhase(*preview, textHeight, left.colour, left.transparent, right.colour, right.transparent, &phase))
    return false;
  // The old clipboard is freed only once a new phase exists, so a cancelled dialog or a text
  // without drawn pixels leaves it alone. The single phase goes to index 1, to match a count of 1.
  FreePhaseTable(doc.clipboard);
  doc.clipboard[1] = std::move(phase);
  doc.clipboard.count = 1;
  return true;
}

}  // namespace tav::paint
