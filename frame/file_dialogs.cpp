#include "frame/file_dialogs.h"

#include <filesystem>
#include <system_error>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/char_case.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/file_browser_dialog.h"
#include "frame/file_listing.h"
#include "frame/file_options_dialog.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/help_window.h"
#include "frame/main_window_handle.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"

namespace tav {
namespace {

constexpr size_t kFilterPartLength = 40;

ByteString Upper(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = UpperLetter1257(text[i]);
  return text;
}

ByteString Lower(ByteString text) {
  for (size_t i = 0; i < text.size(); ++i) text.at(i) = LowerLetter1257(text[i]);
  return text;
}

// The record the dialog works on for the file types other than the first: parts 2, 3 and
// 4 (0x1C), no options, 6 part and 3 option boxes, parts 0, 1 and 5 and every option
// fixed. A caller whose first option can be changed keeps it changeable, with its value.
FileOptions WorkingFileOptions(const FileOptions* caller) {
  FileOptions working;
  working.parts = 0x1C;
  working.options = 0;
  working.partCount = 6;
  working.optionCount = 3;
  working.fixedParts = 0x23;
  working.fixedOptions = 7;
  if (caller != nullptr && !(caller->fixedOptions & 1)) {
    working.fixedOptions = 6;
    working.options = caller->options & 1;
  }
  return working;
}

class OpenSaveDialog : public FileNameDialog {
 public:
  OpenSaveDialog(LogoWindow* owner, ByteString* path, const FileDialogRequest& request)
      : FileNameDialog(owner, "FILE31", StartFolder(*path)), path_(path), request_(request),
        working_(WorkingFileOptions(request.options)) {
    filter_ = request.filter;
    if (filter_.empty()) filter_ = ProgramTexts().Text(request.logoFiles ? kTextLogoFilesFilter : kTextAllFilesFilter);
    const size_t typeCount = ParseFileFilter(filter_).size();
    const ByteString named = NamePart(*path);
    proposed_ = request.open ? ByteString() : named;
    // A proposed source file, or an open dialog started on the source files' pattern
    // ("*.lgo"), starts with the source files' type.
    if (request.logoFiles && typeCount > 1 && ExtensionDot(named) != std::string::npos &&
        Upper(named.substr(ExtensionDot(named))).view() == ".LGO") {
      firstType_ = 1;
    }
  }

 protected:
  void SetupWindow() override {
    FileNameDialog::SetupWindow();
    platform::DialogView* view = View();
    if (request_.captionText != 0) SetCaptionId(request_.captionText);
    else if (!request_.caption.empty()) SetCaptionText(request_.caption);
    else
      SetCaptionId(request_.open ? kTextOpenProjectDialogTitle : kTextSaveProjectTitle);
    SetItemTextId(kIdFileNameLabel, request_.logoFiles ? kTextProjectOrFileNameLabel : kTextFileNameLabel);
    SetItemTextId(kIdFoldersLabel, kTextFoldersLabel);
    SetItemTextId(kIdTypesLabel, request_.open ? kTextFileTypesLabel : kTextSaveTypeLabel);
    SetItemTextId(kIdDrivesLabel, kTextDrivesLabel);
    if (request_.options != nullptr) {
      SetItemTextId(kIdFileOptions, kTextMoreButton);
      SetItemTextId(kIdFileInfo, kTextAboutFileButton);
    } else {
      view->ShowControl(kIdFileOptions, false);
      view->ShowControl(kIdFileInfo, false);
    }
    if (request_.helpContext != 0)
      SetItemTextId(kIdHelp, kTextHelp);
    else view->ShowControl(kIdHelp, false);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    ShowFileTypes(filter_, firstType_);
    EnableProjectButtons();
    SetItemText(kIdFileName, proposed_);
    Refresh();
    view->FocusControl(kIdFileName);
  }

  void TypeChanged() override { EnableProjectButtons(); }

  void OnControl(int id, int notification) override {
    if (notification != platform::kBnClicked) return FileNameDialog::OnControl(id, notification);
    switch (id) {
      case kIdFileOptions: return Options();
      case kIdFileInfo: return Info();
      case kIdHelp: return ShowHelpContext(request_.helpContext);
      default: FileNameDialog::OnControl(id, notification);
    }
  }

  bool CanClose() override {
    ByteString name;
    if (!TakeTypedName(&name)) return false;
    ApplyTypeExtension(name);
    *path_ = name;
    if (request_.options != nullptr && TypeIndex() > 0) *request_.options = working_;
    return true;
  }

 private:
  void EnableProjectButtons() {
    if (request_.options == nullptr) return;
    const bool first = TypeIndex() == 0;
    if (request_.open) View()->EnableControl(kIdFileOptions, first);
    View()->EnableControl(kIdFileInfo, first);
  }

