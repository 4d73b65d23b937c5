#pragma once
// The editing commands of the main window: choosing tools and pen widths, the clipboard
// edits of the selection, and the transforms, which work on the selection while the
// selection tool is current and on the whole phase otherwise. The window's own commands
// (files, phases, options, undo) stay with the window; it hands every other number here.
//
// A command that needs a selection, given with the selection tool and nothing selected,
// shows P24 and does nothing else.

#include "platform/byte_string.h"

namespace tav::paint {

class ImageDocument;
class ZoomedView;
struct PaintBars;

// What the editing commands ask of the window they run in; the main window
// (imageeditor/app/paint_window) is the one that implements it.
class EditCommandWindow {
 public:
  // The views show the working phase again (`resize`: after its size changed).
  virtual void RefreshViews(bool resize) = 0;
  virtual void ShowImageSize() = 0;
  // The progress of a long operation (0..1000) in the status field.
  virtual void ShowProgress(int permille) = 0;
  virtual void ShowShapeSize(int width, int height) = 0;
  virtual void ShowColourSlots() = 0;
  virtual ZoomedView* Zoom() const = 0;
  virtual const PaintBars& Bars() const = 0;

 protected:
  ~EditCommandWindow() = default;
};

// Carries out the command; false for a number that is not an editing command.
bool RunEditCommand(EditCommandWindow& window, int command);
// Whether the command starts by going back to the pen (a selection is committed first).
bool StartsWithPenTool(int command);
// Commits a selection and makes the pen the tool.
void ResetToPenTool(ImageDocument& doc);
// Before a file is written under a name chosen for it: true for an empty name or a file
// that cannot be opened; otherwise the user is asked (P21 with the name) and Yes is true.
bool ConfirmReplaceFile(const ByteString& name);

}  // namespace tav::paint
