/*
 * Runs the colour chooser, in which a text field, a list of the colours 0 to 15, three bars and a
 * swatch show one colour. `colour_` is the shared state, with red in the low byte, then green,
 * then blue. Typing goes through `FieldChanged`, which moves the bars; moving a bar goes through
 * `BarMoved`, which rewrites the field. Each compares with `colour_` first and stops when nothing
 * has changed, which keeps the two from answering each other endlessly.
 */
#include "media/colour_chooser.h"

#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

#include "core/codes/primitive_codes.h"
#include "core/texts/text_names.h"
#include "frame/basic_colors.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "media/chooser_frame.h"
#include "media/colour_swatches.h"
#include "media/list_chooser.h"
#include "platform/dialog_view.h"
#include "platform/scroll_bar_control.h"

namespace tav {
namespace {

// Lies outside the indexes 0 to 15, so `mode_` can hold either an index or this mark.
constexpr uint8_t kRgbMode = 255;
// Its top byte is set, which no colour built from three bytes has, so the first colour read from
// the field always counts as a change, black included.
constexpr uint32_t kNoColourYet = 0xFF000000;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// "[" r g b "]" read as far as the text goes; `complete` asks for all of it.
bool RgbListText(const ByteString& text, bool complete) {
  // With `complete` false, a text that could still grow into a list passes: `[12 2` is accepted,
  // `[256` and `[1  2` with two blanks are not. One blank is allowed before the closing bracket,
  // and nothing may follow it. Refusing at 256 also keeps `value` from overflowing on a long row
  // of digits.
  if (text.empty() || text[0] != '[') return false;
  size_t i = 1;
  for (int numbers = 1;; ++numbers) {
    if (i == text.size()) return !complete;
    const size_t start = i;
    int value = 0;
    while (i < text.size() && IsDigit(text[i])) {
      value = value * 10 + (text[i] - '0');
      if (value >= 256) return false;
      ++i;
    }
    if (i == start) return false;
    if (i == text.size()) return !complete;
    if (numbers < 3) {
      if (text[i] != ' ') return false;
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      ++i;
      if (i == text.size()) return !complete;
    }
    return text[i] == ']' && i + 1 == text.size();
  }
}

bool IndexText(const ByteString& text) { return !text.empty() && SmallNumberText(text, 16); }

ByteString RgbText(uint32_t colour) {
  return ByteString::Ascii("[" + std::to_string(colour & 255) + " " + std::to_string((colour >> 8) & 255) + " " +
                           std::to_string((colour >> 16) & 255) + "]");
}

class ColourValueChooser : public ListChooser {
 public:
  ColourValueChooser(LogoWindow* parent, ByteString* text, uint16_t code, uint32_t colour)
      : ListChooser(parent, text, code, "CHCOLOR", code == kCodeSetTc ? kHelpTextColour : kHelpColour) {
    // A low half of 1 in the top byte marks an index, held in the lowest four bits: 0x01000004
    // starts at colour 4. Otherwise the low three bytes are the colour: 0x00FF8000 starts as `[0
    // 128 255]`.
    if (((colour >> 24) & 0x0F) == 1) {
      mode_ = static_cast<uint8_t>(colour & 15);
    } else {
      mode_ = kRgbMode;
      colour_ = colour & 0x00FFFFFF;
    }
  }

  void BarMoved() {
    // False until `FieldChanged` has placed all three bars for the first time, and again while it
    // moves them.
    if (!barsFollow_) return;
    const uint32_t colour = static_cast<uint32_t>(red_->GetPosition() & 255) |
                            (static_cast<uint32_t>(green_->GetPosition() & 255) << 8) |
                            (static_cast<uint32_t>(blue_->GetPosition() & 255) << 16);
    if (colour == colour_) return;
    // Stored before the field is written, so that a `FieldChanged` caused by the new text finds
    // the same colour and leaves the bars alone.
    colour_ = colour;
    int index = 0;
    SetFieldText(1, FindBasicColor(colour, &index) ? ByteString::Ascii(std::to_string(index)) : RgbText(colour));
    RedrawList(View()->Control(kIdColourSwatch));
  }

