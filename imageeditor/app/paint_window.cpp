#include "imageeditor/app/paint_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMimeData>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>

#include "imageeditor/art/paint_art.h"
#include "imageeditor/art/tool_cursors.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/commands/command_table.h"
#include "imageeditor/commands/file_commands.h"
#include "imageeditor/commands/paint_menus.h"
#include "imageeditor/commands/status_hints.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/files/settings_file.h"
#include "imageeditor/link/conversation.h"
#include "imageeditor/link/linked_start.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/views/hint_areas.h"
#include "imageeditor/views/zoomed_view.h"
#include "platform/beep.h"
#include "platform/clipboard_data.h"
#include "platform/host_path.h"
#include "platform/key_translation.h"
#include "platform/program_folders.h"
#include "platform/shipped_files.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr uint32_t kHintMessage = platform::kWmUser + 1;
constexpr uint32_t kClipboardChanged = platform::kWmUser + 2;
constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kDarkGrey = 0xFF808080;

QString QtText(const ByteString& text) { return ToQString(text); }

// The image folder: the work folder's (program_folders.h), with the folder name of P1, as
// a host path. When the work folder is the user's data folder (the program folder is an
// installed one, or may not be written), the folder is made there and given the shapes
// of the program folder's that it lacks, as the main program does at its start.
std::string ImageFolderPath() {
  ByteString name = P(kMessageImageFolder);
  while (!name.empty() && name.back() == '\\') name.pop_back();
  const std::string program = ProgramFolderPath(), work = StartWorkFolderPath();
  const std::string folder = "/" + ToUtf8(name);
  if (work.empty() || work == program) return program + folder;
  if (MakeFolders(work + folder)) CopyMissingFiles(program + folder, work + folder);
  return work + folder;
}

// A raised grey pane: white on the top and left, dark grey on the right and bottom.
void DrawPane(QPainter& p, const QRect& pane) {
  p.fillRect(pane, QColor::fromRgb(kGrey));
  p.setPen(QColor::fromRgb(0xFFFFFFFF));
  p.drawLine(pane.left(), pane.top(), pane.right(), pane.top());
  p.drawLine(pane.left(), pane.top(), pane.left(), pane.bottom());
  p.setPen(QColor::fromRgb(kDarkGrey));
  p.drawLine(pane.right(), pane.top() + 1, pane.right(), pane.bottom());
  p.drawLine(pane.left() + 1, pane.bottom(), pane.right(), pane.bottom());
}

// A frame of one-pixel lines around an area (its edges included): white top and left,
// dark grey right and bottom.
void DrawFrame(QPainter& p, const QRect& area) {
  p.setPen(QColor::fromRgb(0xFFFFFFFF));
  p.drawLine(area.left(), area.top(), area.right(), area.top());
  p.drawLine(area.left(), area.top(), area.left(), area.bottom());
  p.setPen(QColor::fromRgb(kDarkGrey));
  p.drawLine(area.right(), area.top(), area.right(), area.bottom());
  p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

QFont PaneFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// A whole number of the command line; 0 when it is none.
int NumberArgument(const std::vector<ByteString>& arguments, size_t i) {
  int32_t value = 0;
  if (i >= arguments.size() || !ReadWholeNumber(arguments[i], INT_MIN, INT_MAX, &value)) return 0;
  return value;
}

// The palette window marks the colour of the pixel under the cursor; a transparent pixel
// (or none) marks nothing.
void ShowPixelInPalette(const WorkingPhase& phase, int x, int y) {
  if (!PaletteWindowOpen() || !phase.colour || !phase.colour->Contains(x, y)) return;
  if (MaskBitAt(phase.mask.get(), x, y)) return;
  ShowColorInPalette(ColourOfPixel(phase.colour->ColourRow(y)[x]));
}

}  // namespace

PaintClient::PaintClient(PaintWindow* window) : BackedWidget(window), window_(window) {
  setFixedSize(kClientWidth, kClientHeight);
  setMouseTracking(true);
}

