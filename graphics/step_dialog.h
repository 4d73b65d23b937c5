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

// Whether the dialog is up: from its construction to its destruction.
bool StepDialogOpen();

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
