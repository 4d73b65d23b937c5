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

#include "imageeditor/document/colour_model.h"
#include "imageeditor/commands/command_table.h"
#include "imageeditor/commands/help_commands.h"
#include "imageeditor/commands/status_hints.h"
#include "imageeditor/views/hint_areas.h"
#include "imageeditor/link/conversation.h"
#include "imageeditor/tools/drawing_tools.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/dialogs/options_dialog.h"
#include "imageeditor/link/linked_start.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/art/paint_art.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/commands/paint_menus.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/dialogs/palette_window.h"
#include "imageeditor/dialogs/phase_list_dialog.h"
#include "imageeditor/art/tool_cursors.h"
#include "imageeditor/views/zoomed_view.h"
#include "platform/beep.h"
#include "platform/clipboard_data.h"
#include "platform/host_path.h"
#include "platform/key_translation.h"
#include "platform/program_folders.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr uint32_t kHintMessage = platform::kWmUser + 1;
constexpr uint32_t kClipboardChanged = platform::kWmUser + 2;
constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kDarkGrey = 0xFF808080;
constexpr int kNewSide = 32;

struct Pane {
  int x, y, width, height;
};
constexpr Pane kMainBar{0, 0, 631, 28};
constexpr Pane kToolBar{350, 31, 281, 57};
constexpr Pane kSlotBar{350, 362, 281, 50};
constexpr Pane kStatusBar{0, 413, 631, 21};

QString QtText(const ByteString& text) { return ToQString(text); }

// The image folder: the program folder and the folder name of P1, as a host path.
std::string ImageFolderPath() {
  ByteString name = P(kMessageImageFolder);
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return ProgramFolderPath() + "/" + ToUtf8(name);
}

// A raised grey pane: white on the top and left, dark grey on the right and bottom.
void DrawPane(QPainter& p, const Pane& pane) {
  p.fillRect(pane.x, pane.y, pane.width, pane.height, QColor::fromRgb(kGrey));
  p.setPen(QColor::fromRgb(0xFFFFFFFF));
  p.drawLine(pane.x, pane.y, pane.x + pane.width - 1, pane.y);
  p.drawLine(pane.x, pane.y, pane.x, pane.y + pane.height - 1);
  p.setPen(QColor::fromRgb(kDarkGrey));
  p.drawLine(pane.x + pane.width - 1, pane.y + 1, pane.x + pane.width - 1, pane.y + pane.height - 1);
  p.drawLine(pane.x + 1, pane.y + pane.height - 1, pane.x + pane.width - 1, pane.y + pane.height - 1);
}

