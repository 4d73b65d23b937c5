/*
 * Runs the editor's modal dialogs and the memory warning. ExecEditorDialog takes a new dialog, has
 * Create build its view from a template and SetupWindow fill it, and pumps messages; the handlers
 * record an end code through EndDialog, and that code is the result. The dialog classes here
 * differ in what they fill in and which clicks they handle themselves. Parent window, hook, driver
 * and memory probe live in one shared record and are read at the time of use, so they must be set
 * beforehand.
 */
#include "imageeditor/boxes/editor_dialogs.h"

#include <QApplication>
#include <algorithm>
#include <climits>
#include <utility>

#include "imageeditor/art/paint_art.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/boxes/quit_request.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/pump.h"
#include "platform/raster/raster_device.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr uint32_t kGreyBackground = 0xC0C0C0;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr size_t kWindowTextLimit = 150;

// Memory for pictures runs low when less than 6 per cent of the tightest store is free
// and what is free would not hold the largest bitmap the raster engine makes: on a
// machine of many gigabytes 6 per cent is still room for every picture the editor can
// hold, so the share alone would refuse reads that cannot fail.
constexpr unsigned kLowPercent = 6;
// Four bytes a pixel; the count is widened first so that the product is worked out in 64 bits.
constexpr uint64_t kLargestBitmapBytes = uint64_t{Bitmap::kMaxPixels} * 4;

// What the dialogs share while the program runs, in one record: the window they belong
// to, what steps aside while any of them is open and how many are, the driver that tests
// answer them with, and the probe of the memory for pictures.
struct DialogHost {
  // May be null; ExecEditorDialog then has no window to activate afterwards.
  QWidget* parent = nullptr;
  DialogsOpenHook stepAside = nullptr;
  // Goes above 1 when one dialog opens another, as the about box does with its information boxes.
  int open = 0;
  EditorDialog::Driver driver;
  MemoryProbe memoryProbe;
};
DialogHost host;

// A probe, when set, takes the place of the real figures for both the warning and the display.
platform::MemoryFigures CurrentMemory() {
  return host.memoryProbe ? host.memoryProbe() : platform::ReadMemoryFigures();
}

// The question boxes (QUESTION, YESNO) and the message box (MESSAGE).
class QuestionDialog : public EditorDialog {
 public:
  QuestionDialog(std::string_view resource, ByteString caption, ByteString text)
      : EditorDialog(resource), caption_(std::move(caption)), text_(std::move(text)) {}

 protected:
  void SetupWindow() override {
    // One class serves several templates: a Yes button in the template calls for the three answer
    // labels, otherwise only OK is labelled.
    if (View()->HasControl(kIdYes)) {
      SetItemText(kIdYes, S(kDialogYes));
      SetItemText(kIdNo, S(kDialogNo));
      SetItemText(kIdCancel, S(kDialogCancel));
    } else {
      SetItemText(kIdOk, S(kDialogOk));
    }
    SetCaption(caption_);
    SetItemText(kIdQuestionText, text_);
    // A text of more lines than the box was laid out for (the diagnostics' nine) makes
    // the box grow to show it whole, as the system's message boxes do.
    View()->FitControlToText(kIdQuestionText);
  }
  void OnControl(int id, int notification) override {
    // Yes and No end the box at once with their own id as the result; the other controls get the
    // base class's handling.
    if ((id == kIdYes || id == kIdNo) && notification == platform::kBnClicked) {
      EndDialog(id);
      return;
    }
    EditorDialog::OnControl(id, notification);
  }

 private:
  ByteString caption_, text_;
};

class InfoDialog : public EditorDialog {
 public:
  InfoDialog(int caption, int text) : EditorDialog(kInfoDialog), caption_(caption), text_(text) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(caption_));
    // The button that reads OK is the Cancel control, so a click on it ends the box with kIdCancel
    // and does not ask CanClose.
    SetItemText(kIdCancel, S(kDialogOk));
    SetItemText(kIdInfoText, P(text_));
  }

 private:
  int caption_, text_;
};

class AboutDialog : public EditorDialog {
 public:
  AboutDialog() : EditorDialog(kAboutDialog) {}

