#pragma once
// LogoFileWindow: the editor of a text file, normally Logo source (".lgo"), in a
// top-level window of its own that belongs to the main window. It is the editor control
// with a file name, the menu EDIT_MENU31 and the accelerators EDITCOMMANDS: new, open,
// save, save as and close with a question before unsaved changes are lost, help on the
// word at the caret, the next window, and Run, which hands the selection (or the whole
// text) to the interpreter as if it were typed.
//
// Files are read in pieces of 1024 bytes; a file holding a byte other than TAB, LF, CR
// and 32..255 is no text and is refused (error 1050); a TAB becomes a blank. Saving
// writes the text without the line break after its last line into a new file that then
// takes the old one's place, so a failed write (error 282) leaves the old file whole, the
// text modified and the name unchanged.

#include <memory>

#include "frame/accelerator_table.h"
#include "frame/menu_model.h"
#include "workspace/logo_proc_window.h"

namespace tav {

class MenuBarView;

class LogoFileWindow : public LogoProcWindow {
 public:
  // The window on the file (a full name in the program's form), or an untitled one for an
  // empty name; null when it could not be opened.
  static LogoFileWindow* OpenFileWindow(LogoWindow* parent, const ByteString& fileName);
  ~LogoFileWindow() override;

  const ByteString& FileName() const { return fileName_; }
  bool Untitled() const { return untitled_; }
  // Moves the window with the size it was made with (the main window's cascading).
  void MoveFileWindow(int x, int y);

  bool LoadFile();
  bool WriteFile();
  bool SaveFile();
  bool SaveFileAs();
  void OpenFile();
  // True when nothing is lost: not modified, saved, or given up by the user.
  bool AskSaveFile();
  void SetFileName(const ByteString& name);
  // Run: the selection or the whole text becomes the interpreter's input.
  void RunAsInput();

  bool CanClose() override;
  bool CloseEditorsAsking() override;
  void CloseWindow() override;
  void ReportEditorError(uint16_t error) override;

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  LogoFileWindow(LogoWindow* parent, const ByteString& fileName, int x, int y, int width, int height);
  bool SetupFileWindow();
  void ReportFileError(uint16_t error);
  void NewFile();
  void ActivateNextWindow();

  ByteString fileName_;
  bool untitled_ = true;
  bool loading_ = false;
  bool forceClose_ = false;
  int width_ = 0, height_ = 0;
  MenuModel menu_;
  std::unique_ptr<MenuBarView> menuBar_;
  AcceleratorTable accelerators_;
};

// `editfile`: a file editor over the main window.
void OpenFileWindow(const ByteString& fileName);
// The name the file editor proposes when `editfile` is given the empty list: the file of
// the last editor that opened or saved one.
ByteString DefaultFileName();

}  // namespace tav
