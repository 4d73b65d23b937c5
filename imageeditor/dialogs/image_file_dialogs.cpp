/*
 * Runs the editor's file dialogs: opening images, pasting bitmaps, choosing palettes and saving.
 * In FileChooser, folder_ and patterns_ decide what Refresh lists, and the events that change them
 * end in a new Refresh. A confirmed choice leaves through Ok, which writes the name and type into
 * the caller's variables, lets the subclass store its fields in Taken, and ends the dialog. Run
 * hands over those variables with ReportTo before the dialog starts. The functions at the end
 * choose the subclass, types and caption, and fit the result to what the caller needs.
 */
#include "imageeditor/dialogs/image_file_dialogs.h"

#include <QFontMetrics>
#include <QListWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/dialogs/thumbnail_list.h"
#include "imageeditor/document/image_document.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/beep.h"
#include "platform/directory_search.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"
#include "platform/wait_cursor_scope.h"

namespace tav::paint {
namespace {

struct FileType {
  ByteString description;
  ByteString patterns;  // "*.exe;*.dll"
};

// Commas are for the eye only: "Programs" with "*.exe;*.dll" shows as "Programs (*.exe,*.dll)",
// while the stored patterns keep the semicolons that SplitPatterns cuts at.
FileType Type(const ByteString& description, const char* patterns) {
  ByteString d = description;
  d.appendAscii(" (");
  for (const char* c = patterns; *c != 0; ++c) d.push_back(*c == ';' ? ',' : static_cast<uint8_t>(*c));
  d.appendAscii(")");
  return {d, ByteString::Ascii(patterns)};
}

// Empty pieces are dropped, so "*.exe;;*.dll;" gives two patterns and an empty text none. At the
// last piece, to becomes the size and from the size plus one, which ends the loop.
std::vector<ByteString> SplitPatterns(const ByteString& patterns) {
  std::vector<ByteString> out;
  size_t from = 0;
  while (from <= patterns.size()) {
    size_t to = patterns.view().find(';', from);
    if (to == std::string_view::npos) to = patterns.size();
    if (to > from) out.push_back(patterns.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

// When one name begins the other, the shorter comes first: "ICON" before "icon2". Names that
// differ in case alone count as equal, which keeps this a valid order for std::sort.
bool LessIgnoringCase(const ByteString& a, const ByteString& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = UpperLetter1257(a[i]), y = UpperLetter1257(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// With the error_code form, a missing or forbidden path gives false instead of an exception.
bool IsFolder(const std::string& host) {
  std::error_code ec;
  return std::filesystem::is_directory(host, ec);
}

// Symbolic links are followed, so a link to a file passes; folders, FIFOs and devices do not.
bool IsPlainFile(const std::string& host) {
  std::error_code ec;
  return std::filesystem::is_regular_file(host, ec);
}

// Turns the view's npos into ByteString's, so callers have one value to compare with.
size_t LastBackslash(const ByteString& name) {
  const size_t at = name.view().find_last_of('\\');
  return at == std::string_view::npos ? ByteString::npos : at;
}

// Strips spaces but not tabs. A text of spaces alone becomes empty, which Ok answers with a beep.
ByteString Trimmed(ByteString text) {
  while (!text.empty() && text[0] == ' ') text = text.substr(1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What every file dialog of the editor shares: the folder, its folders and its files by
// the chosen type, and the file-name field.
class FileChooser : public EditorDialog {
 public:
  FileChooser(PaintSession& session, std::string_view templateName, int caption, std::vector<FileType> types,
              int typeIndex, bool mustExist)
      : EditorDialog(templateName), session_(session), caption_(caption), types_(std::move(types)),
        mustExist_(mustExist), folder_(CurrentFolderPath()) {
    // typeIndex counts from 1 and type_ from 0, and the clamp takes in stray values: with three
    // types, 0 gives the first and 7 the last. The list must hold at least one type. The member
    // types_ is used here because the parameter has been moved from.
    type_ = std::clamp(typeIndex - 1, 0, static_cast<int>(types_.size()) - 1);
    patterns_ = types_[type_].patterns;
  }

  // Must be called before the dialog runs, since Ok writes through both pointers; the variables
  // have to live until the dialog has ended.
  void ReportTo(ByteString* name, int* type) {
    out_ = name;
    outType_ = type;
  }
  void SetStartName(const ByteString& name) { start_ = name; }
  // A path that is not a folder is ignored and the current folder stays. Nothing is listed here,
  // so this belongs before the dialog starts, when SetupWindow still has its Refresh to come.
  void SetStartFolder(const std::string& host) {
    if (IsFolder(host)) folder_ = NormalPath(host);
  }

 protected:
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(caption_));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdHelpButton, S(kDialogHelp));
    SetItemText(kIdFileNameLabel, S(kDialogFileNameLabel));
    SetItemText(kIdFoldersLabel, S(kDialogFoldersLabel));
    SetItemText(kIdDrivesLabel, S(kDialogDrivesLabel));
    SetItemText(kIdFileOpenContents, S(kDialogOpenPhaseList));
    v->CheckControl(kIdFileOpenContents, session_.settings.openContents);
    for (int id : {kIdFileNameLabel, kIdFoldersLabel, kIdTypesLabel, kIdDrivesLabel, kIdFileOpenContents}) v->FitControlToText(id);
    v->ClearItems(kIdTypes);
    for (const FileType& t : types_) v->AddItem(kIdTypes, t.description);
    v->SetSelection(kIdTypes, type_);
    // Every type shows whole; the image open dialog keeps its one type out of sight.
    if (!v->Control(kIdTypes)->isHidden()) v->FitControlToText(kIdTypes);
    // The file system has a single root, so the drive list holds just that.
    v->ClearItems(kIdDrives);
    v->AddItem(kIdDrives, ByteString::Ascii("/"));
    v->SetSelection(kIdDrives, 0);
    SetItemText(kIdFileName, start_);
    Refresh();
    v->FocusControl(kIdFileName);
  }

  // Rebuilds both lists from folder_ and patterns_. The file-name field is left alone, so a typed
  // name survives a change of type.
  void Refresh() {
    platform::DialogView* v = View();
    View()->SetFolderText(kIdCurrentFolder, ShownName(folder_));
    v->ClearItems(kIdFolders);
    std::vector<ByteString> folders;
    // The chosen type's patterns do not apply to folders. ".." is added after the sort, so it
    // stands first, and the root has none.
    for (const FolderEntry& e : SearchFolder(folder_, ByteString::Ascii("*.*"), true)) folders.push_back(e.name);
    std::sort(folders.begin(), folders.end(), LessIgnoringCase);
    if (folder_ != "/") v->AddItem(kIdFolders, ByteString::Ascii(".."));
    for (const ByteString& f : folders) v->AddItem(kIdFolders, f);
    files_.clear();
    // A file may match several patterns but is listed once: with "*.ico;a*", a.ico is found twice
    // and kept the first time.
    for (const ByteString& pattern : SplitPatterns(patterns_))
      for (const FolderEntry& e : SearchFolder(folder_, pattern, false))
        if (std::find(files_.begin(), files_.end(), e.name) == files_.end()) files_.push_back(e.name);
    std::sort(files_.begin(), files_.end(), LessIgnoringCase);
    v->ClearItems(kIdFiles);
    for (const ByteString& f : files_) v->AddItem(kIdFiles, f);
    FilesListed();
  }

  // The file list was filled again.
  virtual void FilesListed() {}
  virtual void FileSelected() {}
  // The choice was made: the dialog's own fields go into the settings.
  virtual void Taken() {}

  // The page of the editor's help that the Help button opens.
  virtual uint32_t HelpContext() const { return 603; }
  // Whether the dialog shows the box that opens an image's phase list.
  virtual bool OffersOpenContents() const { return true; }

  // The box sets the setting only where the user could see it: the save dialog and the
  // dialogs of single kinds leave it alone.
  void TakeOpenContents() {
    if (OffersOpenContents()) session_.settings.openContents = View()->IsChecked(kIdFileOpenContents);
  }

  // folder_ changes only after the target has proved to be a folder, so one that has vanished
  // since it was listed gives a beep and leaves the lists as they were.
  void OpenFolder(const ByteString& name) {
    const std::string next = name.view() == ".." ? NormalPath(folder_ + "/..") : HostPath(name, folder_);
    if (!IsFolder(next)) return platform::SystemBeep();
    folder_ = NormalPath(next);
    Refresh();
  }

  void OnControl(int id, int notification) override {
    platform::DialogView* v = View();
    if (id == kIdHelpButton && notification == platform::kBnClicked) return ShowEditorHelp(HelpContext());
    if (id == kIdFolders && notification == platform::kLbnDblClk) {
      if (v->Selection(kIdFolders) >= 0) OpenFolder(v->ItemText(kIdFolders, v->Selection(kIdFolders)));
      return;
    }
    if (id == kIdFiles && notification == platform::kLbnSelChange) {
      if (v->Selection(kIdFiles) >= 0) SetItemText(kIdFileName, v->ItemText(kIdFiles, v->Selection(kIdFiles)));
      FileSelected();
      return;
    }
    if (id == kIdFiles && notification == platform::kLbnDblClk) return Ok();
    if (id == kIdTypes && notification == platform::kCbnSelChange) {
      // Clamped because the selection can be -1. Taking the type's patterns again also drops a
      // wildcard the user typed earlier.
      type_ = std::clamp(v->Selection(kIdTypes), 0, static_cast<int>(types_.size()) - 1);
      patterns_ = types_[type_].patterns;
      return Refresh();
    }
    if (id == kIdOk && notification == platform::kBnClicked) {
      // While the folder list has the focus, OK opens the selected folder instead of taking the
      // file name.
      if (v->focusWidget() == v->Control(kIdFolders) && v->Selection(kIdFolders) >= 0)
        return OpenFolder(v->ItemText(kIdFolders, v->Selection(kIdFolders)));
      return Ok();
    }
    // Cancelling keeps the state of the box, though no name or type is reported.
    if (id == kIdCancel && notification == platform::kBnClicked) TakeOpenContents();
    EditorDialog::OnControl(id, notification);
  }

  // The typed text is tried in turn as a wildcard, a folder and a file. Empty text, a wildcard or
  // a folder leaves the dialog open; only a file name ends it.
  void Ok() {
    const ByteString typed = Trimmed(ItemText(kIdFileName));
    if (typed.empty()) return platform::SystemBeep();
    if (typed.view().find_first_of("*?") != std::string_view::npos) {
      // A typed "*.dat" replaces the filter but not type_, so the default extension and the
      // reported type still come from the type list.
      patterns_ = typed;
      return Refresh();
    }
    std::string host = HostPath(typed, folder_);
    if (IsFolder(host)) {
      folder_ = NormalPath(host);
      // Emptied so that the next OK does not look for the same folder name inside the folder just
      // entered.
      SetItemText(kIdFileName, ByteString());
      return Refresh();
    }
    // A name without extension gets the type's, as the common dialogs give it.
    const size_t dot = typed.view().find_last_of('.');
    const size_t slash = typed.view().find_last_of("\\/");
    // A dot before the last slash belongs to a folder: "my.dir\pic" counts as having no extension,
    // while "pic." has a dot of its own and is left alone.
    if (defaultExtension_ && (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))) {
      // The first pattern supplies the extension: "*.bmp" turns "pic" into "pic.bmp", and
      // "*.exe;*.dll" adds ".exe". The test of p[2] keeps "*.*" from adding a literal star.
      // front() needs a type with at least one pattern.
      const ByteString p = SplitPatterns(types_[type_].patterns).front();
      if (p.size() > 2 && p[2] != '*') host += p.substr(1).bytes();
    }
    // Tested after the extension is added, so the check is on the very name that is reported.
    if (mustExist_ && !IsPlainFile(host)) return platform::SystemBeep();
    const size_t cut = host.find_last_of('/');
    // For "/a.bmp" the cut is at 0 and the part before it would be empty, so the root is named
    // outright. The next dialog starts in this folder, as the constructor reads it back.
    SetCurrentFolderPath(cut == 0 ? std::string("/") : host.substr(0, cut));
    *out_ = DosName(host);
    *outType_ = type_ + 1;
    // The fields are read while the dialog is still up, so ending it comes last.
    TakeOpenContents();
    Taken();
    EndDialog(kIdOk);
  }

  PaintSession& session_;
  int caption_;
  std::vector<FileType> types_;
  int type_ = 0;
  bool mustExist_;
  // Off for saving, where SaveDialogResultName sets the extension after the dialog.
  bool defaultExtension_ = true;
  // A host path. Once the dialog is made, it changes only to paths that IsFolder has accepted.
  std::string folder_;
  // The patterns in force: the chosen type's, or a wildcard typed by the user until a type is
  // chosen again.
  ByteString patterns_;
  ByteString start_;
  ByteString* out_ = nullptr;
  int* outType_ = nullptr;
  std::vector<ByteString> files_;
};

// OPENOTHER and SAVEIMAGE: the picture, icon and program files, the palettes, and saving.
class PlainFileChooser : public FileChooser {
 public:
  PlainFileChooser(PaintSession& session, bool save, int caption, std::vector<FileType> types, int typeIndex,
                   bool mustExist, bool offerContents)
      : FileChooser(session, save ? kSaveImageDialog : kOpenOtherDialog, caption, std::move(types), typeIndex, mustExist), save_(save),
        offerContents_(offerContents) {
    defaultExtension_ = !save;
  }

 protected:
  // The save dialog's page, the page of the open dialog for other kinds (caption 43),
  // or the page the other open dialogs share.
  uint32_t HelpContext() const override { return save_ ? 604 : caption_ == kDialogOpenOtherCaption ? 609 : 607; }
  bool OffersOpenContents() const override { return offerContents_; }
  void SetupWindow() override {
    FileChooser::SetupWindow();
    platform::DialogView* v = View();
    SetItemText(kIdTypesLabel, S(save_ ? kDialogSaveAsTypeLabel : kDialogFileTypesLabel));
    v->FitControlToText(kIdTypesLabel);
    // Hiding the box goes with OffersOpenContents, which returns the same flag and so keeps the
    // hidden box from changing the setting.
    if (!offerContents_) v->ShowControl(kIdFileOpenContents, false);
    if (save_) {
      SetItemText(kIdFileShapeLabel, S(kDialogShapeNameLabel));
      v->FitControlToText(kIdFileShapeLabel);
      v->LimitText(kIdFileShapeField, static_cast<int>(kMaxShapeName));
      const ShapeNameState& shape = session_.document.shape;
      if (shape.fromFile) SetItemText(kIdFileShapeField, shape.name);
    }
  }
  // Runs on OK alone, so cancelling leaves the document's shape name as it was. An emptied field
  // clears fromFile, and the next save dialog then starts with an empty field as well.
  void Taken() override {
    if (!save_) return;
    ShapeNameState& shape = session_.document.shape;
    shape.name = ItemText(kIdFileShapeField, kMaxShapeName);
    shape.fromFile = !shape.name.empty();
  }

 public:
  static constexpr size_t kMaxShapeName = 8;

 private:
  bool save_;
  bool offerContents_;
};

// OPENIMAGE: the images of the folder as pictures of their first phases.
class LgwFileChooser : public FileChooser {
 public:
  explicit LgwFileChooser(PaintSession& session)
      : FileChooser(session, kOpenImageDialog, kDialogOpenImageCaption, {Type(P(kMessageImageFiles), "*.lgw")}, 1, true) {}

 protected:
  // The thumbnail lists have to be made before the base sets up the window, because its Refresh
  // calls FilesListed, which already puts pictures into them.
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetItemText(kIdFileMore, S(kDialogMoreFolders));
    SetItemText(kIdFileShowPhases, S(kDialogShowPhases));
    v->FitControlToText(kIdFileShowPhases);
    const int th = QFontMetrics(v->Control(kIdFiles)->font()).height();
    labelHeight_ = th;
    MakeThumbnailList(v->Control(kIdFiles), 70, th + 68, th, ThumbnailLayout::kFileCentred);
    MakeThumbnailList(v->Control(kIdFilePhaseStrip), 66, 66, 0, ThumbnailLayout::kPhaseTopLeft);
    // The lists take the height of their pictures (two rows of files, one of phases); what
    // lies below them moves down, and the dialog grows by as much.
    QRect files = v->ControlRect(kIdFiles);
    // The difference between the height needed and the height given: a list 100 high that needs
    // 180 grows by 80. If the strip then needs 10 more, it moves down by 80 and the window grows
    // by 90.
    const int filesGrow = ThumbnailListHeight(v->Control(kIdFiles), 2) - files.height();
    files.setHeight(files.height() + filesGrow);
    v->MoveControl(kIdFiles, files);
    for (int id : {kIdFileShowPhases, kIdFileOpenContents}) v->MoveControl(id, v->ControlRect(id).translated(0, filesGrow));
    QRect strip = v->ControlRect(kIdFilePhaseStrip).translated(0, filesGrow);
    const int stripGrow = ThumbnailListHeight(v->Control(kIdFilePhaseStrip), 1) - strip.height();
    strip.setHeight(strip.height() + stripGrow);
    v->MoveControl(kIdFilePhaseStrip, strip);
    QRect window = v->WindowRect();
    window.setHeight(window.height() + filesGrow + stripGrow);
    v->SetWindowRect(window);
    FileChooser::SetupWindow();
  }

  void FilesListed() override {
    platform::DialogView* v = View();
    // Reading the pictures must not change the shape name of the image being edited: each
    // is read with a shape name of its own, which starts as the image's.
    PhaseTable& table = previews_;
    for (int i = 0; i < v->ItemCount(kIdFiles); ++i) {
      ByteString full = DosName(HostPath(v->ItemText(kIdFiles, i), folder_));
      QImage picture;
      ShapeNameState shape = session_.document.shape;
      // Phases count from 1, so table[1] is the first. The picture is cropped from its top left
      // corner, not scaled, and std::min keeps copy from adding blank margins to a small one. A
      // file that cannot be read keeps its row with an empty picture.
      if (OpenLgwFile(full, table, LgwOpenKind::kPreview, 1, shape) && table.count > 0 && table[1].stored)
        picture = table[1].stored->ToImage().copy(0, 0, std::min(table[1].width, kThumbnailPlace),
                                                  std::min(table[1].height, kThumbnailPlace));
      SetThumbnail(v->Control(kIdFiles), i, picture, shape.name);
      // Freed in each round, after a failed read too, because the next file uses the same table.
      FreePhaseTable(table);
    }
    // The strip showed the phases of a file selected in the old list, and that selection is gone.
    v->ClearItems(kIdFilePhaseStrip);
  }

  void FileSelected() override {
    if (View()->IsChecked(kIdFileShowPhases)) ListFilePhases();
  }

  void ListFilePhases() {
    platform::DialogView* v = View();
    v->ClearItems(kIdFilePhaseStrip);
    const int selected = v->Selection(kIdFiles);
    if (selected < 0) return;
    ByteString full = DosName(HostPath(v->ItemText(kIdFiles, selected), folder_));
    platform::OverrideWaitCursor wait;
    ShapeNameState shape = session_.document.shape;
    // Starts at 1 so that an unreadable file still gives a usable column, 3 wide. Phases 20 and 32
    // wide give 34, provided kThumbnailPlace is at least 32.
    int widest = 1;
    if (OpenLgwFile(full, previews_, LgwOpenKind::kPhaseList, kPhaseCapacity, shape)) {
      for (int i = 1; i <= previews_.count; ++i) {
        const PhaseRecord& r = previews_[i];
        const int at = v->AddItem(kIdFilePhaseStrip, ByteString::Ascii(std::to_string(i)));
        // A phase without stored pixels gets an empty picture but keeps its row, so the numbers on
        // show remain the phase numbers.
        SetThumbnail(v->Control(kIdFilePhaseStrip), at, r.stored ? r.stored->ToImage() : QImage(), ByteString());
        widest = std::max(widest, std::min(r.width, kThumbnailPlace));
      }
    }
    FreePhaseTable(previews_);
    SetThumbnailColumnWidth(v->Control(kIdFilePhaseStrip), widest + 2);
  }

  void OnControl(int id, int notification) override {
    platform::DialogView* v = View();
    if (id == kIdFileMore && notification == platform::kBnClicked) {
      // The button works once: it reveals the folder and drive controls, and nothing here hides
      // them again.
      v->EnableControl(kIdFileMore, false);
      for (int c : {kIdDrives, kIdCurrentFolder, kIdFolders, kIdDrivesLabel, kIdFoldersLabel}) v->ShowControl(c, true);
      QRect window = v->WindowRect();
      const QRect list = v->ControlRect(kIdFolders);
      // Widens the window just by what is lacking. A list ending at 400 in a client area 300 wide
      // adds 112; one that already fits adds nothing.
      window.setWidth(window.width() + std::max(0, list.right() + 12 - v->Client()->width()));
      v->SetWindowRect(window);
      v->FocusControl(kIdFolders);
      return;
    }
    if (id == kIdFileShowPhases && notification == platform::kBnClicked) {
      if (v->IsChecked(kIdFileShowPhases)) return ListFilePhases();
      v->ClearItems(kIdFilePhaseStrip);
      SetThumbnailColumnWidth(v->Control(kIdFilePhaseStrip), 1);
      return;
    }
    FileChooser::OnControl(id, notification);
  }

 private:
  // Working space shared by FilesListed and ListFilePhases; each frees it when done, so no phases
  // are kept between calls.
  PhaseTable previews_;
  int labelHeight_ = 13;
};

// Writes *name and *type only after OK with a name, so a cancelled dialog leaves them alone. type
// may be null. The chooser must not be used after this call.
bool Run(FileChooser* chooser, ByteString* name, int* type = nullptr) {
  // The dialog goes when it ends: its answer comes back through these.
  ByteString chosen;
  int chosenType = 1;
  chooser->ReportTo(&chosen, &chosenType);
  const int code = ExecEditorDialog(chooser);
  if (code != kIdOk || chosen.empty()) return false;
  *name = chosen;
  if (type != nullptr) *type = chosenType;
  return true;
}

}  // namespace

bool RunLgwOpenDialog(PaintSession& session, ByteString* name) {
  name->clear();
  return Run(new LgwFileChooser(session), name);
}

bool RunOpenImageDialog(PaintSession& session, ByteString* name, bool allKinds) {
  name->clear();
  if (!allKinds)
    return Run(new PlainFileChooser(session, false, kDialogPasteBmpCaption, {Type(P(kMessageBmpFiles), "*.bmp")}, 1,
                                    true, false),
               name);
  std::vector<FileType> types = {Type(P(kMessageBmpFiles), "*.bmp"), Type(P(kMessageIconFiles), "*.ico"),
                                 Type(P(kMessageProgramFiles), "*.exe;*.dll"), Type(P(kMessageImageFiles), "*.lgw")};
  int chosenType = 1;
  // The caption also steers the help page, since PlainFileChooser::HelpContext compares it.
  const int caption = session.settings.appendBmp ? 71 : 43;
  // A reference into the session, so the type chosen here is where the next dialog starts. It is
  // written only after OK: choosing icons stores 2, and a cancel keeps the old value.
  int& filter = session.openFilterIndex;
  if (!Run(new PlainFileChooser(session, false, caption, std::move(types), filter, true, true), name, &chosenType))
    return false;
  filter = std::max(1, chosenType);
  return true;
}

// "C:\ART\cat.bmp" gives the folder "C:\ART", the file "cat.bmp" and type 2. The extension is
// compared in capitals, so its case does not matter; an unknown one leaves the default type.
SaveDialogStart SaveDialogStartOf(const ByteString& current) {
  SaveDialogStart start;
  if (current.empty()) return start;
  const size_t slash = LastBackslash(current);
  start.folder = slash == ByteString::npos ? ByteString() : current.substr(0, slash);
  start.file = slash == ByteString::npos ? current : current.substr(slash + 1);
  const size_t dot = start.file.view().find_last_of('.');
  if (dot != std::string_view::npos) {
    ByteString extension = start.file.substr(dot + 1);
    for (size_t i = 0; i < extension.size(); ++i) extension.at(i) = UpperLetter1257(extension[i]);
    if (extension.view() == "BMP") start.typeIndex = 2;
    if (extension.view() == "ICO") start.typeIndex = 3;
  }
  return start;
}

// The chosen type decides the extension, whatever was typed: "cat.bmp" with type 3 becomes
// "cat.ICO". In "my.dir\cat" the dot lies before the backslash, so nothing is cut and type 1 gives
// "my.dir\cat.LGW".
ByteString SaveDialogResultName(const ByteString& chosen, int typeIndex) {
  // The order must match the types that RunSaveImageDialog lists and the numbers that
  // SaveDialogStartOf gives.
  static constexpr const char* kExtensions[] = {".LGW", ".BMP", ".ICO"};
  ByteString name = chosen;
  const size_t slash = LastBackslash(name);
  const size_t dot = name.view().find_last_of('.');
  if (dot != std::string_view::npos && (slash == ByteString::npos || dot > slash)) name = name.substr(0, dot);
  name.appendAscii(kExtensions[std::clamp(typeIndex, 1, 3) - 1]);
  return name;
}

// *name goes in as the present name, from which folder, file and type are preset, and comes out as
// the new one. On cancel it is unchanged, unlike in the open dialogs, which clear it first.
bool RunSaveImageDialog(PaintSession& session, ByteString* name) {
  const SaveDialogStart start = SaveDialogStartOf(*name);
  auto* chooser = new PlainFileChooser(
      session, true, kDialogSaveImageCaption,
      {Type(P(kMessageImageFiles), "*.lgw"), Type(P(kMessageBmpFiles), "*.bmp"), Type(P(kMessageIconFiles), "*.ico")},
      start.typeIndex, false, false);
  if (!start.folder.empty()) chooser->SetStartFolder(HostPath(start.folder));
  chooser->SetStartName(start.file);
  ByteString chosen;
  int type = 1;
  if (!Run(chooser, &chosen, &type)) return false;
  *name = SaveDialogResultName(chosen, type);
  return true;
}

// kind is added to the first palette caption, so the three captions must have consecutive numbers.
// Kind 2 also accepts a file that does not exist yet; kinds 0 and 1 need one that does.
bool RunPaletteFileDialog(PaintSession& session, ByteString* name, int kind) {
  name->clear();
  return Run(new PlainFileChooser(session, false, kDialogOpenPaletteCaption + std::clamp(kind, 0, 2),
                                  {Type(P(kMessagePaletteFiles), "*.pal")}, 1, kind != 2, false),
             name);
}

}  // namespace tav::paint