 protected:
  void SetupWindow() override {
    SetCaption(DialogTextCopy(kDialogAboutCaption));
    SetItemText(kIdCancel, S(kDialogOk));
    SetItemText(kIdAboutProgram, P(kMessageAboutProgram));
    SetItemText(kIdAboutSuite, P(kMessageAboutSuite));
    platform::DialogView* v = View();
    const QImage logo = AboutPicture();
    QRect frame = v->ControlRect(kIdAboutPicture);
    // The frame keeps its corner and takes the size of the picture, so the picture fits it pixel
    // for pixel.
    v->MoveControl(kIdAboutPicture, QRect(frame.topLeft(), logo.size()));
    v->SetFramePicture(kIdAboutPicture, logo);
    for (int which : {1, 2}) {
      // Maps 1 to the shapes button and 2 to the id after it, so the ids of the two picture
      // buttons must be consecutive.
      const int id = kIdAboutShapesButton - 1 + which;
      if (!v->HasControl(id)) continue;
      const QImage normal = InfoButtonFace(which, false);
      v->MoveControl(id, QRect(v->ControlRect(id).topLeft(), normal.size()));
      v->SetButtonFaces(id, normal, InfoButtonFace(which, true));
    }
  }
  // The information box runs inside this call, on top of the about box, which stays open because
  // no end code is set.
  void OnControl(int id, int notification) override {
    if (id == kIdAboutShapesButton && notification == platform::kBnClicked)
      return RunInfoDialog(kDialogRed, kMessageAboutShapes);
    if (id == kIdAboutColoursButton && notification == platform::kBnClicked)
      return RunInfoDialog(kDialogGreen, kMessageAboutColours);
    EditorDialog::OnControl(id, notification);
  }
};

}  // namespace

void SetDialogParent(QWidget* parent) { host.parent = parent; }
QWidget* DialogParent() { return host.parent; }

EditorDialog::EditorDialog(std::string_view templateName) : templateName_(templateName) {}

EditorDialog::~EditorDialog() = default;

// SetupWindow needs the view, since the text setters do nothing without one. Centring comes last
// because SetupWindow can change the size of the box, as a long question text does. An unknown
// template name gives false and no view.
bool EditorDialog::Create() {
  const platform::DialogTemplate* t = FindPaintTemplate(templateName_);
  if (t == nullptr) return false;
  view_ = std::make_unique<platform::DialogView>(*t, host.parent, this, [](std::string_view) { return QImage(); });
  view_->SetColours(kGreyBackground, kBlack, kWhite, kBlack);
  SetupWindow();
  view_->PlaceCentred();
  return true;
}

// Only records the result; the view stays up until ExecEditorDialog hides it. A second call
// replaces the code of the first.
void EditorDialog::EndDialog(int code) {
  ended_ = true;
  endCode_ = code;
}

void EditorDialog::SetItemText(int id, const ByteString& text) {
  if (view_) view_->SetControlText(id, text);
}

ByteString EditorDialog::ItemText(int id, size_t maximum) const {
  return view_ ? view_->ControlText(id).substr(0, maximum) : ByteString();
}

// Longer captions are cut to the limit, not refused.
void EditorDialog::SetCaption(const ByteString& caption) {
  if (view_) view_->SetCaption(caption.substr(0, kWindowTextLimit));
}

// A command carries the control's id in wParam and the notification in lParam. Closing the window
// counts as Cancel and passes by both OnControl and CanClose.
void EditorDialog::HandleMessage(const platform::Message& message) {
  if (message.code == platform::kWmCommand) {
    OnControl(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
  } else if (message.code == platform::kWmSysCommand && message.wParam == platform::kScClose) {
    EndDialog(kIdCancel);
  }
}

void EditorDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  if (id == kIdOk) {
    // Only OK can be held back by CanClose; the box then stays open.
    if (CanClose()) EndDialog(kIdOk);
  } else if (id == kIdCancel) {
    EndDialog(kIdCancel);
  }
}

void EditorDialog::SetDriver(Driver driver) { host.driver = std::move(driver); }
const EditorDialog::Driver& EditorDialog::CurrentDriver() { return host.driver; }

