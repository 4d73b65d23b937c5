/*
 * Runs the workspace browser: one top-level window that joins a list of named items to a pane of
 * their views and editors. An action on an entry goes through its name record, whose view field
 * holds the id of the open view, and views_ turns that id into a window. Opening or closing a view
 * therefore updates the record, the entry's state and its caption together. Menu, keys and double
 * clicks meet in OnCommand, while the interpreter enters through the service methods. MakeParts
 * must have succeeded before other methods are called, since they go straight to the list and the
 * pane.
 */
#include "workspace/memory_window.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <functional>
#include <utility>

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/services/environment_services.h"
#include "core/services/print_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "frame/dialog_resources.h"
#include "frame/logo_application.h"
#include "frame/main_commands.h"
#include "frame/main_window.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_bar.h"
#include "frame/menu_commands.h"
#include "frame/run_look.h"
#include "frame/text_window.h"
#include "platform/beep.h"
#include "platform/child_frame.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/size_reporting_widget.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "workspace/container_pane.h"
#include "workspace/file_editor.h"
#include "workspace/item_editor.h"
#include "workspace/item_view.h"
#include "workspace/memory_commands.h"
#include "workspace/memory_list_window.h"
#include "workspace/workspace_accelerators.h"

namespace tav {

using namespace platform::metrics;

namespace {

// Set in MakeParts, not in the constructor, so the destructor can tell from it whether there are
// parts to take down.
LogoMemoryWindow* gMemory = nullptr;

// Rows follow the entry kinds '0' to '3' and columns the entry states '1' to '3'; Icon() relies on
// this order.
constexpr const char* kIconNames[4][3] = {
    {"START1", "START11", "START12"},
    {"PROCE1", "PROCE11", "PROCE12"},
    {"VAR1", "VAR11", "VAR12"},
    {"PROP1", "PROP11", "PROP12"},
};
constexpr int kStartHeight = 290;

// The memory window's top-level widget. The window is made at the program's start, before
// the window system has placed the main window: the first time it is shown it goes again
// below the main window's speed bar, where that is then. The move comes before the window
// system's window is made, so that it places the frame the window system draws.
class MemoryFrame : public QMainWindow {
 public:
  MemoryFrame(QWidget* parent, std::function<void()> firstShown)
      : QMainWindow(parent, Qt::Window), firstShown_(std::move(firstShown)) {}

  void setVisible(bool visible) override {
    // The exchange empties the callback before running it, so the placing is done once even if the
    // callback leads to another show. Later shows keep the place the user gave the window.
    if (visible && firstShown_) std::exchange(firstShown_, nullptr)();
    QMainWindow::setVisible(visible);
  }

 private:
  std::function<void()> firstShown_;
};

// A start procedure falls into the default case and shares the procedure's field, so one record
// has one procedure view whichever of the two kinds its entry has.
unsigned ViewFieldOf(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return name_record::kVariableWindow;
    case kKindPropertyList: return name_record::kPropertiesWindow;
    default: return name_record::kProcedureWindow;
  }
}

// The kind of the item view of an entry kind: the start procedure's view is a procedure's.
uint8_t ViewKindOf(uint8_t kind) { return kind == kKindStartProcedure ? static_cast<uint8_t>(kKindProcedure) : kind; }

// Does nothing while there is no main window, so callers need no test of their own.
void RunMainCommand(int command) {
  if (MainWindow != nullptr) platform::SendMessage(MainWindow, platform::kWmCommand, command);
}

}  // namespace

LogoMemoryWindow* TheLogoMemoryWindow() { return gMemory; }

MemoryWindowHost* TheMemoryWindowHost() { return gMemory; }

// ---- Making ----------------------------------------------------------------------------------

LogoMemoryWindow* LogoMemoryWindow::CreateMemoryWindow(LogoMainWindow* main, const ByteString& title) {
  auto* window = new LogoMemoryWindow(main, title);
  // The making has two steps because a constructor cannot report failure. Deleting a half-made
  // window works because the destructor looks at gMemory first.
  if (!window->MakeParts()) {
    delete window;
    return nullptr;
  }
  return window;
}

LogoMemoryWindow::LogoMemoryWindow(LogoMainWindow* main, const ByteString& title) : LogoFrameWindow(main), main_(main) {
  // Only the height is taken anew; x stays as PlaceFrame set it. The callback holds this window's
  // pointer, so it must not run after the window is gone.
  frame_ = new MemoryFrame(main != nullptr ? main->Widget() : nullptr,
                           [this] { frame_->move(frame_->x(), BelowMainWindowBars().y()); });
  frame_->setObjectName(QStringLiteral("MemoryWindow"));
  frame_->setWindowTitle(ToQString(title));
  SetTopWidget(frame_);
}

