/*
 * Plays the phases of an image in a modal dialog and composes the picture shown for each. Timer
 * messages, buttons, the scroll bar and the mouse change the player, the markers or the
 * background, and then post kRedraw; its handler composes the picture from that state.
 * AnimationPlayer decides which phase comes next, and AnimationClock when. RunAnimation brings the
 * phases into working form before the dialog opens and takes the phase last shown back into the
 * document after it closes.
 */
#include "imageeditor/dialogs/animation_preview.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/dialogs/paint_colour_chooser.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/beep.h"
#include "platform/scroll_bar_control.h"
#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr uint32_t kAnimationHelp = 608;  // the help page about the animation
constexpr int kPlayTimer = 1;
// The dialog posts this to itself, so the picture is drawn from the message loop and not in the
// middle of a change.
constexpr uint32_t kRedraw = platform::kWmUser + 100;

// Our own markers: a small black arrow pointing at the hot spot's row (from the left edge)
// and at its column (from the bottom edge), outlined in white so they show on any colour.
void DrawMarkers(QPainter& painter, int markerX, int markerY, int height) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::white);
  painter.setBrush(Qt::black);
  // The tip lies 8 pixels inside the edge, at the marker's own row; the base runs 4 pixels to
  // either side of it.
  const QPoint row[] = {QPoint(0, markerY - 4), QPoint(8, markerY), QPoint(0, markerY + 4)};
  painter.drawPolygon(row, 3);
  const QPoint column[] = {QPoint(markerX - 4, height - 1), QPoint(markerX, height - 9), QPoint(markerX + 4, height - 1)};
  painter.drawPolygon(column, 3);
}

}  // namespace

// With 3 phases, forwards from phase 3 leads to 1 in a cycle; without one the result is false and
// phase 3 stays. Backwards, the same holds from phase 1 to phase 3.
bool AnimationPlayer::Advance() {
  if (!backwards) {
    if (shown < count) ++shown;
    else if (cycle) shown = 1;
    else return false;
  } else {
    if (shown > 1) --shown;
    else if (cycle) shown = count;
    else return false;
  }
  return true;
}

QImage ComposePreview(const PhaseRecord& phase, int markerX, int markerY, int height, ColorRef background) {
  // A height below 1 would give a null image with no rows to draw on.
  QImage out(kPreviewWidth, std::max(1, height), QImage::Format_RGB32);
  const uint32_t ground = PixelOfColour(background);
  out.fill(ground);
  // A phase without a working bitmap gives just the background and the markers.
  const Bitmap* colour = phase.working ? phase.working.get() : nullptr;
  if (colour != nullptr) {
    // The phase's top left corner in the preview: with the marker at 150 and a hot spot at 16 it
    // lies at 134. It turns negative when the hot spot is further in than the marker.
    const int left = markerX - phase.hotX, top = markerY - phase.hotY;
    const int w = std::min(phase.width, colour->width()), h = std::min(phase.height, colour->height());
    // Both loops visit just the part of the phase inside the preview: with top at -10 the rows
    // start at y 10, which lands on preview row 0. Without these limits the writes would leave the
    // image.
    for (int y = std::max(0, -top); y < h && top + y < out.height(); ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(out.scanLine(top + y));
      for (int x = std::max(0, -left); x < w && left + x < kPreviewWidth; ++x) {
        const uint32_t c = PixelOfColour(colour->Pixel(x, y));
        const bool transparent = phase.mask && x < phase.mask->width() && y < phase.mask->height() &&
                                 phase.mask->PixelIndex(x, y) != 0;
        // For white, ~c has no colour bits set and the background stays; for black they are all
        // set and the background is inverted. The mask and the 0xFF000000 keep the alpha byte
        // opaque.
        row[left + x] = transparent ? (0xFF000000 | ((ground ^ ~c) & 0xFFFFFF)) : c;
      }
    }
  }
  // The markers are drawn last so that the phase cannot cover them.
  QPainter painter(&out);
  DrawMarkers(painter, markerX, markerY, out.height());
  return out;
}

