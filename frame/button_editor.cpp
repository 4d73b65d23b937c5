/*
 * Runs the dialog in which a button's caption or picture, instructions and place are edited. The
 * constructor takes its starting state from the caller's record, SetupWindow shows it, and the
 * three mode choices switch the fields through ShowFields. CanClose makes all its checks before it
 * writes to the record, so a refusal leaves the record as it was. Picture commands work
 * differently: they replace the value in the caller's Root at once, with a picture from a file,
 * from the replaceable picture editor or from MakeFaces.
 */
#include "frame/button_editor.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <charconv>

#include "core/codes/primitive_codes.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/error_state.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/cell_heap.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/image_chooser_services.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/button_pictures.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/memory_window_link.h"
#include "frame/standard_dialogs.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr uint16_t kCaptionField = 32;
constexpr int kInstructionField = 63;
constexpr int kCaptionMargin = 8;
constexpr int kPreviewSide = 64;
constexpr uint32_t kPreviewGrey = 0xFF808080;

// A signed whole number of 16 bits, blanks around it allowed.
bool ReadSigned(const ByteString& text, int16_t* value) {
  std::string_view s = text.view();
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int n = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars takes a minus sign but no plus, and end must reach the last character: 12x and +5
  // are refused, and so is 40000, which does not fit 16 bits.
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || n < -32768 || n > 32767) return false;
  *value = static_cast<int16_t>(n);
  return true;
}

// The picture in the workspace variable intern.edit, edited in its item editor until
// that closes; the variable is erased again afterwards.
Value EditInItemEditor(LogoWindow*, Value picture) {
  MemoryWindowFace* memory = TheMemoryWindow();
  // Without a memory window there is no item editor, which counts as no edit.
  if (memory == nullptr) return Value();
  const ByteString name = ByteString::Ascii("intern.edit");
  Root given(picture ? picture : EmptyImage());
  const bool changed = memory->EditValueInEditor(name, given);
  // Rooted because the variable that refers to the image is moved and erased below.
  Root edited(GlobalValue(name));
  // The edited image waits in intern.shape, as a chooser's would; nothing is left in
  // intern.edit.
  ByteString moved = name;
  MoveToInternShape(&moved, changed && IsImage(edited));
  if (GlobalValue(name)) EraseVariable(name);
  ClearError();
  RefreshMemoryWindow();
  return changed && IsImage(edited) ? edited.get() : Value();
}

// Holds the one editor that EditPicture calls; the static is made on first use, and
// SetButtonPictureEditor overwrites it for later calls.
ButtonPictureEditor& PictureEditor() {
  static ButtonPictureEditor editor = EditInItemEditor;
  return editor;
}

class ChooserButtonDialog : public QuestionDialog {
 public:
  ChooserButtonDialog(LogoWindow* parent, ButtonEditRecord* record, Root* picture, int n)
      : QuestionDialog(parent, "QUESTIONBUT", CaptionFor(n), ProgramTexts().Text(kTextButtonCaptionPrompt), &caption_, kCaptionField),
        record_(record), picture_(picture), caption_(record->caption) {
    // CanClose stores a hidden button as placed with all four numbers 0, and it is recognised here
    // by its width.
    hiddenMode_ = record->placed && record->width == 0;
    pictureMode_ = picture->get() ? true : false;
    start_[0] = record->left;
    start_[1] = record->top;
    start_[2] = record->width;
    start_[3] = record->height;
  }

