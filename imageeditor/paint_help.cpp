/*
 * Turns help requests into calls of the help viewer, with the chosen file deciding which page
 * opens. ChooseHelpFile makes the PaintHelp that the other functions take; SetEditorHelp keeps a
 * copy with its owner, so that ShowEditorHelp needs just a context.
 */
#include "imageeditor/paint_help.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "imageeditor/paint_commands.h"
#include "platform/help_viewer.h"

namespace tav::paint {
namespace {

using platform::HelpRequest;

constexpr uint32_t kEditorPage = 601;  // the contents, and the main program's page on the editor
constexpr uint32_t kTopicPage = 602;

// A QPointer turns null when its widget is destroyed, so a closed window leaves no dangling owner.
QPointer<QWidget> gOwner;
PaintHelp gHelp;

void Open(QWidget* owner, const PaintHelp& help, HelpRequest request, uint32_t context) {
  platform::HelpViewerHooks hooks;
  hooks.owner = [owner] { return owner; };
  // A missing help file leaves the viewer as it was: there is nothing to show.
  platform::ShowHelpViewer(help.file, request, context, hooks);
}

}  // namespace

// The fallback file is not looked for here; if it is missing too, that shows only when the viewer
// is asked.
PaintHelp ChooseHelpFile(const std::string& programFolder) {
  PaintHelp help;
  help.file = programFolder + "/tavpaint.hlp";
  if (QFileInfo(QString::fromStdString(help.file)).isFile()) return help;
  help.file = programFolder + "/tavrino.hlp";
  help.mainProgramFile = true;
  return help;
}

void ShowHelp(QWidget* owner, const PaintHelp& help, uint32_t context) {
  Open(owner, help, HelpRequest::kContext, help.mainProgramFile ? kEditorPage : context);
}

void SetEditorHelp(QWidget* owner, const PaintHelp& help) {
  gOwner = owner;
  gHelp = help;
}

void ShowEditorHelp(uint32_t context) {
  if (!gHelp.file.empty()) ShowHelp(gOwner.data(), gHelp, context);
}

// Contents and topic go through ShowHelp, so with the main program's file both open page 601, even
// though the topic asks for 602.
bool HelpCommand(QWidget* owner, const PaintHelp& help, int command) {
  switch (command) {
    case kPaintHelpContents: ShowHelp(owner, help, kEditorPage); return true;
    case kPaintHelpSearch: Open(owner, help, HelpRequest::kPartialKey, 0); return true;
    case kPaintHelpOnHelp: Open(owner, help, HelpRequest::kUsingHelp, 0); return true;
    case kPaintHelpNow: ShowHelp(owner, help, kTopicPage); return true;
    default: return false;
  }
}

}  // namespace tav::paint
