/*
 * Keeps the drawing area's paper, shows the part that fits the window and composes turtle pictures
 * over it. Changed rectangles of the window surface gather as damage until ShowDrawing passes them
 * to the view. For turtles, BeginComposeRect lays down the paper, the Draw calls add pictures and
 * EndComposeRect finishes the rectangle, in that order, either on the window or, within PaintTo,
 * in a separate picture. Turtles, mouse, ruler and picker overlay are reached through one table of
 * functions, so the window also works without them.
 */
#include "graphics/graph_window.h"

#include <algorithm>
#include <chrono>

#include "core/data/image_phases.h"
#include "core/codes/error_numbers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/main_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/logo_colour.h"
#include "graphics/area_geometry.h"
#include "platform/handle_table.h"
#include "platform/metrics.h"
#include "platform/scroll_bar_messages.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {

LogoGraphWindow* GraphWindow = nullptr;
DrawingSettingsState DrawingSettings;

namespace {

using platform::metrics::kBorderWidth;
using platform::metrics::kHScrollHeight;
using platform::metrics::kVScrollWidth;

constexpr int kShowInterval = 15;  // ms between two repaints of a flush
constexpr int kBorders = 2 * kBorderWidth;

// The steady clock never runs back, so the unsigned difference taken in ShowDrawing can't wrap to
// a huge number.
uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

[[noreturn]] void CannotMakePaper() {
  FatalError(ToUtf8(CopyMessageText(kMessageProgramFailed)));
}

// Painting runs the paint code inside the view's own paint pass, which shows the result.
bool gPainting = false;

// Without the turtle graphics: no turtles, no mouse, no ruler, nothing over the paper.
const GraphWindowParts kPaperAlone = {
    [](LogoGraphWindow*) {},
    [] {},
    [](LogoGraphWindow*) {},
    [](LogoGraphWindow*, const platform::Message&) { return false; },
    [](LogoGraphWindow*, const platform::Message&) { return false; },
    [] { return false; },
    [](int) { return false; },
    [] {},
    [](int, int, int32_t*) { return false; },
    [](LogoGraphWindow&) {},
    [](LogoGraphWindow&, const PickerOverlay&) {},
    [](LogoGraphWindow&) {},
    [](int32_t& x, int32_t& y) { x = y = 0; },
    [] {},
    [](bool, bool) {},
    [] { return false; },
    [] {},
    [](int, int, int, int) {},
    [] {},
};
// Never null, so calls through Parts() need no test; installing null brings back the empty table.
const GraphWindowParts* gParts = &kPaperAlone;

const GraphWindowParts& Parts() { return *gParts; }

}  // namespace

// The constructor calls installMouse and the destructor removeMouse, so the table should be in
// place before the window is made and stay until it is gone.
void InstallGraphWindowParts(const GraphWindowParts* parts) { gParts = parts != nullptr ? parts : &kPaperAlone; }

LogoGraphWindow::LogoGraphWindow(LogoWindow* parent, QWidget* clientParent, bool runTimeMode) : LogoWindow(parent) {
  frame_ = new GraphWindowFrame(this, this, clientParent);
  view_ = frame_->View();
  SetWidget(frame_);
  int left = 0, top = 0;
  if (!runTimeMode) WindowOffsets(&left, &top);
  // The area starts as large as the screen, less the window offsets unless in run-time mode.
  screenWidth_ = platform::metrics::ScreenWidth() - left;
  screenHeight_ = platform::metrics::ScreenHeight() - top;
  areaWidth_ = screenWidth_;
  areaHeight_ = screenHeight_;
  frame_->setGeometry(-1, -1, platform::metrics::ScreenWidth() + 2, platform::metrics::ScreenHeight() + 100);
  if (runTimeMode) frame_->hide();
  valid_ = true;
  if (!paper_.MakePaper(areaWidth_, areaHeight_)) CannotMakePaper();
  // Only the first window becomes GraphWindow and gets the mouse. The pointer is set before
  // installMouse runs, so the parts can already use it.
  if (GraphWindow == nullptr) {
    GraphWindow = this;
    Parts().installMouse(this);
  }
  SizeSurface();
  // The clean paper is painted with the rest of the window once the main window has
  // laid it out: painted here, at the size it has before the layout, it would be painted
  // again at once, through a second window surface and backing.
  SetScrollRanges();
  view_->InvalidateAll();
}

