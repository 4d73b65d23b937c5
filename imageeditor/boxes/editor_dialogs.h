#pragma once
// The editor's dialogs: their common base, the question and message boxes, the
// information and about boxes and the diagnostics of the raster objects (the options
// dialog is options_dialog's).
//
// Every dialog is grey, is built from one of the editor's templates (found by name),
// takes all its texts from the S and P tables, and runs modally: application-modal, its
// parent the main window, driven by the program's pump until it ends. Its handlers run
// from the message queue, never under a Qt handler. Escape and the window's close are a
// click of button 2. A dialog whose window cannot be made ends at once with 2, which
// every caller takes as Cancel or No.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/byte_string.h"
#include "platform/dialog_view.h"
#include "platform/memory_figures.h"
#include "platform/message_queue.h"

namespace tav::paint {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The window the editor's dialogs belong to (the main window).
void SetDialogParent(QWidget* parent);
QWidget* DialogParent();

class EditorDialog : public platform::MessageTarget {
 public:
  explicit EditorDialog(std::string_view templateName);
  ~EditorDialog() override;

  bool Create();
  platform::DialogView* View() const { return view_.get(); }
  bool Ended() const { return ended_; }
  int EndCode() const { return endCode_; }
  void EndDialog(int code);

  void SetItemText(int id, const ByteString& text);
  ByteString ItemText(int id, size_t maximum = 255) const;
  void SetCaption(const ByteString& caption);

  void HandleMessage(const platform::Message& message) override;

  // Called whenever a running dialog waits for the user (tests fill fields and press
  // buttons through it).
  using Driver = std::function<void(EditorDialog& dialog)>;
  static void SetDriver(Driver driver);
  static const Driver& CurrentDriver();
  const std::string& TemplateName() const { return templateName_; }
  // Presses a button as a click would.
  void Press(int id) { OnControl(id, platform::kBnClicked); }

 protected:
  virtual void SetupWindow() {}
  virtual void OnControl(int id, int notification);
  // OK's check: false keeps the dialog open.
  virtual bool CanClose() { return true; }

 private:
  std::string templateName_;
  std::unique_ptr<platform::DialogView> view_;
  bool ended_ = false;
  int endCode_ = kIdCancel;
};

// Runs the dialog modally and destroys it: its end code (2 when it could not be made).
int ExecEditorDialog(EditorDialog* dialog);

// What steps aside while any dialog is open: called with false when the first dialog
// opens and with true when the last one has ended. The palette window installs itself
// here when it is made; until then nothing steps aside.
using DialogsOpenHook = void (*)(bool show);
void SetDialogsOpenHook(DialogsOpenHook hook);

int AskYesNoCancel(const ByteString& caption, const ByteString& text);
int AskYesNo(const ByteString& caption, const ByteString& text);
void ShowMessage(const ByteString& text);
void ShowMessageCaption(const ByteString& caption, const ByteString& text);
void RunInfoDialog(int captionNumber, int textNumber);
void AboutBox();

// The diagnostics of the program's raster objects, as one text.
ByteString GdiInfoText(unsigned bitmaps, unsigned contexts, unsigned brushes, unsigned pens, unsigned palettes,
                       unsigned normal, unsigned freeEntries, unsigned other, unsigned freePercent);

// The memory that pictures are made from (platform/memory_figures.h). Tests put in
// figures of their own; an empty probe reads the real ones.
using MemoryProbe = std::function<platform::MemoryFigures()>;
void SetMemoryProbe(MemoryProbe probe);

// Whether memory for pictures runs low; when it does, P44 has been shown. The image
// readers ask before they make the bitmaps of what they read. Figures that cannot be read
// say nothing of the memory, so they never stop a read.
bool GdiResourcesLow();

// The diagnostics box: the bitmaps and device contexts that exist, and the share of the
// memory for pictures still free. Pens, brushes and palettes are values of the raster
// engine, never objects the program holds, and there is no object heap whose entries
// could be counted: those figures are 0. Nothing is shown when the memory figures cannot
// be read.
void ShowGdiInfo();

}  // namespace tav::paint
