#pragma once
// The editor's help: its own help file when one is installed beside the program, or else
// the main program's, where every help command opens the main program's page about the
// editor. The help viewer shows it.

#include <cstdint>
#include <string>

class QWidget;

namespace tav::paint {

struct PaintHelp {
  std::string file;
  bool mainProgramFile = false;  // the file is the main program's
};

// The help file in the program folder: "tavpaint.hlp" when it is there, else the main
// program's "tavrino.hlp".
PaintHelp ChooseHelpFile(const std::string& programFolder);

// The page of a help context over `owner`; the main program's file opens its page about
// the editor whatever the context.
void ShowHelp(QWidget* owner, const PaintHelp& help, uint32_t context);

// The help the editor's window chose, for the Help buttons of its dialogs, and the page
// of a help context on it (nothing before a window chose one).
void SetEditorHelp(QWidget* owner, const PaintHelp& help);
void ShowEditorHelp(uint32_t context);

// The Help menu's commands 401 (contents), 402 (search), 403 (how to use the help) and
// 404 (the topic); false for any other command.
bool HelpCommand(QWidget* owner, const PaintHelp& help, int command);

}  // namespace tav::paint