LogoGraphWindow::~LogoGraphWindow() {
  // From here on ScrollTo and ClearPaper return at once, should one of the calls below lead to
  // them.
  valid_ = false;
  Parts().cancelBoxPress(this);
  if (GraphWindow == this) {
    Parts().removeMouse();
    GraphWindow = nullptr;
  }
  // Detaches the buffer, so that the context does not point at a bitmap that is being destroyed
  // with the other members.
  compositionDC_.SelectBitmap(nullptr);
}

QWidget* LogoGraphWindow::Widget() { return frame_; }

QWidget* LogoGraphWindow::ChildHostWidget() { return view_; }

QPoint LogoGraphWindow::AreaCentre() const { return QPoint(Area.AreaCentreX, Area.AreaCentreY); }

bool LogoGraphWindow::ShowsRuler() const { return Parts().rulerShown(); }

bool LogoGraphWindow::ShowRuler(int direction) { return Parts().showRuler(direction); }

void LogoGraphWindow::HideRuler() { Parts().hideRuler(); }

bool LogoGraphWindow::RulerDistanceAt(QPoint screen, int32_t* distance) {
  return Parts().rulerDistanceAt(screen.x(), screen.y(), distance);
}

QPoint LogoGraphWindow::TurtlePosition() const {
  int32_t x = 0, y = 0;
  Parts().currentPosition(x, y);
  return QPoint(x, y);
}

void LogoGraphWindow::SetPickerOverlay(const PickerOverlay& overlay) { Parts().setPickerOverlay(*this, overlay); }

// ---- Size and scrolling ---------------------------------------------------------------

void LogoGraphWindow::PlaceGraphWindow(int availableWidth, int availableHeight, bool centre, bool scrollBars) {
  // Remembered for SetScrollRanges, which also runs later without this argument.
  scrollBarsWanted_ = scrollBars;
  bool vertical = false, horizontal = false;
  if (scrollBars) {
    // A bar takes room from the other direction and may make the second bar necessary. An area of
    // 800 by 600 in a space of 810 by 500 needs the vertical bar, and then the horizontal one too
    // if the vertical bar is wider than 10 pixels.
    if (availableHeight < areaHeight_) {
      vertical = true;
      horizontal = availableWidth - kVScrollWidth < areaWidth_;
    } else if (availableWidth < areaWidth_) {
      horizontal = true;
      vertical = availableHeight - kHScrollHeight < areaHeight_;
    }
  }
  // The inner limit keeps the window within the space offered, and the outer one keeps the size at
  // no less than the borders when that space is zero or negative.
  int width = std::max(kBorders + std::min(areaWidth_ + (vertical ? kVScrollWidth - kBorderWidth : 0), availableWidth),
                       kBorders);
  int height =
      std::max(kBorders + std::min(areaHeight_ + (horizontal ? kHScrollHeight - kBorderWidth : 0), availableHeight),
               kBorders);
  int x = centre ? (availableWidth - width) / 2 : -1;
  int y = (centre ? (availableHeight - height) / 2 : -1) + MainFrame.SpeedBarHeight;
  frame_->setGeometry(x, y, width, height);
}

