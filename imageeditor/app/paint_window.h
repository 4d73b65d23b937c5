#pragma once
// The editor's main window: a 640 x 480 window of fixed layout, with the menu bar of six
// pop-ups, five tool bars, the zoomed view and the real-size view; it reads the command
// line, owns the image's file name and kind and the caption, and receives every command.
//
// Layout (client pixels), fixed: main bar (0, 0, 631, 28); tool bar (350, 31, 281, 57);
// colour-slot bar (350, 362, 281, 50); status bar (0, 413, 631, 21); colour-cell bar
// (3, B + 3, 329, 371 - H) with H 296 for the extended palette and 321 otherwise and
// B = H + 38; zoomed view from (6, 34); real-size view (353, 100) of the phase's size
// and 2 more. Around the zoom area and the real-size area run two sunken frames.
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

#include "imageeditor/commands/command_table.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/commands/tool_bar_layout.h"
#include "imageeditor/tools/tool_engine.h"
#include "platform/backed_widget.h"
#include "platform/byte_string.h"
#include "platform/message_queue.h"

class QAction;
class QMenuBar;

namespace tav::paint {

class PaintConversation;
class PaintWindow;
class ZoomedView;

inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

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
                    public EditCommandWindow {
 public:
  PaintWindow();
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
  void Command(int command);

  const ByteString& FileName() const { return fileName_; }
  int FileKind() const { return fileKind_; }
  bool Linked() const { return linked_; }
  // The conversation of a linked start (none stand-alone); it stays after the link ended.
  PaintConversation* Conversation() const { return link_.get(); }
  const ByteString& CaptionText() const { return caption_; }
  int CommandLinePhase() const { return commandLinePhase_; }
  // The text of a tool-bar or status-bar field (224 size, 225 hot spot, 300 hint, 450
  // phase, 451 count).
  ByteString ItemText(int field) const;
  // Whether the menu offers the command.
  bool MenuItemEnabled(int command) const;

  // DocumentHooks.
  void ShowPhaseNumber(int phase) override;
  void ShowPhaseCount(int count) override;
  void ShowUndo(int textNumber, bool menuEnabled, bool buttonEnabled) override;
  void ShowHotSpot(int x, int y) override;
  void ShowMessage(const ByteString& text) override;

  // ToolHooks (the first and third also EditCommandWindow's).
  void ShowShapeSize(int width, int height) override;
  void SetSelectionCommands(bool enabled) override;
  void ShowColourSlots() override;
  void ToolChanged(int tool) override;
  void ShowPenWidth(int width) override;

  // EditCommandWindow: the command steps the command table shares with the window.
  void RefreshViews(bool resize) override;
  void ShowImageSize() override;
  const PaintBars& Bars() const override { return bars_; }
  // 1000 shows the hint again.
  void ShowProgress(int permille) override;
  ZoomedView* Zoom() const override { return zoom_; }
  // A click in the real-size view at client position `at`: the zoomed view scrolls there.
  void RealSizeClick(QPoint at);
  // Repaints the real-size view's pixels.
  void RepaintRealSize(const Damage& pixels);

  void ShowHint(int command, int cellValue = 0);
  void DrawClient(QPainter& painter, const QRect& area);
  void SetFileCaption(const ByteString& caption, const ByteString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenuBar();
  void ReadLinkedCommandLine(const std::vector<ByteString>& arguments);
  void ReadStandAloneCommandLine(const std::vector<ByteString>& arguments);
  void CloseWithoutSaving();
  void TryClose();
  // The close decision, linked or stand-alone: true when the window may go.
  bool CanCloseTavPaintWindow();
  void SaveAndReturn();
  void LinkEnded();
  void SaveCurrentFile();
  // The commands with the larger dialogs (dialog_commands.cpp).
  void SaveAsCommand();
  void OpenCommand(bool otherKinds);
  bool AskToKeepImage();
  void AfterImageRead();
  void PhaseListCommand();
  void TakePhaseListChoice();
  void AnimationCommand();
  void DesktopIconCommand();
  void TextToolCommand();
  void ScreenCaptureCommand();
  void PasteBmpCommand();
  bool AskToKeepChanges(int caption);
  void NewImage();
  void ApplyEditorOptions();
  void HotSpotCommand();

  void LayoutColorBar(bool reset);
  void SetItemText(int field, const ByteString& text);
  static bool PastePossible();
  void ShowPastePossible();

  QMenuBar* menuBar_ = nullptr;
  PaintClient* client_ = nullptr;
  ZoomedView* zoom_ = nullptr;
  PaintBars bars_;
  std::map<int, QAction*> actions_;
  std::map<int, ByteString> items_;
  ByteString fileName_;
  ByteString caption_;
  int fileKind_ = 0;
  int commandLinePhase_ = 0;
  bool linked_ = false;
  PaintHelp help_;
  std::unique_ptr<PaintConversation> link_;
  // Linked: the file the main program handed over, and the variable's name.
  ByteString handedFile_;
  ByteString itemName_;
  // Save and return: the close saves without asking.
  bool quit_ = false;
  bool closed_ = false;
  bool saveIncomplete_ = false;
  int zoomHeight_ = 321;  // H
  int zoomBottom_ = 359;  // B
  int lastHint_ = -2;
  int lastHintValue_ = 0;
};

}  // namespace tav::paint