 protected:
  void SetupWindow() override {
    QuestionDialog::SetupWindow();
    static const std::pair<int, uint16_t> kTexts[] = {{kIdButtonCaptionLabel, kTextButtonCaptionLabel},
                                                      {kIdButtonInstructionsLabel, kTextButtonCommandsLabel},
                                                      {kIdButtonCaptionMode, kTextButtonCaptionChoice},
                                                      {kIdButtonPictureMode, kTextButtonPictureChoice},
                                                      {kIdButtonHidden, kTextButtonHidden},
                                                      {kIdButtonMore, kTextMoreButton},
                                                      {kIdButtonLeftLabel, kTextXLabel},
                                                      {kIdButtonTopLabel, kTextYLabel},
                                                      {kIdButtonWidthLabel, kTextWidthLabel},
                                                      {kIdButtonHeightLabel, kTextHeightLabel},
                                                      {kIdButtonFromFile, kTextMaskButton},
                                                      {kIdButtonEditPicture, kTextEditPictureButton},
                                                      {kIdButtonFaces, kTextButtonFacesChoice}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    View()->CheckControl(pictureMode_ ? kIdButtonPictureMode : kIdButtonCaptionMode, true);
    if (hiddenMode_) View()->CheckControl(kIdButtonHidden, true);
    if (pictureMode_ || hiddenMode_) {
      // The window keeps its full height here and fullHeight_ stays 0, so ShowAll must not be
      // reachable.
      View()->EnableControl(kIdButtonMore, false);
    } else {
      // Only the caption and the instructions show, down to the line above the rest.
      fullHeight_ = View()->Client()->height();
      QRect window = View()->WindowRect();
      // With a client height of 300, the edge at 180 and a window height of 325, cut is 120 and
      // the window shrinks to 205; ShowAll later gets back 205 + 300 - 180 = 325.
      const int cut = View()->Client()->height() - View()->ControlRect(kIdButtonLowerEdge).top();
      window.setHeight(window.height() - std::max(0, cut));
      View()->SetWindowRect(window);
    }
    ByteString instructions = record_->instructions;
    // ReadInstructions ends stored instructions with a carriage return, which is not shown for
    // editing.
    if (!instructions.empty() && instructions.back() == '\r') instructions.pop_back();
    SetItemText(kIdButtonInstructions, instructions);
    View()->LimitText(kIdButtonInstructions, kInstructionField);
    const int ids[] = {kIdButtonLeft, kIdButtonTop, kIdButtonWidth, kIdButtonHeight};
    for (int i = 0; i < 4; ++i) SetItemText(ids[i], ByteString::Ascii(std::to_string(start_[i])));
    if (hiddenMode_) {
      HiddenChosen();
    } else if (pictureMode_) {
      PictureChosen();
    } else {
      CaptionChosen();
    }
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked) {
      switch (id) {
        case kIdButtonCaptionMode:
          if (View()->IsChecked(kIdButtonCaptionMode)) CaptionChosen();
          return;
        case kIdButtonPictureMode:
          if (View()->IsChecked(kIdButtonPictureMode)) PictureChosen();
          return;
        case kIdButtonHidden:
          if (View()->IsChecked(kIdButtonHidden)) HiddenChosen();
          return;
        case kIdButtonMore: ShowAll(); return;
        case kIdButtonFromFile: PictureFromFile(); return;
        case kIdButtonEditPicture: EditPicture(); return;
        case kIdButtonFaces: MakeFaces(); return;
        default: break;
      }
    }
    if (id == kIdButtonCaption && notification == platform::kEnChange) {
      CaptionTyped();
      return;
    }
    QuestionDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    // The base dialog was given the address of caption_, and ReadCaption parses caption_ and not
    // the control, so the base goes first.
    QuestionDialog::CanClose();
    ByteString instructions;
    if (!ReadInstructions(&instructions)) return Refuse(kIdButtonInstructions);
    int16_t numbers[4];
    const int ids[] = {kIdButtonLeft, kIdButtonTop, kIdButtonWidth, kIdButtonHeight};
    for (int i = 0; i < 4; ++i) {
      if (!ReadSigned(ItemText(ids[i]), &numbers[i])) return Refuse(ids[i]);
    }
    bool placed = record_->placed;
    // A button not yet placed becomes placed once one of the four numbers differs from its
    // starting value; one already placed stays so.
    if (!placed) placed = !std::equal(numbers, numbers + 4, start_);
    ByteString caption;
    if (View()->IsChecked(kIdButtonHidden)) {
      // Zero sizes with placed set are the mark of a hidden button. HiddenChosen leaves
      // pictureMode_ alone, so it is cleared here to make the picture go as well.
      placed = true;
      std::fill(numbers, numbers + 4, int16_t{0});
      pictureMode_ = false;
    }
    if (View()->IsChecked(kIdButtonCaptionMode)) {
      if (!ReadCaption(numbers[2], &caption)) return Refuse(kIdButtonCaption);
    }
    Value picture = picture_->get();
    if (pictureMode_ && picture) {
      // The first phase decides the size, whatever the hidden width and height fields say. In
      // picture mode with no picture chosen, the typed numbers stay.
      const PhaseFields f = ReadPhaseFields(ImagePhase(picture, 0));
      numbers[2] = f.width;
      numbers[3] = f.height;
      placed = true;
    } else if (!pictureMode_) {
      *picture_ = Value();
    }
    record_->caption = pictureMode_ ? ByteString() : caption;
    record_->instructions = instructions;
    record_->picture = picture_->get();
    record_->placed = placed;
    record_->left = numbers[0];
    record_->top = numbers[1];
    record_->width = numbers[2];
    record_->height = numbers[3];
    ClearError();
    return true;
  }

