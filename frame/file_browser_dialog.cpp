/*
 * Gives the file dialogs their browsing and their reading of a typed name. Both classes work on
 * folder_, a host path, and patterns_; a change to either shows only after Refresh. Control
 * messages go from FileNameDialog to FileBrowserDialog and then to LogoDialog, each handling its
 * own and passing on the rest. A derived dialog calls TakeChosenFile when the user answers, and
 * stays open when that gives false.
 */
#include "frame/file_browser_dialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/frame_options.h"
#include "platform/dialog_view.h"
#include "platform/host_path.h"

namespace tav {
namespace {

// The window system's own file dialogs have it; none of our templates does.
constexpr int kNetworkButton = 1037;

bool HasWildcard(const ByteString& text) { return text.view().find_first_of("*?") != std::string_view::npos; }

ByteString Trimmed(ByteString text) {
  while (!text.empty() && text[0] == ' ') text = text.substr(1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void PlaceNetworkButton(platform::DialogView* view) {
  if (view == nullptr || !view->HasControl(kNetworkButton) || !view->HasControl(kIdNetworkPlaceholder)) return;
  view->MoveControl(kNetworkButton, view->ControlRect(kIdNetworkPlaceholder));
  const ByteString text = ProgramTexts().Text(kTextNetworkButton);
  if (!text.empty()) view->SetControlText(kNetworkButton, text);
}

bool IsHostDirectory(const std::string& hostPath) {
  std::error_code ec;
  // With the error code argument a path that cannot be examined answers false instead of throwing.
  return std::filesystem::is_directory(hostPath, ec);
}

size_t ExtensionDot(const ByteString& name) {
  const size_t slash = name.view().find_last_of("\\/");
  const size_t dot = name.view().find_last_of('.');
  // A dot before the last separator belongs to a folder: in A.B\PIC the dot is at 1 and the
  // separator at 3, so there is no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string::npos;
  return dot;
}

void AppendTypeExtension(ByteString& name, const ByteString& pattern) {
  // Only the third character is tested, so the pattern is expected to begin with "*.".
  const bool concrete = pattern.size() > 2 && pattern[2] != '*';
  if (ExtensionDot(name) != std::string::npos || !concrete) return;
  const size_t from = pattern.view().find('.');
  if (from == std::string_view::npos) return;
  // In "*.bmp;*.dib" the dot is at 1 and the semicolon at 5, so the four characters ".bmp" are
  // appended; without a semicolon the rest of the pattern is taken.
  const size_t to = pattern.view().find(';', from);
  name += pattern.substr(from, to == std::string_view::npos ? std::string::npos : to - from);
}

void FileBrowserDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  PlaceNetworkButton(View());
  View()->ClearItems(kIdDrives);
  // The host has a single root, so the drive list gets one fixed entry.
  View()->AddItem(kIdDrives, ByteString::Ascii("/"));
  View()->SetSelection(kIdDrives, 0);
}

void FileBrowserDialog::Refresh() {
  platform::DialogView* view = View();
  View()->SetFolderText(kIdCurrentFolder, ShownName(folder_));
  // Both lists are rebuilt, so an index read before Refresh no longer counts after it.
  view->ClearItems(kIdFolders);
  for (const ByteString& name : ListFolders(folder_)) view->AddItem(kIdFolders, name);
  view->ClearItems(kIdFiles);
  for (const ByteString& name : ListFiles(folder_, patterns_)) view->AddItem(kIdFiles, name);
}

void FileBrowserDialog::OpenFolder(const ByteString& name) {
  std::string next = name.view() == ".." ? NormalPath(folder_ + "/..") : HostPath(name, folder_);
  // folder_ changes only after this test, so a folder that has vanished leaves the dialog where it
  // was.
  if (!IsHostDirectory(next)) {
    Beep();
    return;
  }
  folder_ = NormalPath(next);
  Refresh();
}

bool FileBrowserDialog::OpenSelectedFolderOnEnter() {
  if (View()->focusWidget() != View()->Control(kIdFolders)) return false;
  const int selected = View()->Selection(kIdFolders);
  if (selected < 0) return false;
  // The answer is true even if OpenFolder only beeps: the key press is used up and must not close
  // the dialog.
  OpenFolder(View()->ItemText(kIdFolders, selected));
  return true;
}

void FileBrowserDialog::OnControl(int id, int notification) {
  if (id == kIdFolders && notification == platform::kLbnDblClk) {
    const int selected = View()->Selection(kIdFolders);
    if (selected >= 0) OpenFolder(View()->ItemText(kIdFolders, selected));
    return;
  }
  if (id == kIdOk && notification == platform::kBnClicked && OpenSelectedFolderOnEnter()) return;
  LogoDialog::OnControl(id, notification);
}

void FileNameDialog::ShowFileTypes(const ByteString& filter, int index) {
  types_ = ParseFileFilter(filter);
  // The list must never be empty, since the clamp and types_[typeIndex_] need an entry. With three
  // types an index of 9 becomes 2.
  if (types_.empty()) types_.push_back(FileType{ByteString::Ascii("*.*"), ByteString::Ascii("*.*")});
  typeIndex_ = std::clamp(index, 0, static_cast<int>(types_.size()) - 1);
  View()->ClearItems(kIdTypes);
  for (const FileType& type : types_) View()->AddItem(kIdTypes, type.description);
  View()->SetSelection(kIdTypes, typeIndex_);
  // Nothing is listed here; the set-up has to call Refresh afterwards.
  patterns_ = types_[typeIndex_].patterns;
}

void FileNameDialog::OnControl(int id, int notification) {
  platform::DialogView* view = View();
  if (id == kIdFiles && notification == platform::kLbnSelChange) {
    const int selected = view->Selection(kIdFiles);
    if (selected >= 0) SetItemText(kIdFileName, view->ItemText(kIdFiles, selected));
    return;
  }
  if (id == kIdFiles && notification == platform::kLbnDblClk) {
    Ok();
    return;
  }
  if (id == kIdTypes && notification == platform::kCbnSelChange) {
    // No selection gives a negative index, which the clamp turns into the first type.
    typeIndex_ = std::clamp(view->Selection(kIdTypes), 0, static_cast<int>(types_.size()) - 1);
    patterns_ = types_[typeIndex_].patterns;
    Refresh();
    TypeChanged();
    return;
  }
  FileBrowserDialog::OnControl(id, notification);
}

bool FileNameDialog::TakeChosenFile(ByteString* name, ByteString* typed) {
  if (OpenSelectedFolderOnEnter() || !TakeTypedName(name)) return false;
  // Copied before the extension is added, so a caller can tell a typed PIC from PIC.bmp.
  if (typed != nullptr) *typed = *name;
  // Uses the chosen type's patterns, not patterns_, which may hold a pattern the user typed.
  AppendTypeExtension(*name, TypePatterns());
  return true;
}

bool FileNameDialog::TakeTypedName(ByteString* fullName) {
  const ByteString typed = Trimmed(ItemText(kIdFileName));
  if (typed.empty()) return false;
  // Wildcards are looked for before the text is treated as a path. In each case that answers
  // false, fullName is left untouched.
  if (HasWildcard(typed)) {
    // A pattern lists by it; the name stays for the user to change.
    patterns_ = typed;
    Refresh();
    return false;
  }
  // Any name that is not an existing folder is accepted, whether or not such a file exists; that
  // check is left to the caller.
  const std::string host = HostPath(typed, folder_);
  if (IsHostDirectory(host)) {
    folder_ = NormalPath(host);
    SetItemText(kIdFileName, ByteString());
    Refresh();
    return false;
  }
  *fullName = DosName(host);
  return true;
}

}  // namespace tav