// Builds the parts in the order they depend on each other: menu and icons, which can fail with
// nothing else made, then the client widget, then the list and pane that live in it. False means
// the caller must delete the window.
bool LogoMemoryWindow::MakeParts() {
  std::optional<tav::Menu> menu = LoadBlobMenu("MEM_MENU31");
  if (!menu) return false;
  menu_ = MenuModel(*std::move(menu));
  for (int k = 0; k < 4; ++k) {
    for (int s = 0; s < 3; ++s) {
      icons_[k][s] = ProgramBitmap(kIconNames[k][s]);
      if (icons_[k][s].isNull()) return false;
    }
  }
  frame_->setMenuBar(new QMenuBar(frame_));
  menuBar_ = std::make_unique<MenuBarView>(frame_->menuBar(), this);
  menuBar_->Show(&menu_);
  client_ = new platform::SizeReportingWidget(frame_, this);
  frame_->setCentralWidget(client_);

  // From here on the destructor does its full work, so a failure to make the list or the pane
  // below still deletes the children already made.
  gMemory = this;
  MemoryListHooks hooks;
  // Closes the editor before the view it belongs to, and ends with the record's field at 0 whether
  // or not a view was found.
  hooks.closeWindowOf = [this](const MemoryEntry& entry) {
    const Value record = entry.Record();
    const unsigned field = ViewFieldOf(entry.kind);
    ItemViewWindow* view = ViewOfId(GetU32(record, field));
    if (view != nullptr) {
      if (ItemEditWindow* editor = view->Editor()) {
        // The active editor is dropped before it gets the close message, so the menu is ungreyed
        // and activeEditor_ does not point to a window that is going away.
        if (editor == activeEditor_) SetActiveEditor(nullptr);
        platform::SendMessage(editor, platform::kWmClose);
      }
      // The view is looked up again because closing the editor may have taken the view with it.
      // The old pointer is only compared with the result, not followed.
      if (ViewOfId(GetU32(record, field)) == view) platform::SendMessage(view, platform::kWmClose);
    }
    SetU32(record, field, 0);
  };
  hooks.refreshView = [this](Value record, uint8_t kind) {
    if (ItemViewWindow* view = ViewOf(record, kind)) {
      // A view being edited is left alone, so a workspace change does not redraw it from the
      // record under the user's hands.
      if (!view->Editing()) view->Refresh();
    }
  };
  hooks.syncCaption = [this](const MemoryEntry& entry, bool selected) {
    ItemViewWindow* view = ViewOf(entry.Record(), entry.kind);
    // Without an editor the view's caption follows the selection in the list; with one, the
    // caption is not touched here.
    if (view != nullptr && view->Editor() == nullptr) view->SetCaptionActive(selected);
  };
  hooks.activeEditorEntry = [this] { return activeEditor_ != nullptr ? activeEditor_->EntryKey() : ByteString(); };
  hooks.isStartProcedure = [](Value record) { return Environment().IsStartProcedure(record); };
  list_ = MemoryListWindow::CreateMemoryList(this, client_, std::move(hooks));
  pane_ = LogoContWindow::CreateMemoryPane(this, client_);
  if (list_ == nullptr || pane_ == nullptr) return false;
  frame_->setFocusProxy(list_->FocusWidget());

  PlaceFrame(kStartHeight);
  accelerators_ = WorkspaceAccelerators("MEMCOMMANDS");
  // Called for its effect on the menu: it puts the commands into their state for no open editor.
  SetActiveEditor(nullptr);
  listMode_ = kListModeBelow;
  externalEditor_ = false;
  menu_.CheckMenuItem(kCmdNewWindowsBelow, true);
  CheckShowBuriedItem();
  BuildFrameSysMenu(systemMenu_);
  menu_.EnableMenuItem(kCmdKeepAndClose, false);
  // The window is offered to the interpreter and the frame last, when the list and pane exist,
  // because the service methods use both without a test.
  SetMemoryWindowServices(this);
  SetTheMemoryWindow(this);
  return true;
}

LogoMemoryWindow::~LogoMemoryWindow() {
  // A window that failed before gMemory was set has no list, pane or registration to undo.
  if (gMemory != this) return;
  // The views and editors go first, while the window they ask is still here.
  std::vector<LogoWindow*> children = Children();
  // The loop runs over a copy of the child list, so a child that leaves the window's own list
  // while being deleted does not upset it.
  for (LogoWindow* child : children) delete child;
  pane_ = nullptr;
  list_ = nullptr;
  if (TheMemoryWindow() == this) SetTheMemoryWindow(nullptr);
  // The setter hands back the services that were in place. If they belong to another object they
  // are put back, so only this window's own registration is removed.
  MemoryWindowServices* current = SetMemoryWindowServices(nullptr);
  if (current != this) SetMemoryWindowServices(current);
  gMemory = nullptr;
}

