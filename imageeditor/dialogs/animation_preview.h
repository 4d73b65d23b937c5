#pragma once
// The animation preview: the image's phases shown one after the other in a preview box,
// as the main program's turtle shows them. The user starts and stops the playback, steps
// phase by phase, sets the speed (1 to 100), plays forwards or backwards, once or in a
// cycle, and drags the two markers that say where the hot spot stands. The phase last
// shown becomes the current phase when the dialog closes.
//
// The first phase after a start follows after 606 - 6 x speed ms, every next one after
// 601 - 6 x speed ms (speed 100: 6 ms and then 1 ms; speed 1: 600 and then 595 ms).

#include <QImage>

#include "imageeditor/session/paint_session.h"
#include "platform/raster/raster_colour.h"

namespace tav::paint {

// The playback's rules, without a window.
struct AnimationPlayer {
  int count = 1;
  int shown = 1;
  int speed = 100;
  bool cycle = true;
  bool backwards = false;
  bool playing = false;

  int FirstDelay() const { return 606 - 6 * speed; }
  int NextDelay() const { return 601 - 6 * speed; }
  // Moves to the next phase in the playing direction; false at the end of a run that
  // does not cycle (the phase stays).
  bool Advance();
};

// The preview's timer: the dialog's own by default; tests hand it a clock of their own.
class AnimationClock {
 public:
  virtual ~AnimationClock() = default;
  virtual void Start(int ms) = 0;
  virtual void Stop() = 0;
};

inline constexpr int kPreviewWidth = 300;
// The preview of a phase in working form: the phase placed with its hot spot on the
// markers' point over the background; an opaque pixel shows its colour, a transparent one
// the background where its colour is white and the inverted background where it is black.
// The markers are drawn along the left and bottom edges.
QImage ComposePreview(const PhaseRecord& phase, int markerX, int markerY, int height, ColorRef background);

// The dialog on the session's image (after the current phase was stored), on the
// settings' background colour: the current phase is the one last shown afterwards. The
// playback's timer is `clock` (null: the dialog's own).
void RunAnimation(PaintSession& session, AnimationClock* clock = nullptr);

}  // namespace tav::paint
