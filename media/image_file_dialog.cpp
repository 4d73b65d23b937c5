/*
 * Lets the user pick an image from two picture lists, a folder's files and the workspace's
 * variables, and optionally some of its phases. Clicks reach OnControl as posted messages; Choose
 * then records the choice and refreshes the phase list, and WritePhaseLabel turns the selected
 * phases into the set to return. Finish alone hands a result to the caller's name and phase set,
 * while cancelling empties both. current_ says which list the choice came from, and the methods
 * that read an image back go by it.
 */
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
#include "frame/dialog_control_ids.h"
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

constexpr uint16_t kLoadImageCode = 186;
constexpr size_t kPhaseLabelLimit = 25;
constexpr int kAllPhases = kLastPhase;

// The error_code overload does not throw, so a missing or unreadable path simply counts as no
// directory.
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
  // For "cat.big.lgw" this gives "cat", while WithoutExtension gives "cat.big". The cut text
  // cannot find the file again, so chosenFile_ keeps the full name beside choice_.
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
  // A hidden variable gives the same null as one without a value, so callers test the result
  // before asking whether it is an image.
  if (!ItemVisible(record, WorkspaceItem::Variable)) return Value();
  return GetRef(record, name_record::kValue);
}

class ImageFileDialog : public LogoDialog {
 public:
  // The name and phase set belong to the caller, are not checked for null and must outlive the
  // dialog, since Finish and Cancel write through them.
  ImageFileDialog(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases)
      : LogoDialog(owner, "FILEOPENI"), name_(name), phases_(phases), request_(request),
        folder_(StartFolder(request.folder + ByteString::Ascii("\\"))) {}

