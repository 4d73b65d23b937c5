#pragma once
// The command numbers of the menus, accelerator keys and speed buttons: one name for
// each number that a menu template of resources/numbered_texts.txt, an accelerator
// table, a button or a sent kWmCommand carries. The main window's commands run in
// frame/main_commands.cpp; the memory window's (9xx) and the editors' (243xx) in
// workspace/. The numbers are those of the menu templates and of the peers that send
// them (extension libraries post 2000-2009), so they do not change.

namespace tav {

enum MenuCommand : int {
  // File: drawings, projects, printing, the working folder.
  kCmdLoadDrawing = 200,
  kCmdSaveDrawing = 201,
  kCmdPrintGraphics = 202,
  kCmdPrintText = 203,
  kCmdSetPath = 204,
  kCmdPrinterSetup = 206,
  kCmdPrintMemory = 207,
  kCmdNewProject = 210,
  kCmdOpenProject = 211,
  kCmdSaveProject = 212,
  kCmdSaveProjectAs = 213,
  kCmdDrawingToClipboard = 214,
  kCmdDrawingFromClipboard = 215,
  kCmdAttachProject = 2110,
  // Shift+F2: save the project, asking for no name when it has one.
  kCmdSaveProjectKey = 2120,
  // The extension libraries' own commands.
  kCmdFirstLibrary = 2000,
  kCmdLastLibrary = 2009,
  // Window: the layouts, the memory window, the speed bar, the history.
  kCmdSplitLayout = 301,
  kCmdGraphicsLayout = 302,
  kCmdTextLayout = 303,
  kCmdMemoryWindow = 304,
  kCmdArrangeWindows = 305,
  kCmdSpeedBar = 306,
  kCmdHistory = 309,
  // The drawing area's popup menu.
  kCmdEditTurtle = 350,
  kCmdSwitchTurtlePen = 351,
  kCmdMoveTurtle = 352,
  // Page and clearing.
  kCmdPageSize = 401,
  kCmdNothing = 402,
  kCmdClearGraphics = 403,
  kCmdClearText = 404,
  kCmdClearBoth = 405,
  // The option items, a range toggled as one.
  kCmdFirstOption = 406,
  kCmdLithuanianNames = 406,
  kCmdErrorsInWindow = 407,
  kCmdSecondHelpFile = 408,
  kCmdHighlight = 409,
  kCmdIndent = 410,
  kCmdAutoPath = 411,
  kCmdStepping = 412,
  kCmdLastOption = 412,
  // Running.
  kCmdStop = 500,
  kCmdHideTurtles = 501,
  kCmdShowTurtles = 502,
  kCmdRunStartup = 503,
  kCmdChooserMenu = 504,
  kCmdHideAllTurtles = 505,
  kCmdShowAllTurtles = 506,
  // Help.
  kCmdHelpContents = 600,
  kCmdHelpFirstSteps = 602,
  kCmdHelpCommands = 610,
  kCmdHelpKeyboard = 611,
  kCmdHelpHowTo = 612,
  kCmdHelpSearch = 613,
  kCmdAbout = 650,
  kCmdExit = 800,
  // The memory window.
  kCmdMemoryErase = 900,
  kCmdNewProcedure = 901,
  kCmdNewVariable = 902,
  kCmdNewPropertyList = 903,
  kCmdOpenEntry = 904,
  kCmdCloseEntries = 905,
  kCmdEditEntry = 906,
  kCmdKeepAndClose = 907,
  kCmdBury = 908,
  kCmdUnbury = 909,
  kCmdShowBuried = 910,
  kCmdCloseEditor = 911,
  kCmdCloseAllEntries = 912,
  kCmdNewWindowsBelow = 930,
  kCmdNewWindowsAbove = 931,
  // Moving between windows.
  kCmdNextWindow = 920,
  kCmdPreviousWindow = 921,
  // The function keys' own commands.
  kCmdLessons = 995,
  kCmdChooserForWord = 996,
  kCmdButtons = 997,
  kCmdDemos = 998,
  // The editors.
  kCmdRunAsInput = 1000,
  kCmdCut = 24320,
  kCmdCopy = 24321,
  kCmdPaste = 24322,
  kCmdDelete = 24323,
  kCmdDeleteWord = 24324,
  kCmdUndo = 24325,
  kCmdFind = 24326,
  kCmdReplace = 24327,
  kCmdFindNext = 24328,
  kCmdNewFile = 24329,
  kCmdOpenFile = 24330,
  kCmdSaveFile = 24333,
  kCmdSaveFileAs = 24334,
  kCmdClose = 24340,
  // The same numbers in the memory window's menu.
  kCmdMemoryNewProject = kCmdNewFile,
  kCmdLoadParts = kCmdOpenFile,
  kCmdSaveSelected = kCmdSaveFileAs,
};

}  // namespace tav