void LogoGraphWindow::OnSize() {
  clientWidth_ = view_->width();
  clientHeight_ = view_->height();
  // The range is how far the paper can scroll: an area 1000 wide in a client 700 wide gives 300.
  // It is never negative, which the clamping below relies on.
  rangeX_ = std::max(0, areaWidth_ - clientWidth_);
  rangeY_ = std::max(0, areaHeight_ - clientHeight_);
  // A frame that holds the whole area with 2 pixels to spare both ways does not scroll, whatever
  // the client measures.
  if (frame_->width() >= areaWidth_ + 2 && frame_->height() >= areaHeight_ + 2) rangeX_ = rangeY_ = 0;
  // A window that grows pulls the scroll back: at 300, with the range now 200, it becomes 200.
  paper_.SetScroll(std::clamp(paper_.ScrollX(), 0, rangeX_), std::clamp(paper_.ScrollY(), 0, rangeY_));
  SetScrollRanges();
  SizeSurface();
}

void LogoGraphWindow::SizeSurface() { paper_.SizeWindowSurface(view_->width(), view_->height()); }

void LogoGraphWindow::SetScrollRanges() {
  if (scrollBarsWanted_) {
    // The page of the horizontal bar is half the client width, the vertical one's the full height;
    // OnScroll steps by the same amounts.
    frame_->SetHorizontalBar(rangeX_, paper_.ScrollX(), clientWidth_ / 2);
    frame_->SetVerticalBar(rangeY_, paper_.ScrollY(), clientHeight_);
  } else {
    frame_->SetHorizontalBar(0, 0, 1);
    frame_->SetVerticalBar(0, 0, 1);
  }
}

void LogoGraphWindow::ScrollTo(int x, int y) {
  if (!valid_) return;
  x = std::clamp(x, 0, rangeX_);
  y = std::clamp(y, 0, rangeY_);
  // Scrolling on at either end clamps to the present place and so costs no repaint.
  if (x == paper_.ScrollX() && y == paper_.ScrollY()) return;
  // Set before the repaint, because Paint copies the paper from the scroll position.
  paper_.SetScroll(x, y);
  SetScrollRanges();
  view_->InvalidateAll();
  view_->UpdateNow();
}

void LogoGraphWindow::OnScroll(bool vertical, int code, int thumb) {
  const platform::ScrollSteps steps = vertical ? platform::ScrollSteps{clientHeight_, rangeY_}
                                               : platform::ScrollSteps{clientWidth_ / 2, rangeX_};
  const std::optional<int> position =
      platform::ScrolledPosition(code, vertical ? paper_.ScrollY() : paper_.ScrollX(), thumb, steps);
  // Some scroll codes give no position, and then nothing moves.
  if (!position) return;
  if (vertical) ScrollTo(paper_.ScrollX(), *position);
  else ScrollTo(*position, paper_.ScrollY());
}

void LogoGraphWindow::CentreAfterResize() {
  bool centre = false, scrollBars = false;
  int width = 0, height = 0;
  GetAreaSize(width, height, centre, scrollBars);
  if (!centre) return;
  OnSize();
  // Centres across only and goes to the top: a range of 300 scrolls to 150, 0. OnSize has to come
  // first to bring the range up to date.
  ScrollTo(rangeX_ / 2, 0);
}

void LogoGraphWindow::ClearScreen() { Parts().clearScreen(); }

void LogoGraphWindow::SetTurtlesVisible(bool show, bool all) { Parts().setTurtlesVisible(show, all); }

void LogoGraphWindow::GetAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const {
  width = areaWidth_;
  height = areaHeight_;
  // The main window's options count while there is one; the window's own copies, set by
  // ResizePaper, serve when it runs alone.
  if (MainWindow != nullptr) {
    centre = MainWindow->CentreDrawing();
    scrollBars = MainWindow->DrawingScrollBars();
  } else {
    centre = centreOption_;
    scrollBars = scrollOption_;
  }
}

void LogoGraphWindow::DefaultAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const {
  width = screenWidth_;
  height = screenHeight_ + 40 - MainFrame.SpeedBarHeight;
  centre = true;
  scrollBars = false;
}

