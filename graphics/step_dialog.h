#pragma once
// The step dialog (template STEP): while the option "stepping" is on, every `forward`,
// `back`, `left` and `right` first shows the primitive's name and its input and waits.
// Continue (1, the default) lets the step go on; 103 turns stepping off and goes on; 102
// stops the program (error 25, so the primitive does nothing). While the dialog is up the
// keypad's plus and minus show and hide turtles as in the main window (with Shift: all
// turtles), without closing it.
//
// The dialog sits at the top right of the main window's client area; where the user
// moved it is kept until the main window itself moves or changes its size.

#include <QPoint>
#include <QRect>
#include <cstdint>

#include "core/data/number_record.h"

namespace tav {

// The step dialog's state, one record that this unit keeps (the main window clears the
// place) and a test sets back whole (`StepDialogState = StepDialogRecord{}`).
struct StepDialogRecord {
  // 1 from the dialog's construction to its destruction: the main window keeps its
  // caption active meanwhile.
  uint8_t StepDialogOpen = 0;
  // Whether the place is computed; cleared when the main window moves or is resized.
  uint8_t StepDialogPlaced = 0;
  int16_t StepDialogX = 0;
  int16_t StepDialogY = 0;
};
extern StepDialogRecord StepDialogState;

// Shows the step of primitive `code` with its input `number` and waits for the user. The
// caller tests ErrorCode afterwards.
void ShowStep(const NumberRecord& number, uint16_t code);

// Where the dialog goes when it is not placed yet: at the top right of the main window's
// client area (below its caption, menu and speed bar), or at the screen's right edge when
// the main window reaches past it, always on the screen.
QPoint StepDialogCorner(const QRect& mainWindow, const QSize& dialog, int screenWidth, int screenHeight,
                        int speedBarHeight);

// The commands of the main window that the keypad keys send while the dialog is up.
inline constexpr int kHideToldTurtles = 501;
inline constexpr int kShowToldTurtles = 502;
inline constexpr int kHideAllTurtles = 505;
inline constexpr int kShowAllTurtles = 506;

}  // namespace tav
