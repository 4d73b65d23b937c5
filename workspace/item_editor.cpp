/*
 * Manages the window in which one workspace item is edited, either as text in the window itself or
 * by the image editor program through an ImageEditorLink. CreateItemEditWindow builds the window
 * and sets it up; the ways of closing store, ask or discard and then end in Destroy, which informs
 * the view and the memory window and deletes the object. After a call that can close the editor,
 * members may therefore be used only if it failed, or if Alive confirms the serial read before.
 * closing_ is set while a close is under way and cleared when it fails.
 */
#include "workspace/item_editor.h"

#include <QMainWindow>
#include <QMenuBar>
#include <algorithm>

#include "core/eval/error_report.h"
#include "core/eval/evaluator.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/data/values.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/text_io.h"
#include "core/services/environment_services.h"
#include "core/services/project_file_services.h"
#include "core/syntax/procedure_definition.h"
#include "core/services/image_edit_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/buttons_window.h"
#include "frame/debug_marker.h"
#include "frame/logo_application.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_bar.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/modal_lock.h"
#include "frame/system_menu.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/temp_files.h"
#include "platform/window_messages.h"
#include "workspace/image_editor_link.h"
#include "workspace/item_store.h"
#include "workspace/item_errors.h"
#include "workspace/memory_entry.h"
#include "workspace/memory_window_host.h"
#include "workspace/workspace_accelerators.h"

namespace tav {

using namespace platform::metrics;

namespace {

constexpr size_t kQuestionNameLimit = 79;
constexpr int kInternalProcedureInImageEditor = 3001;
constexpr int kInternalPropertiesInImageEditor = 3002;

// The place of the next editor window. Closing an editor saves its position here, while the size
// stays as InitItemWindowDefaults computed it.
struct ItemEditorPlace {
  int x = kFrameWidth + kSizeBoxWidth;
  int y = kFrameHeight + kSizeBoxHeight;
  int width = 640;
  int height = 480;
};

ItemEditorPlace& Defaults() {
  static ItemEditorPlace place;
  return place;
}

// A flag of the frame set for the time of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  // The old value comes back, not false, so an inner scope does not clear a flag that an outer one
  // still needs.
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// A kind other than these two gets the text for procedures, here and in QuestionText.
uint16_t KindText(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return 100;
    case kKindPropertyList: return 101;
    default: return 99;
  }
}

uint16_t QuestionText(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return 33;
    case kKindPropertyList: return 34;
    default: return 32;
  }
}

void ActivateMemoryOrMain() {
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) {
    memory->ActivateMemoryOrMain();
  } else if (MainWindow != nullptr) {
    MainWindow->Widget()->activateWindow();
  }
}

}  // namespace

void ItemEditWindow::InitItemWindowDefaults() {
  ItemEditorPlace& place = Defaults();
  // Multiplied before dividing, in whole numbers: a screen 1920 wide gives 2 * 1920 / 3 = 1280.
  // The height leaves the same margin below the window as the starting position leaves above it.
  place.width = 2 * ScreenWidth() / 3;
  place.height = ScreenHeight() - 2 * (kFrameHeight + kSizeBoxHeight);
  place.x = kFrameWidth + kSizeBoxWidth;
  place.y = kFrameHeight + kSizeBoxHeight;
  PushRoot(&DebugMarker.DebugProcedure);
}

// ---- Making ----------------------------------------------------------------------------------

ItemEditWindow* ItemEditWindow::CreateItemEditWindow(LogoWindow* pane, const ByteString& itemName, int width,
                                                     int height, ItemEditorAnchor* view, bool external,
                                                     const std::string& handedFile) {
  const ItemEditorPlace& place = Defaults();
  // The size asked for counts only above the default, and the screen is the upper bound. With a
  // screen of 1920 and a default of 1280, asking for 800 gives 1280 and asking for 2500 gives
  // 1920.
  const int w = std::min(ScreenWidth(), std::max(width, place.width));
  const int h = std::min(ScreenHeight(), std::max(height, place.height));
  auto* editor = new ItemEditWindow(pane, itemName, place.x, place.y, w, h, view, external, handedFile);
  if (!editor->IsValid() || !editor->SetupItemEditWindow()) {
    // The constructor has already made this the active editor, so a failed setup has to take that
    // back.
    if (MemoryWindowHost* memory = TheMemoryWindowHost()) {
      if (memory->ActiveEditor() == editor) memory->SetActiveEditor(nullptr);
    }
    editor->ForgetView();
    delete editor;
    return nullptr;
  }
  return editor;
}

