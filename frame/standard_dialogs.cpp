#include "frame/help_contexts.h"
#include "frame/standard_dialogs.h"

#include <charconv>

#include "frame/frame_options.h"
#include "frame/help_window.h"

namespace tav {
namespace {

constexpr int kMinimumSide = 8;
constexpr int kMaximumSide = 2048;
constexpr size_t kPromptLength = 16;

// An unsigned whole number, as the dialog manager reads one from an edit.
bool ReadUnsigned(const ByteString& text, unsigned& value) {
  size_t start = 0, end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  if (start == end) return false;
  const char* first = reinterpret_cast<const char*>(text.data()) + start;
  const char* last = reinterpret_cast<const char*>(text.data()) + end;
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last && value <= 0xFFFF;
}

ByteString NumberText(int value) { return ByteString(std::to_string(value)); }

}  // namespace

PageSizeDialog::PageSizeDialog(LogoWindow* parent, PageSizeRecord* record, int16_t defaultWidth, int16_t defaultHeight)
    : LogoDialog(parent, "GSTS_DIALOG"), record_(record), defaultWidth_(defaultWidth), defaultHeight_(defaultHeight) {}

void PageSizeDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionId(44);
  static constexpr std::pair<int, uint16_t> kTexts[] = {{109, 46}, {110, 47}, {101, 64}, {103, 65}, {107, 68},
                                                       {112, 69}, {105, 66}, {106, 67}, {111, 45}, {kIdHelp, 5},
                                                       {kIdOk, 1}, {kIdCancel, 2}};
  for (auto [id, text] : kTexts) SetItemTextId(id, text);
  SetItemText(102, NumberText(record_->width));
  SetItemText(104, NumberText(record_->height));
  View()->CheckControl(105, record_->centre != 0);
  View()->CheckControl(106, record_->scrollBars != 0);
  SetItemText(108, NumberText(record_->lines));
  View()->LimitText(113, static_cast<int>(kPromptLength));
  SetItemText(113, record_->prompt.substr(0, kPromptLength));
}

void PageSizeDialog::OnControl(int id, int notification) {
  if (notification == platform::kBnClicked && id == 111) {
    SetItemText(102, NumberText(defaultWidth_));
    SetItemText(104, NumberText(defaultHeight_));
    View()->CheckControl(105, true);
    View()->CheckControl(106, false);
    SetItemText(108, NumberText(6));
    SetItemText(113, ByteString::Ascii("? "));
    return;
  }
  if (notification == platform::kBnClicked && id == kIdHelp) {
    ShowHelpContext(kHelpPageSize);
    return;
  }
  LogoDialog::OnControl(id, notification);
}

bool PageSizeDialog::CanClose() {
  PageSizeRecord chosen = *record_;
  chosen.centre = View()->IsChecked(105) ? 1 : 0;
  chosen.scrollBars = View()->IsChecked(106) ? 1 : 0;
  unsigned width = 0, height = 0, lines = 0;
  bool ok = ReadUnsigned(ItemText(102), width) && ReadUnsigned(ItemText(104), height) &&
            ReadUnsigned(ItemText(108), lines);
  ok = ok && width >= kMinimumSide && width <= kMaximumSide && height >= kMinimumSide && height <= kMaximumSide;
  if (!ok) {
    // Nothing says which field is wrong: the dialog only stays.
    Beep();
    return false;
  }
  chosen.width = static_cast<int16_t>(width);
  chosen.height = static_cast<int16_t>(height);
  chosen.lines = static_cast<uint16_t>(lines);
  chosen.prompt = ItemText(113, kPromptLength);
  *record_ = chosen;
  return true;
}

QuestionDialog::QuestionDialog(LogoWindow* parent, std::string_view templateName, const ByteString& caption,
                               const ByteString& prompt, ByteString* answer, uint16_t maximum)
    : LogoDialog(parent, templateName), prompt_(prompt), caption_(caption), answer_(answer), maximum_(maximum) {}

void QuestionDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionText(caption_);
  SetItemTextId(kIdOk, 1);
  SetItemTextId(kIdCancel, 2);
  SetItemText(102, prompt_);
  SetItemText(101, *answer_);
  View()->LimitText(101, maximum_);
}

bool QuestionDialog::CanClose() {
  *answer_ = ItemText(101, maximum_ > 0 ? maximum_ - 1u : 0u);
  return true;
}

QuestionChoiceDialog::QuestionChoiceDialog(LogoWindow* parent, const ByteString& caption, const ByteString& prompt,
                                           ByteString* answer, uint16_t maximum, uint8_t* choice)
    : QuestionDialog(parent, "QUESTIONVAR", caption, prompt, answer, maximum), choice_(choice) {}

void QuestionChoiceDialog::SetupWindow() {
  QuestionDialog::SetupWindow();
  SetItemTextId(106, 86);
  SetItemTextId(103, 87);
  SetItemTextId(104, 88);
  View()->CheckControl(103, true);
  View()->CheckControl(104, false);
}

bool QuestionChoiceDialog::CanClose() {
  *choice_ = View()->IsChecked(103) ? 1 : 0;
  return QuestionDialog::CanClose();
}

}  // namespace tav
