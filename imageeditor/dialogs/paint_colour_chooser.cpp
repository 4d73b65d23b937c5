/*
 * Lets the user mix one palette colour, or pick one of the base colours, in two modal dialogs that
 * share the swatch list. In the mixing dialog the text field, the three bars and the list all show
 * one current colour, and a change in one is carried to the others. The field is what counts at
 * OK: its text is parsed, compared with the session's palette and only then written to the
 * caller's copy. Both dialogs report success through a flag that CanClose sets.
 */
#include "imageeditor/dialogs/paint_colour_chooser.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <memory>
#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/number_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/dialogs/thumbnail_list.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/beep.h"
#include "platform/scroll_bar_control.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

// The red, green and blue bars.
constexpr int kBars[3] = {kIdColourRedBar, kIdColourGreenBar, kIdColourBlueBar};

PaletteEntry EntryOf(ColorRef c) {
  return {static_cast<uint8_t>(RedOf(c)), static_cast<uint8_t>(GreenOf(c)), static_cast<uint8_t>(BlueOf(c)), 0};
}
// The fourth byte, the flags, is left out, so entries that differ only there count as the same
// colour.
bool SameRgb(const PaletteEntry& a, const PaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The base colour whose colour this is, or -1.
int BaseIndexOf(const PaletteEntry& e) {
  for (int n = 0; n < kBaseColours; ++n)
    if (SameRgb(EntryOf(BaseColourRef(n)), e)) return n;
  return -1;
}

// The 16 base colours as a list of 4 x 4 swatches.
void FillBaseList(platform::DialogView* v) {
  QWidget* list = v->Control(kIdColourBaseList);
  const QRect r = v->ControlRect(kIdColourBaseList);
  // Four swatches share the list's width and height less 4 pixels, and none gets smaller than 8
  // pixels; a list 100 pixels wide gives swatches of 24.
  const int w = std::max(8, (r.width() - 4) / 4), h = std::max(8, (r.height() - 4) / 4);
  MakeThumbnailList(list, w, h, 0, ThumbnailLayout::kPhaseTopLeft);
  if (auto* l = qobject_cast<QListWidget*>(list)) {
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setFlow(QListView::LeftToRight);
  }
  v->ClearItems(kIdColourBaseList);
  for (int n = 0; n < kBaseColours; ++n) {
    QImage swatch(w, h, QImage::Format_RGB32);
    swatch.fill(0xFFFFFFFF);
    QPainter painter(&swatch);
    const PaletteEntry e = EntryOf(BaseColourRef(n));
    // The 3 pixels left free on each side stay white and part the swatches; at the smallest size a
    // coloured square of 2 pixels remains.
    painter.fillRect(3, 3, w - 6, h - 6, QColor(e.red, e.green, e.blue));
    painter.end();
    const int at = v->AddItem(kIdColourBaseList, ByteString::Ascii(std::to_string(n)));
    SetThumbnail(list, at, swatch, ByteString());
  }
}

class ColourChooserDialog : public EditorDialog {
 public:
  ColourChooserDialog(int index, LogicalPalette* copy, const ColourModel& colours, bool* accepted)
      : EditorDialog(kColourChooserDialog), index_(index), copy_(copy), colours_(colours), accepted_(accepted) {
    // An index equal to the count stands for a new entry, which has no colour yet and starts from
    // a default one.
    start_ = index < copy->count ? copy->entries[index] : PaletteEntry();
  }

  void BarsChanged() {
    // FieldChanged moves the bars one after another, and a callback in between would read a mix of
    // old and new positions and write it into the field.
    if (!barsFollow_) return;
    const PaletteEntry c{static_cast<uint8_t>(bars_[0]->GetPosition()), static_cast<uint8_t>(bars_[1]->GetPosition()),
                         static_cast<uint8_t>(bars_[2]->GetPosition()), 0};
    // The colour is stored before the field is set, so a change notice from the field finds the
    // same colour in FieldChanged and goes no further than the list.
    if (haveColour_ && SameRgb(c, colour_)) return;
    colour_ = c;
    haveColour_ = true;
    SetItemText(kIdColourField, ColourText(c));
    SelectBase();
    DrawSample();
  }

 protected:
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(kDialogMixColourCaption));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdColourHiddenHelp, S(kDialogHelp));
    v->ShowControl(kIdColourHiddenHelp, false);
    v->LimitText(kIdColourField, 13);
    const QColor barColours[3] = {QColor(128, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128)};
    for (int i = 0; i < 3; ++i) {
      bars_[i] = std::make_unique<platform::ColourValueBar>(v, kBars[i], barColours[i], [this] { BarsChanged(); });
      bars_[i]->Setup();
    }
    FillBaseList(v);
    // Set before FieldChanged runs, which puts this text back when it refuses the field's content.
    lastText_ = ColourText(start_);
    SetItemText(kIdColourField, lastText_);
    FieldChanged();
  }

  void OnControl(int id, int notification) override {
    platform::DialogView* v = View();
    if (id == kIdColourField && notification == platform::kEnChange) return FieldChanged();
    if (id == kIdColourBaseList && notification == platform::kLbnSelChange) {
      const int n = v->Selection(kIdColourBaseList);
      if (n >= 0 && n < kBaseColours) {
        SetItemText(kIdColourField, ColourText(EntryOf(BaseColourRef(n))));
        FieldChanged();
      }
      return;
    }
    if (id == kIdColourBaseList && notification == platform::kLbnDblClk) return OnControl(kIdOk, platform::kBnClicked);
    EditorDialog::OnControl(id, notification);
  }

  void HandleMessage(const platform::Message& m) override {
    if (m.code == platform::kWmHScroll) {
      // The high half of lParam names the bar and the low half carries the scroll value; the test
      // for null covers messages that come before SetupWindow has made the bars.
      const int id = platform::HighHalf(m.lParam);
      for (auto& bar : bars_)
        if (bar && bar->Id() == id) bar->Scroll(static_cast<int>(m.wParam), platform::LowHalf(m.lParam));
      return;
    }
    EditorDialog::HandleMessage(m);
  }

  // Stricter than FieldChanged: a partial text such as "191 0" may stand while typing but cannot
  // be accepted. The copy is written only after both checks, so a refusal leaves it untouched.
  bool CanClose() override {
    PaletteEntry c;
    if (!ParseColourText(ItemText(kIdColourField), &c)) {
      platform::SystemBeep();
      return false;
    }
    for (int i = 0; i < colours_.palette.count; ++i)
      if (SameRgb(EntryOf(colours_.PaletteColor(i)), c)) {
        platform::SystemBeep();
        return false;
      }
    copy_->entries[index_] = c;
    // Room for the new entry is certain, since ColorChooser turns away an index of
    // kMaxPaletteEntries or more.
    if (index_ == copy_->count) ++copy_->count;
    *accepted_ = true;
    return true;
  }

 private:
  // Carries the field's text to the list, the bars and the sample. It runs on each change notice
  // and directly after a text set from the list or at the start, so it must bear being called
  // twice with the same text.
  void FieldChanged() {
    const ByteString text = ItemText(kIdColourField);
    // The field takes only what still reads as at most three numbers of 0..255.
    if (!ValidRgbText(text)) {
      platform::SystemBeep();
      SetItemText(kIdColourField, lastText_);
      return;
    }
    lastText_ = text;
    // An emptied field keeps the colour shown before instead of jumping to black.
    PaletteEntry c = colour_;
    if (!text.empty()) ParseColourNumbers(text, &c);
    // haveColour_ is false on the first call, so even a black start colour, equal to the initial
    // colour_, still reaches the bars and the sample.
    if (haveColour_ && SameRgb(c, colour_)) return SelectBase();
    colour_ = c;
    haveColour_ = true;
    SelectBase();
    barsFollow_ = false;
    bars_[0]->SetPosition(c.red);
    bars_[1]->SetPosition(c.green);
    bars_[2]->SetPosition(c.blue);
    barsFollow_ = true;
    DrawSample();
  }
  // What a partial text gives: missing numbers count as 0.
  static void ParseColourNumbers(const ByteString& text, PaletteEntry* c) {
    // For "191 5" the values are 191, 5 and 0. The mask keeps each value within a byte.
    int values[3] = {0, 0, 0};
    size_t i = 0;
    for (int& v : values) {
      while (i < text.size() && text[i] == ' ') ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = (v * 10 + (text[i++] - '0')) & 0xFF;
    }
    *c = {static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]), 0};
  }
  void SelectBase() {
    // A colour that is not a base colour gives -1, which takes the selection off the list.
    const int n = BaseIndexOf(colour_);
    if (View()->Selection(kIdColourBaseList) != n) View()->SetSelection(kIdColourBaseList, n);
  }
  void DrawSample() {
    const QRect r = View()->ControlRect(kIdColourSample);
    QImage sample(std::max(1, r.width()), std::max(1, r.height()), QImage::Format_RGB32);
    sample.fill(QColor(colour_.red, colour_.green, colour_.blue));
    View()->SetFramePicture(kIdColourSample, sample);
  }

  int index_;
  LogicalPalette* copy_;
  // The session's own colours, used for the duplicate check; the new colour goes to copy_ alone.
  const ColourModel& colours_;
  bool* accepted_;
  PaletteEntry start_;
  PaletteEntry colour_;
  bool haveColour_ = false;
  // True while a move of the bars may change the colour; false until the first FieldChanged has
  // placed them.
  bool barsFollow_ = false;
  ByteString lastText_;
  std::unique_ptr<platform::ColourValueBar> bars_[3];
};