// Answers 0 when no paper of the new size could be made, 1 when a new paper was made, and 2 when
// the size was already right and only the options and layout were applied.
int LogoGraphWindow::ResizePaper(int width, int height, bool centre, bool scrollBars) {
  if (MainWindow != nullptr) MainWindow->SetDrawingOptions(centre, scrollBars);
  centreOption_ = centre;
  scrollOption_ = scrollBars;
  int result = 2;
  if (width != areaWidth_ || height != areaHeight_) {
    if (!MakePaperBitmap(width, height)) return 0;
    result = 1;
  }
  if (MainWindow != nullptr) MainWindow->ApplyLayout();
  OnSize();
  return result;
}

bool LogoGraphWindow::SetAreaSize(int width, int height, bool centre, bool scrollBars) {
  switch (ResizePaper(width, height, centre, scrollBars)) {
    case 0: return false;
    case 1:
      // The turtles are laid out first, so that the repaint started by ClearPaper finds them in
      // their new places.
      Parts().relayoutTurtles();
      ClearPaper();
      return true;
    default: return true;
  }
}

bool LogoGraphWindow::MakePaperBitmap(int width, int height) {
  const int oldWidth = areaWidth_, oldHeight = areaHeight_;
  if (!paper_.MakePaper(width, height)) {
    // If the new size can't be had, a paper of the old size is made again, and failing even that
    // ends the program. The drawing is lost either way, but areaWidth_ and areaHeight_ go on
    // matching the paper.
    if (!paper_.MakePaper(oldWidth, oldHeight)) CannotMakePaper();
    ClearPaper();
    return false;
  }
  areaWidth_ = width;
  areaHeight_ = height;
  ClearPaper();
  return true;
}

bool LogoGraphWindow::ReplacePaper(std::unique_ptr<Bitmap> picture) {
  // The paper must be a colour bitmap, so a mono picture is converted. If that fails, the old
  // paper and its size are still untouched. The picture must not be null.
  if (!picture->IsColour()) {
    std::unique_ptr<Bitmap> colour = CreateWithRetry([&] { return Bitmap::FromImage(picture->ToImage(), BitmapKind::Colour); });
    if (!colour) return false;
    picture = std::move(colour);
  }
  areaWidth_ = picture->width();
  areaHeight_ = picture->height();
  paper_.SetPaperBitmap(std::move(picture));
  // Told once the new size and paper are both in place, and before the layout and repaint that
  // depend on them.
  Parts().areaResized();
  if (MainWindow != nullptr) MainWindow->ApplyLayout();
  OnSize();
  view_->InvalidateAll();
  view_->UpdateNow();
  return true;
}

// ---- The paper ------------------------------------------------------------------------

void LogoGraphWindow::ClearPaper() {
  if (!valid_) return;
  paper_.FillPaper();
  SetScrollRanges();
  view_->InvalidateAll();
  view_->UpdateNow();
}

void LogoGraphWindow::SetPaperBackground(uint32_t rgb, bool apply) {
  paper_.SetBackground(RgbToLogoColour(rgb));
  if (!apply) return;
  paper_.ApplyBackground();
  ClearPaper();
}

void LogoGraphWindow::ResetGraphPalette(bool repaint) {
  // A plain RGB never equals a matched colour, so the next pen request makes a new pen.
  paper_.ForgetPenColour(BasicColourRgb(0));
  paper_.SetBackground(Rgb(255, 255, 255));
}

void SetBackgroundColour(uint32_t value) {
  // Kept as given, so GetBackgroundColour returns the same form, and kept even when there is no
  // window to show it.
  DrawingSettings.BackgroundColour = value;
  if (GraphWindow == nullptr) return;
  // A top byte of 1 marks a basic colour numbered by the low byte: 0x01000004 stands for basic
  // colour 4. Other values are used as RGB directly.
  uint32_t rgb = (value >> 24) == 0x01 ? BasicColourRgb(static_cast<int>(value & 0xFF)) : value;
  GraphWindow->SetPaperBackground(rgb, true);
}

