#pragma once
// What project files keep of the environment around the interpreter, and how a loaded
// project gives it back: the main window's screen layout, its speed bar and icon, the
// command window's height, the place of the buttons window, and the notices and reports
// the reader shows over the main window. Without a main window (the interpreter's own
// tests) the layout reads as split screen, the speed bar as shown and the command window
// as six lines high, and the settings go nowhere.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

int ProjectCommandLines();
void SetProjectCommandLines(int lines);
// 1 text, 2 graphics, 3 split screen.
uint8_t ProjectScreenLayout();
void SetProjectScreenLayout(uint8_t layout);
bool ProjectSpeedBarHidden();
void ShowProjectSpeedBar(bool show);
// The main window shows the picture (its mask's white pixels transparent) as its icon.
void SetProjectWindowIcon(const Bitmap* colour, const Bitmap* mask);

// The buttons window's place as `buttonssize` reports it, and given back as
// `setbuttonssize` takes it (errors cleared). Allocate.
Value ProjectButtonsPlace();
void SetProjectButtonsPlace(Value place);
// The buttons from their list form, as `setbuttons` takes it (errors cleared).
void SetProjectButtons(Value list);

// The notice that a project of another primitive language is not loaded.
void ShowLanguageRefusal();
// An error a section left is reported over the main window and cleared.
void ReportSectionError();

}  // namespace tav
