/*
 * Runs one dialog over a turtle's facts and shape, and uses the outcome in two ways. EditTurtle
 * takes the facts at a point and, after Do it, makes or changes the turtle at once; MakeTurtleText
 * takes them by name and turns them into `maketurtle` inputs. The dialog works through pointers to
 * its caller's locals: SetupWindow fills the controls from the facts and CanClose writes them
 * back, while ChooseShape and EditShape replace the shape text and the rooted shape that
 * ShowPreview draws from. An empty shape text means that no new shape was chosen.
 */
#include "media/turtle_chooser.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/codes/primitive_codes.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/number_parse.h"
#include "core/data/values.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/chooser_services.h"
#include "core/services/image_chooser_services.h"
#include "core/services/project_file_services.h"
#include "core/syntax/printer.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "frame/picture_service.h"
#include "media/angle_chooser.h"
#include "media/chooser_frame.h"
#include "media/chooser_texts.h"
#include "media/filtered_edit.h"
#include "media/shape_sources.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_device.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// The preview's notification of a double click.
constexpr int kPreviewDoubleClick = 5;
// Limits the name field, and CanClose cuts the name to the same length.
constexpr int kNameLimit = 16;
// Characters a number field may hold; the key filter refuses a longer text as well.
constexpr int kNumberLimit = 7;
// Longest side of the previewed picture in pixels: larger pictures are scaled down to it, a box
// turtle's is cut to it.
constexpr int kPreviewLimit = 64;

// Accepts the stages a number passes through while it is typed. Empty and a lone "-" are let
// through before the reader is asked, or "-5" could not be begun; ReadRealField later takes both
// as 0.
bool AcceptableNumberText(const ByteString& text) {
  if (text.empty() || text == ByteString::Ascii("-")) return true;
  long double value = 0;
  return ReadRealNumber(text.data(), text.size(), value).ok;
}

// Keeps a number field to what reads as a number, beeping at the rest; control keys
// (backspace, Tab, Enter) go on as usual.
class NumberFieldFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key, so the edit does not see it; false hands it on. Events that
  // CharacterTyped does not count as typed characters pass untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const std::optional<TypedCharacter> typed = CharacterTyped(watched, event);
    if (!typed) return false;
    const QChar c = typed->typed;
    const QString& text = typed->text;
    // The character is tested before the text, so a letter is refused whatever the number reader
    // would make of it. A text of 7 characters passes the length test, one of 8 does not.
    if ((c != '-' && c != '.' && !c.isDigit()) || text.size() > kNumberLimit ||
        !AcceptableNumberText(ByteString::Ascii(text.toLatin1().toStdString()))) {
      Beep();
      return true;
    }
    return false;
  }
};

// The first phase of the image on white, through its mask; a null image for none.
QImage PhasePicture(Value image, bool boxTurtle) {
  // No value, a value that is not an image and an image without phases all give the null picture,
  // which ShowPreview leaves undrawn.
  if (!image || !IsImage(image) || ImagePhaseCount(image) == 0) return QImage();
  const PhaseFields phase = ReadPhaseFields(ImagePhase(image, 0));
  int width = phase.width, height = phase.height;
  // A box turtle shows its top left corner unscaled.
  if (boxTurtle) {
    // The smaller bitmap does the cutting, since the drawing starts at 0, 0: a 100 by 40 phase
    // gives a 64 by 40 picture.
    width = std::min(width, kPreviewLimit);
    height = std::min(height, kPreviewLimit);
  }
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(std::max(width, 1), std::max(height, 1));
  if (!picture) return QImage();
  picture->Fill(Rgb(255, 255, 255));
  {
    // The device context has a scope of its own, so that it is gone before the bitmap's image is
    // read.
    DeviceContext dc(picture.get());
    DrawImagePhases(dc, 0, 0, 0, image, 1, 1);
  }
  // The copy has its own pixels, because the bitmap is destroyed on return.
  return picture->image().copy();
}

// A double click on the preview, for the dialog to edit the shape.
class PreviewClicks : public QObject {
 public:
  PreviewClicks(QObject* parent, std::function<void()> onDoubleClick) : QObject(parent), onDoubleClick_(std::move(onDoubleClick)) {}

 protected:
  // The left button's double click is consumed here; other buttons and single clicks go on to the
  // preview control.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    onDoubleClick_();
    return true;
  }

 private:
  std::function<void()> onDoubleClick_;
};