 protected:
  void SetupWindow() override {
    InitButtons();
    SetCaptionId(kTextColourTitle);
    platform::DialogView* view = View();
    const ByteString start = mode_ == kRgbMode ? RgbText(colour_) : ByteString::Ascii(std::to_string(mode_));
    const int initial = mode_ == kRgbMode ? -1 : mode_;
    // The starting text must be made before this line, which overwrites the colour it is made
    // from.
    colour_ = kNoColourYet;
    static constexpr std::pair<int, int> kBars[] = {{kIdColourRedBar, 4}, {kIdColourGreenBar, 2}, {kIdColourBlueBar, 1}};
    // The bars must exist before the field is added, because `FieldChanged` uses them without a
    // null test.
    for (const auto& [id, base] : kBars) {
      auto& bar = id == kIdColourRedBar ? red_ : id == kIdColourGreenBar ? green_ : blue_;
      bar = std::make_unique<platform::ColourValueBar>(view, id, BaseQColour(base), [this] { BarMoved(); });
      bar->Setup();
    }
    view->ClearItems(kIdColourSwatch);
    view->AddItem(kIdColourSwatch, ByteString());
    MakeDrawnList(view->Control(kIdColourSwatch), 1, 1, [this](QPainter& p, const QRect& item, int, bool) {
      p.fillRect(item.adjusted(0, 0, 0, 2), QColor(QRgb(0xFF000000u | SwatchRgb())));
    });
    AddListField(kIdChooserList, kIdChooserField, start, 0, 15, 4, initial, [](int i) { return i; }, ColourFieldTextAcceptable,
                 DrawColourItem);
    view->FocusControl(kIdChooserField);
  }

  void FieldChanged(int field) override {
    ListChooser::FieldChanged(field);
    const ByteString text = ItemText(kIdChooserField, 255);
    uint32_t colour = colour_;
    if (text.empty()) {
      // The colour stays.
    } else if (text[0] == '[') {
      // Reads leniently, because the list may be half typed: numbers not yet there count as 0, so
      // `[12 2` shows red 12, green 2, blue 0.
      size_t i = 1;
      uint32_t parts[3] = {0, 0, 0};
      for (uint32_t& part : parts) {
        while (i < text.size() && !IsDigit(text[i])) ++i;
        uint8_t value = 0;
        while (i < text.size() && IsDigit(text[i])) value = static_cast<uint8_t>(value * 10 + (text[i++] - '0'));
        part = value;
      }
      colour = parts[0] | (parts[1] << 8) | (parts[2] << 16);
      mode_ = kRgbMode;
    } else if (IndexText(text)) {
      mode_ = static_cast<uint8_t>(std::stoi(std::string(reinterpret_cast<const char*>(text.data()), text.size())));
      colour = BasicColor(mode_);
    }
    if (colour == colour_) return;
    colour_ = colour;
    // The bars move one at a time. Going from black to `[10 20 30]`, a `BarMoved` after the first
    // would read `[10 0 0]` and write that over the typed text.
    barsFollow_ = false;
    red_->SetPosition(static_cast<int>(colour & 255));
    green_->SetPosition(static_cast<int>((colour >> 8) & 255));
    blue_->SetPosition(static_cast<int>((colour >> 16) & 255));
    barsFollow_ = true;
    RedrawList(View()->Control(kIdColourSwatch));
  }

  bool CanClose() override {
    // Half-typed lists and the empty field are tolerated while typing but not on closing: the
    // chooser beeps and stays open.
    if (!ColourFieldTextComplete(ItemText(kIdChooserField, 255))) {
      Beep();
      return false;
    }
    return ListChooser::CanClose();
  }

  void OnScroll(int id, int code, int position) override {
    for (platform::ColourValueBar* bar : {red_.get(), green_.get(), blue_.get()}) {
      if (bar != nullptr && bar->Id() == id) bar->Scroll(code, position);
    }
  }

 private:
  // The swatch's colour as 0x00RRGGBB.
  uint32_t SwatchRgb() const {
    const uint32_t c = colour_ == kNoColourYet ? 0 : colour_;
    // Swaps red and blue, since Qt keeps red in the high byte: 0x00FF8000 becomes 0x000080FF.
    // Before the first colour is known the swatch is black.
    return ((c & 255) << 16) | (c & 0xFF00) | ((c >> 16) & 255);
  }

  uint8_t mode_ = 0;
  uint32_t colour_ = 0;
  bool barsFollow_ = false;
  std::unique_ptr<platform::ColourValueBar> red_, green_, blue_;
};

}  // namespace

bool ColourFieldTextAcceptable(const ByteString& text) {
  return text.empty() || IndexText(text) || RgbListText(text, false);
}

bool ColourFieldTextComplete(const ByteString& text) { return IndexText(text) || RgbListText(text, true); }

int RunColourChooser(LogoWindow* owner, ByteString* text, uint16_t code, uint32_t colour) {
  return ExecDialog(new ColourValueChooser(owner, text, code, colour));
}

}  // namespace tav
