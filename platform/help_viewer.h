#pragma once
// The help viewer: the programs' own viewer of their help files. It shows one page at a
// time, with the contents, back and forward, and an index at the left that narrows to
// the terms beginning with what is typed into its search field. Links go from page to
// page. There is one viewer: asking for help again shows the page asked for in it.
//
// The viewer belongs to the window its owner hook names (it closes with it). While a
// modal dialog is up it is put over that dialog, so that the dialog's Help button opens
// a window the user can read and click in, beside the dialog where the screen has room,
// so that the dialog stays in sight; it goes back to its owner when the dialog ends.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tav::platform {

enum class HelpRequest : uint8_t {
  kContext,     // the page of a help context
  kIndex,       // the contents
  kPartialKey,  // the contents, with the search field to type in
  kUsingHelp,   // how to use the help
};

// What the program that asks for help lends the viewer.
struct HelpViewerHooks {
  std::function<QWidget*()> owner;                  // the window it belongs to; none: its own
  std::function<void(const QString&)> copyLink;     // a "copy:" link was clicked, with its text
  // Where the window's frame goes when it first opens (the owner's bars stay in sight);
  // none: a little inside the owner's top left.
  std::function<QPoint()> firstPlace;
};

// Opens the file at the page the request asks for; false when the file is missing or
// is no help file (the viewer then stays as it was).
bool ShowHelpViewer(const std::string& file, HelpRequest request, uint32_t context, const HelpViewerHooks& hooks);
// Closes the viewer, when there is one.
void CloseHelpViewer();

// What the viewer shows, for tests: its widget (null when none is open) and the id of
// its page ("p151", "errors#e9").
QWidget* HelpViewerWidget();
std::string HelpViewerPage();

}  // namespace tav::platform