uint32_t GetBackgroundColour() { return DrawingSettings.BackgroundColour; }

ByteString ValueToTextLimited(Value value, uint16_t limit) {
  // Rooted, since printing may allocate and a collection must not take the value away.
  Root v(value);
  CaptureOutput();
  PrintOutput.OutputLimit = limit;
  PrintValue(v, false);
  // The limit belongs to shared output state and must go back to 0, or later printing would be cut
  // short as well.
  PrintOutput.OutputLimit = 0;
  return EndCaptureOutput();
}

// ---- Painting and composition ---------------------------------------------------------

void LogoGraphWindow::Paint(const QRect& client) {
  SizeSurface();
  // The former value is put back at the end, so a nested Paint does not clear the flag for the
  // outer one. While it is set, ShowDrawing marks changes but does not start showing them.
  bool outer = gPainting;
  gPainting = true;
  // The order sets what lies on top: paper, then turtles, then the ruler, then the picker overlay.
  paper_.CopyPaperToWindow(client);
  QRect area = client.translated(paper_.ScrollX(), paper_.ScrollY());
  Parts().markTurtlesIn(area.left(), area.right(), area.top(), area.bottom());
  Parts().drawRuler(*this);
  Parts().drawPickerOverlay(*this);
  gPainting = outer;
}

void LogoGraphWindow::BeginComposeRect(int left, int top, int right, int bottom) {
  // The edges are inclusive area pixels: left 10 and right 19 make a width of 10.
  composeRect_ = QRect(QPoint(left, top), QPoint(right, bottom));
  // For a separate picture the rectangle is built at the corner of the composition buffer, so it
  // should be no larger than kComposeSize either way; for the window it is built in place on the
  // surface.
  if (printTarget_ != nullptr) {
    composeDC_ = &compositionDC_;
    composeOrigin_ = composeRect_.topLeft();
  } else {
    composeDC_ = &paper_.WindowDC();
    composeOrigin_ = QPoint(paper_.ScrollX(), paper_.ScrollY());
  }
  ClipComposition(nullptr);
  // Fresh paper wipes out what was composed here before, so the pictures must be drawn after this
  // call, the lowest first.
  composeDC_->BitBlt(left - composeOrigin_.x(), top - composeOrigin_.y(), composeRect_.width(), composeRect_.height(),
                     paper_.PaperDC(), left, top, kSrcCopy);
}

void LogoGraphWindow::ClipComposition(const RasterRect* within) {
  const QRect at = composeRect_.translated(-composeOrigin_);
  // A QRect's right and bottom are its last pixels, while a RasterRect ends one past them, hence
  // the 1 added.
  RasterRect clip{at.left(), at.top(), at.right() + 1, at.bottom() + 1};
  if (within) clip = clip.Intersected(*within);
  // The region is rebuilt only when the rectangle changes; it is selected again in either case,
  // because EndComposeRect takes the clip off.
  if (clip != composeClipRect_) {
    composeClip_ = Region(clip);
    composeClipRect_ = clip;
  }
  composeDC_->SelectClipRgn(&composeClip_);
}

void LogoGraphWindow::DrawPhaseAt(int x, int y, Value phase, const PhaseTint& tint, uint16_t* tinted) {
  BlitPhase(*composeDC_, x - composeOrigin_.x(), y - composeOrigin_.y(), phase, tint, tinted);
}

