#pragma once
// Where the main window gets its graphics window. The graphics sit above the frame, so
// they hand in their maker before the program starts; without one (the frame's own
// tests) the layouts place a blank stand-in of the same size.

#include <QWidget>
#include <memory>

#include "frame/main_window.h"

namespace tav {

// A graphics window, a child of `main` inside the client widget.
using GraphicsAreaMaker = std::unique_ptr<GraphicsArea> (*)(LogoMainWindow* main, QWidget* client, bool runTimeMode);

void InstallGraphicsAreaMaker(GraphicsAreaMaker maker);
GraphicsAreaMaker TheGraphicsAreaMaker();

}  // namespace tav
