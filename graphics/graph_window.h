#pragma once
// LogoGraphWindow: the child window of the main window in which the turtles live.
//
// It owns the paper (the whole drawing area, which may be larger than the window), the
// window surface and the pen they share (graphics/paper.h), the 300 x 300 composition
// buffer of the redraw batch (made at the first print that composes turtles), the
// scroll position and the two sizes: the area's and the client area's. It paints itself
// from the paper and the turtles and scrolls over the paper.
//
// Painting: when the window system wants pixels (the window is shown, grows or is
// scrolled), the pump runs Paint for the invalid area in the interpreter's context: the
// paper is copied to the window surface and the turtles that meet the area are
// recomposed (at once, or after the open batch's flush). The widget's paint event only
// copies the window surface. Drawing that must show at once (every batch's flush) is
// handed to the widget as one changed rectangle and repainted at most every 15 ms.
//
// Invariants: the paper's size is the area size; the scroll position lies within 0..the
// scroll ranges, which are 0 unless scroll bars are wanted and the area exceeds the
// client area.

#include <QRect>
#include <cstdint>
#include <memory>

#include "frame/logo_window.h"
#include "frame/graphics_area_service.h"
#include "graphics/graph_view_source.h"
#include "graphics/logo_colour.h"
#include "graphics/paper.h"
#include "graphics/shape_blit.h"
#include "graphics/turtle_record.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {

class GraphWindowFrame;
class GraphWindowView;

class LogoGraphWindow;

// The side of the window's composition buffer: the redraw batch composes in squares of it.
inline constexpr int kComposeSize = 300;

// The graphics window's message that runs the boxes' RenderChangedBoxes
// (graphics/turtle_boxes.h).
inline constexpr uint32_t kRenderBoxesMessage = platform::kWmUser + 0x7E30;

// What the window asks of the units above it that live on it: the turtles it paints and
// shows, the mouse and the boxes it hands its messages to, the distance ruler and the
// pickers' overlay it draws over the turtles. The turtle graphics install them
// (graphics/turtle_graphics.h); until then the window is paper alone.
struct GraphWindowParts {
  // The program's window takes the mouse as it is made, and gives it back as it goes.
  void (*installMouse)(LogoGraphWindow* window);
  void (*removeMouse)();
  void (*cancelBoxPress)(LogoGraphWindow* window);
  bool (*boxMouse)(LogoGraphWindow* window, const platform::Message& message);
  bool (*graphMouse)(LogoGraphWindow* window, const platform::Message& message);
  bool (*rulerShown)();
  bool (*showRuler)(int direction);
  void (*hideRuler)();
  bool (*rulerDistanceAt)(int screenX, int screenY, int32_t* distance);
  void (*drawRuler)(LogoGraphWindow& window);
  void (*setPickerOverlay)(LogoGraphWindow& window, const PickerOverlay& overlay);
  void (*drawPickerOverlay)(LogoGraphWindow& window);
  void (*currentPosition)(int32_t& x, int32_t& y);
  void (*clearScreen)();
  void (*setTurtlesVisible)(bool show, bool all);
  bool (*anyTurtleShown)();
  void (*relayoutTurtles)();
  void (*markTurtlesIn)(int left, int right, int top, int bottom);
  // The drawing area took another size under the turtles (RedrawBatchState::AreaStale).
  void (*areaResized)();
};
// Null takes them away again.
void InstallGraphWindowParts(const GraphWindowParts* parts);

// The drawing's settings that the system reset of the drawing sets back. The graphics
// window owns them; the pen primitives set the background, the shape primitives the image
// mode. A test sets them back whole
// (`DrawingSettings = DrawingSettingsState{}`).
struct DrawingSettingsState {
  // The Logo background colour: 0x01000000 + n for basic colour n, else RGB.
  uint32_t BackgroundColour = kBasicColourValue + 15;
  // How `getimage` makes the mask of the picture it cuts: 0..2 (graphics/shape_primitives).
  uint8_t ImageMode = 0;
};
extern DrawingSettingsState DrawingSettings;