// The image the preview shows: the variable's own image or the file's first phase for a
// shape text, else the turtle's shape. Allocates (a file is read).
Value PreviewImage(const ByteString& shapeText, Value shape) {
  // The shape may itself be null; PhasePicture copes with that.
  if (shapeText.empty()) return shape;
  if (shapeText[0] == ':') {
    // The colon is dropped for the lookup: ":bird" asks for the variable bird. A variable that is
    // missing or holds no image leaves the preview blank, with no error.
    Value value = GlobalValue(shapeText.substr(1));
    return value && IsImage(value) ? value : Value();
  }
  Value first = Pictures().readImageFile(shapeText, 0, 1);
  // A file that cannot be read just gives a blank preview. Its error must not stay behind, since
  // EditTurtle tests the same error state after making the turtle.
  ClearError();
  return first;
}

// The facts, the root and the shape text belong to the caller and must outlive the dialog. The
// facts change in CanClose, but the shape and its text change as soon as a shape is chosen or
// edited, so a caller has to ignore them when the dialog is cancelled.
class MakeTurtleChooser : public LogoDialog {
 public:
  // `shape` is the turtle's shape, kept as a root by the caller; `shapeText` gets the
  // chosen shape (empty: unchanged).
  MakeTurtleChooser(LogoWindow* parent, TurtleFacts* facts, Root* shape, ByteString* shapeText)
      : LogoDialog(parent, "CHMAKETURTLE"), facts_(facts), shape_(shape), shapeText_(shapeText) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    platform::DialogView* view = View();
    SetCaptionId(facts_->exists ? kTextTurtleTitle : kTextNewTurtleTitle);
    static constexpr struct {
      int id;
      uint16_t text;
    } kTexts[] = {{kIdTurtleNameLabel, kTextNameLabel},
                  {kIdTurtleXLabel, kTextXLabel},
                  {kIdTurtleYLabel, kTextYLabel},
                  {kIdTurtleHeadingButton, kTextHeadingButton},
                  {kIdTurtleShape, kTextMaskButton},
                  {kIdTurtlePenDown, kTextPenDown},
                  {kIdTurtleShown, kTextShown},
                  {kIdTurtleTold, kTextTold},
                  {kIdTurtlePhaseMode, kTextUsePhases},
                  {kChooserDoIt, kTextDoItButton},
                  {kChooserInsert, kTextInsertButton},
                  {kIdCancel, kTextCancel},
                  {kIdHelp, kTextHelp}};
    for (const auto& t : kTexts) SetItemTextId(t.id, t.text);
    view->LimitText(kIdTurtleName, kNameLimit);
    SetItemText(kIdTurtleName, facts_->name);
    // One filter serves the three number fields; the view is its parent and destroys it.
    auto* filter = new NumberFieldFilter(view);
    for (int id : {kIdTurtleX, kIdTurtleY, kIdTurtleHeading}) {
      view->LimitText(id, kNumberLimit);
      view->Control(id)->installEventFilter(filter);
    }
    // The fields get rounded text, and CanClose reads that text back: an x of 12.346 is shown as
    // 12.35 and returns to the facts as 12.35.
    SetItemText(kIdTurtleX, FormatRealShort(facts_->x));
    SetItemText(kIdTurtleY, FormatRealShort(facts_->y));
    SetItemText(kIdTurtleHeading, FormatRealShort(facts_->heading));
    view->CheckControl(kIdTurtlePenDown, facts_->penDown);
    view->CheckControl(kIdTurtleShown, facts_->shown);
    view->CheckControl(kIdTurtleTold, facts_->told);
    view->CheckControl(kIdTurtlePhaseMode, facts_->phaseMode);
    // An existing turtle that is already told keeps its box checked and disabled, so CanClose
    // still reads it as told.
    view->EnableControl(kIdTurtleTold, !(facts_->told && facts_->exists));
    // CanClose follows the same rule and takes the name from the field for a new turtle alone.
    view->EnableControl(kIdTurtleName, !facts_->exists);
    view->EnableControl(kChooserDoIt, ChooserButtons.ChooserDoItAllowed);
    view->EnableControl(kChooserInsert, ChooserButtons.ChooserInsertAllowed);
    // The default button has to be one that is enabled, so Insert takes over when Do it is not
    // allowed.
    if (!ChooserButtons.ChooserDoItAllowed) view->SetDefaultId(kChooserInsert);
    view->EnableControl(kIdTurtleShape, !facts_->boxTurtle);
    // The edit waits for the image editor: it runs from the queue, never under Qt's handler.
    view->Control(kIdTurtlePreview)->installEventFilter(new PreviewClicks(view, [this] {
      // The message comes back to OnControl as the preview's id with kPreviewDoubleClick, which
      // starts EditShape.
      platform::PostMessage(this, platform::kWmCommand, kIdTurtlePreview, kPreviewDoubleClick);
    }));
    BuildDialogSysMenu(SysMenu());
    ShowPreview();
    view->FocusControl(facts_->exists ? kIdTurtleX : kIdTurtleName);
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked) {
      switch (id) {
        case kChooserDoIt:
          // CanClose is what copies the controls into the facts, so Do it must pass through it
          // before the dialog ends.
          if (CanClose()) EndDialog(kChooserDoIt);
          return;
        case kIdHelp: ShowHelpContext(facts_->exists ? kHelpChangeTurtle : kHelpNewTurtle); return;
        case kIdTurtleShape: ChooseShape(); return;
        case kIdTurtleHeadingButton: ChooseTurtleHeading(); return;
        // Insert and Cancel have no case here and are left to LogoDialog.
        default: break;
      }
    }
    if (id == kIdTurtlePreview && notification == kPreviewDoubleClick) {
      EditShape();
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  // Stores the controls in the facts. A refused name returns before anything is stored, so the
  // facts stay as they were.
  bool CanClose() override {
    platform::DialogView* view = View();
    if (!facts_->exists) {
      const ByteString name = ItemText(kIdTurtleName, 18).substr(0, kNameLimit);
      // Bytes up to the blank count as blanks, control characters included, and one anywhere in
      // the name is enough: "a b" is refused just as an empty name is.
      const bool blank = name.empty() || std::any_of(name.data(), name.data() + name.size(), [](uint8_t c) { return c <= ' '; });
      if (blank) {
        Beep();
        view->FocusControl(kIdTurtleName);
        return false;
      }
      facts_->name = name;
    }
    facts_->penDown = view->IsChecked(kIdTurtlePenDown);
    facts_->shown = view->IsChecked(kIdTurtleShown);
    facts_->told = view->IsChecked(kIdTurtleTold);
    facts_->phaseMode = view->IsChecked(kIdTurtlePhaseMode);
    // Number fields cannot hold up the closing: an empty one, or one with a lone "-", goes in as
    // 0.
    facts_->x = ReadRealField(ItemText(kIdTurtleX, 18));
    facts_->y = ReadRealField(ItemText(kIdTurtleY, 18));
    facts_->heading = ReadRealField(ItemText(kIdTurtleHeading, 18));
    return true;
  }

 private:
  // The shape as the image-file dialog gives it: a file (made short against the image
  // folder) or a variable, all its phases, or only the chosen ones, which then wait in
  // intern.shape.
  void ChooseShape() {
    ByteString name;
    PhaseSet phases;
    ImageFileRequest request;
    request.primitive = kCodeSetShape;  // the shape is chosen as `setshape` would choose it
    request.folder = Folders.LgwFolder;
    request.helpContext = kHelpShape;
    const int code = OpenLogoImageFile(this, &name, request, &phases);
    View()->FocusControl(kChooserDoIt);
    if (code == kImageChoiceCancelled) return;
    // A leading colon marks a variable, which has no folder to be shortened against. The test for
    // empty comes first because name[0] is read next.
    if (name.empty() || name[0] != ':') name = MakeRelativeName(name, Folders.LgwFolder, ByteString::Ascii(".lgw"));
    *shapeText_ = name;
    *shape_ = Value();
    // The old shape value is dropped above, as the new text now decides what is shown. Single
    // phases have no file or variable of their own, so an image made of them is put in a variable
    // first and then moved on; the text is passed by pointer, to follow the move.
    if (phases.any()) {
      Root chosen(ShapeImageFor(*shapeText_, phases, Value()));
      *shapeText_ = ByteString::Ascii("intern.setsh");
      SetVariable(*shapeText_, chosen);
      MoveToInternShape(shapeText_, true);
    }
    ShowPreview();
  }

  // The shape in an item editor, through the variable intern.edit; a changed image waits
  // in intern.shape. Not for a box turtle, which shows its variable.
  void EditShape() {
    if (facts_->boxTurtle) {
      Beep();
      return;
    }
    MemoryWindowFace* memory = TheMemoryWindow();
    if (memory == nullptr) return;
    const ByteString transit = ByteString::Ascii("intern.edit");
    // A default shape with no chosen text is passed as null instead of as its value; otherwise the
    // value in the root goes along with the text.
    Root image(ShapeImageFor(*shapeText_, PhaseSet(), facts_->defaultShape && shapeText_->empty() ? Value() : shape_->get()));
    // EditValueInEditor returns when the editing is over. Until then the dialog is disabled, so
    // that it cannot be closed or start a second edit meanwhile.
    Enable(false);
    bool changed = memory->EditValueInEditor(transit, image);
    Enable(true);
    View()->FocusControl(kChooserDoIt);
    Value edited = GlobalValue(transit);
    // The editor's answer is not enough: the variable must still be there and hold an image, as
    // the user may have put something else in it.
    changed = changed && edited && IsImage(edited);
    ByteString moved = transit;
    // Runs after an unchanged edit too, with `changed` saying so. It gets a copy of the name,
    // because `transit` is still needed to clear up the variable below.
    MoveToInternShape(&moved, changed);
    // Anything else the user left there goes too: the variable is only a way through.
    if (GlobalValue(transit)) EraseVariable(transit);
    ClearError();
    RefreshMemoryWindow();
    // Without a change the text and the value stay, so a shape chosen earlier survives. With one,
    // the text names the moved image and the old value is dropped.
    if (changed) {
      *shapeText_ = moved;
      *shape_ = Value();
    }
    ShowPreview();
  }

  // The heading from the angle chooser, starting at the one typed.
  void ChooseTurtleHeading() {
    ByteString text;
    const int code = ChooseHeading(this, &text, ReadRealField(ItemText(kIdTurtleHeading, 18)));
    View()->FocusControl(kIdTurtleHeading);
    // Cancelling leaves the typed heading as it was.
    if (code != kChooserCancel) SetItemText(kIdTurtleHeading, text.substr(0, 30));
  }

  void ShowPreview() {
    ShowFramedPicture(View(), kIdTurtlePreview, [&](QPainter& painter, const QRect& inside) {
      painter.fillRect(inside, Qt::white);
      // An image just read from a file is held by no variable, so a root keeps it while it is
      // drawn.
      Root shown(PreviewImage(*shapeText_, shape_->get()));
      const QImage picture = PhasePicture(shown, facts_->boxTurtle);
      if (picture.isNull()) return;
      int w = picture.width(), h = picture.height();
      const int longer = std::max(w, h);
      // Scaled by the longer side, so the proportions stay: 128 by 32 becomes 64 by 16. Smaller
      // pictures are not enlarged.
      if (longer > kPreviewLimit) {
        w = w * kPreviewLimit / longer;
        h = h * kPreviewLimit / longer;
      }
      // Integer division can bring the shorter side to 0 (200 by 2 gives a height of 2 * 64 / 200
      // = 0), so both sides are kept at 1 or more.
      const QRect place((inside.width() - w) / 2 + 1, (inside.height() - h) / 2 + 1, std::max(w, 1), std::max(h, 1));
      painter.setClipRect(inside);
      painter.drawImage(place, picture);
    });
  }

  TurtleFacts* facts_;
  Root* shape_;
  ByteString* shapeText_;
};

