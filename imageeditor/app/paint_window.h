#pragma once
// The editor's main window: a 640 x 480 window of fixed layout (views/window_layout.h),
// with the menu bar of six pop-ups, five tool bars, the zoomed view and the real-size
// view; it reads the command line, owns the caption and the link, and receives every
// command, which it runs on its session through the command table.
//
// Command line, stand-alone: [file [phase]]; a file without extension is an .lgw file.
// Linked (the main program's item editor): -x file id item [phase], where the file must
// be a regular file of this user in the private runtime folder; any other linked start
// closes the window without a message.
//
// Caption: the program's name (P9) alone for a new image; followed by " - " and the
// file's name once the image was read from or saved to a file.

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/commands/command_bars.h"
#include "imageeditor/commands/command_window.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/views/window_layout.h"
#include "platform/backed_widget.h"
#include "platform/byte_string.h"
#include "platform/message_queue.h"

class QAction;
class QMenuBar;

namespace tav::paint {

class PaintConversation;
class PaintWindow;
class ZoomedView;

// The window's client area: the panes and their frames, drawn into the backing image.
class PaintClient : public platform::BackedWidget {
 public:
  explicit PaintClient(PaintWindow* window);

 protected:
  void PaintArea(const QRect& area) override;
  QRgb FillColour() const override { return 0xFFC0C0C0; }
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PaintWindow* window_;
};

class PaintWindow : public QWidget,
                    public platform::MessageTarget,
                    public DocumentHooks,
                    public ToolHooks,
                    public CommandWindow {
 public:
  // The window of the session, which it reads its settings into.
  explicit PaintWindow(PaintSession& session);
  ~PaintWindow() override;

  // Set-up: the command line, the menus, the colour slots and the first phase.
  void Setup(const std::vector<ByteString>& arguments);
  // The window has been closed (or closes itself as soon as it can).
  bool Closed() const { return closed_; }
  // Writes the settings file as the window goes, saying so when it could not be written;
  // the program calls it once, after the window closed and before it is destroyed, so
  // that the message has a live program to show in.
  void WriteSettingsAtEnd();

  void HandleMessage(const platform::Message& message) override;
  // Runs the command on the session (what the window's queue does with a posted one).
  void Command(int command);

  PaintSession& Session() const { return session_; }
  const ByteString& FileName() const { return session_.file.name; }
  int FileKind() const { return session_.file.kind; }
  bool Linked() const { return session_.file.linked; }
  // The conversation of a linked start (none stand-alone); it stays after the link ended.
  PaintConversation* Conversation() const { return link_.get(); }
  const ByteString& CaptionText() const { return caption_; }
  int CommandLinePhase() const { return commandLinePhase_; }
  // The text of a tool-bar or status-bar field (PaintField).
  ByteString ItemText(int field) const;
  // Whether the menu offers the command.
  bool MenuItemEnabled(int command) const;
  const PaintBars& Bars() const { return bars_; }
  ZoomedView* Zoom() const { return zoom_; }

  // DocumentHooks.
  void ShowPhaseNumber(int phase) override;
  void ShowPhaseCount(int count) override;
  void ShowUndo(int textNumber, bool menuEnabled, bool buttonEnabled) override;
  void ShowHotSpot(int x, int y) override;
  void ShowMessage(const ByteString& text) override;

  // ToolHooks (the first and third also CommandWindow's).
  void ShowShapeSize(int width, int height) override;
  void SetSelectionCommands(bool enabled) override;
  void ShowColourSlots() override;
  void ToolChanged(int tool) override;
  void ShowPenWidth(int width) override;

  // CommandWindow: what the commands ask of the window.
  void RefreshViews(bool resize) override;
  void ShowImageSize() override;
  // 1000 shows the hint again.
  void ShowProgress(int permille) override;
  void RefreshColourCell(int cell) override;
  int ClickedColourCell() const override;
  bool ClickedWithControl() const override;
  void LayOutColourBar(bool resize) override;
  QPoint ZoomOrigin() const override;
  void CursorToHotSpot() override;
  void ShowViews(bool shown) override;
  void SetFileCaption(const ByteString& caption, const ByteString& name) override;
  QWidget* Widget() override { return this; }
  const PaintHelp& Help() const override { return help_; }
  void Close() override;
  void SaveAndReturn() override;

  // A click in the real-size view at client position `at`: the zoomed view scrolls there.
  void RealSizeClick(QPoint at);
  // Repaints the real-size view's pixels.
  void RepaintRealSize(const Damage& pixels);

  void ShowHint(int command, int cellValue = 0);
  void DrawClient(QPainter& painter, const QRect& area);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenuBar();
  void ReadLinkedCommandLine(const std::vector<ByteString>& arguments);
  void ReadStandAloneCommandLine(const std::vector<ByteString>& arguments);
  void CloseWithoutSaving();
  // The close decision, linked or stand-alone: true when the window may go.
  bool CanCloseTavPaintWindow();
  void LinkEnded();

  void LayoutColorBar(bool reset);
  void SetItemText(int field, const ByteString& text);
  static bool PastePossible();
  void ShowPastePossible();

  PaintSession& session_;
  QMenuBar* menuBar_ = nullptr;
  PaintClient* client_ = nullptr;
  ZoomedView* zoom_ = nullptr;
  PaintBars bars_;
  std::map<int, QAction*> actions_;
  std::map<int, ByteString> items_;
  ByteString caption_;
  int commandLinePhase_ = 0;
  PaintHelp help_;
  // The image folder, the settings' default folder (the one F3 opens at first).
  std::string imageFolder_;
  std::unique_ptr<PaintConversation> link_;
  // Linked: the file the main program handed over, and the variable's name.
  ByteString handedFile_;
  ByteString itemName_;
  // Save and return: the close saves without asking.
  bool quit_ = false;
  bool closed_ = false;
  int zoomHeight_ = kZoomHeight;
  int zoomBottom_ = ZoomBottom(kZoomHeight);
  int lastHint_ = -2;
  int lastHintValue_ = 0;
};

}  // namespace tav::paint