namespace {

// While any of the editor's dialogs is open, the palette window stays out of the way.
class PaletteWindowHidden {
 public:
  // The hook is called only for the first dialog to open and the last to close. With an
  // information box over the about box the count runs 0, 1, 2, 1, 0, and the hook gets one false
  // and one true.
  PaletteWindowHidden() {
    if (host.open++ == 0 && host.stepAside != nullptr) host.stepAside(false);
  }
  ~PaletteWindowHidden() {
    if (--host.open == 0 && host.stepAside != nullptr) host.stepAside(true);
  }
  // A copy would lower the count a second time.
  PaletteWindowHidden(const PaletteWindowHidden&) = delete;
  PaletteWindowHidden& operator=(const PaletteWindowHidden&) = delete;
};

}  // namespace

void SetDialogsOpenHook(DialogsOpenHook hook) { host.stepAside = hook; }

// Takes ownership, so the dialog must come from new and must not be used after the call. `hidden`
// is declared after `owned` and so goes first: the hook runs again before the dialog is deleted. A
// null dialog or a failed Create returns kIdCancel.
int ExecEditorDialog(EditorDialog* dialog) {
  std::unique_ptr<EditorDialog> owned(dialog);
  const PaletteWindowHidden hidden;
  if (dialog == nullptr || !dialog->Create()) return kIdCancel;
  platform::DialogView* view = dialog->View();
  view->setWindowModality(Qt::ApplicationModal);
  view->show();
  view->activateWindow();
  view->FocusFirstTabStop();
  platform::PumpModal(*dialog, kIdCancel, [] { return QuitRequested(); });
  const int code = dialog->EndCode();
  view->hide();
  if (host.parent != nullptr) host.parent->activateWindow();
  return code;
}

// The result is the id of the control that ended the box. A box that could not be opened gives
// kIdCancel too, so callers must not take that as a choice of No.
int AskYesNoCancel(const ByteString& caption, const ByteString& text) {
  return ExecEditorDialog(new QuestionDialog(kQuestionDialog, caption, text));
}

int AskYesNo(const ByteString& caption, const ByteString& text) {
  return ExecEditorDialog(new QuestionDialog(kYesNoDialog, caption, text));
}

void ShowMessage(const ByteString& text) { ShowMessageCaption(P(kMessageProgramName), text); }

void ShowMessageCaption(const ByteString& caption, const ByteString& text) {
  ExecEditorDialog(new QuestionDialog(kMessageDialog, caption, text));
}

void RunInfoDialog(int captionNumber, int textNumber) { ExecEditorDialog(new InfoDialog(captionNumber, textNumber)); }

void AboutBox() { ExecEditorDialog(new AboutDialog()); }

ByteString GdiInfoText(unsigned bitmaps, unsigned contexts, unsigned brushes, unsigned pens, unsigned palettes,
                       unsigned normal, unsigned freeEntries, unsigned other, unsigned freePercent) {
  char text[256];
  // \r separates the lines and \t the columns. The fixed text has 79 characters and nine numbers
  // of up to 10 digits add 90, so the 169 characters fit the buffer.
  std::snprintf(text, sizeof text,
                "Bitmaps\t:%u\rDC\t:%u\rBrushes\t:%u\rPens\t:%u\rPalettes\t:%u\rNormal:\t:%u\rFree\t:%u\rOther\t:%u\rGDI "
                "Free\t:%u%%",
                bitmaps, contexts, brushes, pens, palettes, normal, freeEntries, other, freePercent);
  return ByteString(std::string(text));
}

void SetMemoryProbe(MemoryProbe probe) { host.memoryProbe = std::move(probe); }

// Also tells the user, so it returns only after the message is closed. Unknown figures count as
// enough memory. With 5 per cent free the answer is still false if the free room holds the largest
// bitmap.
bool GdiResourcesLow() {
  const platform::MemoryFigures memory = CurrentMemory();
  if (!memory.known || memory.FreePercent() >= kLowPercent || memory.room >= kLargestBitmapBytes) return false;
  ShowMessage(P(kMessageMemoryLow));
  return true;
}

void ShowGdiInfo() {
  const platform::MemoryFigures memory = CurrentMemory();
  if (!memory.known) return;
  // Caps a count at UINT_MAX, where a plain cast would wrap round to a small number.
  const auto count = [](size_t n) { return static_cast<unsigned>(std::min<size_t>(n, UINT_MAX)); };
  ShowMessageCaption(ByteString::Ascii("showgdi"), GdiInfoText(count(Bitmap::LiveCount()), count(DeviceContext::LiveCount()),
                                                               0, 0, 0, 0, 0, 0, memory.FreePercent()));
}

}  // namespace tav::paint