// Builds the facts for a point, runs the dialog on them and makes the turtle. Any end but Do it
// returns before the workspace is touched.
void EditTurtle(int x, int y) {
  // Only Do it and Cancel: the turtle is made at once.
  ChooserButtons.ChooserDoItAllowed = true;
  ChooserButtons.ChooserInsertAllowed = false;
  TurtleFacts facts = TurtleFactsAt(x, y);
  // The shape is kept while the dialog stands.
  Root shape(facts.shape);
  // From here the root carries the shape; the dialog's choice comes back as the shape text, which
  // is what MakeTurtleFromFacts receives.
  facts.shape = Value();
  ByteString shapeText;
  const int code = ExecDialog(new MakeTurtleChooser(MainWindow, &facts, &shape, &shapeText));
  if (code != kChooserDoIt) return;
  MakeTurtleFromFacts(facts, shapeText);
  // A failure is reported under `maketurtle`'s name, and the return skips the mark that the
  // workspace has changed.
  if (ErrorState.ErrorCode != 0) {
    SetErrorText(PrimitiveNameText(kCodeMakeTurtle, 1));
    ReportErrorToMainWindow(0, 0, kCodeMakeTurtle);
    return;
  }
  CurrentProject.WorkspaceChanged = true;
}

// Whether the name reads as a number, which `maketurtle` takes as it stands.
bool NameIsNumber(const ByteString& name) {
  long double value = 0;
  return !name.empty() && ReadRealNumber(name.data(), name.size(), value).ok;
}