  // The chosen type decides the extension of a name typed without one; with the Logo
  // types a project gets ".lgp" in place of ".lgo", and the other concrete types their
  // own extension. A type whose pattern has no concrete extension keeps the name whole.
  void ApplyTypeExtension(ByteString& name) const {
    const ByteString& pattern = TypePatterns();
    const bool concrete = pattern.size() > 2 && pattern[2] != '*';
    const size_t dot = ExtensionDot(name);
    if (request_.logoFiles && dot != std::string::npos) {
      const bool lgo = Upper(name.substr(dot + 1)).view() == "LGO";
      if ((TypeIndex() == 0 && lgo) || (TypeIndex() > 0 && concrete)) name = name.substr(0, dot);
    }
    AppendTypeExtension(name, pattern);
  }

  void Options() {
    Enable(false);
    ExecDialog(new FileOptionsDialog(this, TypeIndex() != 0 ? &working_ : request_.options, request_.open));
    Enable(true);
    View()->FocusControl(kIdOk);
  }

  void Info() {
    const int selected = View()->Selection(kIdFiles);
    if (selected < 0 && request_.open) {
      View()->FocusControl(kIdOk);
      return;
    }
    ByteString name;
    ByteString full;
    if (selected >= 0) {
      name = View()->ItemText(kIdFiles, selected);
      full = DosName(HostPath(name, folder_));
    } else if (MainWindowBase() != nullptr) {
      name = NamePart(MainWindowProjectFileName());
    }
    Enable(false);
    ExecDialog(new FileInfoDialog(this, request_.options, request_.open ? &full : nullptr, name));
    Enable(true);
    View()->FocusControl(kIdOk);
  }

  ByteString* path_;
  FileDialogRequest request_;
  FileOptions working_;
  ByteString filter_;
  ByteString proposed_;
  int firstType_ = 0;
};

class FolderDialog : public FileBrowserDialog {
 public:
  FolderDialog(LogoWindow* owner, ByteString* path) : FileBrowserDialog(owner, "SETPATH31", StartFolder(*path)), path_(path) {
    patterns_ = ByteString::Ascii("*.lgp;*.lgo;*.lgw;*.bmp");
  }

 protected:
  void SetupWindow() override {
    FileBrowserDialog::SetupWindow();
    SetCaptionId(kTextWorkingFolderTitle);
    SetItemTextId(kIdFileNameLabel, kTextFileListLabel);
    SetItemTextId(kIdFoldersLabel, kTextFoldersLabel);
    SetItemTextId(kIdFolderLabel, kTextCurrentFolderLabel);
    SetItemTextId(kIdDrivesLabel, kTextDrivesLabel);
    SetItemTextId(kIdHelp, kTextHelp);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    // The hidden name lets OK answer without a file.
    SetItemText(kIdFileName, ByteString::Ascii("x"));
    Refresh();
    View()->FocusControl(kIdFolders);
  }

  void OnControl(int id, int notification) override {
    if (id == kIdHelp && notification == platform::kBnClicked) return ShowHelpContext(kHelpChooseFolder);
    FileBrowserDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    *path_ = Lower(DosName(folder_));
    return true;
  }