namespace {

// Passes the preview box's mouse to the dialog as messages.
class PreviewMouse : public QObject {
 public:
  PreviewMouse(QObject* parent, platform::MessageTarget* owner) : QObject(parent), owner_(owner) {}
  // Posts the four mouse events to the dialog and returns true, which keeps them from the picture
  // control; other events take their usual way. The point is packed into the first parameter,
  // where HandleMessage reads it for Mouse.
  bool eventFilter(QObject* watched, QEvent* event) override {
    uint32_t code = 0;
    switch (event->type()) {
      case QEvent::MouseButtonPress: code = platform::kWmLButtonDown; break;
      case QEvent::MouseMove: code = platform::kWmMouseMove; break;
      case QEvent::MouseButtonRelease: code = platform::kWmLButtonUp; break;
      case QEvent::MouseButtonDblClick: code = platform::kWmLButtonDblClk; break;
      default: return QObject::eventFilter(watched, event);
    }
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    platform::PostMessage(owner_, code, platform::PackPair(at.x(), at.y()));
    return true;
  }

 private:
  platform::MessageTarget* owner_;
};

// The dialog is its own clock unless it is handed one. A clock just receives Start and Stop; the
// step itself comes through a kWmTimer message carrying kPlayTimer, which leads to Tick.
class AnimationDialog : public EditorDialog, public AnimationClock {
 public:
  AnimationDialog(PaintSession& session, AnimationClock* clock)
      : EditorDialog(kAnimationDialog), session_(session), doc_(session.document), clock_(clock) {
    const ImageDocument& doc = session.document;
    // At least 1, so that the clamps to 1..count have a valid range even for an image without
    // phases.
    player_.count = std::max(1, doc.image.count);
    player_.shown = std::clamp(doc.current, 1, player_.count);
  }
  ~AnimationDialog() override {
    // A clock from outside is told to stop when the dialog closes in mid-play; the line below ends
    // the dialog's own timer.
    if (player_.playing) Clock().Stop();
    platform::KillTimer(this, kPlayTimer);
  }
  int Shown() const { return player_.shown; }

  void Start(int ms) override { platform::SetTimer(this, kPlayTimer, std::max(1, ms)); }
  void Stop() override { platform::KillTimer(this, kPlayTimer); }