MemoryList& LogoMemoryWindow::List() { return list_->Model(); }

const QImage& LogoMemoryWindow::Icon(uint8_t kind, uint8_t state) const {
  // The character codes become indexes: kind '2' with state '3' gives icons_[2][2]. Values outside
  // the range are clamped, so state '0' gives -1 and then column 0.
  const int k = std::clamp(kind - '0', 0, 3);
  const int s = std::clamp(state - '1', 0, 2);
  return icons_[k][s];
}

// ---- The active editor -------------------------------------------------------------------

void LogoMemoryWindow::SetActiveEditor(ItemEditWindow* editor) {
  // Everything that opens or ends an editor session must come through here, so that the greyed
  // commands and activeEditor_ agree. Keep-and-close is the opposite of the others: it is enabled
  // only while an editor is open.
  const bool open = editor != nullptr;
  for (uint16_t id : {kCmdBury, kCmdUnbury, kCmdShowBuried, kCmdLoadParts, kCmdMemoryNewProject, kCmdSaveSelected}) menu_.EnableMenuItem(id, !open);
  menu_.EnableMenuItem(kCmdKeepAndClose, open);
  // Passing null leaves externalEditor_ as it was, so it still tells the kind of the last editor
  // after that one has closed.
  if (open) externalEditor_ = editor->External();
  activeEditor_ = editor;
}

bool LogoMemoryWindow::CloseActiveEditorAsking() {
  // No editor counts as closed. Otherwise the editor asks, and false means that it stays open and
  // the caller must stop.
  return activeEditor_ == nullptr || activeEditor_->CloseItemEditorAsking();
}

bool LogoMemoryWindow::ActiveEditorLinked() { return activeEditor_ != nullptr && activeEditor_->Linked(); }

void LogoMemoryWindow::WaitWhileEditorOpen() {
  // Handles events here until the editor is gone, so the caller seems to wait while the program
  // stays alive.
  while (activeEditor_ != nullptr) {
    platform::pump(platform::PumpWait::kWait);
    // The events just handled may have destroyed this window. The test reads the global, not a
    // member, and must come before the loop condition reads activeEditor_ again.
    if (gMemory != this) return;
  }
}

// ---- Views -------------------------------------------------------------------------------

void LogoMemoryWindow::RegisterView(ItemViewWindow* view) { views_[view->Id()] = view; }

void LogoMemoryWindow::ForgetView(ItemViewWindow* view) {
  auto it = views_.find(view->Id());
  // The entry is erased only if it still names this view, so a late call cannot remove another
  // view registered under the same id.
  if (it != views_.end() && it->second == view) views_.erase(it);
}

ItemViewWindow* LogoMemoryWindow::ViewOfId(uint32_t id) const {
  // 0 in a record's field means no view; ids are handed out from 1.
  if (id == 0) return nullptr;
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second;
}

ItemViewWindow* LogoMemoryWindow::ViewOf(Value record, uint8_t kind) const {
  if (!record) return nullptr;
  return ViewOfId(GetU32(record, ViewFieldOf(kind)));
}

// ---- Entries -------------------------------------------------------------------------------

ByteString LogoMemoryWindow::EntryTextOfName(uint8_t kind, const ByteString& name) const {
  MemoryEntry entry;
  entry.kind = kind;
  if (kind == kKindProcedure || kind == kKindStartProcedure) {
    // The caller's choice between the two procedure kinds is not relied on. The record decides,
    // since the kind is part of the key and a wrong one would not find the entry in the list.
    Value record = LookupName(NameStore.NameTree, name);
    entry.kind = record && Environment().IsStartProcedure(record) ? kKindStartProcedure : kKindProcedure;
  }
  entry.name = name;
  return EntryKey(entry);
}

ByteString LogoMemoryWindow::EntryTextOf(uint8_t kind, Value record) const {
  return EntryTextOfName(kind, GetString(GetRef(record, name_record::kName)));
}

void LogoMemoryWindow::ShowPaneWindow(const ByteString& entryText) { pane_->ShowPaneWindow(entryText); }

void LogoMemoryWindow::SelectMemoryEntry(const ByteString& entryText, bool exclusive) {
  List().SelectMemoryEntry(entryText, exclusive);
}

void LogoMemoryWindow::UpdateEntryState(uint8_t state, const ByteString& entryText) {
  // While the main window is closing, views go away one after another and the list no longer needs
  // their states.
  if (MainFrame.MainClosingFlag) return;
  List().UpdateEntryState(state, entryText);
}

