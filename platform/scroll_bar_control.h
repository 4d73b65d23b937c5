#pragma once
// ScrollBarControl: the object behind a scroll bar control of a dialog template (a
// `scrollbar` of dialog_template.h). It keeps a line step (1) and a page step (10),
// answers the bar's scroll codes by moving the thumb itself, and clamps every position
// into the bar's range. Range and position live in the bar, not here: they are read and
// written each time.
//
// SetPosition is virtual so that a derived control hears of every change of position,
// whoever made it (the user's scroll codes, SetRange's clamp, a transfer). Both programs
// use it: their colour choosers' red, green and blue bars are ColourValueBar below.
//
// The owner of the dialog hands the bar's messages to Scroll (kWmHScroll / kWmVScroll:
// the scroll code, and the thumb's position for kSbThumbPosition and kSbThumbTrack).

#include <QColor>
#include <cstdint>
#include <functional>

class QScrollBar;

namespace tav::platform {

class DialogView;

class ScrollBarControl {
 public:
  // Attaches to the bar control `id` of the view; no such bar leaves the control idle.
  ScrollBarControl(DialogView* view, int id);
  virtual ~ScrollBarControl() = default;

  ScrollBarControl(const ScrollBarControl&) = delete;
  ScrollBarControl& operator=(const ScrollBarControl&) = delete;

  int Id() const { return id_; }
  int lineStep = 1;
  int pageStep = 10;

  // The set-up once the dialog's window exists: the range 0 to 100.
  virtual void Setup();

  void GetRange(int* low, int* high) const;
  int GetPosition() const;
  // A position outside the new range is clamped into it by SetPosition.
  void SetRange(int low, int high);
  // Clamped into the range.
  virtual void SetPosition(int position);
  // SetPosition(position + delta) unless delta is 0; the position afterwards.
  int DeltaPos(int delta);

  // One scroll code of the bar (kSbLineUp ... kSbBottom); `thumb` is the thumb's
  // position for kSbThumbPosition and kSbThumbTrack.
  void Scroll(int code, int thumb);

  // The transfer record: low, high and position, three signed 16-bit values.
  struct Record {
    int16_t low = 0, high = 0, position = 0;
  };
  static constexpr int kGetData = 1;
  static constexpr int kSetData = 2;
  // Get (1) fills the record, set (2) sets range and then position; any direction
  // answers the record's size, 6.
  int Transfer(Record* record, int direction);

 private:
  QScrollBar* bar_ = nullptr;
  int id_;
};

// A red, green or blue bar of a colour chooser: the range 0 to 255, the bar drawn in its
// tint, and every change of its position told to `moved`.
class ColourValueBar : public ScrollBarControl {
 public:
  ColourValueBar(DialogView* view, int id, QColor tint, std::function<void()> moved);
  void Setup() override;
  void SetPosition(int position) override;

 private:
  DialogView* view_;
  QColor tint_;
  std::function<void()> moved_;
};

}  // namespace tav::platform
