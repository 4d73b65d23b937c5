#pragma once
// The main program's help window: the help viewer over the main window. The link beside
// an example copies the example into the command line.

#include <cstdint>
#include <string>

#include "platform/help_viewer.h"

class QWidget;

namespace tav {

using platform::HelpRequest;

// Opens the file at the page the request asks for; false when the file is missing or
// is no help file (the window then stays as it was).
bool ShowHelpWindow(const std::string& file, HelpRequest request, uint32_t context);
// Closes the help window, when there is one.
void CloseHelpWindow();

// What the window shows, for tests: its widget (null when none is open) and the id of
// its page ("p151", "errors#e9").
QWidget* HelpWindowWidget();
std::string HelpWindowPage();

}  // namespace tav
