#pragma once
// ItemEditWindow: the window in which one workspace item (a procedure, a variable's value
// or a property list) is edited as text and stored back into the workspace. It is the
// program's editor control with a caption naming the item, the menu EDIT_MENUD31 and the
// accelerators EDITCOMMANDSD. It belongs to an item view (workspace/item_view.h), which
// fills it with the item's printed text and hides while it is open; it is the memory
// window's active editor from its construction to its end.
//
// Storing reads the text with the interpreter's own reader (workspace/item_store.h): a
// procedure is defined again by the `to` reader, a variable gets the value read, a
// property list the list read. An error is reported over the memory window and leaves the
// editor open at the front, its text unchanged, the caret on the line the error was found
// on; the workspace keeps what it had.
//
// A variable whose value is an image is not edited as text: the editor is made external,
// an invisible window that stands for the edit in the image editor `tavpaint`
// (workspace/image_editor_link.h); storing then reads the image back from the file the
// image editor saved.
//
// Ends: store and close (F12, the minimise box, Yes to the question), discard and close
// (No, or a text that was not changed), or the framework's close (system reset, program
// end). Every editor that closes leaves its place to the next one.

#include <memory>
#include <string>

#include "frame/accelerator_table.h"
#include "frame/menu_model.h"
#include "workspace/item_editor_anchor.h"
#include "workspace/logo_proc_window.h"

namespace tav {

class ImageEditorLink;
class MenuBarView;

class ItemEditWindow : public LogoProcWindow {
 public:
  // Constructs and sets up the editor of the view's item; null when it could not be
  // made (for the external editor: the image editor did not start, error 773 set).
  static ItemEditWindow* CreateItemEditWindow(LogoWindow* pane, const ByteString& itemName, int width, int height,
                                              ItemEditorAnchor* view, bool external, const std::string& handedFile);
  ~ItemEditWindow() override;

  bool External() const { return external_; }
  bool Linked() const;
  ItemEditorAnchor* View() const { return view_; }
  void ForgetView() { view_ = nullptr; }
  uint8_t Kind() const { return kind_; }
  const ByteString& ItemName() const { return itemName_; }
  // The memory-list entry text of the item (without its state).
  const ByteString& EntryKey() const { return entryKey_; }
  // The image editor's window, raised to stay in front of the memory window.
  void RaisePartner();

  bool StoreEditedItem();
  bool StoreAndCloseItemEditor();
  // False when the user chose to stay.
  bool CloseItemEditorAsking();
  void DiscardAndCloseItemEditor();

  bool CanClose() override;
  bool CloseEditorsAsking() override;
  void CloseWindow() override;
  void ReportEditorError(uint16_t error) override;
  void CharTyped(uint8_t c) override;
  void LeftButtonDown(QPoint point, bool shift, bool control) override;
  void RightButtonDown() override;

  // Where the next editor opens: where the last one closed.
  static void InitItemWindowDefaults();

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  ItemEditWindow(LogoWindow* pane, const ByteString& itemName, int x, int y, int width, int height,
                 ItemEditorAnchor* view, bool external, const std::string& handedFile);
  bool SetupItemEditWindow();
  bool SetupExternal();
  void ButtonDown();
  void BackToEditor(int errorLine);
  void StayWithFocus();
  void NextWindow();
  void Destroy();

  ItemEditorAnchor* view_;
  LogoWindow* pane_;
  bool external_;
  uint8_t kind_;
  ByteString itemName_;
  ByteString entryKey_;
  std::string handedFile_;
  bool itemErased_ = false;
  bool setUp_ = false;
  bool closing_ = false;
  bool destroyed_ = false;
  MenuModel menu_;
  std::unique_ptr<MenuBarView> menuBar_;
  AcceleratorTable accelerators_;
  std::unique_ptr<ImageEditorLink> link_;
  std::unique_ptr<ModalLockList> disabledWindows_;
};

}  // namespace tav
