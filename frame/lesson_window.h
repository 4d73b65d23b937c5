#pragma once
// ProblemWindow: the window of one lesson (window class "TUwindow"), beside the main
// window and owned by it. It shows the lesson file's body in the fixed font, wrapped at
// the window's width, with its pictures (frame/lesson_text.h), and scrolls it by lines.
//
// The window keeps no copy of the text: every paint reads the file again, so a lesson
// saved meanwhile (in the file editor) shows anew at the next paint, and a file that has
// gone paints nothing. Its geometry comes from the file's header, or from the caller
// (`loadproblem` with a layout), and a left or top of kCascadePlace takes the next
// cascade position (frame/cascade_positions.h).
//
// Keys: Page Up, Page Down, Home, End and the arrows Up and Down scroll; while it is
// active its accelerators are current: Ctrl+F6 and Alt+F6 the next window (920), Ctrl+F4
// closes it (24340). Minimising closes it too. A closed lesson window is destroyed at the
// next drain of the queue, never inside its own handler. Text typed into it (a user
// button's instructions while it is active) goes on to its owner, the main window.

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/cascade_positions.h"
#include "frame/lesson_text.h"
#include "frame/logo_window.h"
#include "frame/system_menu.h"
#include "platform/byte_string.h"

class QScrollBar;

namespace tav {

class LessonView;

// A layout that replaces the header's: columns and rows 0 take the defaults, left and
// top kCascadePlace the next cascade position.
struct LessonGeometry {
  int left = kCascadePlace, top = kCascadePlace, columns = 0, rows = 0;
  uint8_t flags = 0;  // bit 0: fixed (no Move), bit 1: no sizing border
};

class ProblemWindow : public LogoFrameWindow {
 public:
  // Reads the header and makes the window, not yet shown; null when the file cannot be
  // opened.
  static ProblemWindow* Create(LogoWindow* parent, const ByteString& fileName, const LessonGeometry* given);
  ~ProblemWindow() override;

  const ByteString& FileName() const { return fileName_; }
  ByteString Caption() const;
  bool Fixed() const { return fixed_; }
  bool NoSizingBorder() const { return noSizing_; }
  bool HasSizingBorder() const override { return true; }
  // Closed, and waiting to be destroyed.
  bool Closing() const { return closing_; }
  // The outer rectangle as the header or the layout asked for it.
  QRect OuterRect() const;
  const SystemMenu& SysMenu() const { return systemMenu_; }

  // Moves the window's outer rectangle to the point.
  void MoveTo(QPoint outerTopLeft);
  // Shows the window (restored when minimised), activated or not.
  void Show(bool activate);
  // Scroll state in lines, for the scroll bar and the tests.
  int ScrollPosition() const { return vpos_; }
  int ScrollMaximum() const { return vmax_; }
  int DocumentLines() const { return documentLines_; }
  bool ScrollBarShown() const { return barShown_; }

  // The paint code of the client (interpreter context).
  void Paint(const QRect& area);
  void CloseWindow() override;

 protected:
  void OnCommand(int id) override;
  void OnSysCommand(int command) override;
  void OnMessage(const platform::Message& message) override;

 private:
  // The scroll bar over the lesson's lines; false when it came or went, which changes
  // the client's width and paints the window again.
  bool FitScrollBar(int documentLines);
  ProblemWindow(LogoWindow* parent, const ByteString& fileName);
  void BuildWidgets(const ByteString& caption, QRect outer);
  void Scroll(int code, int thumb);
  void ScrollTo(int position);
  void KeyDown(uint8_t virtualKey, bool shift, bool control, bool alt);
  void NextWindow();
  void Activated();

  ByteString fileName_;
  FontCell cell_;
  int vpos_ = 0, vmax_ = 0;
  int clientColumns_ = 0, clientLines_ = 0;
  int documentLines_ = 0;
  bool barShown_ = false;
  bool noSizing_ = false, fixed_ = false;
  int frameWidth_ = 0, frameHeight_ = 0;
  QRect outer_;
  SystemMenu systemMenu_;
  QWidget* frame_ = nullptr;
  LessonView* view_ = nullptr;
  QScrollBar* bar_ = nullptr;
  bool closing_ = false;
};

// Up to `limit` bytes of the lesson file; false when it cannot be opened or read. Only
// plain files are opened, so nothing ever waits on one.
bool ReadLessonBytes(const ByteString& fileName, size_t limit, std::string* bytes);
inline constexpr size_t kLessonByteLimit = 1 << 20;

// The lesson window of the file (names compared without regard to case), or null.
ProblemWindow* FindProblemWindow(LogoWindow* owner, const ByteString& fileName);
// Closes every lesson window of the owner.
void CloseProblemWindows(LogoWindow* owner);

}  // namespace tav