ByteString Name(uint16_t code, unsigned variant) { return PrimitiveNameText(code, variant); }

// `maketurtle`'s inputs for the facts and the shape text.
ByteString MakeTurtleInputs(const TurtleFacts& facts, const ByteString& shapeText) {
  const ByteString blank = ByteString::Ascii(" ");
  // A name that reads as a number goes in bare, another gets a quote in front: 12 stays 12, bird
  // becomes "bird.
  ByteString text = NameIsNumber(facts.name) ? facts.name : ByteString::Ascii("\"") + facts.name;
  text += ByteString::Ascii(" [") + FormatRealShort(facts.x) + blank + FormatRealShort(facts.y) + blank +
          FormatRealShort(facts.heading);
  // For an existing turtle the pen and the visibility are written out whichever way they are set,
  // as the turtle may now be in the other state. For a new one, pen down and hidden are left out.
  const bool exists = TurtleExists(facts.name);
  if (!facts.penDown) text += blank + Name(kCodePenUp, 3);
  else if (exists) text += blank + Name(kCodePenDown, 3);
  if (facts.shown) text += blank + Name(kCodeShowTurtle, 3);
  else if (exists) text += blank + Name(kCodeHideTurtle, 3);
  // A variable goes in as it stands, to be evaluated; a file name is quoted as a word.
  if (!shapeText.empty()) text += blank + (shapeText[0] == ':' ? shapeText : QuotedWordText(shapeText));
  if (facts.told) text += blank + Name(kCodeTell, 1);
  // Phase mode on writes the primitive alone. Off adds false for an existing turtle, and writes
  // nothing for a new one.
  if (facts.phaseMode || exists) {
    text += blank + Name(kCodeSetFrameMode, 1);
    if (!facts.phaseMode) text += blank + Name(kCodeFalse, 1);
  }
  text.push_back(']');
  return ChooserText(text);
}

}  // namespace

