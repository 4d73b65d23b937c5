#include "media/image_file_dialog.h"

#include <QFontMetrics>
#include <QListWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/data/char_case.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/services/environment_services.h"
#include "core/texts/text_names.h"
#include "frame/file_listing.h"
#include "frame/frame_options.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/picture_service.h"
#include "media/cursor_trial.h"
#include "media/phase_set_text.h"
#include "media/picture_lists.h"
#include "platform/host_path.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

enum Control : int {
  kHiddenOk = 1,
  kCancel = 2,
  kPhases = 110,
  kFolders = 1121,
  kFoldersButton = 112,
  kInsert = 113,
  kShowPhases = 122,
  kChoosePhases = 123,
  kPhaseLabel = 124,
  kTryAsCursor = 125,
  kDoIt = 107,
  kCurrentFolder = 1088,
  kDrives = 1137,
  kFiles = 1120,
  kVariables = 1220,
  kChoiceKind = 1221,
  kChoice = 1222,
  kVariablesLabel = 1223,
  kFilesLabel = 1224,
};

constexpr uint16_t kLoadImageCode = 186;
constexpr size_t kPhaseLabelLimit = 25;
constexpr int kAllPhases = kLastPhase;

bool IsDirectory(const std::string& host) {
  std::error_code ec;
  return std::filesystem::is_directory(host, ec);
}

ByteString Lower(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = AnsiLowerChar(text[i]);
  return text;
}