// The view must not be null: the title, the kind and the entry key are read from it. The line for
// the next editor goes to the base window here and is cleared later, during setup.
ItemEditWindow::ItemEditWindow(LogoWindow* pane, const ByteString& itemName, int x, int y, int width, int height,
                               ItemEditorAnchor* view, bool external, const std::string& handedFile)
    : LogoProcWindow(pane,
                     CopyMessageText(kMessageEditorTitle) + ByteString::Ascii(" - ") + CopyMessageText(KindText(view->Kind())) + itemName,
                     x, y, width, height, TheMemoryWindowHost() != nullptr ? TheMemoryWindowHost()->lineForNextEditor : 0),
      view_(view),
      pane_(pane),
      external_(external),
      kind_(view->Kind()),
      itemName_(itemName),
      entryKey_(view->EntryText()),
      handedFile_(handedFile) {
  if (Frame() == nullptr) return;
  Frame()->setObjectName(QStringLiteral("LogoProcWindow"));
  // Only a text editor gets a menu bar; an image is edited in the other program's window.
  if (!external_) {
    std::optional<tav::Menu> menu = LoadBlobMenu("EDIT_MENUD31");
    if (menu) menu_ = MenuModel(*std::move(menu));
    Frame()->setMenuBar(new QMenuBar(Frame()));
    menuBar_ = std::make_unique<MenuBarView>(Frame()->menuBar(), this);
    menuBar_->Show(&menu_);
  }
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) memory->SetActiveEditor(this);
  accelerators_ = WorkspaceAccelerators("EDITCOMMANDSD");
}

ItemEditWindow::~ItemEditWindow() {
  // Destroyed with the memory window (the program ending) rather than closed: the view and
  // the memory window forget it, and an image handed out goes.
  if (view_ != nullptr) view_->ClearEditor();
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) {
    if (memory->ActiveEditor() == this) memory->SetActiveEditor(nullptr);
  }
  // When Destroy has run, it has already dropped the link, deleted the file and enabled the other
  // windows. This part serves a window deleted without it, such as one whose setup failed.
  if (!destroyed_ && external_) {
    if (link_ != nullptr) link_->Close();
    if (!handedFile_.empty()) DeleteTempFile(handedFile_);
    EnableOtherWindows(std::move(disabledWindows_));
  }
}

bool ItemEditWindow::SetupItemEditWindow() {
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (memory == nullptr) return false;
  if (external_) return SetupExternal();
  SetupWindow();
  Frame()->raise();
  // The constructor has used the line; without this the next editor would open with it too.
  memory->lineForNextEditor = 0;
  memory->UpdateEntryState(kStateEditorOpen, entryKey_);
  // The chooser window stays with this editor until Destroy hands it back to MainWindow.
  ReparentChooserWindow(this);
  setUp_ = true;
  return true;
}

bool ItemEditWindow::SetupExternal() {
  MemoryWindowHost* memory = TheMemoryWindowHost();
  // Done before the start, which pumps messages while it waits, so that the user cannot work in
  // the other windows meanwhile. They stay disabled until the editor ends or the start fails.
  disabledWindows_ = DisableOtherWindows(memory->Window());
  link_ = std::make_unique<ImageEditorLink>();
  // The command is posted, not carried out here, because the callback runs inside the link's own
  // code while the command stores the item and deletes this window along with the link. During a
  // close of our own the end of the link is expected and needs no command.
  link_->terminated = [this] {
    if (!closing_) platform::PostMessage(this, platform::kWmSysCommand, platform::kScMinimize);
  };
  // For an image the same number means the phase to show first; 0 asks for none.
  const uint16_t phase = memory->lineForNextEditor;
  memory->lineForNextEditor = 0;
  bool started;
  {
    WaitCursor wait;
    started = link_->Start(itemName_, phase, handedFile_);
  }
  // The error set by the link stays in place for whoever asked for the editor.
  if (!started) {
    EnableOtherWindows(std::move(disabledWindows_));
    ActivateMemoryOrMain();
    return false;
  }
  memory->UpdateEntryState(kStateEditorOpen, entryKey_);
  setUp_ = true;
  return true;
}