void LogoMemoryWindow::FocusList() {
  if (list_ != nullptr) list_->SetFocus();
}

void LogoMemoryWindow::SelectionChanged() {
  MemoryList& list = List();
  // The pane follows only a single selection; with none or several it stays as it is. The captions
  // are brought into line in each case.
  if (list.SelectedCount() == 1) {
    const int index = list.FirstSelected();
    pane_->ShowPaneWindow(EntryKey(list.Entry(index)));
  }
  list.SyncEntryCaptions();
}

void LogoMemoryWindow::DoubleClicked() {
  MemoryList& list = List();
  if (list.SelectedCount() != 1) return;
  // The state picks the action: an open editor is brought up, an entry without a window gets a
  // view, and an open view is closed.
  switch (list.Entry(list.FirstSelected()).state) {
    case kStateEditorOpen: OnCommand(kCmdEditEntry); break;
    case kStateNoWindow: OnCommand(kCmdOpenEntry); break;
    default: OnCommand(kCmdCloseEntries); break;
  }
}

// Opens or closes by what the record's field finds, not by the state stored in the entry. The new
// window situation is then written back to the list as the entry's state.
void LogoMemoryWindow::ToggleEntryView(const MemoryEntry& entryRef) {
  const MemoryEntry entry = entryRef;  // the list may change under a reference
  const Value record = entry.Record();
  if (!record) return;
  // A name record can exist without a procedure or a property list. There is then nothing to show,
  // so no view is made.
  if (entry.IsProcedure() && !GetRef(record, name_record::kProcedure)) return;
  if (entry.kind == kKindPropertyList && !GetRef(record, name_record::kProperties)) return;
  const unsigned field = ViewFieldOf(entry.kind);
  ItemViewWindow* view = ViewOfId(GetU32(record, field));
  const ByteString key = EntryKey(entry);
  uint8_t state;
  if (view == nullptr) {
    view = pane_->CreateItemView(key, ViewKindOf(entry.kind), listMode_);
    if (view == nullptr) return;
    // The id ties the record to the view; without it the next toggle would open a second view for
    // the same item.
    SetU32(record, field, view->Id());
    state = kStateViewOpen;
  } else if (view->Editor() == nullptr) {
    platform::SendMessage(view, platform::kWmClose);
    SetU32(record, field, 0);
    pane_->UpdatePaneScrollBars();
    state = kStateNoWindow;
  } else {
    // A view with an editor stays open, so that toggling cannot throw away text being edited.
    return;
  }
  UpdateEntryState(state, key);
  // The index is looked up only now, by key, because the steps above may have moved the entry.
  const int index = List().FindMemoryEntry(key);
  List().RefreshEntryCaption(index);
}

void LogoMemoryWindow::CloseViews(uint8_t stateFilter, bool selectedOnly) {
  // Toggling amounts to closing here because the callers pass the state for an open view as the
  // filter, so entries without a window are skipped.
  auto close = [this](const MemoryEntry& entry) { ToggleEntryView(entry); };
  if (selectedOnly) {
    List().ForEachSelectedEntry(close, stateFilter);
  } else {
    List().ForEachEntry(close, stateFilter);
  }
}

void LogoMemoryWindow::OpenSelectedEditor() {
  MemoryList& list = List();
  if (list.SelectedCount() != 1) return;
  MemoryEntry entry = list.Entry(list.FirstSelected());
  if (entry.record == 0) return;
  // An editor belongs to a view, so the view is opened first. The toggle may refuse, which is why
  // the view is then looked up through the record and tested for null.
  if (entry.state == kStateNoWindow) ToggleEntryView(entry);
  ItemViewWindow* view = ViewOf(entry.Record(), entry.kind);
  if (view == nullptr) return;
  if (ItemEditWindow* editor = view->Editor()) {
    // An editor already open is shown again instead of a second one being made. An external one is
    // not a window that can be shown here.
    if (!editor->External()) editor->Show();
    return;
  }
  view->OpenItemEditor();
}

