#pragma once
// What the commands ask of the window they run in: the views shown again, the status
// line's fields, the caption, the colour bar and the window's own steps (its close, the
// save and return). The main window (imageeditor/app/paint_window) implements it; the
// base asks nothing, so that a test runs commands on a session without any window.

#include <QPoint>

#include "imageeditor/boxes/paint_help.h"
#include "platform/byte_string.h"

class QWidget;

namespace tav::paint {

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;

  // The views show the working phase again (`resize`: after its size changed).
  virtual void RefreshViews(bool resize) {}
  virtual void ShowImageSize() {}
  // The progress of a long operation (0..1000) in the status field; 1000 shows the hint
  // again.
  virtual void ShowProgress(int permille) {}
  virtual void ShowShapeSize(int width, int height) {}
  virtual void ShowColourSlots() {}
  // The colour-cell bar draws the cell of that index again, or the cells of the
  // palette's page.
  virtual void RefreshColourCell(int cell) {}
  // The colour-cell bar's cell clicked last, and whether Ctrl was held as the click ended.
  virtual int ClickedColourCell() const { return 0; }
  virtual bool ClickedWithControl() const { return false; }
  // The colour bar is laid out again for the settings (`resize`: the zoomed view too).
  virtual void LayOutColourBar(bool resize) {}
  // The cell of the zoomed view's top-left corner; (0, 0) without a view.
  virtual QPoint ZoomOrigin() const { return QPoint(); }
  // The pointer onto the hot spot's cell.
  virtual void CursorToHotSpot() {}
  // The views step aside while the phase list runs over them, and come back.
  virtual void ShowViews(bool shown) {}

  // The caption (and, stand-alone, the file's name): the program's name, then the
  // caption or the file's shown name.
  virtual void SetFileCaption(const ByteString& caption, const ByteString& name) {}
  // The window the editor's windows and the help belong to (null: none).
  virtual QWidget* Widget() { return nullptr; }
  // The help file the window chose.
  virtual const PaintHelp& Help() const { return noHelp_; }
  // The window closes when it may (the close decision asks, saves or drops the image).
  virtual void Close() {}
  // Save and return: the image is saved without a question and the window closes.
  virtual void SaveAndReturn() {}

 private:
  PaintHelp noHelp_;
};

}  // namespace tav::paint