void PaintClient::PaintArea(const QRect& area) {
  QPainter painter(&Backing());
  painter.setClipRect(area);
  window_->DrawClient(painter, area);
}

void PaintClient::mouseMoveEvent(QMouseEvent* event) {
  const PaintSession& session = window_->Session();
  const WorkingPhase& w = session.document.work;
  const QPoint at = event->position().toPoint();
  const bool overPhase = QRect(kRealSizeFrameAt, QSize(w.width + 2, w.height + 2)).contains(at);
  const bool inView = session.settings.zoom && overPhase;
  // Over the real-size phase the status line says what a click there does; between the
  // zoomed view's scroll bars, that the picture is only in the cells.
  const bool corner = window_->Zoom()->CornerContains(at);
  platform::PostMessage(window_, kHintMessage,
                        overPhase ? kHintAreaRealSize : corner ? kHintAreaOutsideImage : kHintAreaNone);
  // The corner cursor where a click scrolls the zoomed view.
  if (inView && window_->Zoom()->Scrolled()) setCursor(CursorOf(ToolCursor::Corner));
  else unsetCursor();
  BackedWidget::mouseMoveEvent(event);
}

void PaintClient::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) window_->RealSizeClick(event->position().toPoint());
  BackedWidget::mouseReleaseEvent(event);
}

PaintWindow::PaintWindow(PaintSession& session) : session_(session) {
  imageFolder_ = ImageFolderPath();
  ReadSettings(SettingsFilePath(), imageFolder_, session_.settings, session_.colours);
  help_ = ChooseHelpFile(ProgramFolderPath());
  SetEditorHelp(this, help_);
  setWindowTitle(QtText(P(kMessageProgramName)));
  setWindowIcon(QIcon(QPixmap::fromImage(EditorIcon(32))));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  client_ = new PaintClient(this);
  layout->addWidget(client_);
  zoom_ = new ZoomedView(client_, session_);
  zoom_->onPixelsChanged = [this](const Damage& pixels) { RepaintRealSize(pixels); };
  zoom_->onPointer = [this](int x, int y) {
    ShowPixelInPalette(session_.document.work, x, y);
    SetItemText(kFieldPosition, PositionText(x, y));
  };
  // Through the queue, in order with the hints of the rest of the window.
  zoom_->onHint = [this](int area) { platform::PostMessage(this, kHintMessage, area); };
  zoom_->onOriginChanged = [this] { client_->Invalidate(kRealSizeArea); };
  session_.tools.SetHooks(this);
  bars_ = MakeToolBars(client_, session_.colours, false);
  for (int i = 0; i < 5; ++i) {
    ToolBar* bar = bars_.Of(i);
    bar->onCommand = [this](int command) { platform::PostMessage(this, platform::kWmCommand, command); };
    bar->onHint = [this](int command, int value) { platform::PostMessage(this, kHintMessage, command, value); };
    // A double click beside the buttons: the main bar opens the options; the colour
    // cells' bar would open the palette window.
    bar->onDoubleClick = [this, i] {
      if (i == 0) platform::PostMessage(this, platform::kWmCommand, kPaintBarOptions);
      else platform::SystemBeep();
    };
  }
  LayoutColorBar(false);
  ImageDocument& doc = session_.document;
  doc.SetHooks(this);
  doc.work = WorkingPhase();
  doc.work.width = doc.work.height = kNewImageSide;
  qApp->installEventFilter(this);
  // The clipboard's changes come through the queue: paste is offered while it holds an
  // image or a picture.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   [this] { platform::PostMessage(this, kClipboardChanged); });
}

bool PaintWindow::PastePossible() { return ClipboardHasImage(); }

void PaintWindow::ShowPastePossible() {
  auto it = actions_.find(kPaintPaste);
  if (it != actions_.end()) it->second->setEnabled(PastePossible());
}