bool ItemEditWindow::Linked() const { return link_ != nullptr && link_->Linked(); }

void ItemEditWindow::RaisePartner() {
  if (link_ != nullptr) link_->RaisePartner();
}

// ---- Ending ----------------------------------------------------------------------------------

void ItemEditWindow::Destroy() {
  if (destroyed_) return;
  // Set before anything else, so that a repeated call returns at once and the destructor does not
  // clean up a second time.
  destroyed_ = true;
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (Frame() != nullptr) {
    Defaults().x = Frame()->x();
    Defaults().y = Frame()->y();
  }
  // Kept in a local because the view is still needed after the object is deleted.
  ItemEditorAnchor* view = view_;
  const bool erased = itemErased_;
  if (view != nullptr) {
    view->EditorGone();
    if (!erased) view->Refresh();
    view->BringToTop();
  }
  if (memory != nullptr) {
    if (memory->ActiveEditor() == this) memory->SetActiveEditor(nullptr);
    memory->UpdateEntryState(kStateViewOpen, entryKey_);
    memory->lineForNextEditor = 0;
  }
  if (external_) {
    if (link_ != nullptr) link_->Close();
    if (!handedFile_.empty()) DeleteTempFile(handedFile_);
    EnableOtherWindows(std::move(disabledWindows_));
  } else {
    ReparentChooserWindow(MainWindow);
  }
  const bool dirty = MemoryWindowFlags.MemoryWindowDirty;
  // From here on no member may be touched; what follows uses locals and free functions.
  delete this;
  if (view != nullptr && dirty) RefreshMemoryWindow();
}

bool ItemEditWindow::StoreEditedItem() {
  ClearError();
  if (external_) {
    if (kind_ == kKindProcedure) InternalError(kInternalProcedureInImageEditor);
    if (kind_ == kKindPropertyList) InternalError(kInternalPropertiesInImageEditor);
    // If the partner never announced a saved image, nothing is stored and the variable keeps its
    // value.
    if (link_ != nullptr && link_->HasReadBack()) {
      const std::string file = link_->ReadBackFile();
      Root image(ReadImageFromEditor(file));
      if (ErrorState.ErrorCode) {
        // The file stays: it holds the only copy of the edited image.
        handedFile_.clear();
        ReportOrDeferError(kKindCommandError);
      } else {
        SetVariable(itemName_, image);
        DeleteTempFile(file);
        handedFile_.clear();
      }
    }
    // Also reached when the image could not be read: the error is reported, but the editor still
    // closes, since its partner has already gone.
    return true;
  }
  const ByteString text = GetText();
  // The function passed in lets the store ask about an emptied procedure while the editor stays
  // open. A cancelled store returns false without an error report.
  StoreOutcome outcome = StoreItemText(kind_, itemName_, text, [this] {
    FlagScope asking(EditorFlags.EditorQuestionFlag);
    ByteString question = CopyMessageText(kMessageProcedureWord) + itemName_ + CopyMessageText(kMessageEmptyProcedureQuestion);
    return AskYesNoCancel(this, question, CopyMessageText(kMessageEmptyProcedureTitle));
  });
  // Once set, this stays set: a later attempt that erases nothing must not make Destroy refresh
  // the view of an erased item.
  itemErased_ = itemErased_ || outcome.itemErased;
  switch (outcome.result) {
    case StoreResult::kStored: return true;
    case StoreResult::kCancelled: return false;
    case StoreResult::kFailed: break;
  }
  const int line = outcome.errorLine;
  ReportOrDeferError(outcome.messageKind);
  BackToEditor(line);
  return false;
}

void ItemEditWindow::BackToEditor(int errorLine) {
  FlagScope reporting(EditorFlags.ErrorReportFlag);
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) {
    memory->SelectMemoryEntry(entryKey_, true);
    memory->ShowPaneWindow(entryKey_);
  }
  // The caret goes one position past the start of the line, so a line starting at 40 gives 41. A
  // negative line, or one not below the line count, leaves the selection as it was.
  if (errorLine >= 0 && errorLine < GetLineCount()) {
    const TextPos at = GetLineStart(errorLine) + 1;
    SelectRange(at, at);
  }
  Show();
}

