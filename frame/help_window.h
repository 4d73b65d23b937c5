#pragma once
// The help window: the program's own viewer of its help files. It shows one page at a
// time, with the contents, back and forward, and an index at the left that narrows to
// the terms beginning with what is typed into its search field. Links go from page to
// page; the link beside an example copies the example into the command line. There is
// one help window: asking for help again shows the page asked for in it.
//
// The window belongs to the main window (it closes with it). While a modal dialog is up
// it is put over that dialog, so that the dialog's Help button opens a window the user
// can read and click in, and it goes back to the main window when the dialog ends.

#include <cstdint>
#include <string>

class QWidget;

namespace tav {

enum class HelpRequest : uint8_t {
  kContext,     // the page of a help context
  kIndex,       // the contents
  kPartialKey,  // the contents, with the search field to type in
  kUsingHelp,   // how to use the help
};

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
