/*
 * Maps Help menu command numbers onto help viewer calls, two opening a fixed page and two a
 * special request, and returns false for other numbers so the caller can tell they were not
 * handled.
 */
#include "imageeditor/commands/help_commands.h"

#include "imageeditor/commands/paint_commands.h"

namespace tav::paint {

bool HelpCommand(QWidget* owner, const PaintHelp& help, int command) {
  using platform::HelpRequest;
  switch (command) {
    case kPaintHelpContents: ShowHelp(owner, help, kEditorHelpPage); return true;
    case kPaintHelpSearch: OpenHelp(owner, help, HelpRequest::kPartialKey, 0); return true;
    case kPaintHelpOnHelp: OpenHelp(owner, help, HelpRequest::kUsingHelp, 0); return true;
    case kPaintHelpNow: ShowHelp(owner, help, kTopicHelpPage); return true;
    default: return false;
  }
}

}  // namespace tav::paint