void LogoGraphWindow::DrawPhaseClipped(int x, int y, Value phase, const PhaseTint& tint, const AreaRect& own,
                                       uint16_t* tinted) {
  // The own rectangle is in turtle coordinates, y upwards. With the centre at (400, 300), left
  // -50, top 40, right 50 and bottom -40 cover pixels 350 to 450 across and 260 to 340 down, so
  // the clip ends at 451 and 341, before the origin is taken off.
  RasterRect clip{Area.AreaCentreX + own.left - composeOrigin_.x(), Area.AreaCentreY - own.top - composeOrigin_.y(),
                  Area.AreaCentreX + own.right - composeOrigin_.x() + 1,
                  Area.AreaCentreY - own.bottom - composeOrigin_.y() + 1};
  const QRect at = composeRect_.translated(-composeOrigin_);
  clip = clip.Intersected(RasterRect{at.left(), at.top(), at.right() + 1, at.bottom() + 1});
  if (clip.IsEmpty()) return;
  ClipComposition(&clip);
  DrawPhaseAt(x, y, phase, tint, tinted);
  // Back to the whole rectangle, so that the next picture is not cut by this one's limits.
  ClipComposition(nullptr);
}

void LogoGraphWindow::DrawBitmapAt(int x, int y, Bitmap& bitmap) {
  DeviceContext source(&bitmap);
  composeDC_->BitBlt(x - composeOrigin_.x(), y - composeOrigin_.y(), bitmap.width(), bitmap.height(), source, 0, 0,
                     kSrcCopy);
}

void LogoGraphWindow::EndComposeRect() {
  // The window's context is shared with other drawing, which the leftover clip would cut off.
  composeDC_->SelectClipRgn(nullptr);
  if (printTarget_ != nullptr) {
    // The finished rectangle goes from the buffer to its place in the picture. The window surface
    // has not changed, so no damage is added.
    printTarget_->BitBlt(composeRect_.left() - printOrigin_.x(), composeRect_.top() - printOrigin_.y(),
                         composeRect_.width(), composeRect_.height(), compositionDC_, 0, 0, kSrcCopy);
    return;
  }
  // Damage is counted in window pixels, so the scroll position held in the origin is taken off.
  paper_.AddWindowDamage(composeRect_.translated(-composeOrigin_));
}

bool LogoGraphWindow::MakeComposition() {
  // Made at the first need and then kept for later calls.
  if (composition_) return true;
  composition_ = Bitmap::MakeColour(kComposeSize, kComposeSize);
  if (!composition_) return false;
  compositionDC_.SelectBitmap(composition_.get());
  compositionDC_.SetTextColor(Rgb(0, 0, 0));
  compositionDC_.SetBkColor(Rgb(255, 255, 255));
  return true;
}

void LogoGraphWindow::PaintTo(DeviceContext& dc, const QRect& part, bool turtles) {
  const QRect shown = part & GetExtent();
  if (shown.isEmpty()) return;
  // The buffer that composes the turtles, then the picture they are composed into.
  std::unique_ptr<Bitmap> picture;
  // If the composing buffer can't be made, the picture stays null too, so either shortage ends in
  // the one error below, before anything reaches the target.
  if (!turtles || MakeComposition()) picture = Bitmap::MakeColour(shown.width(), shown.height());
  if (!picture) {
    SetError(kErrorNoMemoryForPicture);
    return;
  }
  DeviceContext pictureDC(picture.get());
  pictureDC.BitBlt(0, 0, shown.width(), shown.height(), paper_.PaperDC(), shown.left(), shown.top(), kSrcCopy);
  if (turtles) {
    // The turtles are composed as for the window, into the picture.
    printTarget_ = &pictureDC;
    printOrigin_ = shown.topLeft();
    Parts().markTurtlesIn(shown.left(), shown.right(), shown.top(), shown.bottom());
    // Must be cleared before the picture goes, or the next composition for the window would draw
    // into a context that no longer exists.
    printTarget_ = nullptr;
  }
  dc.StretchBlt(0, 0, shown.width(), shown.height(), pictureDC, 0, 0, shown.width(), shown.height(), kSrcCopy);
}

bool LogoGraphWindow::AnyTurtleShown() const { return Parts().anyTurtleShown(); }