 private:
  ByteString* path_;
};

// The pattern of the chooser's input and its folder: the default pattern from the last
// "*" on, and the folder (with its "\") before it.
struct InputPattern {
  ByteString folder;
  ByteString defaultPattern;
};

InputPattern SplitPattern(const ByteString& complete) {
  InputPattern p;
  const size_t star = complete.view().find_last_of('*');
  if (star == std::string_view::npos) {
    p.defaultPattern = ByteString::Ascii("*.*");
    p.folder = complete;
  } else {
    const ByteString tail = complete.substr(star);
    if (tail.size() > 2 && tail[1] == '.') {
      p.defaultPattern = ByteString::Ascii("*.") + tail.substr(2, 3);
    } else {
      p.defaultPattern = ByteString::Ascii("*.*");
    }
    // The pattern is cut back to its folder.
    const size_t slash = complete.view().find_last_of('\\', star);
    p.folder = slash == std::string_view::npos ? ByteString() : complete.substr(0, slash);
  }
  if (p.folder.empty() || p.folder.back() != '\\') p.folder.push_back('\\');
  return p;
}

// A pattern completed against the working folder: a name without a drive or a leading
// "\" is taken from it. FIXME: the file-name helpers of the interpreter complete names
// once they are on main.
ByteString CompleteAgainstWorkFolder(const ByteString& pattern) {
  const bool absolute = (!pattern.empty() && pattern[0] == '\\') || pattern.view().find(':') != std::string_view::npos;
  if (absolute) return pattern;
  ByteString folder = DosName(NormalPath(CurrentFolderPath()));
  if (folder.empty() || folder.back() != '\\') folder.push_back('\\');
  return folder + pattern;
}

ByteString Cut(const ByteString& text, size_t n) { return text.substr(0, std::min(n, text.size())); }

}  // namespace

FileDialogRequest LogoFilesRequest(bool open, uint16_t captionText, uint16_t helpContext, FileOptions* options) {
  return FileDialogRequest{.open = open,
                           .captionText = captionText,
                           .caption = ByteString(),
                           .logoFiles = true,
                           .helpContext = helpContext,
                           .filter = ByteString(),
                           .options = options};
}

int FileDialog(LogoWindow* owner, ByteString* path, const FileDialogRequest& request) {
  return ExecDialog(new OpenSaveDialog(owner, path, request)) == kIdOk ? kIdOk : kIdCancel;
}

int SavePathDialog(LogoWindow* owner, ByteString* path) {
  return ExecDialog(new FolderDialog(owner, path)) == kIdOk ? kIdOk : kIdCancel;
}

namespace {

// "bmp gif" becomes "*.bmp;*.gif".
ByteString ExtensionPatterns(const ByteString& extensions) {
  ByteString patterns;
  size_t at = 0;
  while (at < extensions.size()) {
    size_t end = extensions.view().find(' ', at);
    if (end == std::string_view::npos) end = extensions.size();
    if (end > at) {
      if (!patterns.empty()) patterns.push_back(';');
      patterns.appendAscii("*.");
      patterns += extensions.substr(at, end - at);
    }
    at = end + 1;
  }
  return patterns;
}

// The input of `file?`: a pattern word, or a list of the pattern, the caption and pairs
// of a description and its extensions (blank-separated), which become the filter's
// parts. False, the error set, when the list is not of that form.
bool ReadFileInput(const Root& input, FileDialogRequest& request, ByteString* pattern, ByteString* pairs) {
  if (IsWord(input.get())) {
    *pattern = WordText(input.get());
    return true;
  }
  if (CheckNotEmpty(input.get())) return false;
  Value first = ListFirst(input.get());
  if (CheckWord(first)) return false;
  *pattern = WordText(first);
  Value rest = ListNext(input.get());
  if (rest) {
    request.caption = ValueToString(ListFirst(rest));
    rest = ListNext(rest);
  }
  while (rest) {
    *pairs += Cut(ValueToString(ListFirst(rest)), kFilterPartLength);
    pairs->push_back(0xFF);
    rest = ListNext(rest);
    ByteString patterns;
    if (rest) {
      patterns = ExtensionPatterns(ValueToString(ListFirst(rest)));
      rest = ListNext(rest);
    }
    *pairs += Cut(patterns, kFilterPartLength);
    pairs->push_back(0xFF);
  }
  return true;
}

// The dialog's filter: the pairs given, a description without its extensions taking the
// default pattern; without pairs, the default pattern alone.
ByteString FileInputFilter(const ByteString& pairs, const ByteString& defaultPattern) {
  ByteString filter;
  if (pairs.empty()) {
    filter = ByteString::Ascii("(") + defaultPattern + ByteString::Ascii(")");
    filter.push_back(0xFF);
    filter += defaultPattern;
    filter.push_back(0xFF);
    return filter;
  }
  for (const FileType& t : ParseFileFilter(pairs)) {
    filter += t.description;
    filter.push_back(0xFF);
    filter += t.patterns.empty() ? defaultPattern : t.patterns;
    filter.push_back(0xFF);
  }
  return filter;
}

}  // namespace

int ChooseFileInput(LogoWindow* owner, ByteString* text, const Value* given) {
  FileDialogRequest request;
  request.open = true;
  ByteString caption = PrimitiveNameText(kCodeFileP, 1);
  if (!caption.empty()) caption.at(0) = AnsiUpperChar(caption[0]);
  request.caption = caption;

  ByteString pattern = ByteString::Ascii("*.*");
  ByteString pairs;
  Root input(given != nullptr ? *given : Value());
  if (given != nullptr && !ReadFileInput(input, request, &pattern, &pairs)) return kIdCancel;
  const ByteString complete = CompleteAgainstWorkFolder(pattern);
  InputPattern split = SplitPattern(complete);
  if (!IsHostDirectory(HostPath(split.folder))) {
    SetError(kErrorNoSuchFolder, MakeWord(pattern));
    return kIdCancel;
  }
  request.filter = FileInputFilter(pairs, split.defaultPattern);
  ByteString path = split.folder;
  const int code = FileDialog(owner, &path, request);
  if (code != kIdOk) return code;
  ByteString lowered = path;
  for (size_t i = 0; i < lowered.size(); ++i) {
    if (lowered[i] >= 'A' && lowered[i] <= 'Z') lowered.at(i) = static_cast<uint8_t>(lowered[i] - 'A' + 'a');
  }
  *text = QuotedWordText(lowered);
  return kIdOk;
}

}  // namespace tav
