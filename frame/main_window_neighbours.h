#pragma once
// What the main window's commands and run state ask of the units around it that are
// still to come: dialogs, the lesson and buttons windows, the project
// commands, the extension libraries' menu hooks and the turtle editor.
// Each entry starts as the least stand-in (named below); the unit that builds the real
// thing installs its own function when the program starts, before the main window is
// made or at any time after.
//
// FIXME: every entry here goes once its unit exists and is reached through its own
// service header.

#include <QRect>
#include <cstdint>
#include <functional>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;
class MenuModel;

struct PageSizeChoice {
  int width = 0, height = 0;
  bool centre = true, scrollBars = false;
  int commandLines = 6;
  ByteString prompt;
};

struct MainWindowNeighbours {
  // Dialogs. Stand-ins: no dialog is shown and each answers "cancelled".
  std::function<bool(const ByteString& start, ByteString* folder)> savePathDialog;  // 204
  std::function<void()> showHistoryDialog;                                            // 309
  std::function<void()> showAboutBox;                                                 // 650
  std::function<bool(PageSizeChoice* choice)> pageSizeDialog;                         // 401
  std::function<bool(ByteString* lessonFile)> lessonChooser;                          // 995
  // Runs `setpath` with the chosen folder (the frame's dialog commands install it).
  // Stand-in: nothing.
  std::function<void(const ByteString& folder)> setPath;

  // The project and drawing-file commands (210-215, 200, 201, 2110, 2120, 503, 998).
  // Stand-in: a beep, as for a command that cannot run now.
  std::function<void(int command)> projectCommand;

  // The user-buttons window (997 while idle). Stand-in: nothing.
  std::function<void()> toggleButtonsWindow;
  // Lessons: whether the lesson folder holds lesson files ("*.txt"); a lesson of the file
  // opened or brought up. Stand-ins: none (no lessons are installed yet); nothing.
  std::function<bool()> lessonFilesPresent;
  std::function<void(const ByteString& lessonFile)> openLesson;
  // The graphics window's turtle commands 350-352. Stand-ins: nothing.
  std::function<void()> editTurtleAtPoint;
  std::function<void()> switchPressedTurtlePen;
  std::function<void()> beginMoveTurtle;

  // The extension libraries: the main menu was rebuilt; a command 2000-2009 is offered
  // (true when taken); help is offered (true when shown). Stand-ins: no library.
  std::function<void(MenuModel& menu)> sendMenuToLibraries;
  std::function<bool(int command)> offerCommandToLibraries;
  std::function<bool(uint32_t context)> askLibrariesForHelp;
};

// The one set, filled with the stand-ins on first use.
MainWindowNeighbours& Neighbours();

}  // namespace tav