 private:
  static ByteString CaptionFor(int n) {
    ByteString caption = ProgramTexts().Text(kTextNewButtonCaption);
    caption.push_back(' ');
    caption.appendAscii(std::to_string(n));
    return caption;
  }

  bool Refuse(int id) {
    Beep();
    View()->FocusControl(id);
    // ReadInstructions and ReadCaption judge by ErrorState.ErrorCode, so a code left standing
    // could spoil the next attempt.
    ClearError();
    return false;
  }

  // The instructions as the reader reads them and the printer writes them back.
  bool ReadInstructions(ByteString* text) {
    // Parsing and printing brings the text into the printer's form, and kMaxButtonInstructions
    // applies to that form, which can differ in length from what was typed. The carriage return is
    // added after the check, and empty instructions get none.
    ByteString typed = ItemText(kIdButtonInstructions, kInstructionField);
    Value list = ParseText(typed);
    if (ErrorState.ErrorCode != 0) return false;
    ByteString printed = ValueToString(list);
    if (ErrorState.ErrorCode != 0 || printed.size() > kMaxButtonInstructions) return false;
    if (!printed.empty()) printed.push_back('\r');
    *text = printed;
    return true;
  }

  bool ReadCaption(int width, ByteString* caption) {
    Value list = ParseText(caption_);
    if (ErrorState.ErrorCode != 0) return false;
    ByteString printed = ValueToString(list);
    if (ErrorState.ErrorCode != 0 || printed.size() > kMaxButtonCaption) return false;
    // A button 72 wide has room for a caption of up to 64 pixels.
    if (TextWidth(printed) > width - kCaptionMargin) return false;
    *caption = printed;
    return true;
  }

  static int TextWidth(const ByteString& text) {
    return QFontMetrics(ButtonCaptionFont()).horizontalAdvance(ToQString(text));
  }

  // Runs on each change of the caption field and takes back a keystroke that makes the text too
  // long or too wide: backspace removes what stands before the cursor. While the width field holds
  // no valid number, just the length is checked. This looks at the text as typed; ReadCaption
  // checks the printed form on closing.
  void CaptionTyped() {
    const ByteString typed = ItemText(kIdButtonCaption, kCaptionField);
    int16_t width = 0;
    const bool hasWidth = ReadSigned(ItemText(kIdButtonWidth), &width);
    if (typed.size() <= kMaxButtonCaption && !(hasWidth && TextWidth(typed) > width - kCaptionMargin)) return;
    Beep();
    if (auto* edit = qobject_cast<QLineEdit*>(View()->Control(kIdButtonCaption))) edit->backspace();
  }

  // Width and height vanish in picture mode, where CanClose takes them from the picture. The
  // fields for left and top are not switched here.
  void ShowFields(bool sizes, bool previews, bool pictureButtons, bool caption) {
    for (int id : {kIdButtonWidth, kIdButtonHeight, kIdButtonWidthLabel, kIdButtonHeightLabel}) View()->ShowControl(id, sizes);
    for (int id : {kIdButtonPreviewUp, kIdButtonPreviewDown}) View()->ShowControl(id, previews);
    for (int id : {kIdButtonFromFile, kIdButtonEditPicture, kIdButtonFaces}) View()->EnableControl(id, pictureButtons);
    View()->EnableControl(kIdButtonCaption, caption);
    if (previews) DrawPreviews();
  }
  void CaptionChosen() {
    pictureMode_ = false;
    hiddenMode_ = false;
    ShowFields(true, false, false, true);
  }
  void PictureChosen() {
    pictureMode_ = true;
    hiddenMode_ = false;
    ShowFields(false, true, true, false);
  }
  void HiddenChosen() {
    hiddenMode_ = true;
    ShowFields(true, false, false, false);
  }

  void ShowAll() {
    // The whole dialog, as high as its labels made it.
    QRect window = View()->WindowRect();
    window.setHeight(window.height() + fullHeight_ - View()->Client()->height());
    View()->SetWindowRect(window);
    View()->EnableControl(kIdButtonMore, false);
  }

