/*
 * Lets the user choose a turtle font in a dialog that works on a copy of the caller's choice.
 * SetupWindow fills the lists from that copy and draws the first sample, and each list change
 * draws it again. CanClose checks the choice and writes it, with the two check boxes, into the
 * copy. ChooseTurtleFont hands the copy back only when the dialog ends with Do it or Insert.
 */
#include "media/font_chooser.h"

#include <QImage>
#include <algorithm>

#include "core/services/chooser_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/message_boxes.h"
#include "media/chooser_frame.h"
#include "platform/dialog_view.h"
#include "platform/font_dialog.h"
#include "platform/font_table.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// What the window system's font dialog reports when its template cannot be found.
constexpr int kTemplateNotFound = 6;

class FontChooser : public LogoDialog {
 public:
  FontChooser(LogoWindow* parent, TurtleFontChoice* font, uint8_t charSet, const char* templateName)
      : LogoDialog(parent, templateName), font_(font), charSet_(charSet) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    platform::DialogView* view = View();
    SetCaptionId(kTextFontTitle);
    static constexpr std::pair<int, uint16_t> kTexts[] = {{kIdFontFaceLabel, kTextFontFaceLabel},
                                                          {kIdFontStyleLabel, kTextFontStyleLabel},
                                                          {kIdFontSizeLabel, kTextFontSizeLabel},
                                                          {kIdFontSampleLabel, kTextFontSampleGroup},
                                                          {kChooserHelpButton, kTextHelp},
                                                          {kChooserCancelButton, kTextCancel},
                                                          {kIdFontOpaque, kTextOpaqueBackground},
                                                          {kIdFontOnBaseLine, kTextOnBaseLine}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    view->CheckControl(kIdFontOpaque, font_->option1);
    view->CheckControl(kIdFontOnBaseLine, font_->option2);
    SetupFileChooserButtons(*this, kIdFontInsert);
    platform::FontStyleNames styles;
    // The names of the four styles have consecutive text numbers, starting at kTextFirstFontStyle.
    for (int i = 0; i < 4; ++i) styles[i] = ProgramTexts().Text(static_cast<uint16_t>(kTextFirstFontStyle + i));
    // The lists must be filled before DrawSample, which reads the face, style and size from them.
    lists_.Fill(view, StartFace(), {font_->face, font_->size, font_->weight, font_->italic}, styles);
    platform::FitFaceListToNames(view);
    DrawSample();
    view->FocusControl(platform::kFontFaceList);
  }

  void OnControl(int id, int notification) override {
    // List changes are dealt with first and go no further, since they only affect the sample.
    if (platform::FontDialogLists::IsListChange(id, notification)) {
      DrawSample();
      return;
    }
    if (ChooserDoItOrHelp(*this, id, notification, kHelpFont)) return;
    if (id == kIdFontInsert && notification == platform::kBnClicked) {
      // The Insert button has its own id in this dialog, so it is closed by hand here: CanClose
      // must store the choice first, and the dialog then ends with the common code kChooserInsert.
      if (CanClose()) EndDialog(kChooserInsert);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  // The choice must name a face and a size.
  bool CanClose() override {
    const platform::FontChoice chosen = lists_.Chosen();
    // An incomplete choice returns before anything is written, so the font holds either the old
    // values or a full new set.
    if (!platform::FontDialogLists::Complete(chosen)) {
      Beep();
      return false;
    }
    font_->face = chosen.face;
    font_->size = chosen.points;
    font_->weight = chosen.weight;
    font_->italic = chosen.italic;
    font_->option1 = View()->IsChecked(kIdFontOpaque);
    font_->option2 = View()->IsChecked(kIdFontOnBaseLine);
    return true;
  }

 private:
  // The face selected at the start: the turtle's, else the system font's.
  QString StartFace() const {
    // An empty face means that none has been set for the turtle.
    if (!font_->face.empty()) return ToQString(font_->face);
    return SubstituteFace(SystemLogFont()).family();
  }

  // The sample letters in the chosen face, style and size, on white inside the frame.
  void DrawSample() {
    platform::DialogView* view = View();
    const platform::FontChoice chosen = lists_.Chosen();
    // The pixel height is kept at 1 or more, even when the points convert to 0.
    const QFont font = platform::SampleFont(platform::ChoiceLogFont(chosen, charSet_),
                                            std::max(1, PointsToPixels(chosen.points)));
    // With no face chosen the sample text is empty, and the frame is drawn without letters.
    const QString sample = chosen.face.empty() ? QString() : ToQString(CopyMessageText(kMessageSampleLetters));
    const QImage area =
        platform::FramedTextPicture(view->ControlRect(kIdFontSample).size(), font, sample, Qt::AlignCenter);
    if (!area.isNull()) view->SetFramePicture(kIdFontSample, area);
  }

  // Points to the local copy in ChooseTurtleFont, which outlasts the dialog's run.
  TurtleFontChoice* font_;
  // Used for the sample only; the dialog does not change it.
  uint8_t charSet_;
  platform::FontDialogLists lists_;
};

}  // namespace

int ChooseTurtleFont(LogoWindow* owner, TurtleFontChoice* font, uint8_t charSet) {
  // With neither button allowed the condition also holds, so CHFONTW is left for Insert without Do
  // it.
  const char* templateName = ChooserButtons.ChooserDoItAllowed || !ChooserButtons.ChooserInsertAllowed ? "CHFONT" : "CHFONTW";
  // The copy is needed because CanClose writes into the font before the dialog's closing code is
  // known.
  TurtleFontChoice chosen = *font;
  const int code = ExecDialog(new FontChooser(owner, &chosen, charSet, templateName));
  // A dialog that could not open is reported to the user here, so the caller only sees a cancelled
  // choice.
  if (code == kDialogFailed) {
    ShowNotice(owner, ByteString::Ascii(std::to_string(kTemplateNotFound)), ByteString::Ascii("Font Error"));
    return kChooserCancel;
  }
  // Every code but the two accepting ones counts as cancelled and leaves the caller's font alone.
  if (code != kChooserDoIt && code != kChooserInsert) return kChooserCancel;
  *font = chosen;
  return code;
}

}  // namespace tav