PaintWindow::~PaintWindow() {
  qApp->removeEventFilter(this);
  session_.document.SetHooks(nullptr);
  session_.tools.SetHooks(nullptr);
  session_.colours.stack.Check("Main.Done");
  session_.colours.left.pattern.reset();
  session_.colours.right.pattern.reset();
}

void PaintWindow::WriteSettingsAtEnd() {
  const std::string path = SettingsFilePath();
  // With no configuration folder there is nowhere to keep them, and nothing to say.
  if (!path.empty() && !WriteSettings(path, imageFolder_, CurrentFolderPath(), session_.settings))
    ShowMessage(P(kMessageCannotSaveSettings));
}

void PaintWindow::Setup(const std::vector<ByteString>& arguments) {
  ImageDocument& doc = session_.document;
  ColourModel& colours = session_.colours;
  FreePhaseTable(doc.image);
  doc.current = 0;
  commandLinePhase_ = 0;
  session_.file.linked = false;
  doc.phaseLimit = kPhaseCapacity;
  doc.shape = ShapeNameState();
  SetFileCaption(ByteString(), ByteString());
  // The colour slots before anything is read: a new phase is painted with the right one.
  for (ColorSlot* slot : {&colours.left, &colours.right}) slot->pattern = Bitmap::MakeColour(8, 8);
  colours.SelectColor(colours.left, 0);
  colours.SelectColor(colours.right, -1);
  if (!arguments.empty() && (arguments[0] == ByteString::Ascii("-x") || arguments[0] == ByteString::Ascii("-X")))
    ReadLinkedCommandLine(arguments);
  else
    ReadStandAloneCommandLine(arguments);
  if (closed_) return;
  if (session_.file.linked) FillMainBar(*bars_.main, true);
  ShowColourSlots();
  session_.tools.SetTool(doc, kToolPen);
  if (doc.image.count > 1 && commandLinePhase_ > 0) doc.GoToPhase(std::min(commandLinePhase_, doc.image.count));
  // A many-phase image named without a phase starts with its phase list: the user picks
  // the phase to work on, and a Cancel there means the editor is not wanted after all.
  bool keptOnCancel = false;
  if (doc.image.count > 1 && commandLinePhase_ <= 0) {
    doc.StorePhase();
    if (!RunPhaseListDialog(doc, &keptOnCancel)) return CloseWithoutSaving();
    TakePhaseListChoice(doc);
  }
  BuildMenuBar();
  if (doc.image.count == 0) {
    doc.work.width = doc.work.height = kNewImageSide;
    doc.NewImage(kNewImageSide, kNewImageSide);
  }
  ShowPhaseCount(doc.image.count);
  ShowPhaseNumber(doc.current);
  doc.ShowHotSpotText();
  ShowImageSize();
  ShowUndo(kDialogUndo, doc.UndoEnabled(), doc.UndoEnabled());
  RefreshViews(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - kWindowWidth) / 2, s.y() + (s.height() - kWindowHeight) / 2);
  }
  show();
  activateWindow();
  ShowHint(kHintAreaNone);
  // Yes to keeping the list's changes on its Cancel: they are saved (or handed back) at once.
  if (keptOnCancel) Command(kPaintSaveAndReturn);
}

void PaintWindow::BuildMenuBar() {
  menuBar_->clear();
  actions_.clear();
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar_->addMenu(QtText(R(popup.title)));
    for (const MenuEntry& item : popup.items) {
      if (item.text == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QtText(R(item.text)));
      const int command = item.command;
      actions_[command] = action;
      QObject::connect(action, &QAction::triggered, this,
                       [this, command] { platform::PostMessage(this, platform::kWmCommand, command); });
      QObject::connect(action, &QAction::hovered, this,
                       [this, command] { platform::PostMessage(this, kHintMessage, command); });
    }
  }
  ShowPastePossible();
  SetSelectionCommands(!session_.tools.Selection().Empty());
  const ImageDocument& doc = session_.document;
  ShowUndo(doc.UndoTextNumber(), doc.UndoEnabled(), doc.UndoEnabled());
}