bool LogoMemoryWindow::EditNamedItem(Value recordValue, const ByteString& name, uint8_t kind, uint16_t line,
                                     bool fromRunningProgram) {
  // The error is cleared first because the result is read from it at the end. An item that is not
  // in the list also gives false, with no error set here.
  ClearError();
  uint8_t entryKind = kKindProcedure;
  if (kind == ':') entryKind = kKindVariable;
  if (kind == '"') entryKind = kKindPropertyList;
  const ByteString key = EntryTextOfName(entryKind, name);
  // At depth 0 no procedure is running any more, so the run timer is stopped and the window takes
  // input again. Deeper calls leave the run as it is.
  if (fromRunningProgram && gHeap.stacks.procedureDepth == 0) {
    KillRunTimer();
    Enable(true);
  }
  if (List().FindMemoryEntry(key) < 0) return false;
  // The selection must be exclusive, since OpenSelectedEditor does nothing unless one entry is
  // selected.
  SelectMemoryEntry(key, true);
  if (fromRunningProgram) {
    if (gHeap.stacks.procedureDepth == 0) RestoreHiddenWindows(main_);
    if (LogoApplication* app = Application()) app->ProcessPendingMessages();
    if (gHeap.stacks.procedureDepth == 0) SetRunState(kRunIdle);
  }
  // The line reaches the new editor through this global. It goes back to 0 straight after, so that
  // an editor opened later does not start at this line.
  lineForNextEditor = line;
  OpenSelectedEditor();
  lineForNextEditor = 0;
  // The prompt that follows makes this window, or its new editor, the active one.
  if (activeEditor_ != nullptr && !activeEditor_->External()) {
    SetWindowToActivate(activeEditor_);
  } else {
    SetWindowToActivate(this);
  }
  (void)recordValue;
  return ErrorState.ErrorCode == 0;
}

void LogoMemoryWindow::ActivateMemoryOrMain() {
  if (IsVisible()) {
    frame_->activateWindow();
  } else if (MainWindow != nullptr) {
    MainWindow->Widget()->activateWindow();
  }
}

// ---- The interpreter's refresh -----------------------------------------------------------

void LogoMemoryWindow::BeginMemoryListUpdate() { List().BeginMemoryListUpdate(); }
void LogoMemoryWindow::PutEntry(MemoryEntryKind kind, Value record) { List().PutEntry(kind, record); }
void LogoMemoryWindow::PruneMemoryWindow() { List().PruneMemoryList(); }
void LogoMemoryWindow::EndMemoryListUpdate() { List().EndMemoryListUpdate(); }
void LogoMemoryWindow::RepaintMemoryList(bool) { list_->RepaintNow(); }

void LogoMemoryWindow::ClearMemoryWindow() {
  List().Clear();
  pane_->ClosePaneWindows();
}

void LogoMemoryWindow::CheckShowBuriedItem() { menu_.CheckMenuItem(kCmdShowBuried, BuriedShown()); }

void LogoMemoryWindow::RefreshItemView(uint32_t id) {
  if (ItemViewWindow* view = ViewOfId(id)) {
    if (!view->Editing()) view->Refresh();
  }
}

void LogoMemoryWindow::RefreshAllItemViews() {
  // Refreshing works on a copy of the pointers, because a view added or dropped on the way would
  // upset a walk over the map itself.
  std::vector<ItemViewWindow*> views;
  for (const auto& [id, view] : views_) views.push_back(view);
  for (ItemViewWindow* view : views) {
    if (!view->Editing()) view->Refresh();
  }
}

// ---- The frame's face --------------------------------------------------------------------------

void LogoMemoryWindow::PlaceMemoryWindow() {
  int graphicsHeight = kStartHeight;
  if (main_ != nullptr && main_->GraphWindow() != nullptr) graphicsHeight = main_->GraphWindow()->Widget()->height();
  // The client height is the graphics window's height less two frame heights, but not below the
  // smallest height allowed. Without a graphics window the starting height of 290 is used in its
  // place.
  PlaceFrame(std::max(kMinTrackHeight, graphicsHeight - 2 * kFrameHeight));
}

// The window's frame, whichever the window system draws, starts just below the main
// window's speed bar: move() places a window's frame, setGeometry() its client area.
void LogoMemoryWindow::PlaceFrame(int clientHeight) {
  // Leaves the same margin on both sides: with a screen 1000 wide and a box width of 10, the
  // window is 960 wide and starts at 20.
  frame_->resize(ScreenWidth() - 4 * kSizeBoxWidth, clientHeight);
  frame_->move(2 * kSizeBoxWidth, BelowMainWindowBars().y());
}

int LogoMemoryWindow::SelectedEntryCount() { return list_ != nullptr ? List().SelectedCount() : 0; }

std::vector<MemoryWindowFace::EntryText> LogoMemoryWindow::EntryTexts() {
  std::vector<EntryText> texts;
  MemoryList& list = List();
  for (int i = 0; i < list.Count(); ++i) texts.push_back({list.EntryTextAt(i), list.Selected(i)});
  return texts;
}

void LogoMemoryWindow::OpenProcedureView(const ByteString& name) {
  ClearError();
  const ByteString key = EntryTextOfName(kKindProcedure, name);
  const int index = List().FindMemoryEntry(key);
  if (index >= 0) {
    SelectMemoryEntry(key, true);
    ToggleEntryView(List().Entry(index));
  }
  if (LogoApplication* app = Application()) app->ProcessPendingMessages();
}

