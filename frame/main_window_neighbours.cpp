/*
 * Builds one table of replaceable functions on the first call and returns it by reference, so an
 * entry assigned by one caller is what later callers run. Every entry gets a function here because
 * calling an empty std::function throws.
 */
#include "frame/main_window_neighbours.h"

#include "frame/frame_options.h"

namespace tav {

MainWindowNeighbours& Neighbours() {
  static MainWindowNeighbours neighbours = [] {
    MainWindowNeighbours n;
    // Answering false leaves the output argument unwritten.
    n.savePathDialog = [](const ByteString&, ByteString*) { return false; };
    n.showHistoryDialog = [] {};
    n.showAboutBox = [] {};
    n.pageSizeDialog = [](PageSizeChoice*) { return false; };
    n.lessonChooser = [](ByteString*) { return false; };
    n.setPath = [](const ByteString&) {};
    n.projectCommand = [](int) { Beep(); };
    n.toggleButtonsWindow = [] {};
    n.lessonFilesPresent = [] { return false; };
    n.openLesson = [](const ByteString&) {};
    n.editTurtleAtPoint = [] {};
    n.switchPressedTurtlePen = [] {};
    n.beginMoveTurtle = [] {};
    n.sendMenuToLibraries = [](MenuModel&) {};
    n.offerCommandToLibraries = [](int) { return false; };
    n.askLibrariesForHelp = [](uint32_t) { return false; };
    return n;
  }();
  return neighbours;
}

}  // namespace tav