 protected:
  // The order matters: the lists become picture lists first, because their heights are computed
  // from that set-up; then they are filled, and only then is a first item chosen, which fills in
  // the choice text.
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    platform::DialogView* view = View();
    SetCaptionId(kTextMaskTitle);
    static const std::pair<int, uint16_t> kTexts[] = {
        {kIdImageChoiceKind, kTextChosenFileLabel},    {kIdImageFilesLabel, kTextFilesLabel},
        {kIdImageVariablesLabel, kTextVariablesLabel}, {kIdImageShowPhases, kTextPreviewTitle},
        {kIdImageChoosePhases, kTextChoosePhases},     {kIdImageDoIt, kTextDoItButton},
        {kIdImageInsert, kTextInsertButton},           {kIdCancel, kTextCancel},
        {kIdImageFoldersButton, kTextFoldersButton},   {kIdHelp, kTextHelp}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    view->ShowControl(kIdImageTryAsCursor, request_.cursorMode);
    if (request_.cursorMode) SetItemTextId(kIdImageTryAsCursor, kTextTryAsCursor);
    view->CheckControl(kIdImageChoosePhases, false);
    const QFontMetrics metrics(view->Control(kIdFiles)->font());
    // Kept as a field because each of the three lists needs the same text height; an item is that
    // height plus kPictureItemExtra.
    textHeight_ = metrics.height() + metrics.leading();
    const int itemHeight = textHeight_ + kPictureItemExtra;
    MakePictureList(view->Control(kIdFiles), kPictureColumnWidth, itemHeight, textHeight_,
                    PicturePlacement::kCentredWithGrid, false);
    MakePictureList(view->Control(kIdImageVariables), kPictureColumnWidth, itemHeight, textHeight_,
                    PicturePlacement::kCentredWithGrid, false);
    MakePictureList(view->Control(kIdImagePhases), kPictureColumnWidth, itemHeight, textHeight_, PicturePlacement::kTopLeft,
                    true);
    if (request_.cursorMode) SetCursorBackground(view->Control(kIdImagePhases));
    SetListHeight(kIdImagePhases, 1);
    // The files and variables lists share room for two rows of pictures: one each when both are
    // shown, both rows for the files otherwise. For `loadimage` the test stops at the code and the
    // workspace is not searched.
    if (request_.primitive != kLoadImageCode && AnyImageVariable()) {
      SetListHeight(kIdFiles, 1);
      SetListHeight(kIdImageVariables, 1);
      FillVariables();
    } else {
      view->ShowControl(kIdImageVariables, false);
      view->ShowControl(kIdImageVariablesLabel, false);
      SetListHeight(kIdFiles, 2);
    }
    SetUpButtons();
    // A click chooses, also on the item that is selected already.
    for (int id : {kIdFiles, kIdImageVariables}) {
      if (auto* list = qobject_cast<QListWidget*>(view->Control(id))) {
        // Posting lets the list finish its own click handling before Choose runs. The message has
        // the same form as a selection change, so OnControl needs no separate case for it.
        QObject::connect(list, &QListWidget::itemClicked, list,
                         [this, id] { platform::PostMessage(this, platform::kWmCommand, id, platform::kLbnSelChange); });
      }
    }
    if (auto* list = qobject_cast<QListWidget*>(view->Control(kIdImagePhases))) {
      // Ctrl and Shift change the selection without moving the current item.
      QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                       [this] { platform::PostMessage(this, platform::kWmCommand, kIdImagePhases, platform::kLbnSelChange); });
    }
    ShowFolder();
    WritePhaseLabel();
    // Each list starts with its first item chosen, the variables' last.
    for (int list : {kIdFiles, kIdImageVariables}) {
      if (list == kIdImageVariables && !variablesShown_) continue;
      if (view->ItemCount(list) == 0) continue;
      view->SetSelection(list, 0);
      Choose(list);
    }
  }

  // List notifications are dealt with first; what remains and is not a button click goes to the
  // base class, so the switch below sees clicks only.
  void OnControl(int id, int notification) override {
    platform::DialogView* view = View();
    if ((id == kIdFiles || id == kIdImageVariables) && notification == platform::kLbnSelChange) return Choose(id);
    if ((id == kIdFiles || id == kIdImageVariables || id == kIdImagePhases) && notification == platform::kLbnDblClk) {
      // A double click in an image list chooses that item before finishing. In the phase list it
      // leaves the image choice as it is and returns the phases already recorded.
      if (id != kIdImagePhases) Choose(id);
      return Finish(kImageChosenDoIt);
    }
    if (id == kIdImagePhases && notification == platform::kLbnSelChange) {
      if (view->IsChecked(kIdImageShowPhases) && view->IsChecked(kIdImageChoosePhases)) WritePhaseLabel();
      return;
    }
    if (id == kIdFolders && notification == platform::kLbnDblClk) return OpenSelectedFolder();
    if (notification != platform::kBnClicked) return LogoDialog::OnControl(id, notification);
    switch (id) {
      case kIdImageShowPhases:
        if (view->IsChecked(kIdImageShowPhases)) {
          FillPhases();
          // Newly filled phases start all selected, which WritePhaseLabel records as the empty
          // set, meaning every phase.
          if (view->IsChecked(kIdImageChoosePhases)) SelectAllItems(view->Control(kIdImagePhases));
        } else {
          view->ClearItems(kIdImagePhases);
        }
        return PhaseBoxesChanged();
      case kIdImageChoosePhases:
        if (view->IsChecked(kIdImageChoosePhases)) {
          // Phases can be chosen only while they are shown, so ticking this box ticks the other
          // and fills the list first. If they were already shown, the list is kept and just
          // selected again.
          if (!view->IsChecked(kIdImageShowPhases)) {
            view->CheckControl(kIdImageShowPhases, true);
            FillPhases();
          }
          SelectAllItems(view->Control(kIdImagePhases));
        }
        return PhaseBoxesChanged();
      case kIdImageFoldersButton: return ShowFolderControls();
      case kIdImageTryAsCursor: return TryAsCursor();
      case kIdImageDoIt: return Finish(kImageChosenDoIt);
      case kIdImageInsert: return Finish(kImageChosenInsert);
      case kIdOk: return Finish(kImageChosenDoIt);
      // A help context of zero means the caller gave none, and the primitive's code serves
      // instead.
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
    view->EnableControl(kIdImageDoIt, request_.doItAllowed);
    view->EnableControl(kIdImageInsert, request_.insertAllowed);
    // With neither button offered the dialog is a plain chooser: Insert disappears, Do it reads
    // OK, and the caller gets kImageChosenDoIt.
    if (!request_.doItAllowed && !request_.insertAllowed) {
      view->ShowControl(kIdImageInsert, false);
      view->EnableControl(kIdImageDoIt, true);
      SetItemTextId(kIdImageDoIt, kTextOk);
    } else if (!request_.doItAllowed) {
      view->SetDefaultId(kIdImageInsert);
    }
  }

  // Asks for at least one image with a phase. FillVariables is less strict: once the list is
  // shown, images without phases are listed too, with an empty picture.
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
    // The walk only gathers names. The values are fetched again by name in the second loop, after
    // the walk has ended, and each is held in a Root while its first phase is drawn.
    WalkNameTree(NameStore.NameTree, [&](Value record) {
      Value v = VisibleValue(record);
      if (v && IsImage(v)) names.push_back(GetString(GetRef(record, name_record::kName)));
    });
    for (const ByteString& name : names) {
      Root image(GlobalValue(name));
      const int at = view->AddItem(kIdImageVariables, name);
      QImage picture;
      if (ImagePhaseCount(image) > 0) picture = PhaseThumbnail(ImagePhase(image, 0));
      SetItemPicture(view->Control(kIdImageVariables), at, picture, name);
    }
  }

  std::string FilePath(const ByteString& file) const { return HostPath(file, folder_); }

  // The folder's image files with their first pictures, under their shape names when
  // they carry one.
  void ShowFolder() {
    platform::DialogView* view = View();
    // The list emptied: a choice from it goes, and so do the phases shown.
    if (current_ == kIdFiles) {
      choice_.clear();
      chosenFile_.clear();
      SetItemText(kIdImageChoice, ByteString());
    }
    view->ClearItems(kIdImagePhases);
    view->ClearItems(kIdFiles);
    View()->SetFolderText(kIdCurrentFolder, Lower(DosName(folder_)));
    view->ClearItems(kIdFolders);
    for (const ByteString& name : ListFolders(folder_)) view->AddItem(kIdFolders, name);
    for (const ByteString& file : ListFiles(folder_, ByteString::Ascii("*.lgw"))) {
      // The item's text must stay the full file name, because Choose, FillPhases and TryAsCursor
      // read it back to find the file. The shape name or shortened name goes only into the
      // picture's label.
      const int at = view->AddItem(kIdFiles, file);
      const ByteString full = DosName(FilePath(file));
      ByteString label = WithoutExtension(file);
      QImage picture;
      {
        // Only the first phase is asked for here, as the list shows one picture per file;
        // FillPhases asks for kAllPhases. A file that fails gets an empty picture, and its error
        // is cleared so it does not outlast the listing.
        Root image(Pictures().readImageFile(full, 0, 1));
        if (image.get() && ImagePhaseCount(image) > 0) picture = PhaseThumbnail(ImagePhase(image, 0));
        ClearError();
      }
      const ByteString shape = Pictures().readShapeName(full);
      if (!shape.empty()) label = shape;
      SetItemPicture(view->Control(kIdFiles), at, picture, label);
    }
  }

  void OpenSelectedFolder() {
    const int selected = View()->Selection(kIdFolders);
    if (selected < 0) return;
    const ByteString name = View()->ItemText(kIdFolders, selected);
    // The parent entry is resolved on the host path itself, other names through HostPath. folder_
    // changes only after the result proves to be a directory; otherwise a beep leaves the lists as
    // they were.
    const std::string next = name.view() == ".." ? NormalPath(folder_ + "/..") : HostPath(name, folder_);
    if (!IsDirectory(next)) return Beep();
    folder_ = NormalPath(next);
    ShowFolder();
    // The phase list is empty now, so the recorded phases must be reset with it.
    WritePhaseLabel();
  }

  void ShowFolderControls() {
    platform::DialogView* view = View();
    // Disabling the button keeps the window from being widened a second time.
    view->EnableControl(kIdImageFoldersButton, false);
    for (int id : {kIdDrives, kIdCurrentFolder, kIdFolders}) view->ShowControl(id, true);
    view->ClearItems(kIdDrives);
    view->AddItem(kIdDrives, ByteString::Ascii("/"));
    view->SetSelection(kIdDrives, 0);
    QRect window = view->WindowRect();
    // QRect::right() is the last column inside the rectangle, hence the + 1; twelve pixels of edge
    // follow. With right() = 411 the need is 424, so a client width of 300 grows by 124 and one of
    // 500 stays.
    const int needed = view->ControlRect(kIdFolders).right() + 1 + 3 * 4;
    window.setWidth(window.width() + std::max(0, needed - view->Client()->width()));
    view->SetWindowRect(window);
    view->FocusControl(kIdFolders);
  }

  // The choice follows the list clicked (files only for `loadimage`).
  void Choose(int list) {
    platform::DialogView* view = View();
    bool changed = false;
    // For `loadimage` current_ never leaves kIdFiles, whichever list is passed in.
    if (list != current_ && request_.primitive != kLoadImageCode) {
      current_ = list;
      changed = true;
    }
    const int selected = view->Selection(current_);
    if (selected < 0) return;
    const ByteString text = view->ItemText(current_, selected);
    if (current_ == kIdFiles) {
      chosenFile_ = text;
      // File "CAT.LGW" shows as a quotation mark and cat, and variable pic as :pic. For a variable
      // this text is also the name returned; for a file Finish builds the path from chosenFile_.
      choice_ = ByteString::Ascii("\"") + Lower(CutAtFirstDot(text));
    } else {
      chosenFile_.clear();
      choice_ = ByteString::Ascii(":") + text;
    }
    SetItemText(kIdImageChoice, choice_);
    if (changed) SetItemTextId(kIdImageChoiceKind, current_ == kIdFiles ? kTextChosenFileLabel : kTextChosenVariableLabel);
    // The old phases belong to the previous image, so they are read anew, and WritePhaseLabel then
    // replaces the recorded set as well.
    if (view->IsChecked(kIdImageShowPhases)) {
      FillPhases();
      if (view->IsChecked(kIdImageChoosePhases)) SelectAllItems(view->Control(kIdImagePhases));
    }
    WritePhaseLabel();
  }

  // The phases of the chosen file or variable, each a picture with its number; in cursor
  // mode each phase as the cursor made of it would show.
  void FillPhases() {
    platform::DialogView* view = View();
    view->ClearItems(kIdImagePhases);
    const int selected = view->Selection(current_);
    if (selected < 0) return;
    const ByteString text = view->ItemText(current_, selected);
    WaitCursor wait;
    // The image is read again from its file or variable on each call; the dialog keeps no copy. A
    // failed read or a value that is no image counts as zero phases and leaves the list empty.
    Root image(current_ == kIdFiles ? Pictures().readImageFile(DosName(FilePath(text)), 0, kAllPhases)
                                  : GlobalValue(text));
    ClearError();
    const int n = IsImage(image) ? ImagePhaseCount(image) : 0;
    const QFontMetrics metrics(view->Control(kIdImagePhases)->font());
    // The column starts as wide as the longest number plus four pixels (12 phases: two digits) and
    // grows to the widest picture in the loop, so it is set only after the last item.
    int width = metrics.horizontalAdvance(QString(static_cast<int>(std::to_string(n).size()), QLatin1Char('0'))) + 4;
    QWidget* list = view->Control(kIdImagePhases);
    for (int i = 0; i < n; ++i) {
      Value phase = ImagePhase(image, i);
      QImage picture = request_.cursorMode ? CursorPreview(phase) : PhaseStripPicture(phase);
      width = std::max<int>(width, request_.cursorMode ? picture.width() : ReadPhaseFields(phase).width);
      // Row i holds phase i + 1. A phase without a preview still gets its row, which keeps row
      // numbers and phase numbers in step.
      const ByteString number = ByteString::Ascii(std::to_string(i + 1));
      const int at = view->AddItem(kIdImagePhases, number);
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
    if (view->IsChecked(kIdImageChoosePhases)) {
      QWidget* list = view->Control(kIdImagePhases);
      std::vector<int> picked;
      // Stops at two selected rows: with phases 3, 5 and 7 selected, picked is 2 and 4. A single
      // row is both front and back, and with none the -1 prevents the trial.
      for (int i = 0; i < view->ItemCount(kIdImagePhases) && picked.size() < 2; ++i) {
        if (ItemSelected(list, i)) picked.push_back(i);
      }
      first = picked.empty() ? -1 : picked.front();
      second = picked.empty() ? -1 : picked.back();
    }
    QCursor normal, pressed;
    bool made = false;
    if (request_.cursorMode && selected >= 0 && first >= 0) {
      const ByteString text = view->ItemText(current_, selected);
      Root image(current_ == kIdFiles ? Pictures().readImageFile(DosName(FilePath(text)), 0, kAllPhases)
                                    : GlobalValue(text));
      ClearError();
      const int n = IsImage(image) ? ImagePhaseCount(image) : 0;
      // An image with one phase has no second, so the first serves for both. With no phases the
      // test first < n fails and no cursor is made.
      if (second >= n) second = first;
      made = first < n && Pictures().phaseCursor(ImagePhase(image, first), &normal) &&
             Pictures().phaseCursor(ImagePhase(image, second), &pressed);
    }
    if (made) {
      // The box reads as the way to end the trial while TryCursors runs, and gets its usual text
      // back on return. It is unticked below whether or not a trial took place.
      SetItemTextId(kIdImageTryAsCursor, kTextEndTrial);
      TryCursors(normal, pressed, view->Control(kIdImageTryAsCursor));
      SetItemTextId(kIdImageTryAsCursor, kTextTryAsCursor);
    }
    view->CheckControl(kIdImageTryAsCursor, false);
  }

  void PhaseBoxesChanged() {
    WritePhaseLabel();
    SetLabelsSelectable(View()->Control(kIdImagePhases), PhasesChosen());
  }

  bool PhasesChosen() const { return View()->IsChecked(kIdImageShowPhases) && View()->IsChecked(kIdImageChoosePhases); }

  // The chosen phases: none or all selected is every phase.
  void WritePhaseLabel() {
    platform::DialogView* view = View();
    chosenPhases_.reset();
    SetLabelsSelectable(view->Control(kIdImagePhases), PhasesChosen());
    if (!PhasesChosen()) {
      SetItemText(kIdImagePhaseLabel, ByteString());
      return;
    }
    QWidget* list = view->Control(kIdImagePhases);
    const int n = view->ItemCount(kIdImagePhases);
    const int selected = SelectedCount(list);
    // Phases are numbered from 1: rows 0 and 2 of five set phases 1 and 3. None or all five leave
    // the set empty, and no number above kLastPhase is set.
    if (selected > 0 && selected < n) {
      for (int i = 0; i < n && i < kLastPhase; ++i) {
        if (ItemSelected(list, i)) chosenPhases_.set(i + 1);
      }
    }
    // Only the text shown is shortened to the limit; the set itself stays whole.
    SetItemText(kIdImagePhaseLabel, ByteString::Ascii(CutPhaseList(PhaseSetToList(chosenPhases_), kPhaseLabelLimit)));
  }

  void Finish(int code) {
    if (choice_.empty()) return Beep();
    if (current_ == kIdFiles) {
      *name_ = DosName(FilePath(chosenFile_));
      // With autopath on, the chosen file's folder becomes the program's image folder, without the
      // last backslash: "PICS\CAT.LGW" stores "PICS".
      if (LogoOptions.autopath) {
        const size_t slash = name_->view().find_last_of('\\');
        if (slash != std::string_view::npos) Folders.LgwFolder = name_->substr(0, slash);
      }
    } else {
      *name_ = choice_;
    }
    *phases_ = chosenPhases_;
    // Comes last, so the name and phases are in place before the dialog ends.
    EndDialog(code);
  }

  // Borrowed from the caller, like phases_, and never freed here.
  ByteString* name_;
  PhaseSet* phases_;
  ImageFileRequest request_;
  std::string folder_;
  int textHeight_ = 0;
  // Holds kIdFiles or kIdImageVariables, and tells how choice_ and item texts are to be read.
  int current_ = kIdFiles;
  bool variablesShown_ = false;
  // Empty means nothing is chosen. chosenFile_ is filled only when the choice came from the files.
  ByteString choice_;
  ByteString chosenFile_;
  PhaseSet chosenPhases_;
};

}  // namespace

// The outputs are cleared before and after, so any end other than Do it or Insert gives
// kImageChoiceCancelled with an empty name and no phases.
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