void LogoMemoryWindow::BringProcedureViewToTop(const ByteString& name) {
  if (ItemViewWindow* view = ViewOf(LookupName(NameStore.NameTree, name), kKindProcedure)) view->BringItemViewToTop();
}

void LogoMemoryWindow::RepaintProcedureView(const ByteString& name) {
  if (ItemViewWindow* view = ViewOf(LookupName(NameStore.NameTree, name), kKindProcedure)) view->RepaintItemView();
}

void LogoMemoryWindow::RepaintPictureViews(bool now) { pane_->RepaintPictureViews(now); }

// Puts the value into the variable, lets the user edit it and waits for the editor to close. The
// result tells whether the variable then holds something other than the value passed in.
bool LogoMemoryWindow::EditValueInEditor(const ByteString& name, Value valueArgument) {
  // The value is needed again at the very end, after many calls that work on the heap, so it is
  // held by a root for the whole method.
  Root value(valueArgument);
  Value record = LookupName(NameStore.NameTree, name);
  if (record && GetRef(record, name_record::kValue)) {
    SetRef(record, name_record::kValue, Value());
    if (ItemVisible(record, WorkspaceItem::Variable)) {
      const uint16_t flags = ChangeFlagsOf(record);
      // The keep flag is part of the mask, so the test holds only when new and changed are both
      // set and keep is not. Then both marks are cleared; with keep set, or just one of the two
      // marks, the variable is marked as changed.
      if ((flags & (kNewVariable | kValueChanged | kKeepVariableListed)) == (kNewVariable | kValueChanged)) {
        SetChangeFlags(record, flags & ~(kNewVariable | kValueChanged));
      } else {
        MarkChanged(record, kValueChanged);
      }
    }
    SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) & ~kNameVariableBuried);
  }
  SetVariable(name, value);
  // The list must be refreshed before the edit, because EditNamedItem gives up on a name that has
  // no entry.
  RefreshMemoryWindow();
  EditNamedItem(LookupName(NameStore.NameTree, name), name, ':', 0, false);
  WaitWhileEditorOpen();
  Value now = GlobalValue(name);
  return now != value.get();
}

bool LogoMemoryWindow::MoveFileWindow(LogoWindow* window, int x, int y) {
  auto* file = dynamic_cast<LogoFileWindow*>(window);
  // The cast also sorts out null and windows of other types; false tells the caller that nothing
  // was moved.
  if (file == nullptr) return false;
  file->MoveFileWindow(x, y);
  return true;
}

void LogoMemoryWindow::ModalLock(LogoWindow* keep, ModalLockList& list) {
  LogoFrameWindow::ModalLock(keep, list);
  if (pane_ != nullptr) pane_->ModalLock(keep, list);
}

bool LogoMemoryWindow::CanClose() {
  std::vector<LogoWindow*> editors;
  for (LogoWindow* child : pane_->Children()) {
    // Asks the item editors and those windows of the pane that are not child windows. Plain item
    // views are passed over, having nothing of their own to save.
    if (!child->IsChildWindow() || dynamic_cast<ItemEditWindow*>(child) != nullptr) editors.push_back(child);
  }
  for (LogoWindow* editor : editors) {
    // The first refusal ends the round, so later windows are not asked.
    if (!editor->CanClose()) return false;
  }
  return true;
}

void LogoMemoryWindow::CloseWindow() { OnSysCommand(platform::kScClose); }

// ---- Commands ------------------------------------------------------------------------------

void LogoMemoryWindow::MainCommand(int command) { RunMainCommand(command); }

// Works from the general to the particular: the selection enables items first, and the later tests
// only take some away. Moving the editor test up would let the first loop enable bury and save
// again.
void LogoMemoryWindow::InitMenu() {
  MemoryList& list = List();
  const int selected = list.SelectedCount();
  const bool any = selected > 0;
  for (uint16_t id : {kCmdOpenEntry, kCmdCloseAllEntries, kCmdCloseEntries, kCmdMemoryErase, kCmdEditEntry, kCmdBury, kCmdUnbury, kCmdSaveSelected, kCmdCut, kCmdCopy}) menu_.EnableMenuItem(id, any);
  if (selected > 1) menu_.EnableMenuItem(kCmdEditEntry, false);
  const bool printer = Printing().PrinterUsable() && !Printing().PrinterBusy();
  // Printing needs a usable printer that is not busy, and either several entries or the print
  // option at 1. A single entry with another option value leaves it grey.
  menu_.EnableMenuItem(kCmdPrintMemory, any && printer && (selected > 1 || LogoOptions.print == 1));
  menu_.EnableMenuItem(kCmdPaste, ClipboardHasItems());
  if (!LogoOptions.save) menu_.EnableMenuItem(kCmdSaveSelected, false);
  if (activeEditor_ != nullptr) {
    for (uint16_t id : {kCmdBury, kCmdUnbury, kCmdSaveSelected, kCmdShowBuried, kCmdMemoryNewProject, kCmdLoadParts}) menu_.EnableMenuItem(id, false);
  }
}