 protected:
  // Fills in the texts, sets up the bars and fits the picture into the space between them. The
  // scroll bars must exist before the closing call of Show, which sets the phase bar's position.
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(kDialogAnimationCaption));
    SetItemText(kIdPreviewPlay, S(kDialogPlay));
    SetItemText(kIdPreviewStep, S(kDialogStep));
    SetItemText(kIdCancel, S(kDialogClose));
    SetItemText(kIdPreviewPhaseLabel, S(kDialogPhaseLabel));
    SetItemText(kIdPreviewSpeedLabel, S(kDialogSpeedLabel));
    SetItemText(kIdPreviewCycle, S(kDialogCycle));
    SetItemText(kIdPreviewBackwards, S(kDialogBackwards));
    SetItemText(kIdHelpButton, S(kDialogHelp));
    for (int id : {kIdHelpButton, kIdPreviewPlay, kIdPreviewStep, kIdCancel, kIdPreviewPhaseLabel, kIdPreviewSpeedLabel, kIdPreviewCycle, kIdPreviewBackwards}) v->FitControlToText(id);
    speedBar_ = std::make_unique<platform::ScrollBarControl>(v, kIdPreviewSpeedBar);
    phaseBar_ = std::make_unique<platform::ScrollBarControl>(v, kIdPreviewPhaseBar);
    speedBar_->Setup();
    phaseBar_->Setup();
    speedBar_->SetRange(1, 100);
    speedBar_->SetPosition(player_.speed);
    phaseBar_->SetRange(1, player_.count);
    const QRect phaseRect = v->ControlRect(kIdPreviewPhaseBar);
    // The picture starts 8 pixels below the phase bar and ends 10 above the speed bar. QRect's
    // bottom() is the last row inside, hence the + 1: with a bottom of 60 and a speed bar at 280
    // the height is 280 - 69 - 10 = 201.
    height_ = std::max(10, v->ControlRect(kIdPreviewSpeedBar).top() - (phaseRect.bottom() + 1 + 8) - 10);
    const QRect box = v->ControlRect(kIdPreviewPicture);
    v->MoveControl(kIdPreviewPicture, QRect(box.left(), phaseRect.bottom() + 1 + 8, kPreviewWidth + 2, height_ + 2));
    markerY_ = height_ / 2;
    v->CheckControl(kIdPreviewCycle, player_.cycle);
    v->CheckControl(kIdPreviewBackwards, player_.backwards);
    // The filter is a child of the dialog view and is deleted with it.
    v->Control(kIdPreviewPicture)->installEventFilter(new PreviewMouse(v, this));
    // Without tracking, moves arrive only while a mouse button is held, which is all that dragging
    // needs.
    v->Control(kIdPreviewPicture)->setMouseTracking(false);
    Show(player_.shown);
  }

  void HandleMessage(const platform::Message& message) override {
    switch (message.code) {
      case platform::kWmTimer:
        if (message.wParam == kPlayTimer) Tick();
        return;
      case kRedraw: return Redraw();
      case platform::kWmHScroll: {
        // Scroll messages carry the control's id in the high half of lParam and the position in
        // the low half; the scroll code is in wParam.
        const int id = platform::HighHalf(message.lParam);
        const int code = static_cast<int>(message.wParam);
        if (id == kIdPreviewSpeedBar) {
          speedBar_->Scroll(code, platform::LowHalf(message.lParam));
          player_.speed = speedBar_->GetPosition();
        } else if (id == kIdPreviewPhaseBar && !player_.playing) {
          phaseBar_->Scroll(code, platform::LowHalf(message.lParam));
          Show(phaseBar_->GetPosition());
        }
        return;
      }
      case platform::kWmLButtonDblClk: return ChooseBackground();
      case platform::kWmLButtonDown:
      case platform::kWmMouseMove:
      case platform::kWmLButtonUp: return Mouse(message.code, platform::LowHalf(message.wParam), platform::HighHalf(message.wParam));
      default: EditorDialog::HandleMessage(message);
    }
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked) {
      switch (id) {
        case kIdPreviewPlay: return player_.playing ? StopPlaying() : StartPlaying();
        case kIdPreviewStep:
          // During playback a step just stops on the phase shown; the next click then moves on
          // from it.
          if (player_.playing) return StopPlaying();
          if (!player_.Advance()) return platform::SystemBeep();
          return Show(player_.shown);
        case kIdPreviewCycle: player_.cycle = View()->IsChecked(kIdPreviewCycle); return;
        case kIdPreviewBackwards: player_.backwards = View()->IsChecked(kIdPreviewBackwards); return;
        case kIdHelpButton: return ShowEditorHelp(kAnimationHelp);
        default: break;
      }
    }
    EditorDialog::OnControl(id, notification);
  }

 private:
  AnimationClock& Clock() { return clock_ != nullptr ? *clock_ : *this; }

  // Starts with the longer first delay: at speed 50 that is 306 ms, then 301 ms between phases.
  void StartPlaying() {
    SetItemText(kIdPreviewPlay, S(kDialogStop));
    player_.playing = true;
    View()->EnableControl(kIdPreviewPhaseBar, false);
    Clock().Start(player_.FirstDelay());
  }
  void StopPlaying() {
    Clock().Stop();
    SetItemText(kIdPreviewPlay, S(kDialogPlay));
    player_.playing = false;
    View()->EnableControl(kIdPreviewPhaseBar, true);
  }
  // Uses the clock as a one-shot: it is stopped first and started again after the phase is shown.
  // Each delay is therefore computed afresh, and a speed changed during playback counts from the
  // next step. A tick that arrives after playback has stopped changes nothing.
  void Tick() {
    Clock().Stop();
    if (!player_.playing) return;
    if (!player_.Advance()) return StopPlaying();
    Show(player_.shown);
    Clock().Start(player_.NextDelay());
  }
  // Keeps the player, the phase bar, the number and the picture on the same phase, so a change of
  // phase should go through here. Numbers out of range are clamped to 1..count.
  void Show(int n) {
    player_.shown = std::clamp(n, 1, player_.count);
    phaseBar_->SetPosition(player_.shown);
    SetItemText(kIdPreviewPhaseText, ByteString::Ascii(std::to_string(player_.shown)));
    platform::PostMessage(this, kRedraw);
  }
  void Redraw() {
    static const PhaseRecord kNone;
    const PhaseRecord& r = doc_.image.count > 0 ? doc_.image[player_.shown] : kNone;
    View()->SetFramePicture(kIdPreviewPicture, ComposePreview(r, markerX_, markerY_, height_,
                                                     session_.colours.PaletteColor(session_.settings.animBackground)));
  }
  // A double click in the box: the background is one of the base colours.
  void ChooseBackground() {
    const bool wasPlaying = player_.playing;
    // Playback pauses while the colour dialog is open and starts again afterwards, whether or not
    // a colour was chosen.
    if (wasPlaying) StopPlaying();
    // A reference into the session's settings: the choice outlasts this dialog. The colour dialog
    // edits the copy in `index`, so a cancel changes nothing.
    int& background = session_.settings.animBackground;
    int index = background;
    if (RunBaseColorDialog(&index, session_.colours) && index != background) {
      background = index;
      platform::PostMessage(this, kRedraw);
    }
    if (wasPlaying) StartPlaying();
  }
  void Mouse(uint32_t code, int x, int y) {
    if (code == platform::kWmLButtonDown) {
      // The grip areas surround the arrows: with markerX_ 150 and height_ 201, x 146 to 154 and y
      // 191 to 200 take the bottom marker. It is tested first and wins where the two areas
      // overlap.
      if (x >= markerX_ - 4 && x <= markerX_ + 4 && y >= height_ - 10 && y < height_) drag_ = 1;
      else if (x >= 0 && x <= 9 && y >= markerY_ - 4 && y <= markerY_ + 4) drag_ = 2;
      return;
    }
    if (code == platform::kWmLButtonUp) {
      drag_ = 0;
      return;
    }
    // Remembers the dragged marker's place, so that a move which leaves it there, as at the edge
    // of the box, asks for no new picture.
    const int before = drag_ == 1 ? markerX_ : markerY_;
    if (drag_ == 1) markerX_ = std::clamp(x, 0, kPreviewWidth - 1);
    if (drag_ == 2) markerY_ = std::clamp(y, 0, height_ - 1);
    if (drag_ != 0 && before != (drag_ == 1 ? markerX_ : markerY_)) platform::PostMessage(this, kRedraw);
  }

  PaintSession& session_;
  ImageDocument& doc_;
  AnimationClock* clock_;
  AnimationPlayer player_;
  std::unique_ptr<platform::ScrollBarControl> speedBar_, phaseBar_;
  // The height and markerY_ are placeholders until SetupWindow has measured the box; markerX_
  // starts at half of kPreviewWidth.
  int height_ = 100;
  int markerX_ = 150;
  int markerY_ = 50;
  // The marker being dragged: 0 none, 1 the bottom one (markerX_), 2 the left one (markerY_).
  int drag_ = 0;
};

// Ends the dialog with its phase in hand: the dialog goes with ExecEditorDialog.
class AnimationRun : public AnimationDialog {
 public:
  AnimationRun(PaintSession& session, AnimationClock* clock, int* shown)
      : AnimationDialog(session, clock), shownOut_(shown) {}
  // Runs before the base class is destroyed, so the player can still be read. The int behind
  // shownOut_ must outlive the dialog.
  ~AnimationRun() override { *shownOut_ = Shown(); }

 private:
  int* shownOut_;
};

}  // namespace

void RunAnimation(PaintSession& session, AnimationClock* clock) {
  ImageDocument& doc = session.document;
  if (doc.image.count < 1) return;
  // ComposePreview draws from the working bitmap, so phases that lack one are split here, before
  // playback can reach them. Phases are numbered from 1.
  for (int i = 1; i <= doc.image.count; ++i)
    if (!doc.image[i].working) SplitPhaseRecord(doc.image[i]);
  int shown = doc.current;
  ExecEditorDialog(new AnimationRun(session, clock, &shown));
  // The count was checked to be at least 1 above, which keeps this range valid.
  doc.current = std::clamp(shown, 1, doc.image.count);
}

}  // namespace tav::paint
