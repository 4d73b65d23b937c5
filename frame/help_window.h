#pragma once
// The main program's help window: the help viewer over the main window. The link beside
// an example copies the example into the command line.
//
// No help file is installed with the program, so a help request that finds none reports
// error 9 over the main window; an extension library may show its own help first.

#include <cstdint>
#include <string>

#include "platform/byte_string.h"
#include "platform/help_viewer.h"

class QWidget;

namespace tav {

using platform::HelpRequest;

// Opens the file at the page the request asks for; false when the file is missing or
// is no help file (the window then stays as it was).
bool ShowHelpWindow(const std::string& file, HelpRequest request, uint32_t context);
// Closes the help window, when there is one.
void CloseHelpWindow();

// Help on a context of the help file, and on a word (its primitive's context, the four
// keywords' own, else the contents).
void ShowHelpContext(uint32_t context);
void ShowHelpForWord(const ByteString& word);
// Opens a help file in the help window; false when there is none to open.
bool OpenHelp(const std::string& file, HelpRequest request, uint32_t context);

// A help file that is not there: error 9 over the main window, with the file's name.
void ReportHelpFileMissing(const std::string& file);

// What the window shows, for tests: its widget (null when none is open) and the id of
// its page ("p151", "errors#e9").
QWidget* HelpWindowWidget();
std::string HelpWindowPage();

}  // namespace tav