class LogoGraphWindow : public LogoWindow, public GraphicsArea, public GraphViewSource {
 public:
  // A child of `parent` inside `clientParent` (null for a window of its own, as tests
  // make). The paper gets the area size at once; FatalError when it cannot be made.
  LogoGraphWindow(LogoWindow* parent, QWidget* clientParent, bool runTimeMode);
  ~LogoGraphWindow() override;

  // GraphicsArea.
  QWidget* Widget() override;
  void PlaceGraphWindow(int availableWidth, int availableHeight, bool centre, bool scrollBars) override;
  // The main window's clear-screen and turtle keys.
  void ClearScreen() override;
  void SetTurtlesVisible(bool show, bool all) override;
  bool ShowsRuler() const override;
  // The screen pickers' questions (graphics/distance_ruler.h, graphics/picker_overlay.h).
  bool ShowRuler(int direction) override;
  void HideRuler() override;
  bool RulerDistanceAt(QPoint screen, int32_t* distance) override;
  QPoint TurtlePosition() const override;
  void SetPickerOverlay(const PickerOverlay& overlay) override;

  Paper& paper() { return paper_; }
  int AreaWidth() const { return areaWidth_; }
  int AreaHeight() const { return areaHeight_; }
  int ScreenWidthField() const { return screenWidth_; }
  int ScreenHeightField() const { return screenHeight_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int ScrollX() const { return paper_.ScrollX(); }
  int ScrollY() const { return paper_.ScrollY(); }
  int RangeX() const { return rangeX_; }
  int RangeY() const { return rangeY_; }
  bool ScrollBarsWanted() const { return scrollBarsWanted_; }
  bool Valid() const { return valid_; }
  GraphWindowView* View() const { return view_; }

  // Size and scrolling.
  void SetScrollRanges();
  void ScrollTo(int x, int y);
  void CentreAfterResize();
  // 0 when no paper of the size can be made, 1 when the paper is new, 2 when the size
  // stayed.
  int ResizePaper(int width, int height, bool centre, bool scrollBars);
  bool SetAreaSize(int width, int height, bool centre, bool scrollBars) override;
  void GetAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const override;
  void DefaultAreaSize(int& width, int& height, bool& centre, bool& scrollBars) const override;
  bool MakePaperBitmap(int width, int height);
  // The picture becomes the paper (a monochrome one through a black-and-white colour
  // copy) and the drawing area takes its size; the layout and the scroll ranges follow.
  // False, with the paper as it was, when the copy cannot be made.
  bool ReplacePaper(std::unique_ptr<Bitmap> picture);
  QRect GetExtent() const override { return QRect(0, 0, areaWidth_, areaHeight_); }
  void PaintTo(DeviceContext& dc, const QRect& part, bool turtles) override;
  bool AnyTurtleShown() const override;
  LogoWindow* ChildHost() override { return this; }
  QWidget* ChildHostWidget() override;
  QPoint AreaCentre() const override;
  QPoint ScrollPosition() const override { return QPoint(ScrollX(), ScrollY()); }

  // The paper.
  void ClearPaper();
  void SetPaperBackground(uint32_t rgb, bool apply);
  void ResetGraphPalette(bool repaint);

  // Composition of one dirty rectangle (area pixels, edges inclusive). For the window the
  // paper's part is copied onto the window and the turtles are drawn over it there,
  // clipped to the rectangle; for a print they are composed in the buffer, which then
  // goes to the print's picture. Either way the rectangle ends up as the paper with the
  // turtles over it.
  void BeginComposeRect(int left, int top, int right, int bottom);
  // The phase with its top left at the area point into the composition, through its mask and
  // the tint (graphics/shape_blit.h: `*tinted` is the tinted bitmap, used or made).
  void DrawPhaseAt(int x, int y, Value phase, const PhaseTint& tint, uint16_t* tinted);
  // The same, clipped to an own rectangle in turtle coordinates.
  void DrawPhaseClipped(int x, int y, Value phase, const PhaseTint& tint, const AreaRect& ownRect, uint16_t* tinted);
  void EndComposeRect();
  // A bitmap copied with its top left at the area point into the composition: a slider's knob.
  void DrawBitmapAt(int x, int y, Bitmap& bitmap);
  // The phase with its top left at the area point onto the window (less the scroll
  // position) and the paper, as asked, each clipped to the region when one is given
  // (area pixels): `stamp`, `putimage` and the pictures of boxes.
  void DrawPhaseOnArea(int x, int y, Value phase, bool toWindow, bool toPaper, const PhaseTint& tint,
                       const Region* region, uint16_t* tinted);
  // A part of a picture onto the window and the paper at the area point, a monochrome
  // picture in the colour value for its black and the background for its white; shown
  // at once.
  void DrawPicture(int x, int y, int sourceX, int sourceY, int width, int height, const Bitmap& picture,
                   uint32_t colour);
  // Shows what was drawn on the window surface since the last call.
  void ShowDrawing();

  // Client point to area point: each coordinate cut to the client size, plus the scroll
  // position. The screen forms go through the client area.
  QPoint ClientToArea(QPoint client) const;
  QPoint ScreenToAreaPoint(QPoint screen) const;
  QPoint AreaToScreen(QPoint area) const;

  // For the view (graphics/graph_view_source.h).
  void Paint(const QRect& client) override;
  const Bitmap* WindowSurface() const override { return paper_.WindowSurface(); }

 protected:
  void OnMessage(const platform::Message& message) override;
  void OnTimer(int id) override;

 private:
  void OnSize();
  void OnScroll(bool vertical, int code, int thumb);
  void SizeSurface();
  // Clips the composition's device to the rectangle being composed (and `within`, in
  // that device's pixels, when given).
  void ClipComposition(const RasterRect* within);
  // The composition buffer, made at the first print that composes turtles (the window
  // composes on its own surface); false when it cannot be made, which fails that print
  // as a picture that cannot be made does.
  bool MakeComposition();

  GraphWindowFrame* frame_ = nullptr;
  GraphWindowView* view_ = nullptr;
  Paper paper_;
  std::unique_ptr<Bitmap> composition_;
  DeviceContext compositionDC_;
  QRect composeRect_;
  // Where the rectangle being composed is drawn (the window or the buffer), and the area
  // point at that device's origin.
  DeviceContext* composeDC_ = nullptr;
  QPoint composeOrigin_;
  // The composition's last clip and its rectangle, kept so that a rectangle composed
  // again (a turtle turning on the spot) clips with the region it had; a region is a
  // value of its rectangle alone.
  Region composeClip_;
  RasterRect composeClipRect_;
  // While the area is painted for printing: where the composed turtles go instead of
  // the window, and the area point that is its top left.
  DeviceContext* printTarget_ = nullptr;
  QPoint printOrigin_;
  QRect pendingShow_;  // changed since the last repaint
  bool scrollBarsWanted_ = false;
  bool valid_ = false;
  bool centreOption_ = true;
  bool scrollOption_ = false;
  int areaWidth_ = 0, areaHeight_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  int rangeX_ = 0, rangeY_ = 0;
  uint64_t lastShown_ = 0;
};

// The program's graphics window, or null.
extern LogoGraphWindow* GraphWindow;

// The Logo background colour and the paper's drawable form of it.
void SetBackgroundColour(uint32_t value);
uint32_t GetBackgroundColour();

// The printed form of a value without its outer brackets, cut after limit - 1 characters
// without an error: the texts of turtle text and of its measures.
ByteString ValueToTextLimited(Value value, uint16_t limit);

}  // namespace tav
