/*
 * Keeps two colour fields, one combined number and a drawn sample in step while the user edits any
 * of them. A change in a field goes through Combine into the number; a change of the number goes
 * through NumberChanged back into the fields and the sample. The flag updating_ breaks that circle
 * while the number is being spread over the fields. On closing, the fields are combined once more
 * and the number's text becomes the result.
 */
#include "frame/help_contexts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "media/text_colour_chooser.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <optional>
#include <string>

#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "media/chooser_frame.h"
#include "media/colour_chooser.h"
#include "media/colour_swatches.h"
#include "media/list_chooser.h"
#include "platform/dialog_view.h"
#include "platform/font_table.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr int kForeground = 1, kBackground = 2;

// Accepts digits alone, without sign or blanks. Nine digits at most keep the value within an int
// (999999999), so the multiplication cannot overflow; empty or longer text is no number.
std::optional<int> Unsigned(const ByteString& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

ByteString Decimal(int n) { return ByteString::Ascii(std::to_string(n)); }

class TextColourChooser : public ListChooser {
 public:
  // Only the low byte counts: 300 becomes 44, which is foreground 12 on background 2.
  TextColourChooser(LogoWindow* parent, ByteString* text, uint16_t code, int attribute)
      : ListChooser(parent, text, code, "CHSETTC", kHelpTextColour), attribute_(attribute & 255) {}

 protected:
  void SetupWindow() override {
    InitButtons();
    SetCaptionId(kTextTextColourTitle);
    // The low four bits are the text colour, the next four the background: 30 gives foreground 14
    // and background 1.
    const int foreground = attribute_ & 15, background = (attribute_ >> 4) & 15;
    AddListField(
        kIdTextColourForegroundList, kIdTextColourForeground, Decimal(foreground), 0, 15, 4, foreground,
        [](int i) { return i; }, ColourFieldTextAcceptable, DrawColourItem);
    AddListField(
        kIdTextColourBackgroundList, kIdTextColourBackground, Decimal(background), 0, 15, 4, background,
        [](int i) { return i; }, ColourFieldTextAcceptable, DrawColourItem);
    AttachFilteredEdit(View(), kIdTextColourNumber, [](const ByteString& t) { return SmallNumberText(t, 256); });
    // Comes after both fields are set up, because it reads both; it fills the number and, through
    // NumberChanged, draws the first sample.
    Combine();
    View()->FocusControl(kIdTextColourNumber);
  }

  void FieldChanged(int field) override {
    ListChooser::FieldChanged(field);
    // Without this test a field set by NumberChanged would be combined with the other one's old
    // value. Going from 30 (14 on 1) to 37 (5 on 2), the new foreground 5 with the old background
    // 1 would put 21 over the 37.
    if (!updating_) Combine();
  }

  void OnControl(int id, int notification) override {
    if (id == kIdTextColourNumber && notification == platform::kEnChange) {
      NumberChanged();
      return;
    }
    ListChooser::OnControl(id, notification);
  }

  bool CanClose() override {
    // An empty or unreadable field keeps the dialog open and leaves the caller's text as it was.
    if (!Combine()) return false;
    *Text() = ItemText(kIdTextColourNumber, 255);
    return true;
  }

 private:
  // The two list fields into the number; false when either is no number.
  bool Combine() {
    const std::optional<int> foreground = Unsigned(ItemText(kIdTextColourForeground, 29)),
                             background = Unsigned(ItemText(kIdTextColourBackground, 29));
    if (!foreground || !background) return false;
    const int value = *background * 16 + *foreground;
    // Compares values, not texts, so a number typed with leading zeros is left as typed. An empty
    // number differs from any value and is filled in.
    if (Unsigned(ItemText(kIdTextColourNumber, 29)) != value) {
      SetItemText(kIdTextColourNumber, Decimal(value));
      NumberChanged();
    }
    return true;
  }

  // The number into the two list fields, and the sample.
  void NumberChanged() {
    updating_ = true;
    if (const std::optional<int> value = Unsigned(ItemText(kIdTextColourNumber, 29))) {
      const ByteString foreground = Decimal(*value & 15), background = Decimal((*value >> 4) & 15);
      // A field that already shows the right text is not written again.
      if (ItemText(kIdTextColourForeground, 29) != foreground) SetFieldText(kForeground, foreground);
      if (ItemText(kIdTextColourBackground, 29) != background) SetFieldText(kBackground, background);
      DrawSample(*value);
    } else {
      // Without a number there is no colour to show, so both fields are emptied; updating_ is
      // still set and Combine is not run from here.
      SetFieldText(kForeground, ByteString());
      SetFieldText(kBackground, ByteString());
      DrawSample(std::nullopt);
    }
    updating_ = false;
  }

  // The text window's sample letters in the two colours, in its fixed font; a cleared
  // frame without a number.
  void DrawSample(std::optional<int> value) {
    ShowFramedPicture(View(), kIdTextColourSample, [&](QPainter& p, const QRect& inside) {
      if (!value) {
        p.fillRect(inside, platform::metrics::SystemQColor(platform::metrics::kColourWindow));
        return;
      }
      p.fillRect(inside, BaseQColour((*value >> 4) & 15));
      // When the handle yields no font object, the stock fixed font stands in for it.
      const FontObject* fixed = FontOfHandle(ProgramFonts.FixedFont);
      QFont font = SubstituteFace(fixed != nullptr ? fixed->logFont() : StockLogFont(StockFontKind::kSystemFixed));
      // Without antialiasing the letters show the chosen text colour itself, not shades blended
      // with the background.
      font.setStyleStrategy(QFont::NoAntialias);
      p.setFont(font);
      p.setPen(BaseQColour(*value & 15));
      p.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, ToQString(CopyMessageText(kMessageSampleLetters)));
    });
  }

  int attribute_;
  bool updating_ = false;
};

}  // namespace

int RunTextColourChooser(LogoWindow* owner, ByteString* text, uint16_t code, int attribute) {
  return ExecDialog(new TextColourChooser(owner, text, code, attribute));
}

}  // namespace tav