void PaintWindow::ReadLinkedCommandLine(const std::vector<ByteString>& arguments) {
  LinkedArguments start;
  if (!ReadLinkedArguments(arguments, &start)) return CloseWithoutSaving();
  commandLinePhase_ = start.phase;
  ImageDocument& doc = session_.document;
  doc.phaseLimit = kLinkedPhaseLimit;
  if (!IsEmptyFile(start.file) && !LoadLgwFile(doc, start.file, false, false)) return CloseWithoutSaving();
  link_ = std::make_unique<PaintConversation>();
  link_->closeCommand = [this](int code) {
    link_->pendingClose = code;
    platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
  };
  link_->ended = [this] { LinkEnded(); };
  if (!link_->Open(start.rendezvous, static_cast<uint32_t>(winId()), ExpectedMainProgram())) return CloseWithoutSaving();
  session_.file.linked = true;
  handedFile_ = start.file;
  itemName_ = start.item;
  SetFileCaption(itemName_, ByteString());
}

// The main program went: the image stays, as a new image of no name.
void PaintWindow::LinkEnded() {
  session_.file.linked = false;
  handedFile_.clear();
  session_.file.kind = kKindLgw;
  SetFileCaption(ByteString(), ByteString());
}

void PaintWindow::ReadStandAloneCommandLine(const std::vector<ByteString>& arguments) {
  if (arguments.empty() || arguments[0].empty()) return;
  ByteString file = arguments[0];
  commandLinePhase_ = NumberArgument(arguments, 1);
  const int kind = GetFileKind(file, kKindLgw, false);
  session_.file.kind = kind < 0 ? kKindLgw : kind;
  if (kind < 0) return;
  // The image of the command line is the one open: its folder becomes the current one,
  // where the file dialogs start, as after opening the image through them.
  const auto takeFile = [this, &file] {
    SetFileCaption(ByteString(), file);
    const std::string host = HostPath(file);
    const size_t cut = host.find_last_of('/');
    if (cut != std::string::npos) SetCurrentFolderPath(cut == 0 ? std::string("/") : host.substr(0, cut));
  };
  // An empty file, or an image file without phases, opens as a new image of that name.
  if (IsEmptyFile(file) || (kind == kKindLgw && HasNoPhases(file))) return takeFile();
  if (LoadFileOfKind(session_.document, file, kind, session_.settings.appendBmp)) takeFile();
}

void PaintWindow::SetFileCaption(const ByteString& caption, const ByteString& name) {
  caption_ = P(kMessageProgramName);
  const ByteString shown = caption.empty() && !name.empty() ? ShownName(HostPath(name)) : caption;
  if (!shown.empty()) caption_ += ByteString::Ascii(" - ") + shown;
  if (!session_.file.linked) session_.file.name = name;
  setWindowTitle(QtText(caption_));
}

void PaintWindow::CloseWithoutSaving() {
  closed_ = true;
  hide();
}

void PaintWindow::HandleMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmCommand: Command(static_cast<int>(message.wParam)); break;
    case platform::kWmSysCommand:
      // Linked, a minimise stands for the close: the image goes back to the main program.
      if (message.wParam == platform::kScClose || (message.wParam == platform::kScMinimize && Linked())) Close();
      break;
    case kHintMessage: ShowHint(static_cast<int>(message.wParam), static_cast<int>(message.lParam)); break;
    case kClipboardChanged: ShowPastePossible(); break;
    default: break;
  }
}

void PaintWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!closed_) platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
}

bool PaintWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::WindowStateChange && Linked() && isMinimized()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    platform::PostMessage(this, platform::kWmSysCommand, platform::kScMinimize);
  }
  if (event->type() != QEvent::KeyPress || closed_ || QApplication::activeModalWidget() != nullptr)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return QWidget::eventFilter(watched, event);
  const platform::KeyStroke key = platform::TranslateKey(*static_cast<QKeyEvent*>(event));
  const int command = TranslateAccelerator(key);
  if (command == 0) return QWidget::eventFilter(watched, event);
  platform::PostMessage(this, platform::kWmCommand, command);
  return true;
}