// A frame of one-pixel lines around an area: white top and left, dark grey right and bottom.
void DrawFrame(QPainter& p, int left, int top, int right, int bottom) {
  p.setPen(QColor::fromRgb(0xFFFFFFFF));
  p.drawLine(left, top, right, top);
  p.drawLine(left, top, left, bottom);
  p.setPen(QColor::fromRgb(kDarkGrey));
  p.drawLine(right, top, right, bottom);
  p.drawLine(left, bottom, right, bottom);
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
  const WorkingPhase& w = Document().work;
  const QPoint at = event->position().toPoint();
  const bool overPhase = QRect(353, 100, w.width + 2, w.height + 2).contains(at);
  const bool inView = Settings().zoom && overPhase;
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

PaintWindow::PaintWindow() {
  ReadSettings(SettingsFilePath(), ImageFolderPath());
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
  zoom_ = new ZoomedView(client_);
  zoom_->onPixelsChanged = [this](const Damage& pixels) { RepaintRealSize(pixels); };
  zoom_->onPointer = [this](int x, int y) {
    ShowPixelInPalette(Document().work, x, y);
    SetItemText(kFieldPosition, PositionText(x, y));
  };
  // Through the queue, in order with the hints of the rest of the window.
  zoom_->onHint = [this](int area) { platform::PostMessage(this, kHintMessage, area); };
  zoom_->onOriginChanged = [this] { client_->Invalidate(QRect(350, 97, 281, 263)); };
  Tools().SetHooks(this);
  bars_ = MakeToolBars(client_, false);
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
  Document().SetHooks(this);
  Document().work = WorkingPhase();
  Document().work.width = Document().work.height = kNewSide;
  qApp->installEventFilter(this);
  // The clipboard's changes come through the queue: paste is offered while it holds an
  // image or a picture.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   [this] { platform::PostMessage(this, kClipboardChanged); });
}

bool PaintWindow::PastePossible() { return ClipboardHasImage(); }

void PaintWindow::ShowPastePossible() {
  auto it = actions_.find(233);
  if (it != actions_.end()) it->second->setEnabled(PastePossible());
}

PaintWindow::~PaintWindow() {
  qApp->removeEventFilter(this);
  Document().SetHooks(nullptr);
  Tools().SetHooks(nullptr);
  CheckPaletteStack("Main.Done");
  LeftSlot().pattern.reset();
  RightSlot().pattern.reset();
}

void PaintWindow::WriteSettingsAtEnd() {
  const std::string path = SettingsFilePath();
  // With no configuration folder there is nowhere to keep them, and nothing to say.
  if (!path.empty() && !WriteSettings(path, ImageFolderPath(), CurrentFolderPath()))
    ShowMessage(P(kMessageCannotSaveSettings));
}

void PaintWindow::Setup(const std::vector<ByteString>& arguments) {
  ImageDocument& doc = Document();
  FreePhaseTable(doc.image);
  doc.current = 0;
  commandLinePhase_ = 0;
  linked_ = false;
  doc.phaseLimit = kPhaseCapacity;
  ClearShapeName();
  SetFileCaption(ByteString(), ByteString());
  // The colour slots before anything is read: a new phase is painted with the right one.
  for (ColorSlot* slot : {&LeftSlot(), &RightSlot()}) slot->pattern = Bitmap::MakeColour(8, 8);
  SelectColor(LeftSlot(), 0);
  SelectColor(RightSlot(), -1);
  if (!arguments.empty() && (arguments[0] == ByteString::Ascii("-x") || arguments[0] == ByteString::Ascii("-X")))
    ReadLinkedCommandLine(arguments);
  else
    ReadStandAloneCommandLine(arguments);
  if (closed_) return;
  if (linked_) FillMainBar(*bars_.main, true);
  ShowColourSlots();
  Tools().SetTool(doc, kToolPen);
  if (doc.image.count > 1 && commandLinePhase_ > 0) doc.GoToPhase(std::min(commandLinePhase_, doc.image.count));
  // A many-phase image named without a phase starts with its phase list: the user picks
  // the phase to work on, and a Cancel there means the editor is not wanted after all.
  bool keptOnCancel = false;
  if (doc.image.count > 1 && commandLinePhase_ <= 0) {
    doc.StorePhase();
    if (!RunPhaseListDialog(doc, &keptOnCancel)) return CloseWithoutSaving();
    TakePhaseListChoice();
  }
  BuildMenuBar();
  if (doc.image.count == 0) {
    doc.work.width = doc.work.height = kNewSide;
    doc.NewImage(kNewSide, kNewSide);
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
  SetSelectionCommands(!Tools().Selection().Empty());
  const ImageDocument& doc = Document();
  ShowUndo(doc.UndoTextNumber(), doc.UndoEnabled(), doc.UndoEnabled());
}

void PaintWindow::ReadLinkedCommandLine(const std::vector<ByteString>& arguments) {
  LinkedArguments start;
  if (!ReadLinkedArguments(arguments, &start)) return CloseWithoutSaving();
  commandLinePhase_ = start.phase;
  ImageDocument& doc = Document();
  doc.phaseLimit = kLinkedPhaseLimit;
  if (!IsEmptyFile(start.file) && !LoadLgwFile(doc, start.file, false, false)) return CloseWithoutSaving();
  link_ = std::make_unique<PaintConversation>();
  link_->closeCommand = [this](int code) {
    link_->pendingClose = code;
    platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
  };
  link_->ended = [this] { LinkEnded(); };
  if (!link_->Open(start.rendezvous, static_cast<uint32_t>(winId()), ExpectedMainProgram())) return CloseWithoutSaving();
  linked_ = true;
  handedFile_ = start.file;
  itemName_ = start.item;
  SetFileCaption(itemName_, ByteString());
}

// The main program went: the image stays, as a new image of no name.
void PaintWindow::LinkEnded() {
  linked_ = false;
  handedFile_.clear();
  fileKind_ = kKindLgw;
  SetFileCaption(ByteString(), ByteString());
}

void PaintWindow::ReadStandAloneCommandLine(const std::vector<ByteString>& arguments) {
  if (arguments.empty() || arguments[0].empty()) return;
  ByteString file = arguments[0];
  commandLinePhase_ = NumberArgument(arguments, 1);
  const int kind = GetFileKind(file, kKindLgw, false);
  fileKind_ = kind < 0 ? kKindLgw : kind;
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
  ImageDocument& doc = Document();
  if (LoadFileOfKind(doc, file, kind, Settings().appendBmp)) takeFile();
}

void PaintWindow::SetFileCaption(const ByteString& caption, const ByteString& name) {
  caption_ = P(kMessageProgramName);
  const ByteString shown = caption.empty() && !name.empty() ? ShownName(HostPath(name)) : caption;
  if (!shown.empty()) caption_ += ByteString::Ascii(" - ") + shown;
  if (!linked_) fileName_ = name;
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
      if (message.wParam == platform::kScClose || (message.wParam == platform::kScMinimize && linked_)) TryClose();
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
  if (watched == this && event->type() == QEvent::WindowStateChange && linked_ && isMinimized()) {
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

void PaintWindow::TryClose() {
  if (closed_) return;
  if (CanCloseTavPaintWindow()) CloseWithoutSaving();
}

// An unchanged image, or one the main program wants closed unsaved, is dropped; save and
// return, or the main program's save and close, save; otherwise the user is asked. Only
// this path saves into the handed file, and only a save that was written is told to the
// main program. A pending command of the main program gets its answer here.
bool PaintWindow::CanCloseTavPaintWindow() {
  ImageDocument& doc = Document();
  // A floating selection is put down first: it is part of the image that may be saved.
  ResetToPenTool(doc);
  const int pending = link_ ? link_->pendingClose : 0;
  enum class Decision { kDiscard, kSave, kStay } decision;
  if (pending == platform::kPaintCloseUnsaved || (!doc.work.phaseModified && !doc.work.imageModified)) {
    decision = Decision::kDiscard;
  } else if (quit_ || pending == platform::kPaintSaveAndClose) {
    decision = Decision::kSave;
  } else {
    if (pending != 0 && linked_) {
      link_->questionOpen = true;
      link_->Answer(platform::kAckBusy);
    }
    const int answer = AskYesNoCancel(P(kMessageQuitCaption), P(kMessageSaveChanges));
    decision = answer == kIdYes ? Decision::kSave : answer == kIdNo ? Decision::kDiscard : Decision::kStay;
  }
  // The link may have ended while the question was open.
  if (decision == Decision::kSave) {
    doc.StorePhase();
    if (linked_) {
      fileKind_ = kKindLgw;
      saveIncomplete_ = !SaveIntoHandedFile(doc, handedFile_);
      if (!saveIncomplete_) doc.work.phaseModified = doc.work.imageModified = false;
    } else {
      SaveCurrentFile();
    }
    if (saveIncomplete_) {
      decision = Decision::kStay;
    } else if (linked_) {
      link_->PokeSaved();
    }
  }
  if (decision == Decision::kDiscard && linked_) DeleteFileIfPresent(handedFile_);
  quit_ = false;
  const bool answering = pending != 0 && linked_;
  if (link_) link_->questionOpen = false;
  if (decision == Decision::kStay) {
    if (answering) link_->Answer(0);
    return false;
  }
  if (answering) link_->Answer(platform::kAckDone);
  if (linked_) {
    link_->Terminate();
    linked_ = false;
  }
  return true;
}

// Save and return (F12): the image is saved without a question and the window closes.
void PaintWindow::SaveAndReturn() {
  quit_ = true;
  platform::PostMessage(this, platform::kWmSysCommand, platform::kScClose);
}

// Before a changed image goes: the question (its caption P `caption`, its text
// kMessageSaveChanges); Yes saves, No drops the changes, Cancel keeps the image. True
// when it may go: a save that did not complete keeps it.
bool PaintWindow::AskToKeepChanges(int caption) {
  ImageDocument& doc = Document();
  if (!doc.work.phaseModified && !doc.work.imageModified) return true;
  switch (AskYesNoCancel(P(caption), P(kMessageSaveChanges))) {
    case kIdYes:
      doc.StorePhase();
      SaveCurrentFile();
      return !saveIncomplete_;
    case kIdNo: return true;
    default: return false;
  }
}

void PaintWindow::SaveCurrentFile() {
  ImageDocument& doc = Document();
  saveIncomplete_ = true;
  if (fileName_.empty()) return SaveAsCommand();
  bool saved = false;
  switch (fileKind_) {
    case kKindLgw:
      doc.StorePhase();
      saved = SaveLgwFile(doc, fileName_);
      break;
    case kKindBmp: saved = SavePhaseBmp(doc, fileName_); break;
    case kKindIco: saved = SaveIconFile(doc, fileName_); break;
    default:
      // A program or library is never written: the image goes into an .lgw file beside it.
      GetFileKind(fileName_, kKindLgw, true);
      fileKind_ = kKindLgw;
      doc.StorePhase();
      saved = SaveLgwFile(doc, fileName_);
      if (saved && !linked_) SetFileCaption(ByteString(), fileName_);
      break;
  }
  // Only a save that was written clears the flags; a picture file keeps one phase, so an
  // image of several stays changed.
  if (!saved) return;
  doc.work.phaseModified = false;
  const bool onePhaseFile = fileKind_ == kKindBmp || fileKind_ == kKindIco;
  doc.work.imageModified = linked_ || (onePhaseFile && doc.image.count > 1);
  saveIncomplete_ = false;
}

void PaintWindow::NewImage() {
  if (!AskToKeepImage()) return;
  ClearShapeName();
  ResetLogicalPalette();
  fileKind_ = kKindLgw;
  ImageDocument& doc = Document();
  doc.NewImage(kNewSide, kNewSide);
  // Linked, the new image takes the place of the main program's: the caption keeps its
  // name, and the image goes back changed.
  if (linked_) {
    doc.work.imageModified = true;
    doc.work.phaseModified = false;
  } else {
    SetFileCaption(ByteString(), ByteString());
  }
  ShowImageSize();
  RefreshViews(true);
}

void PaintWindow::Command(int command) {
  ImageDocument& doc = Document();
  if (StartsWithPenTool(command) || (command == kPaintUndo && Tools().Tool() == kToolSelection)) ResetToPenTool(doc);
  switch (command) {
    case kPaintNewImage: NewImage(); break;
    case kPaintOpen: OpenCommand(false); break;
    case kPaintSave:
      if (linked_) SaveAsCommand();
      else SaveCurrentFile();
      break;
    case kPaintSaveAs: SaveAsCommand(); break;
    case kPaintPhaseList: PhaseListCommand(); break;
    case kPaintDesktopIcon: DesktopIconCommand(); break;
    case kPaintAnimation: AnimationCommand(); break;
    case kPaintTextTool: TextToolCommand(); break;
    case kPaintPaletteWindow: TogglePaletteWindow(this); break;
    case kPaintScreenCapture: ScreenCaptureCommand(); break;
    case kPaintPasteBmp: PasteBmpCommand(); break;
    case kPaintOpenOther: OpenCommand(true); break;
    case kCommandExit: TryClose(); break;
    case kPaintSaveAndReturn: SaveAndReturn(); break;
    case kPaintRevertPhase:
    case kPaintPhaseAsStored:  // a right click on the phase number: the phase as it was stored
      doc.ReloadPhase();
      RefreshViews(true);
      ShowImageSize();
      break;
    case kPaintInsertPhaseBefore:
    case kPaintInsertPhaseAfter:
      doc.InsertPhase(command == kPaintInsertPhaseAfter);
      RefreshViews(true);
      ShowImageSize();
      break;
    case kPaintDeletePhase:
      // The only phase goes by a new image, the colours kept.
      if (!doc.DeletePhase()) doc.NewImage(kNewSide, kNewSide);
      RefreshViews(true);
      ShowImageSize();
      break;
    case kPaintOptions:
    case kPaintBarOptions: ApplyEditorOptions(); break;
    case kPaintHotSpot: HotSpotCommand(); break;
    case kPaintUndo:
      if (doc.UndoEnabled()) {
        doc.SwapUndo();
        RefreshViews(true);
        ShowImageSize();
      }
      break;
    case kPaintAbout: AboutBox(); break;
    case kPaintDisplayInfo: ShowGdiInfo(); break;
    case kPaintPreviousPhase:
    case kPaintNextPhase:
      if (command == kPaintPreviousPhase ? doc.PreviousPhase() : doc.NextPhase()) {
        RefreshViews(true);
        ShowImageSize();
      }
      break;
    case kPaintHelpContents:
    case kPaintHelpSearch:
    case kPaintHelpOnHelp:
    case kPaintHelpNow: HelpCommand(this, help_, command); break;
    default: RunEditCommand(*this, command); break;
  }
}

void PaintWindow::HotSpotCommand() {
  ImageDocument& doc = Document();
  int16_t values[2] = {static_cast<int16_t>(doc.work.hotX + 1), static_cast<int16_t>(doc.work.hotY + 1)};
  if (!RunNumberPairDialog(kDialogHotSpotCaption, -255, values)) return;
  if (values[0] == doc.work.hotX + 1 && values[1] == doc.work.hotY + 1) return;
  doc.SaveUndo();
  doc.work.hotX = values[0] - 1;
  doc.work.hotY = values[1] - 1;
  doc.work.phaseModified = true;
  doc.ShowHotSpotText();
}

void PaintWindow::ApplyEditorOptions() {
  uint16_t flags = OptionFlagsFromSettings();
  const uint16_t disabled = Display().paletteDisplay ? 0 : (1u << 6);
  int grid = Settings().gridSize;
  if (!RunOptionsDialog(&flags, disabled, &grid)) return;
  const OptionsEffects e = TakeEditorOptions(flags, grid);
  if (e.paletteChanged) {
    LayoutColorBar(e.resize);
    client_->InvalidateAll();
  }
  if (e.refresh) RefreshViews(e.resize);
}

void PaintWindow::LayoutColorBar(bool reset) {
  zoomHeight_ = Settings().extendedPalette ? 296 : 321;
  zoomBottom_ = zoomHeight_ + 38;
  if (bars_.cells) LayoutColorCells(*bars_.cells, Settings().extendedPalette, zoomBottom_);
  if (reset && zoom_) zoom_->Place(6, 34, zoomHeight_);
  if (client_) client_->InvalidateAll();
}

void PaintWindow::RefreshViews(bool resize) {
  if (resize || !Settings().zoom) zoom_->Place(6, 34, zoomHeight_);
  else zoom_->InvalidateAll();
  client_->InvalidateAll();
}

void PaintWindow::RepaintRealSize(const Damage& pixels) {
  if (!pixels.Empty())
    client_->Invalidate(QRect(354 + pixels.left - 1, 101 + pixels.top - 1, pixels.right - pixels.left + 2,
                              pixels.bottom - pixels.top + 2));
}

void PaintWindow::RealSizeClick(QPoint at) {
  const WorkingPhase& w = Document().work;
  if (!Settings().zoom || !QRect(354, 101, w.width, w.height).contains(at)) return;
  zoom_->ScrollTo(at.x() - 354, at.y() - 101);
}

void PaintWindow::ShowShapeSize(int width, int height) { SetItemText(kFieldShapeSize, ShapeSizeText(width, height)); }

void PaintWindow::SetSelectionCommands(bool enabled) {
  bars_.main->EnableItem(kPaintCut, enabled);
  bars_.main->EnableItem(kPaintCopy, enabled);
  for (int command : {231, 232, 234}) {
    auto it = actions_.find(command);
    if (it != actions_.end()) it->second->setEnabled(enabled);
  }
}

// A slot's item shows the slot's own entry: the cells of the palette's colours show the
// entries of the bar's page, so the page is moved onto the slot's entry for the moment (a
// slot may hold an entry the page does not show, chosen in the palette window).
static void ShowSlot(ToolBar& bar, int item, const ColorSlot& slot) {
  if (slot.transparent || slot.index < kBaseColours) return bar.SetCellColor(item, slot.index);
  const int page = ColourSettings.PalettePage;
  ColourSettings.PalettePage = slot.index - kBaseColours;
  bar.SetCellColor(item, kBaseColours);
  ColourSettings.PalettePage = page;
}

void PaintWindow::ShowColourSlots() {
  ShowSlot(*bars_.colourSlots, 103, LeftSlot());
  ShowSlot(*bars_.colourSlots, 104, RightSlot());
}

void PaintWindow::ToolChanged(int tool) {
  bars_.tools->PressInGroup(tool == kToolSelection ? 464 : tool == kToolHotSpot ? 462 : 462 + tool);
  bars_.main->PressInGroup(tool == kToolSelection ? kPaintSelectionTool : kPaintPenTool);
  if (zoom_) zoom_->UpdateCursorShape();
}

void PaintWindow::ShowPenWidth(int width) { bars_.colourSlots->PressInGroup(kPaintPenWidth1 - 1 + width); }

void PaintWindow::ShowProgress(int permille) {
  if (permille >= 1000) return ShowHint(kHintAreaLast);
  bars_.status->ShowProgress(kFieldHint, 290 * permille / 1000);
}

void PaintWindow::ShowImageSize() {
  const WorkingPhase& w = Document().work;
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
  auto it = actions_.find(230);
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
  const Pane cellBar{3, zoomBottom_ + 3, 329, 371 - zoomHeight_};
  for (const Pane& pane : {kMainBar, kToolBar, kSlotBar, kStatusBar, cellBar}) DrawPane(p, pane);
  DrawFrame(p, 3, 31, 331, zoomBottom_);
  DrawFrame(p, 350, 97, 630, 359);
  // The real-size view: the current phase as it is drawn (with a floating selection on
  // it), and a grey frame around the part the zoomed view shows when it does not show all.
  const WorkingPhase& w = Document().work;
  const Bitmap* shown = Tools().SourceColour(w);
  if (shown && Settings().zoom) {
    p.setPen(Qt::black);
    p.drawRect(353, 100, w.width + 1, w.height + 1);
    p.drawImage(354, 101, shown->image());
    if (zoom_->Scrolled()) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.setPen(QColor::fromRgb(0xFFC0C0C0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(354 + zoom_->OriginX(), 101 + zoom_->OriginY(), zoom_->ShownColumns() - 1, zoom_->ShownRows() - 1);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  p.setFont(PaneFont());
  p.setPen(Qt::black);
  p.drawText(QRect(kStatusBar.x + 6, kStatusBar.y + 2, 520, kStatusBar.height - 4), Qt::AlignVCenter | Qt::AlignLeft,
             QtText(ItemText(kFieldHint)));
  p.drawText(QRect(kStatusBar.x + 540, kStatusBar.y + 2, 84, kStatusBar.height - 4), Qt::AlignVCenter | Qt::AlignRight,
             QtText(ItemText(kFieldImageSize)));
  const QString phase = QtText(ItemText(kFieldPhase)) + " / " + QtText(ItemText(kFieldPhaseCount)) + "    " +
                        QtText(ItemText(kFieldHotSpot));
  p.drawText(QRect(kMainBar.x + 400, kMainBar.y + 2, 224, kMainBar.height - 4), Qt::AlignVCenter | Qt::AlignRight,
             phase);
}

}  // namespace tav::paint
