#include "media/font_chooser.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <string>

#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "frame/frame_options.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/message_boxes.h"
#include "media/chooser_frame.h"
#include "platform/dialog_view.h"
#include "platform/font_table.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr int kFaces = 1136, kStyles = 1137, kSizes = 1138, kSample = 1092;
constexpr int kOption1 = 110, kOption2 = 111;
constexpr int kDoIt = 107, kInsert = 113;
constexpr uint32_t kHelpContext = 708;
constexpr uint16_t kFirstStyleText = 3020;  // regular, italic, bold, bold italic
constexpr int kSampleText = 119;            // message text
constexpr int kSizesOffered[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// What the window system's font dialog reports when its template cannot be found.
constexpr int kTemplateNotFound = 6;

int StyleOf(int weight, bool italic) { return (weight >= 600 ? 2 : 0) + (italic ? 1 : 0); }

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
        {1088, 139}, {1089, 140}, {1090, 141}, {1073, 142}, {kDoIt, 3},
        {kChooserHelpButton, 5}, {kInsert, 4}, {kChooserCancelButton, 2}, {kOption1, 177}, {kOption2, 178}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    view->CheckControl(kOption1, font_->option1);
    view->CheckControl(kOption2, font_->option2);
    if (ChooserDoItAllowed || ChooserInsertAllowed) {
      view->EnableControl(kDoIt, ChooserDoItAllowed);
      view->EnableControl(kInsert, ChooserInsertAllowed);
    } else {
      SetItemTextId(kDoIt, 1);
      view->EnableControl(kInsert, false);
      view->ShowControl(kInsert, false);
    }
    FillFaces();
    for (int i = 0; i < 4; ++i) view->AddItem(kStyles, ProgramTexts().Text(static_cast<uint16_t>(kFirstStyleText + i)));
    view->SetSelection(kStyles, StyleOf(font_->weight, font_->italic));
    FillSizes();
    DrawSample();
    view->FocusControl(kFaces);
  }

  void OnControl(int id, int notification) override {
    if ((id == kFaces || id == kStyles || id == kSizes) && notification == platform::kLbnSelChange) {
      DrawSample();
      return;
    }
    if (notification == platform::kBnClicked) {
      switch (id) {
        case kDoIt: return Finish(kDoIt);
        case kInsert: return Finish(kChooserInsert);
        case kChooserHelpButton: return ShowHelpContext(kHelpContext);
        default: break;
      }
    }
    LogoDialog::OnControl(id, notification);
  }

 private:
  // The faces the program can name in its code page, the starting one selected: the
  // turtle's face, else the system font's.
  void FillFaces() {
    platform::DialogView* view = View();
    QString start = ToQString(font_->face);
    if (start.isEmpty()) {
      const FontObject* system = FontOfHandle(SystemFont != 0 ? SystemFont : StockFont(StockFontKind::kSystem));
      start = SubstituteFace(system != nullptr ? system->logFont() : StockLogFont(StockFontKind::kSystem)).family();
    }
    for (const QString& family : QFontDatabase::families()) {
      bool lossless = false;
      const ByteString face = FromQString(family, '?', &lossless);
      if (lossless && !face.empty() && face.size() <= 31) view->AddItem(kFaces, face);
    }
    for (int i = 0; i < view->ItemCount(kFaces); ++i) {
      if (ToQString(view->ItemText(kFaces, i)).compare(start, Qt::CaseInsensitive) == 0) {
        view->SetSelection(kFaces, i);
        return;
      }
    }
    if (view->ItemCount(kFaces) > 0) view->SetSelection(kFaces, 0);
  }

  void FillSizes() {
    platform::DialogView* view = View();
    const int start = font_->size > 0 ? font_->size : 10;
    bool listed = false;
    for (int size : kSizesOffered) {
      if (!listed && start < size) {
        view->AddItem(kSizes, ByteString::Ascii(std::to_string(start)));
        listed = true;
      }
      if (size == start) listed = true;
      view->AddItem(kSizes, ByteString::Ascii(std::to_string(size)));
    }
    if (!listed) view->AddItem(kSizes, ByteString::Ascii(std::to_string(start)));
    for (int i = 0; i < view->ItemCount(kSizes); ++i) {
      if (view->ItemText(kSizes, i) == ByteString::Ascii(std::to_string(start))) view->SetSelection(kSizes, i);
    }
  }

  ByteString SelectedFace() const {
    const int i = View()->Selection(kFaces);
    return i < 0 ? ByteString() : View()->ItemText(kFaces, i);
  }
  int SelectedSize() const {
    const int i = View()->Selection(kSizes);
    return i < 0 ? 0 : std::stoi(std::string(View()->ItemText(kSizes, i).view()));
  }
  int SelectedStyle() const { return std::max(0, View()->Selection(kStyles)); }

  // The sample letters in the chosen face, style and size, on white inside the frame.
  void DrawSample() {
    platform::DialogView* view = View();
    const QSize size = view->ControlRect(kSample).size();
    if (size.width() < 3 || size.height() < 3) return;
    QImage area(size, QImage::Format_RGB32);
    area.fill(Qt::black);
    QPainter p(&area);
    const QRect inside(1, 1, size.width() - 2, size.height() - 2);
    p.fillRect(inside, Qt::white);
    const ByteString face = SelectedFace();
    if (!face.empty()) {
      LogFont description;
      description.faceName = face;
      description.weight = static_cast<int16_t>(SelectedStyle() >= 2 ? 700 : 400);
      description.italic = SelectedStyle() % 2;
      description.charSet = charSet_;
      QFont font = SubstituteFace(description);
      font.setPixelSize(std::max(1, PointsToPixels(SelectedSize())));
      font.setStyleStrategy(QFont::NoAntialias);
      p.setClipRect(inside);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, ToQString(CopyMessageText(kSampleText)));
    }
    p.end();
    view->SetFramePicture(kSample, area);
  }

  // The choice must name a face and a size; the sizes are given in tenths of a point.
  void Finish(int code) {
    const ByteString face = SelectedFace();
    const int tenths = SelectedSize() * 10;
    if (face.empty() || tenths <= 0) {
      Beep();
      return;
    }
    font_->face = face;
    font_->size = tenths / 10;
    font_->weight = SelectedStyle() >= 2 ? 700 : 400;
    font_->italic = SelectedStyle() % 2 == 1;
    font_->option1 = View()->IsChecked(kOption1);
    font_->option2 = View()->IsChecked(kOption2);
    EndDialog(code);
  }

  TurtleFontChoice* font_;
  uint8_t charSet_;
};

}  // namespace

int ChooseTurtleFont(LogoWindow* owner, TurtleFontChoice* font, uint8_t charSet) {
  const char* templateName = ChooserDoItAllowed || !ChooserInsertAllowed ? "CHFONT" : "CHFONTW";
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