class BaseColourDialog : public EditorDialog {
 public:
  BaseColourDialog(int* index, const ColourModel& colours, bool* accepted)
      : EditorDialog(kBaseColoursDialog), index_(index), colours_(colours), accepted_(accepted) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(kDialogBackgroundColourCaption));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    FillBaseList(View());
    // The search goes by colour and not by index, so an extended entry with the same red, green
    // and blue as a base colour finds it too. Without a match the last swatch, 15, is chosen.
    const int n = BaseIndexOf(EntryOf(colours_.PaletteColor(*index_)));
    View()->SetSelection(kIdColourBaseList, n >= 0 ? n : 15);
  }
  void OnControl(int id, int notification) override {
    if (id == kIdColourBaseList && notification == platform::kLbnDblClk) return OnControl(kIdOk, platform::kBnClicked);
    EditorDialog::OnControl(id, notification);
  }
  bool CanClose() override {
    const int n = View()->Selection(kIdColourBaseList);
    *index_ = n >= 0 ? n : 15;
    *accepted_ = true;
    return true;
  }

 private:
  int* index_;
  const ColourModel& colours_;
  bool* accepted_;
};

}  // namespace

bool ParseColourText(const ByteString& text, PaletteEntry* colour) {
  if (!ValidRgbText(text)) return false;
  int values[3];
  size_t i = 0;
  for (int& v : values) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Each of the three numbers needs at least one digit, so "191 0" fails at the third. The loop
    // never looks beyond the third number; a fourth, or one above 255, has to be stopped by
    // ValidRgbText above.
    if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
    v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
  }
  *colour = {static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]), 0};
  return true;
}

ByteString ColourText(const PaletteEntry& c) {
  return ByteString::Ascii(std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue));
}

bool ColorChooser(int index, LogicalPalette* copy, const ColourModel& colours) {
  // The new entry may sit directly behind the last one but no further, as a larger index would
  // leave a gap of unset entries.
  if (index < kBaseColours || index > copy->count || index >= kMaxPaletteEntries) return false;
  bool accepted = false;
  ExecEditorDialog(new ColourChooserDialog(index, copy, colours, &accepted));
  colours.stack.Check("ColorChooser");
  return accepted;
}

bool RunBaseColorDialog(int* index, const ColourModel& colours) {
  bool accepted = false;
  ExecEditorDialog(new BaseColourDialog(index, colours, &accepted));
  return accepted;
}

}  // namespace tav::paint
