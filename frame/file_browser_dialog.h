#pragma once
// The part that every file dialog of the program shares: a current folder with its
// folders (a double click, or Enter while the folder list has the focus, opens one) and
// its files by the patterns of the chosen file type (kIdTypes), the file-name edit
// (kIdFileName) that a chosen file fills and that takes a typed name, a pattern ("*" or "?",
// which lists by it) or a folder (which opens). Names are the program's own form ("\"
// between folders); the dialog shows folders as the host has them.
//
// The roles of the controls are the common dialog's numbers, named in the templates
// (file_dialogs.dlg): kIdFileName, kIdFiles, kIdFolders, kIdCurrentFolder, kIdTypes,
// kIdDrives and their labels.

#include <string>
#include <vector>

#include "frame/dialog_control_ids.h"
#include "frame/file_listing.h"
#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

// Moves a common dialog's network button (1037) onto kIdNetworkPlaceholder and gives it
// text 12; our own dialogs have no network button, so nothing moves.
void PlaceNetworkButton(platform::DialogView* view);

// Whether the host folder exists.
bool IsHostDirectory(const std::string& hostPath);
// Where the extension's dot of the last component is, or npos.
size_t ExtensionDot(const ByteString& name);
// The extension of the type's first pattern (".bmp" of "*.bmp;*.dib") appended to a name
// that has none, unless the pattern names no concrete extension ("*.*").
void AppendTypeExtension(ByteString& name, const ByteString& patterns);

class FileBrowserDialog : public LogoDialog {
 public:
  FileBrowserDialog(LogoWindow* owner, const char* templateName, std::string folder)
      : LogoDialog(owner, templateName), folder_(std::move(folder)) {}

 protected:
  void SetupWindow() override;
  // Shows the folder, its folders and its files.
  void Refresh();
  void OpenFolder(const ByteString& name);
  // Enter in the folder list opens the selected folder instead of answering.
  bool OpenSelectedFolderOnEnter();
  void OnControl(int id, int notification) override;

  std::string folder_;
  ByteString patterns_ = ByteString::Ascii("*.*");
};

// A browser with file types and a file name: a file chosen in the list fills the name, a
// double click on it is OK.
class FileNameDialog : public FileBrowserDialog {
 public:
  using FileBrowserDialog::FileBrowserDialog;

 protected:
  // The types of the filter text (description, 0xFF, patterns, 0xFF, ...) into the
  // combo, the one of `index` chosen. Called from the set-up.
  void ShowFileTypes(const ByteString& filter, int index);
  int TypeIndex() const { return typeIndex_; }
  const ByteString& TypePatterns() const { return types_[typeIndex_].patterns; }
  // Another type was chosen (the files are listed by it already).
  virtual void TypeChanged() {}
  void OnControl(int id, int notification) override;
  // OK's look at the typed name: false when it was empty, a pattern or a folder (which
  // the dialog then shows); else true with its full name.
  bool TakeTypedName(ByteString* fullName);
  // The file chosen with Do it or OK: false when Enter opened the selected folder instead
  // or TakeTypedName refused the name; else true with the full name as typed (`typed`,
  // when asked for) and with the chosen type's extension where it has none (`name`).
  bool TakeChosenFile(ByteString* name, ByteString* typed = nullptr);

 private:
  std::vector<FileType> types_{FileType{ByteString::Ascii("*.*"), ByteString::Ascii("*.*")}};
  int typeIndex_ = 0;
};

}  // namespace tav