// `text` serves both ways: its name is read into the facts before the inputs replace it. Do it and
// Insert give the same inputs, and the returned code tells the caller which was pressed.
int MakeTurtleText(LogoWindow* owner, ByteString* text) {
  TurtleFacts facts = TurtleFactsNamed(*text);
  Root shape(facts.shape);
  facts.shape = Value();
  ByteString shapeText;
  const int code = ExecDialog(new MakeTurtleChooser(owner, &facts, &shape, &shapeText));
  // Every other end is reported as kChooserCancel, whatever code the dialog gave.
  if (code != kChooserDoIt && code != kChooserInsert) {
    text->clear();
    return kChooserCancel;
  }
  *text = MakeTurtleInputs(facts, shapeText);
  return code;
}

// 3 goes through "3.00" and "3." to "3", and 12.5 through "12.50" to "12.5". No more than the two
// decimals are stripped, so 100 keeps its zeros.
ByteString FormatRealShort(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2Lf", value);
  std::string s = text;
  // A small negative such as -0.004 rounds to "-0.00" and would otherwise be shown as "-0".
  if (s == "-0.00") s = "0.00";
  for (int i = 0; i < 2 && !s.empty() && s.back() == '0'; ++i) s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return ByteString::Ascii(s);
}

// A text that does not read gives 0 as well; the caller gets no sign of it.
long double ReadRealField(const ByteString& text) {
  if (text.empty() || text == ByteString::Ascii("-")) return 0;
  long double value = 0;
  return ReadRealNumber(text.data(), text.size(), value).ok ? value : 0;
}

void InstallTurtleMakingChooser() { InstallTurtleChooser(EditTurtle); }

}  // namespace tav