void PaintWindow::Close() {
  if (closed_) return;
  if (CanCloseTavPaintWindow()) CloseWithoutSaving();
}

// An unchanged image, or one the main program wants closed unsaved, is dropped; save and
// return, or the main program's save and close, save; otherwise the user is asked. Only
// this path saves into the handed file, and only a save that was written is told to the
// main program. A pending command of the main program gets its answer here.
bool PaintWindow::CanCloseTavPaintWindow() {
  ImageDocument& doc = session_.document;
  ImageFile& file = session_.file;
  // A floating selection is put down first: it is part of the image that may be saved.
  ResetToPenTool(session_);
  const int pending = link_ ? link_->pendingClose : 0;
  enum class Decision { kDiscard, kSave, kStay } decision;
  if (pending == platform::kPaintCloseUnsaved || (!doc.work.phaseModified && !doc.work.imageModified)) {
    decision = Decision::kDiscard;
  } else if (quit_ || pending == platform::kPaintSaveAndClose) {
    decision = Decision::kSave;
  } else {
    if (pending != 0 && file.linked) {
      link_->questionOpen = true;
      link_->Answer(platform::kAckBusy);
    }
    const int answer = AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges));
    decision = answer == kIdYes ? Decision::kSave : answer == kIdNo ? Decision::kDiscard : Decision::kStay;
  }
  // The link may have ended while the question was open.
  if (decision == Decision::kSave) {
    doc.StorePhase();
    bool saved = false;
    if (file.linked) {
      file.kind = kKindLgw;
      saved = SaveIntoHandedFile(doc, handedFile_);
      if (saved) doc.work.phaseModified = doc.work.imageModified = false;
    } else {
      CommandContext context{session_, *this, 0};
      saved = SaveCurrentFile(context);
    }
    if (!saved) {
      decision = Decision::kStay;
    } else if (file.linked) {
      link_->PokeSaved();
    }
  }
  if (decision == Decision::kDiscard && file.linked) DeleteFileIfPresent(handedFile_);
  quit_ = false;
  const bool answering = pending != 0 && file.linked;
  if (link_) link_->questionOpen = false;
  if (decision == Decision::kStay) {
    if (answering) link_->Answer(0);
    return false;
  }
  if (answering) link_->Answer(platform::kAckDone);
  if (file.linked) {
    link_->Terminate();
    file.linked = false;
  }
  return true;
}

// Save and return (F12): the image is saved without a question and the window closes.
void PaintWindow::SaveAndReturn() {
  quit_ = true;
  platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
}

void PaintWindow::Command(int command) { RunCommand(session_, *this, command); }

void PaintWindow::LayoutColorBar(bool reset) {
  const bool extended = session_.settings.extendedPalette;
  zoomHeight_ = ZoomHeight(extended);
  zoomBottom_ = ZoomBottom(zoomHeight_);
  if (bars_.cells) LayoutColorCells(*bars_.cells, extended, zoomBottom_);
  if (reset && zoom_) zoom_->Place(kZoomViewAt.x(), kZoomViewAt.y(), zoomHeight_);
  if (client_) client_->InvalidateAll();
}

void PaintWindow::LayOutColourBar(bool resize) {
  LayoutColorBar(resize);
  client_->InvalidateAll();
}

void PaintWindow::RefreshViews(bool resize) {
  if (resize || !session_.settings.zoom) zoom_->Place(kZoomViewAt.x(), kZoomViewAt.y(), zoomHeight_);
  else zoom_->InvalidateAll();
  client_->InvalidateAll();
}

void PaintWindow::RefreshColourCell(int cell) {
  if (bars_.cells) bars_.cells->RefreshCell(cell);
}

