#pragma once
// The main window's fixed layout, in client pixels: a window of 640 x 480 whose client
// holds the main bar along the top, the zoom area below it on the left with the
// colour-cell bar under it, the tool bar, the real-size area and the colour-slot bar on
// the right, and the status bar along the bottom.
//
// The zoom area's height H is 321, or 296 with the extended palette, which takes the
// colour-cell bar's extra rows; its frame ends at B = H + 38, and the colour-cell bar runs
// from B + 3 to the status bar.

#include <QPoint>
#include <QRect>

namespace tav::paint {

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// The bars' panes.
inline constexpr QRect kMainBarPane(0, 0, 631, 28);
inline constexpr QRect kToolBarPane(350, 31, 281, 57);
inline constexpr QRect kSlotBarPane(350, 362, 281, 50);
inline constexpr QRect kStatusBarPane(0, 413, 631, 21);

// The zoom area: the zoomed view's top-left corner, its height, and the frame around it.
inline constexpr QPoint kZoomViewAt(6, 34);
inline constexpr int kZoomHeight = 321;
inline constexpr int kExtendedZoomHeight = 296;
inline constexpr int ZoomHeight(bool extendedPalette) { return extendedPalette ? kExtendedZoomHeight : kZoomHeight; }
inline constexpr int ZoomBottom(int zoomHeight) { return zoomHeight + 38; }
inline constexpr QRect ZoomFrame(int zoomHeight) { return QRect(QPoint(3, 31), QPoint(331, ZoomBottom(zoomHeight))); }
// The colour-cell bar's pane under the zoom area.
inline constexpr QRect ColourCellPane(int zoomHeight) {
  const int top = ZoomBottom(zoomHeight) + 3;
  return QRect(3, top, 329, kStatusBarPane.y() - 1 - top);
}

// The real-size area, inside its frame; in it the phase at its real size, with its black
// frame one pixel outside its pixels.
inline constexpr QRect kRealSizeArea(350, 97, 281, 263);
inline constexpr QPoint kRealSizeFrameAt(353, 100);
inline constexpr QPoint kRealSizePixelsAt(354, 101);

// The status bar's texts, drawn in the panes under their fields: the hint and the image's
// size; and the main bar's phase, count and hot spot.
inline constexpr QRect kHintText(kStatusBarPane.x() + 6, kStatusBarPane.y() + 2, 520, kStatusBarPane.height() - 4);
inline constexpr QRect kImageSizeText(kStatusBarPane.x() + 540, kStatusBarPane.y() + 2, 84,
                                      kStatusBarPane.height() - 4);
inline constexpr QRect kPhaseText(kMainBarPane.x() + 400, kMainBarPane.y() + 2, 224, kMainBarPane.height() - 4);

}  // namespace tav::paint
