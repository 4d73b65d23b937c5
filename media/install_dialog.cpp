/*
 * Offers to enter a saved project in the desktop's menus and writes the entry when the dialog is
 * accepted. InstallDialog connects to the menus, runs the window over that connection and
 * disconnects afterwards. The window lists the groups and preselects one; its CanClose does the
 * writing, so a failure keeps the dialog open for another try. The registered service takes the
 * same road without an owner.
 */
#include "media/install_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

#include "core/data/char_case.h"
#include "core/primitives/file_names.h"
#include "core/services/installation_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/logo_dialog.h"
#include "frame/main_window.h"
#include "frame/message_boxes.h"
#include "platform/beep.h"
#include "platform/desktop_entries.h"
#include "platform/program_folders.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// Limits both what can be typed and how much CanClose reads back.
constexpr int kGroupLimit = 80;
constexpr int kIconSide = 32;

const char kErrorCaption[] = "Program Manager Error";
const char kNoLinkText[] = "Cannot establish DDE link to Program Manager";
const char kExecuteFailedText[] = "Program Manager DDE execute failed";

// Changes A to Z only and leaves accented letters alone, unlike the group comparisons below, which
// fold by AnsiUpperChar.
ByteString Lower(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text.at(i) = static_cast<uint8_t>(text[i] - 'A' + 'a');
  return text;
}

bool SameFolded(const ByteString& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

bool HoldsLogo(const ByteString& name) {
  ByteString upper = name;
  for (size_t i = 0; i < upper.size(); ++i) upper.at(i) = AnsiUpperChar(upper[i]);
  return upper.view().find("LOGO") != std::string_view::npos;
}

// The project file with its extension (after the file name's last ".") replaced.
ByteString IconFileOf(const ByteString& projectFile) {
  const size_t slash = projectFile.view().find_last_of("\\/");
  const size_t dot = projectFile.view().find_last_of('.');
  // A dot counts only after the last slash: "MY.DIR\GAME" becomes "MY.DIR\GAME.ico", and
  // "GAME.LGW" becomes "GAME.ico".
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return (hasExtension ? projectFile.substr(0, dot) : projectFile) + ByteString::Ascii(".ico");
}

class InstallDialogWindow : public LogoDialog {
 public:
  InstallDialogWindow(LogoWindow* owner, DesktopMenus* menus, const ByteString& projectFile, const ByteString& title,
                      bool customIcon)
      : LogoDialog(owner, "INSTALL"),
        menus_(menus),
        projectFile_(projectFile),
        baseName_(InstallBaseName(projectFile)),
        title_(title),
        customIcon_(customIcon) {
    // Without a title the base name serves with its first letter raised, "game" as "Game". The
    // inner test covers a file such as ".lgw", whose base name is empty.
    if (title_.empty()) {
      title_ = baseName_;
      if (!title_.empty()) title_.at(0) = AnsiUpperChar(title_[0]);
    }
  }

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextInstallTitle);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    SetItemTextId(kIdInstallNameLabel, kTextInstallNameLabel);
    SetItemTextId(kIdInstallGroupLabel, kTextInstallGroupLabel);
    SetItemText(kIdInstallName, baseName_);
    SetItemText(kIdInstallTitle, title_);
    platform::DialogView* view = View();
    view->LimitText(kIdInstallGroups, kGroupLimit);
    const ByteString defaultGroup = CopyMessageText(kMessageDefaultGroup);
    int chosen = -1;
    bool hasDefault = false;
    for (const std::string& folder : menus_->Groups()) {
      bool lossless = true;
      const ByteString group = FromUtf8(folder, '?', &lossless);
      // A folder whose name the program's characters cannot spell could not be chosen back.
      if (!lossless) continue;
      const int index = view->AddItem(kIdInstallGroups, group);
      const bool isDefault = SameFolded(group, defaultGroup);
      hasDefault = hasDefault || isDefault;
      // The first group in list order that either holds LOGO or is the default wins; later matches
      // leave it chosen. The index is the one AddItem returned, since skipped folders make it
      // differ from the position in Groups().
      if (chosen < 0 && (HoldsLogo(group) || isDefault)) chosen = index;
    }
    // The default group is offered even if no such folder exists yet; CanClose creates it when
    // chosen.
    if (!hasDefault && !defaultGroup.empty()) {
      const int index = view->AddItem(kIdInstallGroups, defaultGroup);
      if (chosen < 0) chosen = index;
    }
    if (chosen >= 0) view->SetSelection(kIdInstallGroups, chosen);
    ShowIcon();
  }

  // An empty group name only beeps. Otherwise the entry is written here, and true is returned only
  // if both steps worked.
  bool CanClose() override {
    const ByteString group = ItemText(kIdInstallGroups, kGroupLimit);
    if (group.empty()) {
      platform::SystemBeep();
      return false;
    }
    DesktopMenuItem item;
    item.title = ToUtf8(title_);
    // The program and the project file are separate items of the command.
    item.command = {ProgramFilePath(), HostFileName(projectFile_)};
    if (customIcon_) item.icon = HostFileName(IconFileOf(projectFile_));
    const std::string folder = ToUtf8(group);
    // The group must exist before the entry goes in, so a failed CreateGroup skips AddItem.
    // Another try runs both again.
    if (menus_->CreateGroup(folder) && menus_->AddItem(folder, ToUtf8(baseName_), item)) return true;
    ShowNotice(this, ByteString::Ascii(kExecuteFailedText), ByteString::Ascii(kErrorCaption));
    return false;
  }

 private:
  // The main window's icon (the project's own once it has one) in the icon's place.
  void ShowIcon() {
    QWidget* place = View()->Control(kIdInstallIcon);
    if (place == nullptr || MainWindow == nullptr || MainWindow->View() == nullptr) return;
    const QIcon icon = MainWindow->View()->windowIcon();
    if (icon.isNull()) return;
    // The label is a child of the icon's place and is deleted with it by Qt.
    auto* picture = new QLabel(place);
    picture->setPixmap(icon.pixmap(kIconSide, kIconSide));
    picture->setGeometry(0, 0, kIconSide, kIconSide);
    picture->show();
  }

  // Points to the local object in InstallDialog, which stays connected until the dialog has ended.
  DesktopMenus* menus_;
  ByteString projectFile_;
  ByteString baseName_;
  ByteString title_;
  bool customIcon_;
};