bool ItemEditWindow::StoreAndCloseItemEditor() {
  // The scope refers to the global flag and not to a member, so it can still restore it after
  // Destroy has deleted this window.
  FlagScope storing(EditorFlags.EditorStoringFlag);
  // Must be set before the command is sent, or the link's end that the command brings would be
  // taken for the partner leaving by itself and post a second close.
  closing_ = true;
  if (external_ && Linked()) {
    if (!link_->SendPaintCommand(platform::kPaintSaveAndClose)) {
      closing_ = false;
      return false;
    }
  }
  if (!StoreEditedItem()) {
    closing_ = false;
    return false;
  }
  // Set after every successful store, even if the text is the same as before.
  CurrentProject.WorkspaceChanged = true;
  Destroy();
  return true;
}

bool ItemEditWindow::CloseItemEditorAsking() {
  closing_ = true;
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (external_) {
    // The image editor asks its own question. Once the link is gone, whatever it reported as saved
    // is stored; a refusal means that the editor stays.
    if (!Linked() || link_->SendPaintCommand(platform::kPaintCloseAsking)) return StoreAndCloseItemEditor();
    if (memory != nullptr) memory->SelectMemoryEntry(entryKey_, true);
    closing_ = false;
    return false;
  }
  if (!IsModified()) {
    DiscardAndCloseItemEditor();
    return true;
  }
  ByteString name = itemName_;
  ByteString question = CopyMessageText(QuestionText(kind_)) + name;
  // The limit covers the opening words and the name together: an opening of 20 characters leaves
  // 59 for the name. The end of the question is added after the cut and so stays whole.
  if (question.size() > kQuestionNameLimit) question = question.substr(0, kQuestionNameLimit);
  question += CopyMessageText(kMessageChangedTextQuestion);
  int answer;
  {
    FlagScope asking(EditorFlags.EditorQuestionFlag);
    answer = AskYesNoCancel(memory->Window(), question, CopyMessageText(kMessageEditorClosingTitle));
  }
  switch (answer) {
    case kAnswerYesButton: {
      WaitCursor wait;
      // On success this window no longer exists, and only a free function is called. On failure
      // closing_ has already been cleared.
      if (StoreAndCloseItemEditor()) {
        ActivateMemoryOrMain();
        return true;
      }
      return false;
    }
    case kAnswerNoButton:
      DiscardAndCloseItemEditor();
      return true;
    default:
      if (memory != nullptr) memory->SelectMemoryEntry(entryKey_, true);
      closing_ = false;
      return false;
  }
}

void ItemEditWindow::DiscardAndCloseItemEditor() {
  if (kind_ == kKindPropertyList) {
    Value record = LookupName(NameStore.NameTree, itemName_);
    // Leaving without storing also removes an empty property list: the record then holds no list
    // instead of an empty one. A list with entries stays, and the last test passes over a record
    // that has no list at all.
    if (record && IsEmptyList(GetRef(record, name_record::kProperties)) && GetRef(record, name_record::kProperties)) {
      SetRef(record, name_record::kProperties, Value());
      ClearCodeAreaCacheForDefinition();
      MarkChanged(record, kPropertiesChanged);
      itemErased_ = true;
    }
  }
  closing_ = true;
  Destroy();
  ActivateMemoryOrMain();
}

// A text editor is let go here without a question and without storing; asking is the work of
// CloseItemEditorAsking. For a linked image editor closing_ stays set on success, because
// CloseWindow goes straight on to Destroy.
bool ItemEditWindow::CanClose() {
  if (Frame() != nullptr) {
    Defaults().x = Frame()->x();
    Defaults().y = Frame()->y();
  }
  if (external_ && Linked()) {
    closing_ = true;
    if (!link_->SendPaintCommand(platform::kPaintCloseUnsaved)) {
      closing_ = false;
      return false;
    }
  }
  return true;
}

// An image editor's own program asks about its picture when it is told to close.
bool ItemEditWindow::CloseEditorsAsking() {
  if (external_ || !IsModified()) return true;
  // The serial is read while the window surely exists. The question runs messages, so Alive has to
  // confirm the window before a member is called again.
  const uint64_t serial = Serial();
  if (CloseItemEditorAsking()) return true;
  if (Alive(this, serial)) StayWithFocus();
  return false;
}

