/*
 * Reads numbers out of typed text and runs two small modal dialogs around those readers. A run
 * function hands the dialog a pointer to the caller's values; SetupWindow shows them, and
 * CanClose, the check behind OK, reads the fields back and writes through the pointer only when
 * they pass. A refused field goes through RefuseField and the dialog stays open for another try.
 * The caller's storage must outlive the run, and after Cancel it holds what it held before.
 */
#include "imageeditor/boxes/number_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"

namespace tav::paint {
namespace {

constexpr size_t kFieldTextLimit = 15;
constexpr double kRealLimit = 1000;

// Cuts to the limit first and strips blanks afterwards, so leading blanks count towards the 15
// characters. Only the space is stripped; a tab stays and fails the digit test later. "  12 "
// gives a = 2 and a last character at 3, hence "12".
std::string Trimmed(const ByteString& text) {
  std::string s = text.bytes().substr(0, kFieldTextLimit);
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

ByteString Decimal(long long v) { return ByteString::Ascii(std::to_string(v)); }

void RefuseField(EditorDialog& dialog, int id, long long lowest, long long highest) {
  ShowMessageCaption(P(kMessageBadNumberCaption),
                     FormatText(P(kMessageNumberRange), {Decimal(lowest), Decimal(highest)}));
  if (platform::DialogView* v = dialog.View()) {
    v->SelectText(id, 0, -1);
    v->FocusControl(id);
  }
}

class NumberPairDialog : public EditorDialog {
 public:
  NumberPairDialog(int caption, int lowest, int16_t* values)
      : EditorDialog(kNumbersDialog), caption_(caption), lowest_(lowest), values_(values) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(caption_));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdNumberFirstLabel, S(caption_ == kDialogHotSpotCaption ? kDialogFromLeft : kDialogWidthLabel));
    SetItemText(kIdNumberSecondLabel, S(caption_ == kDialogHotSpotCaption ? kDialogFromTop : kDialogHeightLabel));
    // The second field's id must directly follow the first's, as the loops here and in CanClose
    // count up from kIdNumberFirst.
    for (int i = 0; i < 2; ++i) {
      View()->LimitText(kIdNumberFirst + i, 4);
      SetItemText(kIdNumberFirst + i, Decimal(values_[i]));
    }
  }
  bool CanClose() override {
    int32_t v[2];
    for (int i = 0; i < 2; ++i)
      if (!CheckNumberField(*this, kIdNumberFirst + i, lowest_, 255, &v[i])) return false;
    // Written only after both fields passed, so a bad second number leaves the caller's pair
    // untouched.
    values_[0] = static_cast<int16_t>(v[0]);
    values_[1] = static_cast<int16_t>(v[1]);
    return true;
  }

 private:
  int caption_, lowest_;
  int16_t* values_;
};

class NumberDialog : public EditorDialog {
 public:
  NumberDialog(int caption, double* value) : EditorDialog(kNumberDialog), caption_(caption), value_(value) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(caption_));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdNumberFirstLabel,
                S(caption_ == kDialogSimilarColoursCaption ? kDialogSimilarityLabel : kDialogAngleLabel));
    View()->LimitText(kIdNumberFirst, 5);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value_);
    SetItemText(kIdNumberFirst, ByteString(std::string(text)));
  }
  bool CanClose() override {
    double v = 0;
    if (!ReadRealNumber(ItemText(kIdNumberFirst), -kRealLimit, kRealLimit, &v)) {
      // The message takes whole numbers, so the bounds are repeated here and must change together
      // with kRealLimit.
      RefuseField(*this, kIdNumberFirst, -1000, 1000);
      return false;
    }
    *value_ = v;
    return true;
  }

 private:
  int caption_;
  double* value_;
};

}  // namespace

bool ReadWholeNumber(const ByteString& text, int32_t lowest, int32_t highest, int32_t* value) {
  const std::string s = Trimmed(text);
  if (s.empty()) return false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Far above the int32_t range, so no number that could still pass is lost by stopping here.
    if (v > 1'000'000'000'000LL) return false;
  }
  if (s[0] == '-') v = -v;
  if (v < lowest || v > highest) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

bool ReadRealNumber(const ByteString& text, double lowest, double highest, double* value) {
  std::string s = text.bytes().substr(0, kFieldTextLimit);
  // A foreign character becomes a blank instead of vanishing: at an end it is trimmed off, inside
  // it splits the number. "x12" reads as 12, but "1e5" becomes "1 5", where strtod stops at the
  // blank and the text is refused.
  for (char& c : s)
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) c = ' ';
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  s = s.substr(a, s.find_last_not_of(' ') - a + 1);
  // The whole copy must read as one number: "12 5" is no number.
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  if (v < lowest || v > highest) return false;
  *value = v;
  return true;
}

// Text that ends early passes, because it is checked while being typed: "" and "12 " are both
// accepted. "256" fails at its third digit, when value reaches 256. After the third number one
// blank may follow; anything beyond it leaves i short of n.
bool ValidRgbText(const ByteString& text) {
  size_t i = 0;
  const size_t n = text.size();
  for (int number = 0; number < 3; ++number) {
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return true;
    if (text[i] < '0' || text[i] > '9') return false;
    int value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
      if (value >= 256) return false;
      ++i;
    }
    if (i == n) return true;
    if (text[i] != ' ') return false;
    ++i;
  }
  return i == n;
}

bool CheckNumberField(EditorDialog& dialog, int id, int32_t lowest, int32_t highest, int32_t* value) {
  if (ReadWholeNumber(dialog.ItemText(id), lowest, highest, value)) return true;
  RefuseField(dialog, id, lowest, highest);
  return false;
}

bool RunNumberPairDialog(int caption, int lowest, int16_t values[2]) {
  return ExecEditorDialog(new NumberPairDialog(caption, lowest, values)) == kIdOk;
}

bool RunNumberDialog(int caption, double* value) {
  return ExecEditorDialog(new NumberDialog(caption, value)) == kIdOk;
}

}  // namespace tav::paint
