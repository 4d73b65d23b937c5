/*
 * Fills the controls of three small dialogs and brings the user's choices back to the caller. Each
 * SetupWindow runs its base version first, then sets texts and starting values from the caller's
 * data. The caller's data is written in CanClose and nowhere else, through pointers kept since
 * construction, so what they point to must live until the dialog is done. PageSizeDialog may
 * refuse to close; the two question dialogs accept whatever was typed.
 */
#include "frame/help_contexts.h"
#include "core/texts/text_names.h"
#include "frame/standard_dialogs.h"

#include <charconv>

#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_window.h"

namespace tav {
namespace {

// Both limits are allowed values and hold for width and height alike: 8 and 2048 pass, 7 and 2049
// are refused.
constexpr int kMinimumSide = 8;
constexpr int kMaximumSide = 2048;
constexpr size_t kPromptLength = 16;

// An unsigned whole number, as the dialog manager reads one from an edit.
bool ReadUnsigned(const ByteString& text, unsigned& value) {
  size_t start = 0, end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  // An empty field, or one of spaces only, is not read as 0 but refused.
  if (start == end) return false;
  const char* first = reinterpret_cast<const char*>(text.data()) + start;
  const char* last = reinterpret_cast<const char*>(text.data()) + end;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text must be digits: "12a" stops before the end and "-5" fails at the sign. "70000"
  // is read but is over 65535, so it is refused too.
  return ec == std::errc() && ptr == last && value <= 0xFFFF;
}

ByteString NumberText(int value) { return ByteString(std::to_string(value)); }

}  // namespace

PageSizeDialog::PageSizeDialog(LogoWindow* parent, PageSizeRecord* record, int16_t defaultWidth, int16_t defaultHeight)
    : LogoDialog(parent, "GSTS_DIALOG"), record_(record), defaultWidth_(defaultWidth), defaultHeight_(defaultHeight) {}

void PageSizeDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionId(kTextPageSizeTitle);
  static constexpr std::pair<int, uint16_t> kTexts[] = {{kIdPageSizeGroup, kTextTurtleAreaGroup},
                                                        {kIdPageTextGroup, kTextCommandAreaGroup},
                                                        {kIdPageWidthLabel, kTextWidthLabel},
                                                        {kIdPageHeightLabel, kTextHeightLabel},
                                                        {kIdPageLinesLabel, kTextLinesLabel},
                                                        {kIdPagePromptLabel, kTextPromptLabel},
                                                        {kIdPageCentre, kTextCentreDrawing},
                                                        {kIdPageScrollBars, kTextScrollBars},
                                                        {kIdPageDefaults, kTextDefaultsButton},
                                                        {kIdHelp, kTextHelp},
                                                        {kIdOk, kTextOk},
                                                        {kIdCancel, kTextCancel}};
  for (auto [id, text] : kTexts) SetItemTextId(id, text);
  SetItemText(kIdPageWidth, NumberText(record_->width));
  SetItemText(kIdPageHeight, NumberText(record_->height));
  View()->CheckControl(kIdPageCentre, record_->centre != 0);
  View()->CheckControl(kIdPageScrollBars, record_->scrollBars != 0);
  SetItemText(kIdPageLines, NumberText(record_->lines));
  View()->LimitText(kIdPagePrompt, static_cast<int>(kPromptLength));
  // The prompt is cut here as well, so the field never starts with more than the 16 characters
  // that may be typed.
  SetItemText(kIdPagePrompt, record_->prompt.substr(0, kPromptLength));
}

// The defaults button changes the controls only; the record keeps its values until CanClose
// accepts them. Both buttons handled here return early and leave the dialog open.
void PageSizeDialog::OnControl(int id, int notification) {
  if (notification == platform::kBnClicked && id == kIdPageDefaults) {
    SetItemText(kIdPageWidth, NumberText(defaultWidth_));
    SetItemText(kIdPageHeight, NumberText(defaultHeight_));
    View()->CheckControl(kIdPageCentre, true);
    View()->CheckControl(kIdPageScrollBars, false);
    SetItemText(kIdPageLines, NumberText(6));
    SetItemText(kIdPagePrompt, ByteString::Ascii("? "));
    return;
  }
  if (notification == platform::kBnClicked && id == kIdHelp) {
    ShowHelpContext(kHelpPageSize);
    return;
  }
  LogoDialog::OnControl(id, notification);
}