int PaintWindow::ClickedColourCell() const { return bars_.cells ? bars_.cells->ClickedItemValue() : 0; }
bool PaintWindow::ClickedWithControl() const { return bars_.cells && bars_.cells->ClickedWithControl(); }

QPoint PaintWindow::ZoomOrigin() const { return zoom_ ? QPoint(zoom_->OriginX(), zoom_->OriginY()) : QPoint(); }

void PaintWindow::CursorToHotSpot() {
  if (zoom_) zoom_->CursorToHotSpot();
}

void PaintWindow::ShowViews(bool shown) { client_->setVisible(shown); }

void PaintWindow::RepaintRealSize(const Damage& pixels) {
  if (!pixels.Empty())
    client_->Invalidate(QRect(kRealSizePixelsAt.x() + pixels.left - 1, kRealSizePixelsAt.y() + pixels.top - 1,
                              pixels.right - pixels.left + 2, pixels.bottom - pixels.top + 2));
}

void PaintWindow::RealSizeClick(QPoint at) {
  const WorkingPhase& w = session_.document.work;
  if (!session_.settings.zoom || !QRect(kRealSizePixelsAt, QSize(w.width, w.height)).contains(at)) return;
  zoom_->ScrollTo(at.x() - kRealSizePixelsAt.x(), at.y() - kRealSizePixelsAt.y());
}

void PaintWindow::ShowShapeSize(int width, int height) { SetItemText(kFieldShapeSize, ShapeSizeText(width, height)); }

void PaintWindow::SetSelectionCommands(bool enabled) {
  bars_.main->EnableItem(kPaintCut, enabled);
  bars_.main->EnableItem(kPaintCopy, enabled);
  for (int command : {kPaintCut, kPaintCopy, kPaintDelete}) {
    auto it = actions_.find(command);
    if (it != actions_.end()) it->second->setEnabled(enabled);
  }
}

// A slot's item shows the slot's own entry: the cells of the palette's colours show the
// entries of the bar's page, so the page is moved onto the slot's entry for the moment (a
// slot may hold an entry the page does not show, chosen in the palette window).
static void ShowSlot(ToolBar& bar, int item, const ColorSlot& slot, ColourModel& colours) {
  if (slot.transparent || slot.index < kBaseColours) return bar.SetCellColor(item, slot.index);
  const int page = colours.palettePage;
  colours.palettePage = slot.index - kBaseColours;
  bar.SetCellColor(item, kBaseColours);
  colours.palettePage = page;
}

void PaintWindow::ShowColourSlots() {
  ColourModel& colours = session_.colours;
  ShowSlot(*bars_.colourSlots, kPaintLeftSlot, colours.left, colours);
  ShowSlot(*bars_.colourSlots, kPaintRightSlot, colours.right, colours);
}

void PaintWindow::ToolChanged(int tool) {
  // The hot-spot tool has no button: the pen's shows while it is current. The selection
  // tool's button is on the main bar; on the tool bar it presses none of the tools'.
  const int shown = tool == kToolHotSpot ? kPaintPenTool : kToolCommands[tool];
  bars_.tools->PressInGroup(shown);
  bars_.main->PressInGroup(tool == kToolSelection ? kPaintSelectionTool : kPaintPenTool);
  if (zoom_) zoom_->UpdateCursorShape();
}

void PaintWindow::ShowPenWidth(int width) { bars_.colourSlots->PressInGroup(kPenWidthCommands[width - 1]); }

void PaintWindow::ShowProgress(int permille) {
  if (permille >= 1000) return ShowHint(kHintAreaLast);
  bars_.status->ShowProgress(kFieldHint, kHintFieldWidth * permille / 1000);
}

void PaintWindow::ShowImageSize() {
  const WorkingPhase& w = session_.document.work;
  std::string width = std::to_string(w.width);
  while (width.size() < 3) width.insert(width.begin(), ' ');
  const bool wide = w.width >= 99 || w.height >= 99;
  SetItemText(kFieldImageSize, ByteString::Ascii(width + (wide ? "x" : " x ") + std::to_string(w.height)));
}