  void PictureFromFile() {
    ByteString name;
    PhaseSet chosen;
    ImageFileRequest request;
    request.primitive = kCodeSetShape;  // the picture is chosen as a turtle's shape would be
    request.folder = Folders.LgwFolder;
    request.helpContext = kHelpShape;
    if (OpenLogoImageFile(this, &name, request, &chosen) == kImageChoiceCancelled) return;
    std::set<int> phases;
    for (int k = 1; k < static_cast<int>(chosen.size()); ++k) {
      if (chosen.test(k)) phases.insert(k);
    }
    // Starts from the current picture, and only a successful build replaces it; after a failure
    // the old one is drawn again.
    Value built = picture_->get();
    if (MakeButtonPicture(name, phases, &built)) {
      *picture_ = built;
    } else {
      Beep();
    }
    ClearError();
    DrawPreviews();
    View()->FocusControl(kIdOk);
  }

  void EditPicture() {
    // The dialog takes no input while the picture editor runs, and is enabled again before the
    // focus is set, which a disabled window cannot take.
    Enable(false);
    Value edited = PictureEditor()(this, picture_->get());
    Enable(true);
    View()->FocusControl(kIdOk);
    // A null answer, as EditInItemEditor gives for no change or no image, keeps the current
    // picture.
    if (!edited) return;
    Value built = edited;
    if (MakeButtonPicture(ByteString(), {}, &built)) *picture_ = built;
    ClearError();
    DrawPreviews();
  }

  void MakeFaces() {
    if (!picture_->get()) return;
    Value faces = MakeRaisedAndPressedPicture(picture_->get());
    if (faces) *picture_ = faces;
    DrawPreviews();
  }

  // Phase 1 and phase 2 in the two frames, centred on dark grey, larger ones scaled down.
  void DrawPreviews() {
    Value picture = picture_->get();
    const int n = ImagePhaseCount(picture);
    for (int i = 0; i < 2; ++i) {
      const int id = i == 0 ? kIdButtonPreviewUp : kIdButtonPreviewDown;
      const QRect frame = View()->ControlRect(id);
      // At least 2 by 2, so there is an image to paint on even for a frame of no size.
      QImage shown(frame.size().expandedTo(QSize(2, 2)), QImage::Format_RGB32);
      shown.fill(Qt::black);
      QPainter painter(&shown);
      // Leaves a black border of one pixel. A phase the picture does not have shows just the grey.
      painter.fillRect(shown.rect().adjusted(1, 1, -1, -1), QColor(QRgb(kPreviewGrey)));
      if (i < n) {
        Value phase = ImagePhase(picture, i);
        const PhaseFields f = ReadPhaseFields(phase);
        const Bitmap* colour = PhaseColourBitmap(phase);
        if (colour != nullptr && f.width > 0 && f.height > 0) {
          QImage image = colour->image().copy(0, 0, f.width, f.height);
          const int larger = std::max(f.width, f.height);
          // Keeps the proportions: 128 by 32 becomes 64 by 16. The limit is kPreviewSide and not
          // the size of the frame.
          if (larger > kPreviewSide) {
            image = image.scaled(f.width * kPreviewSide / larger, f.height * kPreviewSide / larger,
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
          }
          painter.drawImage(QPoint((shown.width() - image.width()) / 2, (shown.height() - image.height()) / 2), image);
        }
      }
      painter.end();
      View()->SetFramePicture(id, shown);
    }
  }

  ButtonEditRecord* record_;
  // The caller's Root; like record_, it must outlive the dialog.
  Root* picture_;
  ByteString caption_;
  bool pictureMode_ = false;
  bool hiddenMode_ = false;
  int fullHeight_ = 0;  // the client height with every part shown
  // Left, top, width and height at opening, against which CanClose tests for a change.
  int16_t start_[4] = {};
};

}  // namespace

// The answer is true only when the dialog ends with kIdOk; CanClose is what fills the record. The
// number n appears in the dialog's caption and has no other use here.
bool RunButtonEditor(LogoWindow* over, ButtonEditRecord* record, Root* picture, int n) {
  return ExecDialog(new ChooserButtonDialog(over, record, picture, n)) == kIdOk;
}

void SetButtonPictureEditor(ButtonPictureEditor editor) { PictureEditor() = std::move(editor); }

}  // namespace tav
