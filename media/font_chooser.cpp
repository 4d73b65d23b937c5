#include "media/font_chooser.h"

#include <QImage>
#include <algorithm>

#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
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

constexpr int kSample = 1092;
constexpr int kOption1 = 110, kOption2 = 111;
constexpr int kDoIt = 107, kInsert = 113;
constexpr uint16_t kFirstStyleText = 3020;  // regular, italic, bold, bold italic
constexpr int kSampleText = 119;            // message text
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
    SetCaptionId(138);
    static constexpr std::pair<int, uint16_t> kTexts[] = {
        {1088, 139}, {1089, 140}, {1090, 141}, {1073, 142},
        {kChooserHelpButton, 5}, {kChooserCancelButton, 2}, {kOption1, 177}, {kOption2, 178}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    view->CheckControl(kOption1, font_->option1);
    view->CheckControl(kOption2, font_->option2);
    SetupFileChooserButtons(*this, kInsert);
    platform::FontStyleNames styles;
    for (int i = 0; i < 4; ++i) styles[i] = ProgramTexts().Text(static_cast<uint16_t>(kFirstStyleText + i));
    lists_.Fill(view, StartFace(), {font_->face, font_->size, font_->weight, font_->italic}, styles);
    DrawSample();
    view->FocusControl(platform::kFontFaceList);
  }

  void OnControl(int id, int notification) override {
    if (platform::FontDialogLists::IsListChange(id, notification)) {
      DrawSample();
      return;
    }
    if (ChooserDoItOrHelp(*this, id, notification, kHelpFont)) return;
    if (id == kInsert && notification == platform::kBnClicked) {
      if (CanClose()) EndDialog(kChooserInsert);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  // The choice must name a face and a size.
  bool CanClose() override {
    const platform::FontChoice chosen = lists_.Chosen();
    if (!platform::FontDialogLists::Complete(chosen)) {
      Beep();
      return false;
    }
    font_->face = chosen.face;
    font_->size = chosen.points;
    font_->weight = chosen.weight;
    font_->italic = chosen.italic;
    font_->option1 = View()->IsChecked(kOption1);
    font_->option2 = View()->IsChecked(kOption2);
    return true;
  }

 private:
  // The face selected at the start: the turtle's, else the system font's.
  QString StartFace() const {
    if (!font_->face.empty()) return ToQString(font_->face);
    return SubstituteFace(SystemLogFont()).family();
  }

  // The sample letters in the chosen face, style and size, on white inside the frame.
  void DrawSample() {
    platform::DialogView* view = View();
    const platform::FontChoice chosen = lists_.Chosen();
    const QFont font = platform::SampleFont(platform::ChoiceLogFont(chosen, charSet_),
                                            std::max(1, PointsToPixels(chosen.points)));
    const QString sample = chosen.face.empty() ? QString() : ToQString(CopyMessageText(kSampleText));
    const QImage area =
        platform::FramedTextPicture(view->ControlRect(kSample).size(), font, sample, Qt::AlignCenter);
    if (!area.isNull()) view->SetFramePicture(kSample, area);
  }

  TurtleFontChoice* font_;
  uint8_t charSet_;
  platform::FontDialogLists lists_;
};

}  // namespace

int ChooseTurtleFont(LogoWindow* owner, TurtleFontChoice* font, uint8_t charSet) {
  const char* templateName = ChooserButtons.ChooserDoItAllowed || !ChooserButtons.ChooserInsertAllowed ? "CHFONT" : "CHFONTW";
  TurtleFontChoice chosen = *font;
  const int code = ExecDialog(new FontChooser(owner, &chosen, charSet, templateName));
  if (code == kDialogFailed) {
    ShowNotice(owner, ByteString::Ascii(std::to_string(kTemplateNotFound)), ByteString::Ascii("Font Error"));
    return kChooserCancel;
  }
  if (code != kDoIt && code != kChooserInsert) return kChooserCancel;
  *font = chosen;
  return code;
}

}  // namespace tav
