#pragma once
// The lessons as the rest of the program reaches them: `loadproblem` and `closeproblem`
// (core/services/desk_window_services.h) and the main window's lesson command, F8
// (frame/main_window_neighbours.h). Lesson windows belong to the main window.
//
// Opening a lesson that is open already brings its window up instead of opening a
// second one; with a new layout from `loadproblem` the window is made again.

#include "core/services/desk_window_services.h"
#include "platform/byte_string.h"

namespace tav {

// Installs both, and builds the cascade table for the screen and the speed bar.
void InstallLessonCommands();

// The lesson window of the file made (or brought up), with the layout when one is
// given; false when the file cannot be read.
bool OpenLessonWindow(const ByteString& fileName, const LessonLayout* layout, bool activate);
// Whether the problem folder holds a lesson file ("*.txt").
bool LessonFilesPresent();

}  // namespace tav