void LogoMemoryWindow::SplitScreen() {
  if (main_ == nullptr) return;
  main_->SetCommandLines(2);
  main_->SplitLayout();
  const QRect outer = main_->Widget()->frameGeometry();
  LogoTextWindow* text = main_->TextWindow();
  const int textHeight = text != nullptr ? text->Widget()->height() : 0;
  int y = outer.top();
  if (y < 0) y = -kFrameHeight;
  // The window runs from the main window's top down to its text window. With y 0, a bottom edge at
  // 799, a frame height of 4 and a text height of 200, the height is 799 + 4 - 0 - 200 = 603.
  frame_->setGeometry(outer.left(), y, outer.width(), std::max(kMinTrackHeight, outer.bottom() + kFrameHeight - y - textHeight));
}

void LogoMemoryWindow::NextWindow() {
  frame_->showNormal();
  if (activeEditor_ != nullptr) {
    if (!activeEditor_->External()) activeEditor_->Frame()->activateWindow();
    return;
  }
  if (main_ == nullptr) return;
  const std::vector<LogoWindow*>& children = main_->Children();
  auto self = std::find(children.begin(), children.end(), this);
  // The search starts behind this window and does not wrap round; if no visible frame window
  // follows, the main window is activated. The test for end() keeps the iterator from being moved
  // past it.
  for (auto it = self == children.end() ? children.end() : self + 1; it != children.end(); ++it) {
    if (IsVisibleFrameWindow(*it)) {
      (*it)->Widget()->activateWindow();
      (*it)->Widget()->raise();
      return;
    }
  }
  main_->Widget()->activateWindow();
}

bool LogoMemoryWindow::EntryCommand(int id) {
  MemoryList& list = List();
  switch (id) {
    case kCmdMemoryErase:
    case kCmdDelete:
      DeleteSelectedEntries(*this);
      break;
    case kCmdNewProcedure: NewProcedure(*this); break;
    case kCmdNewVariable: NewVariable(*this); break;
    case kCmdNewPropertyList: NewPropertyList(*this); break;
    case kCmdOpenEntry: {
      WaitCursor wait;
      // The filter passes only entries without a window, so the toggle opens views here and closes
      // none.
      list.ForEachSelectedEntry([this](const MemoryEntry& e) { ToggleEntryView(e); }, kStateNoWindow);
      break;
    }
    case kCmdCloseEntries: CloseViews(kStateViewOpen, true); break;
    case kCmdCloseAllEntries: CloseViews(kStateViewOpen, false); break;
    case kCmdEditEntry:
      // Editing from the menu is possible only while no program runs; EditNamedItem is the way in
      // for a running one.
      if (CurrentRunState() != kRunIdle) break;
      lineForNextEditor = 0;
      // Cleared so that the code tested after the opening comes from this command and not from an
      // earlier one.
      ClearError();
      OpenSelectedEditor();
      if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
      break;
    case kCmdKeepAndClose:
      if (activeEditor_ != nullptr) platform::SendMessage(activeEditor_, platform::kWmSysCommand, platform::kScMinimize);
      break;
    case kCmdBury: BurySelectedEntries(*this, kCodeBury); break;
    case kCmdUnbury: BurySelectedEntries(*this, kCodeUnbury); break;
    case kCmdShowBuried: ToggleShowBuried(*this); break;
    case kCmdNewWindowsBelow:
    case kCmdNewWindowsAbove:
      // The two placing commands act as a pair: one mode is stored for later views, and the check
      // mark moves to the item chosen.
      listMode_ = id == kCmdNewWindowsBelow ? kListModeBelow : kListModeTop;
      menu_.CheckMenuItem(kCmdNewWindowsBelow, id == kCmdNewWindowsBelow);
      menu_.CheckMenuItem(kCmdNewWindowsAbove, id == kCmdNewWindowsAbove);
      break;
    case kCmdPrintMemory:
      PrintMemoryWindow(true);
      frame_->activateWindow();
      break;
    default:
      return false;
  }
  return true;
}