void OfferProject(const ByteString& projectFile, const ByteString& title, bool customIcon) {
  InstallDialog(nullptr, projectFile, title, customIcon);
}

const InstallationService kService = {OfferProject};

}  // namespace

ByteString InstallBaseName(const ByteString& projectFile) {
  const size_t slash = projectFile.view().find_last_of("\\/");
  ByteString base = Lower(slash == std::string_view::npos ? projectFile : projectFile.substr(slash + 1));
  // Cuts at the first dot, where IconFileOf cuts at the last: "GAMES\My.Game.LGW" gives "my" here
  // and "GAMES\My.Game.ico" there.
  const size_t dot = base.view().find('.');
  return dot == std::string_view::npos ? base : base.substr(0, dot);
}

void InstallDialog(LogoWindow* owner, const ByteString& projectFile, const ByteString& title, bool customIcon) {
  DesktopMenus menus;
  // Without a connection the user sees one notice and no dialog is built.
  if (!menus.Connect()) {
    ShowNotice(owner, ByteString::Ascii(kNoLinkText), ByteString::Ascii(kErrorCaption));
    return;
  }
  ExecDialog(new InstallDialogWindow(owner, &menus, projectFile, title, customIcon));
  menus.Disconnect();
}

void InstallInstallation() { InstallInstallationService(&kService); }

}  // namespace tav