void LogoGraphWindow::DrawPhaseOnArea(int x, int y, Value phase, bool toWindow, bool toPaper, const PhaseTint& tint,
                                      const Region* region, uint16_t* tinted) {
  // Holds the phase while it is drawn, up to two times, and its fields are read.
  Root held(phase);
  if (region) paper_.ClipToRegion(region, true);
  if (toWindow) {
    const int wx = x - paper_.ScrollX(), wy = y - paper_.ScrollY();
    BlitPhase(paper_.WindowDC(), wx, wy, held, tint, tinted);
    PhaseFields f = ReadPhaseFields(held);
    paper_.AddWindowDamage(QRect(wx, wy, f.width, f.height));
  }
  if (toPaper) BlitPhase(paper_.PaperDC(), x, y, held, tint, tinted);
  // Only a clip set by this call is taken off again.
  if (region) paper_.ClipToRegion(nullptr, false);
}

void LogoGraphWindow::DrawPicture(int x, int y, int sourceX, int sourceY, int width, int height,
                                  const Bitmap& picture, uint32_t colour) {
  // The colour applies to mono pictures only; others bring their own.
  if (picture.IsMono()) paper_.DrawMonoBitmap(x, y, sourceX, sourceY, width, height, colour, picture);
  else paper_.DrawColourBitmap(x, y, sourceX, sourceY, width, height, picture);
  ShowDrawing();
}

void LogoGraphWindow::ShowDrawing() {
  QRect damage = paper_.TakeWindowDamage();
  // Damage that can't be shown yet joins what is already waiting.
  if (!damage.isEmpty()) pendingShow_ |= damage;
  if (pendingShow_.isEmpty()) return;
  view_->MarkChanged(pendingShow_);
  if (gPainting) return;
  uint64_t now = NowMs();
  // Many small drawing steps share one repaint: after showing at 1000 ms, a call at 1010 only adds
  // to the waiting area, and one at 1015 shows it all. What waits is shown by a later call, so
  // drawing code has to keep coming back here.
  if (now - lastShown_ < kShowInterval) return;
  lastShown_ = now;
  view_->ShowChanges();
  pendingShow_ = QRect();
}

QPoint LogoGraphWindow::ClientToArea(QPoint client) const {
  // Points outside the client are pulled to its edge before the scroll is added: with a client 700
  // wide and a scroll of 100, x = -20 gives 100 and x = 750 gives 800.
  return QPoint(std::clamp(client.x(), 0, clientWidth_) + paper_.ScrollX(),
                std::clamp(client.y(), 0, clientHeight_) + paper_.ScrollY());
}

QPoint LogoGraphWindow::ScreenToAreaPoint(QPoint screen) const { return ClientToArea(view_->mapFromGlobal(screen)); }

QPoint LogoGraphWindow::AreaToScreen(QPoint area) const {
  // Nothing is clamped on this way, so an area point scrolled out of view gives a screen point
  // outside the client, which ScreenToAreaPoint would not turn back into the same point.
  return view_->mapToGlobal(area - QPoint(paper_.ScrollX(), paper_.ScrollY()));
}

// ---- Messages -------------------------------------------------------------------------

void LogoGraphWindow::OnTimer(int id) {
  // The box code takes its timers as messages, so the tick is wrapped in one with the timer's
  // number in wParam.
  platform::Message timer;
  timer.target = this;
  timer.code = platform::kWmTimer;
  timer.wParam = id;
  Parts().boxMouse(this, timer);
}

void LogoGraphWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize: OnSize(); break;
    case platform::kWmHScroll: OnScroll(false, static_cast<int>(message.wParam), static_cast<int>(message.lParam)); break;
    case platform::kWmVScroll: OnScroll(true, static_cast<int>(message.wParam), static_cast<int>(message.lParam)); break;
    case kRenderBoxesMessage: Parts().boxMouse(this, message); break;
    // Whatever is not handled above goes to the mouse, whose answer is not needed here.
    default: Parts().graphMouse(this, message); break;
  }
}

}  // namespace tav