void LogoMemoryWindow::OnCommand(int id) {
  if (EntryCommand(id)) return;
  switch (id) {
    case kCmdCut:
      // The entries are deleted only when the copy returned 0, so a failed copy leaves the
      // workspace as it was.
      if (CopySelection(*this) == 0) DeleteSelectedEntries(*this);
      ClearError();
      break;
    case kCmdCopy: CopySelection(*this); break;
    case kCmdPaste: PasteIntoWorkspace(*this); break;
    case kCmdMemoryNewProject:
      RunMainCommand(kCmdNewProject);
      if (main_ != nullptr && main_->TextWindow() != nullptr) main_->TextWindow()->KillFocus();
      frame_->activateWindow();
      break;
    case kCmdLoadParts: Neighbours().projectCommand(kCmdLoadParts); break;
    case kCmdSaveSelected: SaveSelection(*this); break;
    case kCmdOpenProject:
    case kCmdAttachProject:
    case kCmdSaveProject:
    case kCmdSaveProjectAs:
    case kCmdLessons:
    case kCmdRunStartup:
    case kCmdSaveProjectKey:
      // Project commands could replace the workspace under an open editor. The menu does not grey
      // them, so they are refused here with a beep.
      if (activeEditor_ != nullptr) {
        platform::SystemBeep();
      } else {
        // The key has an id of its own, but the main window is sent the ordinary save command.
        RunMainCommand(id == kCmdSaveProjectKey ? kCmdSaveProject : id);
      }
      break;
    case kCmdChooserMenu: platform::SystemBeep(); break;
    case kCmdHelpContents:
    case kCmdButtons:
      RunMainCommand(id);
      break;
    case kCmdSplitLayout: SplitScreen(); break;
    case kCmdMemoryWindow:
      RunMainCommand(kCmdMemoryWindow);
      if (activeEditor_ != nullptr && !activeEditor_->External()) {
        activeEditor_->Frame()->activateWindow();
      } else if (MainWindow != nullptr) {
        MainWindow->Widget()->activateWindow();
      }
      break;
    case kCmdNextWindow: NextWindow(); break;
    default:
      // Ids in the library range belong to loaded libraries and are passed on to them; any other
      // unknown id is ignored.
      if (id >= kCmdFirstLibrary && id <= kCmdLastLibrary) Neighbours().offerCommandToLibraries(id);
      break;
  }
}

void LogoMemoryWindow::OnSysCommand(int command) {
  // The low four bits are not part of the command and are masked off: 0xF063 becomes 0xF060.
  const int sc = command & 0xFFF0;
  if (sc == platform::kScMinimize || sc == platform::kScClose) {
    // Minimizing and closing both hide the window through the main window's command. An editor
    // that refuses to close stops this, and a window already hidden gets no command.
    if (CloseActiveEditorAsking() && IsVisible()) {
      RunMainCommand(kCmdMemoryWindow);
      if (MainWindow != nullptr) MainWindow->Widget()->activateWindow();
    }
    return;
  }
  LogoFrameWindow::OnSysCommand(command);
}

void LogoMemoryWindow::Size() {
  // The client widget reports sizes as soon as it exists, which can be before the list has been
  // made.
  if (list_ == nullptr) return;
  const int clientWidth = client_->width(), clientHeight = client_->height();
  // The list gets the width it wants, as far as the client allows, and at least two frame widths.
  // With a frame width of 4, a client of 100 and a wanted 200, it becomes 104; starting at -4, it
  // ends at 100, the client's edge.
  const int width = std::max(2 * kFrameWidth, std::min(kFrameWidth + clientWidth, list_->ListWidth()));
  list_->MoveList(-kFrameWidth, -kFrameHeight, width, std::max(2 * kFrameHeight, 2 * kFrameHeight + clientHeight));
  list_->SetFocus();
}

void LogoMemoryWindow::OnMessage(const platform::Message& message) {
  switch (message.code) {
    case platform::kWmSize:
      Size();
      break;
    case platform::kWmSetFocus:
      FocusList();
      break;
    case platform::kWmNcActivate:
      if (message.wParam != 0) {
        // The workspace keys count only from the moment this window becomes active, so they are
        // handed to the application at each activation.
        if (LogoApplication* app = Application()) app->SetActiveAccelerators(this, &accelerators_);
        if (activeEditor_ != nullptr && activeEditor_->External() && activeEditor_->Linked()) {
          activeEditor_->RaisePartner();
        }
      }
      break;
    case kWmInitMenu:
      // The items must be set before the menu opens, since their state depends on the selection,
      // the clipboard and the printer at this moment.
      InitMenu();
      menuBar_->OpenTopMenu(static_cast<int>(message.wParam), message.lParam != 0);
      break;
    default:
      break;
  }
}

}  // namespace tav
