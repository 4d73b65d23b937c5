#pragma once
// How the frame reaches the memory window (the workspace browser with its item views and
// item editors), which lives above it. The workspace hands in its maker before the
// program starts; the main window makes the memory window while it is constructed and
// asks it only through the face below. Without a maker (the frame's own tests) there is
// no memory window: the face is null and every question answers as for a window that
// lists nothing and has no editor open.
//
// The debugger (a window of the frame, owned by the memory window) shows the line it
// stands on in the item view of the procedure; it calls the face to open, raise and
// repaint that view.
//
// The flags of the item editors (`EditorFlags`) are read by the main window and the speed
// bar: `EditorQuestionFlag` is set while an item editor's question or its wait for the
// image editor is open (the main window then refuses to close), `EditorStoringFlag` while
// an item editor stores its text as it closes, `ErrorReportFlag` while an item editor
// reports an error (the focus is not taken back meanwhile). While an editor stores or
// waits, a click on a speed button leaves the keyboard where it is.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

class LogoMainWindow;
class LogoWindow;

class MemoryWindowFace {
 public:
  virtual ~MemoryWindowFace() = default;

  // The window itself (a top-level frame window owned by the main window).
  virtual LogoWindow* Window() = 0;
  // Moves it to its standard place below the main window's bars.
  virtual void PlaceMemoryWindow() = 0;
  virtual int SelectedEntryCount() = 0;
  // The texts of the entries (kind character, name, blank, state character), in list
  // order, each with whether it is selected: what the workspace printout lists.
  struct EntryText {
    ByteString text;
    bool selected = false;
  };
  virtual std::vector<EntryText> EntryTexts() = 0;
  // An item editor of the window is the current one.
  virtual bool HasActiveEditor() = 0;
  // The current item editor edits an image in the image editor and its link is open.
  virtual bool ActiveEditorLinked() = 0;
  // Asks the current item editor to close (storing or dropping its text as the user
  // says); true when there is none left.
  virtual bool CloseActiveEditor() = 0;
  // The debugger: opens the procedure's view, brings it to the top (printing it again so
  // the line mark moves), repaints it.
  virtual void OpenProcedureView(const ByteString& name) = 0;
  virtual void BringProcedureViewToTop(const ByteString& name) = 0;
  virtual void RepaintProcedureView(const ByteString& name) = 0;
  // The views that show pictures, after the palette changed.
  virtual void RepaintPictureViews(bool now) = 0;
  // Gives the variable the value, opens its item editor and waits until no item editor
  // is open; true when the variable then holds another value than the one given.
  virtual bool EditValueInEditor(const ByteString& name, Value value) = 0;
  // A file editor among the main window's windows goes to a new top-left point with the
  // size it was made with (arranging the windows); false for any other window.
  virtual bool MoveFileWindow(LogoWindow* window, int x, int y) = 0;
};

// Makes the memory window over the main window with its caption; null when it cannot be
// made (the main window then cannot be made either).
using MemoryWindowMaker = MemoryWindowFace* (*)(LogoMainWindow* main, const ByteString& title);

void InstallMemoryWindowMaker(MemoryWindowMaker maker);
MemoryWindowMaker TheMemoryWindowMaker();

// The memory window's face while it exists; null before and after. The memory window
// sets it itself.
MemoryWindowFace* TheMemoryWindow();
void SetTheMemoryWindow(MemoryWindowFace* face);

// What the item editors are doing that others must know; the item editors own it. A test
// sets it back whole (`EditorFlags = EditorFlagsState{}`).
struct EditorFlagsState {
  bool EditorQuestionFlag = false;
  bool EditorStoringFlag = false;
  bool ErrorReportFlag = false;
};
extern EditorFlagsState EditorFlags;

}  // namespace tav