void PaintWindow::SetItemText(int field, const ByteString& text) {
  items_[field] = text;
  for (ToolBar* bar : {bars_.main, bars_.status})
    if (bar) bar->SetItemText(field, text);
}

bool PaintWindow::MenuItemEnabled(int command) const {
  auto it = actions_.find(command);
  return it != actions_.end() && it->second->isEnabled();
}

ByteString PaintWindow::ItemText(int field) const {
  auto it = items_.find(field);
  return it == items_.end() ? ByteString() : it->second;
}

void PaintWindow::ShowPhaseNumber(int phase) { SetItemText(kFieldPhase, ByteString::Ascii(std::to_string(phase))); }
void PaintWindow::ShowPhaseCount(int count) { SetItemText(kFieldPhaseCount, ByteString::Ascii(std::to_string(count))); }

void PaintWindow::ShowUndo(int textNumber, bool menuEnabled, bool buttonEnabled) {
  if (bars_.main) bars_.main->EnableItem(kPaintUndo, buttonEnabled);
  auto it = actions_.find(kPaintUndo);
  if (it == actions_.end()) return;
  it->second->setText(QtText(S(textNumber)));
  it->second->setEnabled(menuEnabled);
}

void PaintWindow::ShowHotSpot(int x, int y) {
  SetItemText(kFieldHotSpot, ByteString::Ascii(std::to_string(x) + "," + std::to_string(y)));
}

void PaintWindow::ShowMessage(const ByteString& text) { paint::ShowMessage(text); }

void PaintWindow::ShowHint(int command, int cellValue) {
  if (command != kHintAreaLast) {
    const bool cell = command == kPaintColourCellLeft || command == kPaintColourCellRight;
    if (command == lastHint_ && !(cell && cellValue != lastHintValue_)) return;
    lastHint_ = command;
    lastHintValue_ = cellValue;
  }
  SetItemText(kFieldHint, HintText(lastHint_, lastHintValue_));
}

void PaintWindow::DrawClient(QPainter& p, const QRect& area) {
  (void)area;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, kClientWidth, kClientHeight), QColor::fromRgb(kGrey));
  for (const QRect& pane : {kMainBarPane, kToolBarPane, kSlotBarPane, kStatusBarPane, ColourCellPane(zoomHeight_)})
    DrawPane(p, pane);
  DrawFrame(p, ZoomFrame(zoomHeight_));
  DrawFrame(p, kRealSizeArea);
  // The real-size view: the current phase as it is drawn (with a floating selection on
  // it), and a grey frame around the part the zoomed view shows when it does not show all.
  const WorkingPhase& w = session_.document.work;
  const Bitmap* shown = session_.tools.SourceColour(w);
  const QPoint at = kRealSizePixelsAt;
  if (shown && session_.settings.zoom) {
    p.setPen(Qt::black);
    p.drawRect(kRealSizeFrameAt.x(), kRealSizeFrameAt.y(), w.width + 1, w.height + 1);
    p.drawImage(at, shown->image());
    if (zoom_->Scrolled()) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.setPen(QColor::fromRgb(0xFFC0C0C0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(at.x() + zoom_->OriginX(), at.y() + zoom_->OriginY(), zoom_->ShownColumns() - 1, zoom_->ShownRows() - 1);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  p.setFont(PaneFont());
  p.setPen(Qt::black);
  p.drawText(kHintText, Qt::AlignVCenter | Qt::AlignLeft, QtText(ItemText(kFieldHint)));
  p.drawText(kImageSizeText, Qt::AlignVCenter | Qt::AlignRight, QtText(ItemText(kFieldImageSize)));
  const QString phase = QtText(ItemText(kFieldPhase)) + " / " + QtText(ItemText(kFieldPhaseCount)) + "    " +
                        QtText(ItemText(kFieldHotSpot));
  p.drawText(kPhaseText, Qt::AlignVCenter | Qt::AlignRight, phase);
}

}  // namespace tav::paint
