#pragma once
// The box editor: a small editor window laid exactly over a turtle box, in which the
// user changes the value of the variable the box shows. EditTurtleBox opens it, hides the
// box turtle, lets messages through until the editor closes, and shows the turtle again;
// on closing the text is read back by the rules of the box's kind and given to the
// variable (core/services/turtle_box_services.h):
//
//   kind  Enter           first line shown   read back as
//   0     new line        the box's offset   one word, inner blanks kept
//   1     new line        the box's offset   Logo data
//   2     beep            0                  words and bracketed lists
//   3     close, store    0                  one word
//   4, 5  new line        the box's offset   a list with one list per line
//   6     close, store    0, all selected    one word (a slider)
//
// For the kinds but 4 and 5 an empty result is the empty word and a one-item result that
// item. Esc closes without storing; F12 and minimising close and store; a text the reader
// refuses is reported with the box's name and leaves the editor open. While it is open
// every other window of the program is disabled.

#include "core/heap/value.h"
#include "frame/accelerator_table.h"
#include "workspace/logo_proc_window.h"

namespace tav {

struct BoxLayout;

// Opens the editor over the turtle's box showing the variable of the record; true when
// the edited text was stored.
bool EditTurtleBox(Value record, Value turtle);

// Reads a box's text back by its kind; null with the error set when the reader refuses
// it. Allocates.
Value ReadBoxText(const ByteString& text, uint8_t kind);

class BoxEditWindow : public LogoProcWindow {
 public:
  BoxEditWindow(LogoWindow* parent, const ByteString& title, int x, int y, int width, int height,
                const BoxLayout& layout);
  ~BoxEditWindow() override;

  // Fills the text; false when it could not be (the window does not open).
  bool SetupBoxWindow();
  bool StoreText();
  bool CanClose() override;
  bool CloseEditorsAsking() override;
  void CloseWindow() override;
  void CharTyped(uint8_t c) override;
  void ReportEditorError(uint16_t error) override;

  static bool Open();
  static bool Stored();

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  ByteString boxName_;
  ByteString text_;
  uint8_t kind_;
  bool loading_ = false;
  bool cancelled_ = false;
  AcceleratorTable accelerators_;
  std::unique_ptr<ModalLockList> disabledWindows_;
};

}  // namespace tav
