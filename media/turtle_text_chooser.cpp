/*
 * Lets the user type a text and previews it as Logo reads and prints it. ReadTyped does the
 * parsing and printing; OnControl calls it at each change for the preview, and CanClose calls it
 * once more for the final result, both storing the printed form in the caller's text.
 * RunTurtleTextChooser empties that text, runs the dialog and puts brackets round what it finds
 * there. Failed reads are told by the shared error state, which is therefore cleared before each
 * read and on cancelling.
 */
#include "media/turtle_text_chooser.h"

#include <QFont>
#include <QImage>

#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/services/chooser_services.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/texts/program_fonts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "media/chooser_frame.h"
#include "platform/dialog_view.h"
#include "platform/font_dialog.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// The typed text as Logo reads and prints it; false (with the error state set) when it
// does not read.
bool ReadTyped(const ByteString& typed, ByteString* printed) {
  // An error left from before would be taken for a failure of this text.
  ClearError();
  Root list(ParseText(typed));
  if (ErrorState.ErrorCode) return false;
  *printed = ValueToString(list);
  // Printing can set an error too, so the state is tested again.
  return !ErrorState.ErrorCode;
}

class TurtleTextChooser : public LogoDialog {
 public:
  TurtleTextChooser(LogoWindow* parent, ByteString* text)
      : LogoDialog(parent, "CHTTEXT"), text_(text), font_(ChooserFacts().currentTextFont()) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    SetupChooserButtons(*this);
    SetCaptionId(kTextTurtleTextTitle);
    View()->LimitText(kIdTurtleTextField, 100);
    ShowText(ByteString());
    View()->FocusControl(kIdTurtleTextField);
  }

  void OnControl(int id, int notification) override {
    if (id == kIdTurtleTextField && notification == platform::kEnChange) {
      ByteString printed;
      // A text that does not read leaves the last good one in *text_. CanClose therefore reads the
      // field afresh and refuses to close, rather than rely on what is stored.
      if (ReadTyped(ItemText(kIdTurtleTextField, 100), &printed)) {
        *text_ = printed;
        ShowText(printed);
      } else {
        Beep();
        ShowText(ByteString());
      }
      return;
    }
    if (ChooserDoItOrHelp(*this, id, notification, kHelpTurtleText)) return;
    LogoDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    ByteString printed;
    if (!ReadTyped(ItemText(kIdTurtleTextField, 100), &printed)) {
      Beep();
      View()->FocusControl(kIdTurtleTextField);
      return false;
    }
    *text_ = printed;
    return true;
  }

  void Cancel() override {
    ClearError();
    LogoDialog::Cancel();
  }

 private:
  QFont PreviewFont() const {
    // A turtle font without a face name is shown in the system font.
    if (font_.face.empty()) return platform::SampleFont(SystemLogFont(), 0);
    const platform::FontChoice choice{font_.face, font_.size, font_.weight, font_.italic != 0};
    return platform::SampleFont(platform::ChoiceLogFont(choice, font_.charSet), PointsToPixels(font_.size));
  }

  // The text on white inside the preview's frame, from its top left corner.
  void ShowText(const ByteString& text) {
    const QImage area = platform::FramedTextPicture(View()->ControlRect(kIdTurtleTextPreview).size(), PreviewFont(),
                                                    ToQString(text), Qt::AlignLeft | Qt::AlignTop);
    if (!area.isNull()) View()->SetFramePicture(kIdTurtleTextPreview, area);
  }

  ByteString* text_;
  TurtleTextFont font_;
};

}  // namespace

int RunTurtleTextChooser(LogoWindow* owner, ByteString* text) {
  text->clear();
  const int end = ExecDialog(new TurtleTextChooser(owner, text));
  // Typing a   b is stored as a b and comes out as [a b].
  ByteString bracketed = ByteString::Ascii("[");
  bracketed += *text;
  bracketed.push_back(']');
  *text = ChooserText(bracketed);
  return end;
}

}  // namespace tav
