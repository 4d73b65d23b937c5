#include "frame/file_options_dialog.h"

#include "core/services/project_info_service.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/help_contexts.h"
#include "frame/help_window.h"
#include "platform/letter_case.h"

namespace tav {
namespace {

constexpr int kAllParts = 104;
constexpr int kFirstOption = 120;
constexpr int kTitle = 130;
constexpr int kShortText = 140;
constexpr int kTemplateParts = 6;    // boxes 104 to 109
constexpr int kTemplateOptions = 4;  // boxes 120 to 123 (three on saving)
constexpr size_t kTitleLength = 80;
constexpr size_t kShortTextLength = 9;
constexpr size_t kDescriptionLength = 249;
constexpr int kDescriptionLimit = 250;

// The template's name is built from "xOPTION": O for opening, S for saving.
std::string OptionTemplate(bool open) {
  std::string name = "xOPTION";
  name[0] = open ? 'O' : 'S';
  return name;
}

bool Bit(uint16_t bits, int k) { return (bits >> k) & 1; }

}  // namespace

FileOptionsDialog::FileOptionsDialog(LogoWindow* parent, FileOptions* record, bool open)
    : LogoDialog(parent, OptionTemplate(open)), record_(record), open_(open) {}

void FileOptionsDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionId(open_ ? 77 : 81);
  SetItemTextId(kAllParts, 57);
  SetItemTextId(1103, 58);
  for (int k = 1; k < kTemplateParts; ++k) SetItemTextId(kAllParts + k, static_cast<uint16_t>(58 + k));
  if (open_) {
    static constexpr uint16_t kOptionTexts[] = {78, 79, 80, 160};
    for (int k = 0; k < 4; ++k) SetItemTextId(kFirstOption + k, kOptionTexts[k]);
  } else {
    static constexpr uint16_t kOptionTexts[] = {82, 83, 84};
    for (int k = 0; k < 3; ++k) SetItemTextId(kFirstOption + k, kOptionTexts[k]);
    SetItemTextId(1104, 85);
    SetItemTextId(1105, 11);
  }
  SetItemTextId(kIdHelp, 5);
  SetItemTextId(kIdOk, 1);
  SetItemTextId(kIdCancel, 2);
  platform::DialogView* view = View();
  const int parts = record_ != nullptr ? record_->partCount : 0;
  const int options = record_ != nullptr ? record_->optionCount : 0;
  // Boxes the record has no bit for take no click.
  for (int k = parts; k < kTemplateParts; ++k) view->EnableControl(kAllParts + k, false);
  for (int k = options; k < kTemplateOptions; ++k) view->EnableControl(kFirstOption + k, false);
  if (record_ == nullptr) return;
  if (parts > 0) {
    const bool all = Bit(record_->parts, 0);
    for (int k = 0; k < parts && k < kTemplateParts; ++k) {
      view->CheckControl(kAllParts + k, all || Bit(record_->parts, k));
      view->EnableControl(kAllParts + k, !Bit(record_->fixedParts, k));
    }
  }
  for (int k = 0; k < options && k < kTemplateOptions; ++k) {
    view->CheckControl(kFirstOption + k, Bit(record_->options, k));
    view->EnableControl(kFirstOption + k, !Bit(record_->fixedOptions, k));
  }
  if (record_->title != nullptr && view->HasControl(kTitle)) {
    view->LimitText(kTitle, static_cast<int>(kTitleLength));
    SetItemText(kTitle, *record_->title);
    view->LimitText(kShortText, static_cast<int>(kShortTextLength));
    if (record_->shortText != nullptr) SetItemText(kShortText, *record_->shortText);
  }
}

bool FileOptionsDialog::AllPartsChecked() const {
  const int parts = record_ != nullptr ? std::min<int>(record_->partCount, kTemplateParts) : 0;
  for (int k = 1; k < parts; ++k) {
    if (!View()->IsChecked(kAllParts + k)) return false;
  }
  return true;
}

void FileOptionsDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  platform::DialogView* view = View();
  const int parts = record_ != nullptr ? std::min<int>(record_->partCount, kTemplateParts) : 0;
  if (id == kAllParts && parts > 0) {
    if (view->IsChecked(kAllParts)) {
      for (int k = 1; k < parts; ++k) {
        if (view->ControlEnabled(kAllParts + k)) view->CheckControl(kAllParts + k, true);
      }
    } else if (AllPartsChecked()) {
      // All parts is left only by unchecking a part.
      view->CheckControl(kAllParts, true);
    }
    return;
  }
  if (id > kAllParts && id < kAllParts + parts) {
    view->CheckControl(kAllParts, AllPartsChecked());
    return;
  }
  if (id == kIdHelp) {
    ShowHelpContext(open_ ? kHelpOpenProjectParts : kHelpSaveProjectParts);
    return;
  }
  LogoDialog::OnControl(id, notification);
}

bool FileOptionsDialog::CanClose() {
  if (record_ == nullptr) return true;
  platform::DialogView* view = View();
  uint16_t parts = 0, options = 0;
  for (int k = 0; k < record_->partCount && k < kTemplateParts; ++k) {
    if (view->IsChecked(kAllParts + k)) parts |= static_cast<uint16_t>(1u << k);
  }
  for (int k = 0; k < record_->optionCount && k < kTemplateOptions; ++k) {
    if (view->IsChecked(kFirstOption + k)) options |= static_cast<uint16_t>(1u << k);
  }
  record_->parts = parts;
  record_->options = options;
  if (record_->title != nullptr && view->HasControl(kTitle)) {
    *record_->title = ItemText(kTitle, kTitleLength);
    if (record_->shortText != nullptr) *record_->shortText = ItemText(kShortText, kShortTextLength);
  }
  return true;
}

FileInfoDialog::FileInfoDialog(LogoWindow* parent, FileOptions* record, const ByteString* fullName,
                               const ByteString& name)
    : LogoDialog(parent, "INFO"), name_(name), reading_(fullName != nullptr) {
  if (record != nullptr) {
    if (record->title != nullptr) title_ = *record->title;
    if (record->description != nullptr) description_ = *record->description;
    descriptionOut_ = record->description;
  }
  if (fullName != nullptr) {
    ProjectInfo info;
    ReadProjectInfo(*fullName, &info);
    title_ = info.title;
    description_ = info.description;
    sizeAndDate_ = info.sizeAndDate;
  }
}

void FileInfoDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  if (title_.empty() && !name_.empty()) {
    // The name without its extension, its first letter in upper case.
    ByteString shown = name_;
    const size_t dot = shown.view().find_last_of('.');
    if (dot != std::string_view::npos) shown = shown.substr(0, dot);
    if (!shown.empty()) shown.at(0) = UpperLetter1257(shown[0]);
    ByteString caption = ProgramTexts().Text(kTextProgramTitle);
    caption.appendAscii(" - ");
    SetCaptionText(caption + shown);
  } else {
    SetCaptionText(title_);
  }
  SetItemTextId(kIdOk, 1);
  SetItemTextId(kIdCancel, 2);
  ByteString lower = name_;
  for (size_t i = 0; i < lower.size(); ++i) lower.at(i) = LowerLetter1257(lower[i]);
  SetItemText(102, lower);
  SetItemText(103, sizeAndDate_);
  View()->LimitText(101, kDescriptionLimit);
  SetItemText(101, description_);
  if (!reading_) {
    View()->FocusControl(101);
    View()->SelectText(101, 0, 0);
  } else {
    View()->EnableControl(101, false);
  }
}

bool FileInfoDialog::CanClose() {
  if (!reading_ && descriptionOut_ != nullptr) *descriptionOut_ = ItemText(101, kDescriptionLength);
  return true;
}

}  // namespace tav
