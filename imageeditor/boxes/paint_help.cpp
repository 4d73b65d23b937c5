#include "imageeditor/boxes/paint_help.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "platform/help_viewer.h"

namespace tav::paint {
namespace {

using platform::HelpRequest;

// The help the window chose, for the Help buttons of its dialogs.
struct EditorHelp {
  QPointer<QWidget> owner;
  PaintHelp help;
};
EditorHelp editorHelp;

}  // namespace

void OpenHelp(QWidget* owner, const PaintHelp& help, HelpRequest request, uint32_t context) {
  platform::HelpViewerHooks hooks;
  hooks.owner = [owner] { return owner; };
  // A missing help file leaves the viewer as it was: there is nothing to show.
  platform::ShowHelpViewer(help.file, request, context, hooks);
}

PaintHelp ChooseHelpFile(const std::string& programFolder) {
  PaintHelp help;
  help.file = programFolder + "/tavpaint.hlp";
  if (QFileInfo(QString::fromStdString(help.file)).isFile()) return help;
  help.file = programFolder + "/tavrino.hlp";
  help.mainProgramFile = true;
  return help;
}

void ShowHelp(QWidget* owner, const PaintHelp& help, uint32_t context) {
  OpenHelp(owner, help, HelpRequest::kContext, help.mainProgramFile ? kEditorHelpPage : context);
}

void SetEditorHelp(QWidget* owner, const PaintHelp& help) {
  editorHelp.owner = owner;
  editorHelp.help = help;
}

void ShowEditorHelp(uint32_t context) {
  if (!editorHelp.help.file.empty()) ShowHelp(editorHelp.owner.data(), editorHelp.help, context);
}

}  // namespace tav::paint
