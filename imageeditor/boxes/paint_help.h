#pragma once
// The editor's help: its own help file when one is installed beside the program, or else
// the main program's, where every help command opens the main program's page about the
// editor. The help viewer shows it.

#include <cstdint>
#include <string>

#include "platform/help_viewer.h"

class QWidget;

namespace tav::paint {

// The editor's pages: the contents (the main program's page on the editor, in its file)
// and the topic.
inline constexpr uint32_t kEditorHelpPage = 601;
inline constexpr uint32_t kTopicHelpPage = 602;

struct PaintHelp {
  std::string file;
  bool mainProgramFile = false;  // the file is the main program's
};

// The help file in the program folder: "tavpaint.hlp" when it is there, else the main
// program's "tavrino.hlp".
PaintHelp ChooseHelpFile(const std::string& programFolder);

// The help viewer over `owner`, on the file's page that the request asks for.
void OpenHelp(QWidget* owner, const PaintHelp& help, platform::HelpRequest request, uint32_t context);
// The page of a help context over `owner`; the main program's file opens its page about
// the editor whatever the context.
void ShowHelp(QWidget* owner, const PaintHelp& help, uint32_t context);

// The help the editor's window chose, for the Help buttons of its dialogs, and the page
// of a help context on it (nothing before a window chose one).
void SetEditorHelp(QWidget* owner, const PaintHelp& help);
void ShowEditorHelp(uint32_t context);

}  // namespace tav::paint