void ItemEditWindow::CloseWindow() {
  if (CanClose()) Destroy();
}

// ---- Input ------------------------------------------------------------------------------------

void ItemEditWindow::StayWithFocus() {
  if (!external_) Show();
}

void ItemEditWindow::ButtonDown() {
  Frame()->raise();
  if (MemoryWindowHost* memory = TheMemoryWindowHost()) memory->SelectMemoryEntry(entryKey_, true);
}

void ItemEditWindow::CharTyped(uint8_t c) {
  // Escape asks to close and is not passed on as typed text.
  if (c == platform::kCharEscape) {
    const uint64_t serial = Serial();
    if (!CloseItemEditorAsking() && Alive(this, serial)) StayWithFocus();
    return;
  }
  LogoProcWindow::CharTyped(c);
}

void ItemEditWindow::LeftButtonDown(QPoint point, bool shift, bool control) {
  ButtonDown();
  LogoProcWindow::LeftButtonDown(point, shift, control);
}

void ItemEditWindow::RightButtonDown() {
  ButtonDown();
  LogoProcWindow::RightButtonDown();
}

void ItemEditWindow::ReportEditorError(uint16_t error) { LogoProcWindow::ReportEditorError(error); }

void ItemEditWindow::NextWindow() {
  Frame()->showNormal();
  MemoryWindowHost* memory = TheMemoryWindowHost();
  if (MainWindow == nullptr || memory == nullptr) return;
  const std::vector<LogoWindow*>& children = MainWindow->Children();
  auto self = std::find(children.begin(), children.end(), memory->Window());
  // Looks only at the windows listed after the memory window and does not wrap round. From A,
  // memory, B (hidden), C it picks C, never A. If the memory window is not in the list, nothing is
  // searched and the choice below applies.
  for (auto it = self == children.end() ? children.end() : self + 1; it != children.end(); ++it) {
    auto* top = qobject_cast<QMainWindow*>((*it)->Widget());
    const bool hasMenu = top != nullptr && top->menuWidget() != nullptr;
    if ((*it)->IsVisible() && !(*it)->IsChildWindow() && !hasMenu) {
      (*it)->Widget()->activateWindow();
      return;
    }
  }
  if (memory->Showing()) {
    memory->Frame()->activateWindow();
  } else {
    Show();
  }
}

void ItemEditWindow::OnCommand(int id) {
  switch (id) {
    // Menu commands become system commands so that both take one path: minimize stores and closes,
    // close asks first.
    case kCmdKeepAndClose: OnSysCommand(platform::kScMinimize); return;
    case kCmdCloseEditor:
    case kCmdMemoryWindow: OnSysCommand(platform::kScClose); return;
    case kCmdHelpCommands:
      if (!external_) ShowHelpOnSelectedWord();
      return;
    case kCmdNextWindow: NextWindow(); return;
    case platform::kScMaximize: Frame()->showMaximized(); return;
    default: LogoProcWindow::OnCommand(id); return;
  }
}

void ItemEditWindow::OnSysCommand(int command) {
  const uint64_t serial = Serial();
  // The low four bits of a system command are used by Windows itself and are masked off: 0xF063
  // becomes 0xF060.
  switch (command & 0xFFF0) {
    case platform::kScMinimize: {
      bool closed;
      {
        WaitCursor wait;
        closed = StoreAndCloseItemEditor();
      }
      if (closed) ActivateMemoryOrMain();
      return;
    }
    case platform::kScClose:
      if (closing_) {
        Destroy();
        return;
      }
      if (!CloseItemEditorAsking() && Alive(this, serial)) StayWithFocus();
      return;
    default:
      LogoProcWindow::OnSysCommand(command);
      return;
  }
}

void ItemEditWindow::OnMessage(const platform::Message& message) {
  if (MenuBarMessage(message, menu_, menuBar_.get(), accelerators_)) return;
  switch (message.code) {
    case platform::kWmSetFocus:
      // The focus is meant for the image editor, so the text window's own handling is left out.
      if (external_) {
        RaisePartner();
        return;
      }
      break;
    case platform::kWmLButtonDown:
    case platform::kWmRButtonDown:
      break;
    default:
      break;
  }
  LogoProcWindow::OnMessage(message);
}

}  // namespace tav
