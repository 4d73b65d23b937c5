#pragma once
// The video primitives: `mci` sends a media command string and outputs the reply,
// `openvideo` opens a video under an alias and shows it in a window of its own (a child
// of the graphics window or a top-level window), `closevideo` closes it. The media
// commands go to our own interpreter (media/media_control.h). Every media error is
// error 48 with the error's text read as a list.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// Start-up, after the interpreter: MainFrame.MediaNotifyList becomes a heap root, the dispatcher
// of the video group and the media devices (video, wave audio, sequencer) are installed.
void InitVideoUnit();
// Before the application object goes: every media device is closed.
void EndVideoUnit();

// The handler of codes 63, 315 and 316.
Value DispatchVideoPrimitive(uint16_t code, int inputCount);

// Error 48 for a media error (true), with the error's text as a list; false for none.
// A wait that a stop request ended is error 25 instead.
bool MciFailed(int result);

// A reply read as Logo: a list when it has several elements, else its only element;
// nothing (null) for an empty reply. Allocates.
Value MciReplyValue(const std::string& reply);

// The window style a placement word names (CHILD, CHILDBORDER, CHILDCAP, OVERLAP,
// OVERSIZE, OVERALL, in any case); none for another word.
std::optional<uint32_t> VideoStyleOfWord(const ByteString& word);

// Where the corners of a video window go and how they are bounded.
struct PlacementLimits {
  QRect bounds;          // the corners are limited to these, edges included
  bool turtle = false;   // points are turtle points of the drawing area
  QPoint centre;         // the area pixel of turtle point 0, 0
  QPoint scroll;         // the graphics window's scroll position
};
// Reads a position list: [] (the bounds themselves), [x y] or [[x y]] (a corner, the
// other one `defaultSize` away), then either [x2 y2] (the other corner) or w h (a size,
// one pixel less each way). False on error: 3074 with the list as datum for a bad
// shape, the number errors for a bad number (whole numbers -10000 to 10000).
bool ParseVideoPlacement(Value list, const PlacementLimits& limits, QSize defaultSize, QPoint& topLeft,
                         QPoint& bottomRight);

}  // namespace tav