bool PageSizeDialog::CanClose() {
  // Works on a copy, so a refused entry leaves the caller's record as it was.
  PageSizeRecord chosen = *record_;
  chosen.centre = View()->IsChecked(kIdPageCentre) ? 1 : 0;
  chosen.scrollBars = View()->IsChecked(kIdPageScrollBars) ? 1 : 0;
  unsigned width = 0, height = 0, lines = 0;
  bool ok = ReadUnsigned(ItemText(kIdPageWidth), width) && ReadUnsigned(ItemText(kIdPageHeight), height) &&
            ReadUnsigned(ItemText(kIdPageLines), lines);
  // The line count has no limits of its own here, only the 65535 of ReadUnsigned, which fits its
  // uint16_t.
  ok = ok && width >= kMinimumSide && width <= kMaximumSide && height >= kMinimumSide && height <= kMaximumSide;
  if (!ok) {
    // Nothing says which field is wrong: the dialog only stays.
    Beep();
    return false;
  }
  // The narrowing is harmless after the range check, as 2048 fits an int16_t.
  chosen.width = static_cast<int16_t>(width);
  chosen.height = static_cast<int16_t>(height);
  chosen.lines = static_cast<uint16_t>(lines);
  chosen.prompt = ItemText(kIdPagePrompt, kPromptLength);
  *record_ = chosen;
  return true;
}

// The prompt and caption are copied, but the answer stays the caller's and is read in SetupWindow
// and written in CanClose.
QuestionDialog::QuestionDialog(LogoWindow* parent, std::string_view templateName, const ByteString& caption,
                               const ByteString& prompt, ByteString* answer, uint16_t maximum)
    : LogoDialog(parent, templateName), prompt_(prompt), caption_(caption), answer_(answer), maximum_(maximum) {}

void QuestionDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionText(caption_);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  SetItemText(kIdQuestionPrompt, prompt_);
  SetItemText(kIdQuestionAnswer, *answer_);
  View()->LimitText(kIdQuestionAnswer, maximum_);
}

// Reads one character less than maximum_: 81 gives at most 80. The test for 0 is needed because 0
// - 1u would wrap round to a huge length.
bool QuestionDialog::CanClose() {
  *answer_ = ItemText(kIdQuestionAnswer, maximum_ > 0 ? maximum_ - 1u : 0u);
  return true;
}

QuestionChoiceDialog::QuestionChoiceDialog(LogoWindow* parent, const ByteString& caption, const ByteString& prompt,
                                           ByteString* answer, uint16_t maximum, uint8_t* choice)
    : QuestionDialog(parent, "QUESTIONVAR", caption, prompt, answer, maximum), choice_(choice) {}

// The first choice starts checked whatever *choice_ holds, so a user who touches neither button
// gets 1.
void QuestionChoiceDialog::SetupWindow() {
  QuestionDialog::SetupWindow();
  SetItemTextId(kIdQuestionChoiceLabel, kTextInitialValueLabel);
  SetItemTextId(kIdQuestionFirstChoice, kTextEmptyWordChoice);
  SetItemTextId(kIdQuestionSecondChoice, kTextEmptyMaskChoice);
  View()->CheckControl(kIdQuestionFirstChoice, true);
  View()->CheckControl(kIdQuestionSecondChoice, false);
}

// The choice can be stored before the base call because QuestionDialog::CanClose always agrees to
// close.
bool QuestionChoiceDialog::CanClose() {
  *choice_ = View()->IsChecked(kIdQuestionFirstChoice) ? 1 : 0;
  return QuestionDialog::CanClose();
}

}  // namespace tav
