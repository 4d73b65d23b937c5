/*
 * Runs two dialogs over a caller's FileOptions record: one for the parts and options of a project,
 * one for its description. Each fills its controls in SetupWindow and writes back in CanClose, so
 * the record stays as it was until then and the controls hold the state in between. The record and
 * the strings it points at belong to the caller and must outlive the dialog. While the options
 * dialog is open, OnControl keeps the all-parts box in step with the part boxes.
 */
#include "frame/file_options_dialog.h"

#include "core/services/project_info_service.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/help_contexts.h"
#include "frame/help_window.h"
#include "platform/letter_case.h"

namespace tav {
namespace {

// The loops over a record's counts stop at these limits too, so a larger partCount or optionCount
// can't reach control ids past the boxes.
constexpr int kTemplateParts = 6;    // boxes 104 to 109
constexpr int kTemplateOptions = 4;  // boxes 120 to 123 (three on saving)
constexpr size_t kTitleLength = 80;
constexpr size_t kShortTextLength = 9;
constexpr size_t kDescriptionLength = 249;
constexpr int kDescriptionLimit = 250;

// The template's name is built from "xOPTION": O for opening, S for saving.
std::string OptionTemplate(bool open) {
  // Gives "OOPTION" or "SOPTION"; the "x" is only a place to write the letter.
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
  SetCaptionId(open_ ? kTextOpenProjectTitle : kTextSaveProjectTitle);
  SetItemTextId(kIdOptionsAllParts, kTextAllParts);
  SetItemTextId(kIdOptionsPartsGroup, kTextPartsGroup);
  // The text numbers run in step with the boxes: k from 1 to 5 puts texts 59 to 63 on boxes 105 to
  // 109.
  for (int k = 1; k < kTemplateParts; ++k) SetItemTextId(kIdOptionsAllParts + k, static_cast<uint16_t>(58 + k));
  if (open_) {
    // The order is that of the option bits: entry k labels bit k. Opening and saving give the same
    // bit different labels, so a record's options only make sense together with open_.
    static constexpr uint16_t kOptionTexts[] = {kTextBuryLoadedNames, kTextAttachToWork, kTextRunStartup,
                                                kTextIgnoreFileErrors};
    for (int k = 0; k < 4; ++k) SetItemTextId(kIdOptionsFirstOption + k, kOptionTexts[k]);
  } else {
    static constexpr uint16_t kOptionTexts[] = {kTextSaveBuriedToo, kTextProjectIcon, kTextRunStartupOnOpen};
    for (int k = 0; k < 3; ++k) SetItemTextId(kIdOptionsFirstOption + k, kOptionTexts[k]);
    SetItemTextId(kIdOptionsTitleLabel, kTextProjectTitleLabel);
    SetItemTextId(kIdOptionsShortTextLabel, kTextShortNameLabel);
  }
  SetItemTextId(kIdHelp, kTextHelp);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  platform::DialogView* view = View();
  // A null record counts as no boxes, so the next two loops disable them all before the return.
  const int parts = record_ != nullptr ? record_->partCount : 0;
  const int options = record_ != nullptr ? record_->optionCount : 0;
  // Boxes the record has no bit for take no click.
  for (int k = parts; k < kTemplateParts; ++k) view->EnableControl(kIdOptionsAllParts + k, false);
  for (int k = options; k < kTemplateOptions; ++k) view->EnableControl(kIdOptionsFirstOption + k, false);
  if (record_ == nullptr) return;
  if (parts > 0) {
    // Bit 0 overrides the other bits: parts 0x01 shows every part checked, while 0x1C checks boxes
    // 106, 107 and 108 only.
    const bool all = Bit(record_->parts, 0);
    for (int k = 0; k < parts && k < kTemplateParts; ++k) {
      view->CheckControl(kIdOptionsAllParts + k, all || Bit(record_->parts, k));
      // A fixed box still shows its value but takes no click: fixedParts 0x23 (bits 0, 1 and 5)
      // locks boxes 104, 105 and 109.
      view->EnableControl(kIdOptionsAllParts + k, !Bit(record_->fixedParts, k));
    }
  }
  for (int k = 0; k < options && k < kTemplateOptions; ++k) {
    view->CheckControl(kIdOptionsFirstOption + k, Bit(record_->options, k));
    view->EnableControl(kIdOptionsFirstOption + k, !Bit(record_->fixedOptions, k));
  }
  // The title decides for both fields: without a title string the short name is neither shown here
  // nor read back in CanClose.
  if (record_->title != nullptr && view->HasControl(kIdOptionsTitle)) {
    view->LimitText(kIdOptionsTitle, static_cast<int>(kTitleLength));
    SetItemText(kIdOptionsTitle, *record_->title);
    view->LimitText(kIdOptionsShortText, static_cast<int>(kShortTextLength));
    if (record_->shortText != nullptr) SetItemText(kIdOptionsShortText, *record_->shortText);
  }
}

// Box 0 is left out, since its state is what the answer sets. With fewer than two parts there is
// nothing to test and the answer is true.
bool FileOptionsDialog::AllPartsChecked() const {
  const int parts = record_ != nullptr ? std::min<int>(record_->partCount, kTemplateParts) : 0;
  for (int k = 1; k < parts; ++k) {
    if (!View()->IsChecked(kIdOptionsAllParts + k)) return false;
  }
  return true;
}

void FileOptionsDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  platform::DialogView* view = View();
  // Without a record this is 0, which turns both box branches off while Help and the base dialog's
  // buttons still work.
  const int parts = record_ != nullptr ? std::min<int>(record_->partCount, kTemplateParts) : 0;
  if (id == kIdOptionsAllParts && parts > 0) {
    if (view->IsChecked(kIdOptionsAllParts)) {
      for (int k = 1; k < parts; ++k) {
        // Disabled boxes are passed over, so a fixed part keeps its state even when all parts is
        // checked.
        if (view->ControlEnabled(kIdOptionsAllParts + k)) view->CheckControl(kIdOptionsAllParts + k, true);
      }
    } else if (AllPartsChecked()) {
      // All parts is left only by unchecking a part.
      view->CheckControl(kIdOptionsAllParts, true);
    }
    return;
  }
  if (id > kIdOptionsAllParts && id < kIdOptionsAllParts + parts) {
    // Unchecking one part clears the all-parts box, and checking the last missing one sets it
    // again.
    view->CheckControl(kIdOptionsAllParts, AllPartsChecked());
    return;
  }
  if (id == kIdHelp) {
    ShowHelpContext(open_ ? kHelpOpenProjectParts : kHelpSaveProjectParts);
    return;
  }
  LogoDialog::OnControl(id, notification);
}

// Rebuilds both bit sets from the boxes, so bits beyond the counts are cleared. Fixed boxes are
// read as well and keep their values. With partCount 6, boxes 106 and 108 alone give 0x04 + 0x10 =
// 0x14, and a record that came in as 0x01 leaves untouched as 0x3F.
bool FileOptionsDialog::CanClose() {
  if (record_ == nullptr) return true;
  platform::DialogView* view = View();
  uint16_t parts = 0, options = 0;
  for (int k = 0; k < record_->partCount && k < kTemplateParts; ++k) {
    if (view->IsChecked(kIdOptionsAllParts + k)) parts |= static_cast<uint16_t>(1u << k);
  }
  for (int k = 0; k < record_->optionCount && k < kTemplateOptions; ++k) {
    if (view->IsChecked(kIdOptionsFirstOption + k)) options |= static_cast<uint16_t>(1u << k);
  }
  record_->parts = parts;
  record_->options = options;
  if (record_->title != nullptr && view->HasControl(kIdOptionsTitle)) {
    *record_->title = ItemText(kIdOptionsTitle, kTitleLength);
    if (record_->shortText != nullptr) *record_->shortText = ItemText(kIdOptionsShortText, kShortTextLength);
  }
  return true;
}

// A fullName means an existing file is being looked at; null means the caller's own texts are to
// be edited.
FileInfoDialog::FileInfoDialog(LogoWindow* parent, FileOptions* record, const ByteString* fullName,
                               const ByteString& name)
    : LogoDialog(parent, "INFO"), name_(name), reading_(fullName != nullptr) {
  if (record != nullptr) {
    if (record->title != nullptr) title_ = *record->title;
    if (record->description != nullptr) description_ = *record->description;
    descriptionOut_ = record->description;
  }
  // Comes after the record's texts so that those read from the file replace them.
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
    // A name such as ".lgp" is empty once cut at its dot, hence the test before the first letter
    // is touched.
    if (!shown.empty()) shown.at(0) = UpperLetter1257(shown[0]);
    ByteString caption = ProgramTexts().Text(kTextProgramTitle);
    caption.appendAscii(" - ");
    SetCaptionText(caption + shown);
  } else {
    SetCaptionText(title_);
  }
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  ByteString lower = name_;
  for (size_t i = 0; i < lower.size(); ++i) lower.at(i) = LowerLetter1257(lower[i]);
  SetItemText(kIdInfoName, lower);
  SetItemText(kIdInfoSizeAndDate, sizeAndDate_);
  View()->LimitText(kIdInfoDescription, kDescriptionLimit);
  SetItemText(kIdInfoDescription, description_);
  if (!reading_) {
    View()->FocusControl(kIdInfoDescription);
    // An empty selection at the start, so that typing adds to the description and does not replace
    // it.
    View()->SelectText(kIdInfoDescription, 0, 0);
  } else {
    // A description read from a file is for viewing only; CanClose doesn't write it back.
    View()->EnableControl(kIdInfoDescription, false);
  }
}

bool FileInfoDialog::CanClose() {
  // The caller's description changes only here, and only when editing; without a string to write
  // to, the typed text is dropped.
  if (!reading_ && descriptionOut_ != nullptr) *descriptionOut_ = ItemText(kIdInfoDescription, kDescriptionLength);
  return true;
}

}  // namespace tav
