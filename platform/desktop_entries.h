#pragma once
// DesktopMenus: the desktop's program menus as our programs see them. A menu group is a
// folder of the user's applications folder ($XDG_DATA_HOME/applications, by default
// ~/.local/share/applications), and an item of a group is a desktop entry file
// (freedesktop Desktop Entry format) in that folder, so the desktop's menus list it and
// start the program it names.
//
// Nothing a user typed is ever spliced into a command: an item is built from its parts,
// every value escaped by the Desktop Entry rules (each argument of Exec quoted, with its
// quoting characters and "%" escaped), and a value holding a control character, or a
// group or file name that could leave its folder, is refused. Entry files are saved
// safely (a new file renamed over the old one).
//
// Texts are UTF-8; paths are host paths.

#include <optional>
#include <string>
#include <vector>

namespace tav {

struct DesktopMenuItem {
  std::string title;                 // the item's name in the menu
  std::vector<std::string> command;  // the program and its arguments
  std::string icon;                  // a picture file's path, or empty: the program's own
};

// The applications folder for these environment values: XDG_DATA_HOME when it is an
// absolute path, else HOME's ".local/share"; empty when neither gives one.
std::string ApplicationsFolderFor(const char* xdgDataHome, const char* home);
std::string ApplicationsFolder();

// The text of the item's entry file; false when a value cannot be written (a control
// character, an empty title or command).
bool DesktopEntryText(const DesktopMenuItem& item, std::string* text);

// Whether the name can be a group's folder or an entry's file name: not empty, not "."
// or "..", no "/" and no control character.
bool IsMenuFileName(const std::string& name);

class DesktopMenus {
 public:
  // The menus of the applications folder (empty: ApplicationsFolder()).
  explicit DesktopMenus(std::string folder = std::string());

  // Makes the applications folder when it is missing; false when it cannot be had.
  bool Connect();
  bool Connected() const { return connected_; }
  void Disconnect() { connected_ = false; }

  // The groups: the folders of the applications folder (none hidden), in order of their
  // names without regard to case.
  std::vector<std::string> Groups() const;
  // The group's folder, made when it is missing; false when it cannot be.
  bool CreateGroup(const std::string& group);
  // Writes the item into the group as `fileBase`.desktop; false when a value is refused
  // or the file cannot be written.
  bool AddItem(const std::string& group, const std::string& fileBase, const DesktopMenuItem& item);

  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  bool connected_ = false;
};

}  // namespace tav
