#pragma once
// The Help menu's commands: the contents, the search, how to use the help and the topic.

#include "imageeditor/boxes/paint_help.h"

class QWidget;

namespace tav::paint {

// The Help menu's commands 401 (contents), 402 (search), 403 (how to use the help) and
// 404 (the topic); false for any other command.
bool HelpCommand(QWidget* owner, const PaintHelp& help, int command);

}  // namespace tav::paint