// The file's name up to its first "." (the choice shows that much).
ByteString CutAtFirstDot(const ByteString& name) {
  const size_t dot = name.view().find('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The file's name without its extension (the label).
ByteString WithoutExtension(const ByteString& name) {
  const size_t dot = name.view().find_last_of('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The value of a workspace variable the user may see, or null.
Value VisibleValue(Value record) {
  if (!ItemVisible(record, WorkspaceItem::Variable)) return Value();
  return GetRef(record, name_record::kValue);
}

class ImageFileDialog : public LogoDialog {
 public:
  ImageFileDialog(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases)
      : LogoDialog(owner, "FILEOPENI"), name_(name), phases_(phases), request_(request),
        folder_(StartFolder(request.folder + ByteString::Ascii("\\"))) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    platform::DialogView* view = View();
    SetCaptionId(kTextMaskTitle);
    static const std::pair<int, uint16_t> kTexts[] = {
        {kChoiceKind, kTextChosenFileLabel},    {kFilesLabel, kTextFilesLabel},
        {kVariablesLabel, kTextVariablesLabel}, {kShowPhases, kTextPreviewTitle},
        {kChoosePhases, kTextChoosePhases},     {kDoIt, kTextDoItButton},
        {kInsert, kTextInsertButton},           {kCancel, kTextCancel},
        {kFoldersButton, kTextFoldersButton},   {kIdHelp, kTextHelp}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    view->ShowControl(kTryAsCursor, request_.cursorMode);
    if (request_.cursorMode) SetItemTextId(kTryAsCursor, kTextTryAsCursor);
    view->CheckControl(kChoosePhases, false);
    const QFontMetrics metrics(view->Control(kFiles)->font());
    textHeight_ = metrics.height() + metrics.leading();
    const int itemHeight = textHeight_ + kPictureItemExtra;
    MakePictureList(view->Control(kFiles), kPictureColumnWidth, itemHeight, textHeight_,
                    PicturePlacement::kCentredWithGrid, false);
    MakePictureList(view->Control(kVariables), kPictureColumnWidth, itemHeight, textHeight_,
                    PicturePlacement::kCentredWithGrid, false);
    MakePictureList(view->Control(kPhases), kPictureColumnWidth, itemHeight, textHeight_, PicturePlacement::kTopLeft,
                    true);
    if (request_.cursorMode) SetCursorBackground(view->Control(kPhases));
    SetListHeight(kPhases, 1);
    if (request_.primitive != kLoadImageCode && AnyImageVariable()) {
      SetListHeight(kFiles, 1);
      SetListHeight(kVariables, 1);
      FillVariables();
    } else {
      view->ShowControl(kVariables, false);
      view->ShowControl(kVariablesLabel, false);
      SetListHeight(kFiles, 2);
    }
    SetUpButtons();
    // A click chooses, also on the item that is selected already.
    for (int id : {kFiles, kVariables}) {
      if (auto* list = qobject_cast<QListWidget*>(view->Control(id))) {
        QObject::connect(list, &QListWidget::itemClicked, list,
                         [this, id] { platform::PostMessage(this, platform::kWmCommand, id, platform::kLbnSelChange); });
      }
    }
    if (auto* list = qobject_cast<QListWidget*>(view->Control(kPhases))) {
      // Ctrl and Shift change the selection without moving the current item.
      QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                       [this] { platform::PostMessage(this, platform::kWmCommand, kPhases, platform::kLbnSelChange); });
    }
    ShowFolder();
    WritePhaseLabel();
    // Each list starts with its first item chosen, the variables' last.
    for (int list : {kFiles, kVariables}) {
      if (list == kVariables && !variablesShown_) continue;
      if (view->ItemCount(list) == 0) continue;
      view->SetSelection(list, 0);
      Choose(list);
    }
  }

  void OnControl(int id, int notification) override {
    platform::DialogView* view = View();
    if ((id == kFiles || id == kVariables) && notification == platform::kLbnSelChange) return Choose(id);
    if ((id == kFiles || id == kVariables || id == kPhases) && notification == platform::kLbnDblClk) {
      if (id != kPhases) Choose(id);
      return Finish(kImageChosenDoIt);
    }
    if (id == kPhases && notification == platform::kLbnSelChange) {
      if (view->IsChecked(kShowPhases) && view->IsChecked(kChoosePhases)) WritePhaseLabel();
      return;
    }
    if (id == kFolders && notification == platform::kLbnDblClk) return OpenSelectedFolder();
    if (notification != platform::kBnClicked) return LogoDialog::OnControl(id, notification);
    switch (id) {
      case kShowPhases:
        if (view->IsChecked(kShowPhases)) {
          FillPhases();
          if (view->IsChecked(kChoosePhases)) SelectAllItems(view->Control(kPhases));
        } else {
          view->ClearItems(kPhases);
        }
        return PhaseBoxesChanged();
      case kChoosePhases:
        if (view->IsChecked(kChoosePhases)) {
          if (!view->IsChecked(kShowPhases)) {
            view->CheckControl(kShowPhases, true);
            FillPhases();
          }
          SelectAllItems(view->Control(kPhases));
        }
        return PhaseBoxesChanged();
      case kFoldersButton: return ShowFolderControls();
      case kTryAsCursor: return TryAsCursor();
      case kDoIt: return Finish(kImageChosenDoIt);
      case kInsert: return Finish(kImageChosenInsert);
      case kHiddenOk: return Finish(kImageChosenDoIt);
      case kIdHelp: return ShowHelpContext(request_.helpContext != 0 ? request_.helpContext : request_.primitive);
      default: return LogoDialog::OnControl(id, notification);
    }
  }

  // Enter and every road to OK come here too.
  void Ok() override { Finish(kImageChosenDoIt); }

  void Cancel() override {
    name_->clear();
    phases_->reset();
    LogoDialog::Cancel();
  }

 private:
  void SetListHeight(int id, int rows) {
    QRect r = View()->ControlRect(id);
    r.setHeight(PictureListHeight(View()->Control(id), rows));
    View()->MoveControl(id, r);
  }

  // Do it and Insert as the caller offers them; with neither, Do it is the one OK.
  void SetUpButtons() {
    platform::DialogView* view = View();
    view->EnableControl(kDoIt, request_.doItAllowed);
    view->EnableControl(kInsert, request_.insertAllowed);
    if (!request_.doItAllowed && !request_.insertAllowed) {
      view->ShowControl(kInsert, false);
      view->EnableControl(kDoIt, true);
      SetItemTextId(kDoIt, kTextOk);
    } else if (!request_.doItAllowed) {
      view->SetDefaultId(kInsert);
    }
  }

  bool AnyImageVariable() const {
    bool any = false;
    WalkNameTree(NameStore.NameTree, [&](Value record) {
      Value v = VisibleValue(record);
      if (v && IsImage(v) && ImagePhaseCount(v) > 0) any = true;
    });
    return any;
  }

  void FillVariables() {
    variablesShown_ = true;
    platform::DialogView* view = View();
    std::vector<ByteString> names;
    WalkNameTree(NameStore.NameTree, [&](Value record) {
      Value v = VisibleValue(record);
      if (v && IsImage(v)) names.push_back(GetString(GetRef(record, name_record::kName)));
    });
    for (const ByteString& name : names) {
      Root image(GlobalValue(name));
      const int at = view->AddItem(kVariables, name);
      QImage picture;
      if (ImagePhaseCount(image) > 0) picture = PhaseThumbnail(ImagePhase(image, 0));
      SetItemPicture(view->Control(kVariables), at, picture, name);
    }
  }

  std::string FilePath(const ByteString& file) const { return HostPath(file, folder_); }

  // The folder's image files with their first pictures, under their shape names when
  // they carry one.
  void ShowFolder() {
    platform::DialogView* view = View();
    // The list emptied: a choice from it goes, and so do the phases shown.
    if (current_ == kFiles) {
      choice_.clear();
      chosenFile_.clear();
      SetItemText(kChoice, ByteString());
    }
    view->ClearItems(kPhases);
    view->ClearItems(kFiles);
    View()->SetFolderText(kCurrentFolder, Lower(DosName(folder_)));
    view->ClearItems(kFolders);
    for (const ByteString& name : ListFolders(folder_)) view->AddItem(kFolders, name);
    for (const ByteString& file : ListFiles(folder_, ByteString::Ascii("*.lgw"))) {
      const int at = view->AddItem(kFiles, file);
      const ByteString full = DosName(FilePath(file));
      ByteString label = WithoutExtension(file);
      QImage picture;
      {
        Root image(Pictures().readImageFile(full, 0, 1));
        if (image.get() && ImagePhaseCount(image) > 0) picture = PhaseThumbnail(ImagePhase(image, 0));
        ClearError();
      }
      const ByteString shape = Pictures().readShapeName(full);
      if (!shape.empty()) label = shape;
      SetItemPicture(view->Control(kFiles), at, picture, label);
    }
  }

  void OpenSelectedFolder() {
    const int selected = View()->Selection(kFolders);
    if (selected < 0) return;
    const ByteString name = View()->ItemText(kFolders, selected);
    const std::string next = name.view() == ".." ? NormalPath(folder_ + "/..") : HostPath(name, folder_);
    if (!IsDirectory(next)) return Beep();
    folder_ = NormalPath(next);
    ShowFolder();
    WritePhaseLabel();
  }

  void ShowFolderControls() {
    platform::DialogView* view = View();
    view->EnableControl(kFoldersButton, false);
    for (int id : {kDrives, kCurrentFolder, kFolders}) view->ShowControl(id, true);
    view->ClearItems(kDrives);
    view->AddItem(kDrives, ByteString::Ascii("/"));
    view->SetSelection(kDrives, 0);
    QRect window = view->WindowRect();
    const int needed = view->ControlRect(kFolders).right() + 1 + 3 * 4;
    window.setWidth(window.width() + std::max(0, needed - view->Client()->width()));
    view->SetWindowRect(window);
    view->FocusControl(kFolders);
  }

  // The choice follows the list clicked (files only for `loadimage`).
  void Choose(int list) {
    platform::DialogView* view = View();
    bool changed = false;
    if (list != current_ && request_.primitive != kLoadImageCode) {
      current_ = list;
      changed = true;
    }
    const int selected = view->Selection(current_);
    if (selected < 0) return;
    const ByteString text = view->ItemText(current_, selected);
    if (current_ == kFiles) {
      chosenFile_ = text;
      choice_ = ByteString::Ascii("\"") + Lower(CutAtFirstDot(text));
    } else {
      chosenFile_.clear();
      choice_ = ByteString::Ascii(":") + text;
    }
    SetItemText(kChoice, choice_);
    if (changed) SetItemTextId(kChoiceKind, current_ == kFiles ? kTextChosenFileLabel : kTextChosenVariableLabel);
    if (view->IsChecked(kShowPhases)) {
      FillPhases();
      if (view->IsChecked(kChoosePhases)) SelectAllItems(view->Control(kPhases));
    }
    WritePhaseLabel();
  }

  // The phases of the chosen file or variable, each a picture with its number; in cursor
  // mode each phase as the cursor made of it would show.
  void FillPhases() {
    platform::DialogView* view = View();
    view->ClearItems(kPhases);
    const int selected = view->Selection(current_);
    if (selected < 0) return;
    const ByteString text = view->ItemText(current_, selected);
    WaitCursor wait;
    Root image(current_ == kFiles ? Pictures().readImageFile(DosName(FilePath(text)), 0, kAllPhases)
                                  : GlobalValue(text));
    ClearError();
    const int n = IsImage(image) ? ImagePhaseCount(image) : 0;
    const QFontMetrics metrics(view->Control(kPhases)->font());
    int width = metrics.horizontalAdvance(QString(static_cast<int>(std::to_string(n).size()), QLatin1Char('0'))) + 4;
    QWidget* list = view->Control(kPhases);
    for (int i = 0; i < n; ++i) {
      Value phase = ImagePhase(image, i);
      QImage picture = request_.cursorMode ? CursorPreview(phase) : PhaseStripPicture(phase);
      width = std::max<int>(width, request_.cursorMode ? picture.width() : ReadPhaseFields(phase).width);
      const ByteString number = ByteString::Ascii(std::to_string(i + 1));
      const int at = view->AddItem(kPhases, number);
      SetItemPicture(list, at, picture, number);
    }
    SetPictureColumnWidth(list, width);
  }

  static QImage CursorPreview(Value phase) {
    std::unique_ptr<Bitmap> andPlane, xorPlane;
    if (!Pictures().cursorPlanes(phase, &andPlane, &xorPlane)) return QImage();
    return CursorPreviewPicture(*andPlane, *xorPlane);
  }

  // The chosen phases tried as the mouse cursor: the first two selected (one serves for
  // both; none tries nothing), or without chosen phases the first two of the image (its
  // only one for both).
  void TryAsCursor() {
    platform::DialogView* view = View();
    const int selected = view->Selection(current_);
    int first = 0, second = 1;
    if (view->IsChecked(kChoosePhases)) {
      QWidget* list = view->Control(kPhases);
      std::vector<int> picked;
      for (int i = 0; i < view->ItemCount(kPhases) && picked.size() < 2; ++i) {
        if (ItemSelected(list, i)) picked.push_back(i);
      }
      first = picked.empty() ? -1 : picked.front();
      second = picked.empty() ? -1 : picked.back();
    }
    QCursor normal, pressed;
    bool made = false;
    if (request_.cursorMode && selected >= 0 && first >= 0) {
      const ByteString text = view->ItemText(current_, selected);
      Root image(current_ == kFiles ? Pictures().readImageFile(DosName(FilePath(text)), 0, kAllPhases)
                                    : GlobalValue(text));
      ClearError();
      const int n = IsImage(image) ? ImagePhaseCount(image) : 0;
      if (second >= n) second = first;
      made = first < n && Pictures().phaseCursor(ImagePhase(image, first), &normal) &&
             Pictures().phaseCursor(ImagePhase(image, second), &pressed);
    }
    if (made) {
      SetItemTextId(kTryAsCursor, kTextEndTrial);
      TryCursors(normal, pressed, view->Control(kTryAsCursor));
      SetItemTextId(kTryAsCursor, kTextTryAsCursor);
    }
    view->CheckControl(kTryAsCursor, false);
  }

  void PhaseBoxesChanged() {
    WritePhaseLabel();
    SetLabelsSelectable(View()->Control(kPhases), PhasesChosen());
  }

  bool PhasesChosen() const { return View()->IsChecked(kShowPhases) && View()->IsChecked(kChoosePhases); }

  // The chosen phases: none or all selected is every phase.
  void WritePhaseLabel() {
    platform::DialogView* view = View();
    chosenPhases_.reset();
    SetLabelsSelectable(view->Control(kPhases), PhasesChosen());
    if (!PhasesChosen()) {
      SetItemText(kPhaseLabel, ByteString());
      return;
    }
    QWidget* list = view->Control(kPhases);
    const int n = view->ItemCount(kPhases);
    const int selected = SelectedCount(list);
    if (selected > 0 && selected < n) {
      for (int i = 0; i < n && i < kLastPhase; ++i) {
        if (ItemSelected(list, i)) chosenPhases_.set(i + 1);
      }
    }
    SetItemText(kPhaseLabel, ByteString::Ascii(CutPhaseList(PhaseSetToList(chosenPhases_), kPhaseLabelLimit)));
  }

  void Finish(int code) {
    if (choice_.empty()) return Beep();
    if (current_ == kFiles) {
      *name_ = DosName(FilePath(chosenFile_));
      if (LogoOptions.autopath) {
        const size_t slash = name_->view().find_last_of('\\');
        if (slash != std::string_view::npos) Folders.LgwFolder = name_->substr(0, slash);
      }
    } else {
      *name_ = choice_;
    }
    *phases_ = chosenPhases_;
    EndDialog(code);
  }

  ByteString* name_;
  PhaseSet* phases_;
  ImageFileRequest request_;
  std::string folder_;
  int textHeight_ = 0;
  int current_ = kFiles;
  bool variablesShown_ = false;
  ByteString choice_;
  ByteString chosenFile_;
  PhaseSet chosenPhases_;
};

}  // namespace

int RunImageFileDialog(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases) {
  name->clear();
  phases->reset();
  const int code = ExecDialog(new ImageFileDialog(owner, name, request, phases));
  if (code == kImageChosenDoIt || code == kImageChosenInsert) return code;
  name->clear();
  phases->reset();
  return kImageChoiceCancelled;
}

}  // namespace tav
