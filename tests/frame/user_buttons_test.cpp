// The user buttons: set from Logo and reported back in their list form, the errors that
// stop `setbuttons`, the window's width and place, clicks that type the instructions,
// picture buttons, and the button editor writing its record back.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/lists.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"
#include "core/primitives/logo_options.h"
#include "core/services/desk_window_services.h"
#include "core/services/image_chooser_services.h"
#include "core/services/run_state.h"
#include "frame/button_editor.h"
#include "frame/button_primitives.h"
#include "frame/buttons_window.h"
#include "frame/line_editor.h"
#include "frame/logo_window.h"
#include "frame/main_window.h"
#include "frame/menu_commands.h"
#include "frame/text_window.h"
#include "platform/metrics.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// Runs Logo instructions against the real main window and its buttons window. Tests set buttons
// through Run or Ok, act on the widgets with mouse events, and read the outcome back from `show
// buttons`, the window itself or the key queue of the text window.
class UserButtonsTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    app_->SetActiveAccelerators(main_, main_->Menus().active);
  }

  // Asks for the current window on each call, so a test that resets the system does not hold on to
  // an earlier one.
  LogoChooserWindow& Window() { return *ChooserWindow(); }
  std::string Buttons() { return Run("[show buttons]"); }
  // What the text window was handed as typed keys, as text.
  std::string Typed() {
    std::string typed;
    // ReadKey waits when no key is there, so the count is tested before each read. The loop also
    // empties the queue, which lets one test check several clicks in turn.
    while (TheTextWindow()->KeyCount() > 0) {
      uint16_t key = TheTextWindow()->ReadKey();
      typed.push_back(static_cast<char>(key & 0xFF));
    }
    return typed;
  }
  // Buttons count from 1, as in Logo. The events are pumped so that the click has had its effect
  // on return.
  void ClickButton(int n) {
    QTest::mouseClick(Window().ButtonWidget(n), Qt::LeftButton);
    Pump();
  }
  // An image of one phase, 6 x 4: its left half transparent, its right half red.
  Value HalfTransparentImage() {
    std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(6, 4);
    std::unique_ptr<Bitmap> mask = Bitmap::MakeMono(6, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        colour->SetPixel(x, y, x < 3 ? Rgb(0, 0, 0) : Rgb(255, 0, 0));
        // White in the mask means transparent and black means opaque, so columns 0 to 2 let the
        // background through.
        mask->SetPixel(x, y, x < 3 ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
      }
    }
    RootedList phases;
    phases.push_back(MakePhase(std::move(colour), std::move(mask), 2, 2, 6, 4));
    return MakeImage(phases);
  }
};

// One instruction line and the exact text that `show buttons` prints after it.
struct ListRow {
  const char* set;
  const char* buttons;
};

TEST_F(UserButtonsTest, ButtonsReportWhatSetbuttonsSet) {
  // The rows run in order on one window without a reset. The form with a number changes one button
  // and keeps the rest: button 2 is still Two when button 5 is set, and the gap is filled with
  // empty lists. A short place list is completed, so [5] reads back as 5 -1 176 20.
  const ListRow rows[] = {
      {"[setbuttons [[Forward]]]", "[[Forward]]\n"},
      {"[setbuttons [[[Go] [fd   100]]]]", "[[[Go][fd 100]]]\n"},
      {"[setbuttons [[Go [fd 100]]]]", "[[[Go][fd 100]]]\n"},
      {"[setbuttons [[Stop [hidebuttons] [0 0 0 0]]]]", "[[[Stop][hidebuttons][0 0 0 0]]]\n"},
      {"[setbuttons [[A [] [5 6 50 20]]]]", "[[[A][][5 6 50 20]]]\n"},
      {"[setbuttons [[A [] [5]]]]", "[[[A][][5 -1 176 20]]]\n"},
      {"[setbuttons [[] [Two]]]", "[[][Two]]\n"},
      {"[( setbuttons 5 [[Stop] [hidebuttons]] )]", "[[][Two][][][[Stop][hidebuttons]]]\n"},
      {"[setbuttons []]", "[]\n"},
      {"[setbuttons [[Forward]] ( setbuttons )]", "[]\n"},
  };
  for (const ListRow& row : rows) {
    SCOPED_TRACE(row.set);
    Ok(row.set);
    EXPECT_EQ(Buttons(), row.buttons);
  }
  // The list is empty at this point, so button 3 is the last one set; asking for button 4, beyond
  // it, gives an empty list and no error.
  Ok("[( setbuttons 3 [[Stop] [hidebuttons]] )]");
  EXPECT_EQ(Run("[show ( buttons 3 )]"), "[[Stop][hidebuttons]]\n");
  EXPECT_EQ(Run("[show ( buttons 4 )]"), "[]\n");
}

struct ErrorRow {
  const char* line;
  uint16_t error;
  const char* after;  // `buttons` afterwards
};

// Buttons are stored one by one, so those before the failing item stay set: a good First followed
// by a bad item leaves [[First]].
TEST_F(UserButtonsTest, AnErrorStopsAtTheFailingItem) {
  std::string many = "[setbuttons [";
  for (int i = 1; i <= 31; ++i) many += "[b" + std::to_string(i) + "] ";
  many += "]]";
  // The instructions are 65 characters long. The string must live as long as the table below,
  // which keeps only a pointer to its text.
  const std::string long64 = "[setbuttons [[A [" + std::string(65, 'x') + "]]]]";
  const ErrorRow rows[] = {
      {"[setbuttons [[a b [c]]]]", kErrorNeedsList, "[]\n"},
      {"[setbuttons [[First] [a b [c]]]]", kErrorNeedsList, "[[First]]\n"},
      {"[setbuttons [[thirtyonecharacterslongcaption1]]]", kErrorBadTextLength, "[]\n"},
      {long64.c_str(), kErrorBadTextLength, "[]\n"},
      {"[setbuttons [[A [] [1 2 3 4 5]]]]", kErrorBadListItem, "[]\n"},
      {"[setbuttons [[A [] [1 2] []]]]", kErrorBadListItem, "[]\n"},
      {"[setbuttons [[A [] [40000]]]]", kErrorOutOfRange, "[]\n"},
      {"[setbuttons [A]]", kErrorBadListItem, "[]\n"},
      {"[setbuttons \"A]", kErrorNeedsList, "[]\n"},
      {"[( setbuttons 31 [A] )]", kErrorOutOfRange, "[]\n"},
      {"[setbuttons [[:nothing]]]", kErrorNoValue, "[]\n"},
  };
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.line);
    // Without inputs `setbuttons` clears the buttons, so what a row finds afterwards was set by
    // that row alone.
    Ok("[( setbuttons )]");
    // Run is used in place of Ok because the line is meant to fail.
    Run(row.line);
    EXPECT_EQ(ErrorState.ErrorCode, row.error);
    EXPECT_EQ(Buttons(), row.after);
  }
  Ok("[( setbuttons )]");
  Run(many);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadListItem);
  // Thirty buttons are accepted and the 31st item raises the error, so button 30 must hold its
  // caption.
  EXPECT_EQ(ToUtf8(Window().ReadButton(30).caption), "b30");
  // A name with a value that is no image gives another error than a name without a value, which
  // the table covers.
  Ok("[make \"n 5]");
  Run("[setbuttons [[:n]]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsImage);
}

TEST_F(UserButtonsTest, ASecondColumnWidensTheWindowAndGoesAgain) {
  const QRect start = Window().OuterRect();
  EXPECT_EQ(start.width(), Window().DefaultButtonWidth());
  // The window stands at the right edge of the 1024 pixel screen, less the frame's width.
  EXPECT_EQ(start.left(), 1024 - start.width() - platform::metrics::kFrameWidth);
  Ok("[( setbuttons 16 [Later] )]");
  const QRect wide = Window().OuterRect();
  // Button 16 starts a second column. Each column takes a button's width and a gap of 2, and the
  // gap after the last column is not counted.
  EXPECT_EQ(wide.width(), 2 * (Window().DefaultButtonWidth() + 2) - 2);
  // QRect::right() is the last column inside the rectangle, hence the extra 1. The window grows to
  // the left and its right edge stays.
  EXPECT_EQ(wide.right(), 1024 - platform::metrics::kFrameWidth - 1);
  Ok("[setbuttons [[Only]]]");
  EXPECT_EQ(Window().OuterRect(), start);
  // A size set by the program stays.
  Ok("[setbuttonssize [10 20 300 200 [Mano mygtukai]]]");
  EXPECT_EQ(Run("[show buttonssize]"), "[10 20 300 200 [Mano mygtukai]]\n");
  Ok("[( setbuttons 16 [Later] )]");
  EXPECT_EQ(Window().OuterRect().width(), 300);
  // An empty caption list takes the caption away, yet the outer rectangle remains the one asked
  // for.
  Ok("[setbuttonssize [10 20 300 200 []]]");
  EXPECT_FALSE(Window().HasCaption());
  EXPECT_EQ(Run("[show buttonssize]"), "[10 20 300 200 []]\n");
  EXPECT_EQ(Window().OuterRect(), QRect(10, 20, 300, 200));
  // An empty list hands the size back to the window. Button 16 is still set, so the width returns
  // to that of two columns.
  Ok("[setbuttonssize []]");
  EXPECT_FALSE(Window().SizeSetByProgram());
  EXPECT_EQ(Window().OuterRect().width(), wide.width());
  Run("[setbuttonssize [1 2 3]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadItemCount);
}

// A button without instructions types its caption. The carriage return is added unless the
// instructions begin with #, which is itself not typed, and an empty button types nothing.
TEST_F(UserButtonsTest, AClickTypesTheInstructionsIntoTheCommandLine) {
  Ok("[setbuttons [[[Go] [print 42]] [Forward] [[Wait] [#fd 100]] []]]");
  Ok("[showbuttons]");
  EXPECT_TRUE(Window().Shown());
  ClickButton(1);
  EXPECT_EQ(Typed(), "print 42\r");
  ClickButton(2);
  EXPECT_EQ(Typed(), "Forward\r");
  ClickButton(3);
  EXPECT_EQ(Typed(), "fd 100");
  ClickButton(4);
  EXPECT_EQ(Typed(), "");
  // The typed line runs as a line typed at the prompt does.
  ClickButton(1);
  // The line editor takes the keys the click queued; the carriage return among them ends the line,
  // so the call returns without a user.
  ByteString line = TheLineEditor().EditCommandLine(ByteString::Ascii("? "), false, true);
  EXPECT_EQ(ToUtf8(line), "print 42");
  EXPECT_EQ(Run("[" + ToUtf8(line) + "]"), "42\n");
  Ok("[hidebuttons]");
  EXPECT_FALSE(Window().Shown());
  // The menu command toggles: the first one shows the hidden window, the second hides it again.
  platform::SendMessage(main_, platform::kWmCommand, kCmdButtons);
  EXPECT_TRUE(Window().Shown());
  platform::SendMessage(main_, platform::kWmCommand, kCmdButtons);
  EXPECT_FALSE(Window().Shown());
}

TEST_F(UserButtonsTest, APictureButtonShowsItsPictureOnTheFacesGrey) {
  Root image(HalfTransparentImage());
  SetVariable(ByteString::Ascii("pic"), image);
  Ok("[setbuttons [[:pic [print 1]]]]");
  ButtonEditRecord record = Window().ReadButton(1);
  Root picture(record.picture);
  // The image has one phase, but the button's record holds two, both drawn from it.
  ASSERT_EQ(ImagePhaseCount(picture), 2);
  EXPECT_EQ(Window().ButtonWidget(1)->size(), QSize(6, 4));
  for (int i = 0; i < 2; ++i) {
    Value phase = ImagePhase(picture, i);
    EXPECT_EQ(PhaseMaskBitmap(phase), nullptr);
    // Column 1 lies in the transparent half and has become the grey of the face; column 4 lies in
    // the red half. With the grey drawn in, the phases need no mask.
    EXPECT_EQ(PhaseColourBitmap(phase)->Pixel(1, 1) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(PhaseColourBitmap(phase)->Pixel(4, 1) & 0xFFFFFF, Rgb(255, 0, 0) & 0xFFFFFF);
  }
  // The list form carries the picture first.
  Root list(ButtonsListPrimitive(0));
  Value button = ListFirst(list);
  EXPECT_TRUE(IsImage(ListFirst(button)));
  // An image given in the list itself does as well, and an empty one is refused.
  PushOperand(image);
  PushOperand(MakeList(1));
  PushOperand(MakeList(1));
  SetButtonsPrimitive(1);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(Window().ButtonWidget(1)->size(), QSize(6, 4));
  PushOperand(EmptyImage());
  PushOperand(MakeList(1));
  PushOperand(MakeList(1));
  SetButtonsPrimitive(1);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEmptyImage);
}

// The reset must undo all three settings made here: the buttons, the size set by the program and
// the window being shown.
TEST_F(UserButtonsTest, TheResetOfTheWholeSystemGivesAFreshWindow) {
  Ok("[setbuttons [[A] [B]] setbuttonssize [10 20 300 200] showbuttons]");
  Run("[erall]");
  EXPECT_EQ(Buttons(), "[]\n");
  EXPECT_FALSE(Window().Shown());
  EXPECT_FALSE(Window().SizeSetByProgram());
  EXPECT_EQ(Window().OuterRect().width(), Window().DefaultButtonWidth());
}

// What a project file asks of the window, step by step as a program changes it.
TEST_F(UserButtonsTest, AProjectSeesWhatDiffersFromTheDefaults) {
  struct Step {
    const char* instructions;
    bool allDefault, shown, placementSet;
  };
  // The steps build on each other. Showing the window does not count as a difference in the
  // buttons: after `setbuttons []` all is default although the window is still shown. A button
  // with no caption but a place of four zeros does count.
  const Step steps[] = {
      {"[]", true, false, false},
      {"[setbuttons [[] [] [[A]]]]", false, false, false},
      {"[showbuttons]", false, true, false},
      {"[setbuttonssize [30 40 200 150]]", false, true, true},
      {"[setbuttonssize []]", false, true, false},
      {"[setbuttons []]", true, true, false},
      {"[hidebuttons]", true, false, false},
      {"[setbuttons [[] [[] [] [0 0 0 0]]]]", false, false, false},
  };
  for (const Step& step : steps) {
    Ok(step.instructions);
    EXPECT_EQ(ButtonsAllDefault(), step.allDefault) << step.instructions;
    EXPECT_EQ(ButtonsWindowShown(), step.shown) << step.instructions;
    EXPECT_EQ(ButtonsPlacementSet(), step.placementSet) << step.instructions;
  }
}

// An editor's frame window, owned by the main window as the editors are.
class EditorStandIn : public LogoFrameWindow {
 public:
  explicit EditorStandIn(LogoWindow* parent) : LogoFrameWindow(parent) {
    // With Qt::Window the widget is a window of its own although it has a parent widget, so it is
    // still destroyed together with that parent.
    auto* widget = new QWidget(parent->Widget(), Qt::Window);
    widget->resize(200, 100);
    SetTopWidget(widget);
    widget->show();
  }
};

// Looks in the owner's list of children, so that both ends of the link are tested along with
// Parent().
bool Owns(const LogoWindow* owner, const LogoWindow* window) {
  return std::find(owner->Children().begin(), owner->Children().end(), window) != owner->Children().end();
}

TEST_F(UserButtonsTest, AnEditorTakesTheWindowOverAndGivesItBack) {
  Ok("[setbuttons [[A] [] [B [print 1] [5 6 70 20]]] setbuttonssize [30 40 200 150] showbuttons]");
  const std::string before = Buttons();
  LogoChooserWindow* window = ChooserWindow();
  // Kept to show that the change of owner does not move the window.
  const QRect outer = window->OuterRect();
  auto* editor = new EditorStandIn(main_);

  ReparentChooserWindow(editor);
  Pump();
  EXPECT_EQ(ChooserWindow(), window);
  EXPECT_EQ(window->Parent(), editor);
  EXPECT_TRUE(Owns(editor, window));
  EXPECT_FALSE(Owns(main_, window));
  EXPECT_EQ(window->Widget()->parentWidget(), editor->Widget());
  // QWidget::setParent hides a widget and can make it a plain child, so being a window and being
  // visible have to survive the change of parent.
  EXPECT_TRUE(window->Widget()->isWindow());
  EXPECT_TRUE(window->Shown());
  EXPECT_TRUE(window->Widget()->isVisible());
  EXPECT_EQ(window->OuterRect(), outer);
  // Moves that come from the change of owner must not be taken for the user's.
  EXPECT_FALSE(window->MovedByUser());
  EXPECT_EQ(Buttons(), before);
  ClickButton(3);
  EXPECT_EQ(Typed(), "print 1\r");

  // Given back before the editor goes, the window outlives it, hidden as it was hidden.
  Ok("[hidebuttons]");
  // This has to come before the delete, because Qt destroys child widgets together with their
  // parent.
  ReparentChooserWindow(main_);
  delete editor;
  Pump();
  ASSERT_EQ(ChooserWindow(), window);
  EXPECT_EQ(window->Parent(), main_);
  EXPECT_EQ(window->Widget()->parentWidget(), main_->Widget());
  EXPECT_FALSE(window->Widget()->isVisible());
  EXPECT_EQ(Buttons(), before);
  // The size was set without a caption, so the default caption is reported as the fifth item.
  EXPECT_EQ(Run("[show buttonssize]"), "[30 40 200 150 [Mygtukai]]\n");

  // Once the program is closing, the window stays where it is.
  editor = new EditorStandIn(main_);
  MainFrame.MainClosingFlag = true;
  ReparentChooserWindow(editor);
  // Lowered again before the checks, so that the rest of the test and its teardown do not run as
  // if the program were closing.
  MainFrame.MainClosingFlag = false;
  EXPECT_EQ(window->Parent(), main_);
  delete editor;
}

// The editor on a record; its steps act as the user.
bool Edit(ButtonEditRecord* record, std::vector<DialogStep> steps, int n = 7) {
  // The editor works on a picture of its own beside the record. It is copied back after the dialog
  // ends, whether by OK or by Cancel, so callers need to look only at the record.
  Root picture(record->picture);
  bool ok = false;
  // The steps run while the editor's dialog is open, and RunButtonEditor returns once one of them
  // closes it: true after OK, false after Cancel.
  WithDialogSteps(std::move(steps), [&] { ok = RunButtonEditor(nullptr, record, &picture, n); });
  record->picture = picture;
  return ok;
}

// Controls used by number in the steps: 101 is the caption, 104 the instructions, 110 the button's
// width, 131 opens the lower part, 116 hides the button, 1 is OK and 2 is Cancel.
ByteString FieldText(LogoDialog& d, int id) { return d.View()->ControlText(id); }

TEST_F(UserButtonsTest, TheEditorsMorePartShowsWholeWithItsLabels) {
  ButtonEditRecord record;
  record.caption = ByteString::Ascii("Old");
  record.width = 121;
  record.height = 20;
  record.left = record.top = -1;
  std::vector<int> cut;
  int shownHeight = 0, lowest = 0;
  EXPECT_TRUE(Edit(&record, {[&](LogoDialog& d) { ClickControl(d, 131); },
                             [&](LogoDialog& d) {
                 shownHeight = d.View()->Client()->height();
                 // QRect::bottom() is the last row inside the control, so adding 1 gives the
                 // height the client area needs to show it whole.
                 for (int id : {113, 114, 116, 115, 118, 119, 121, 122})
                   lowest = std::max(lowest, d.View()->ControlRect(id).bottom() + 1);
                 cut = d.View()->ClippedTexts(false);
                 ClickControl(d, 1);
               }}));
  EXPECT_GE(shownHeight, lowest) << "the more part shows down to its last control";
  // "Užrašas", "Kaukė" and "Iškilusi ir įspausta" each fit their controls.
  EXPECT_EQ(cut, std::vector<int>{});
}

TEST_F(UserButtonsTest, TheEditorsOkWritesTheRecordBack) {
  ButtonEditRecord record;
  record.caption = ByteString::Ascii("Old");
  // The carriage return at the end is not shown in the field, and OK puts it back.
  record.instructions = ByteString::Ascii("fd 10\r");
  record.width = 121;
  record.height = 20;
  record.left = record.top = -1;
  ByteString caption;
  EXPECT_TRUE(Edit(&record, {[&](LogoDialog& d) {
                 caption = d.View()->Caption();
                 EXPECT_EQ(ToUtf8(FieldText(d, 104)), "fd 10");
                 // Only the upper part shows for a caption.
                 EXPECT_LT(d.View()->Client()->height(), d.View()->ControlRect(121).top());
                 d.View()->SetControlText(101, ByteString::Ascii("Labas"));
                 // The runs of spaces test that the text is stored as a Logo list would print it,
                 // with single spaces.
                 d.View()->SetControlText(104, ByteString::Ascii("print   [a   b]"));
                 ClickControl(d, 1);
               }}));
  EXPECT_EQ(ToUtf8(caption), "Mygtukas 7");
  EXPECT_EQ(ToUtf8(record.caption), "Labas");
  EXPECT_EQ(ToUtf8(record.instructions), "print [a b]\r");
  EXPECT_FALSE(record.placed);
  // Hidden: placed, all four numbers 0.
  EXPECT_TRUE(Edit(&record, {[&](LogoDialog& d) {
                 ClickControl(d, 131);
                 ClickControl(d, 116);
                 ClickControl(d, 1);
               }}));
  EXPECT_TRUE(record.Hidden());
  EXPECT_EQ(record.left, 0);
  // A place that is no number keeps the dialog open; Cancel leaves the record.
  ButtonEditRecord before = record;
  // OK with a bad number must not end the dialog, so a second step is needed to find it still open
  // and cancel it.
  EXPECT_FALSE(Edit(&record, {[&](LogoDialog& d) {
                      d.View()->SetControlText(106, ByteString::Ascii("x1"));
                      ClickControl(d, 1);
                    },
                    [&](LogoDialog& d) {
                      EXPECT_FALSE(d.Ended());
                      ClickControl(d, 2);
                    }}));
  EXPECT_EQ(record.caption, before.caption);
  EXPECT_TRUE(record.Hidden());
}

// What the editor asked the image chooser for, and its answer: ":pic", phase 2.
ImageFileRequest gAsked;
int ChoosePhaseTwo(LogoWindow*, ByteString* name, const ImageFileRequest& request, PhaseSet* phases) {
  // Copied, so the test can look at the request after the dialog has closed.
  gAsked = request;
  *name = ByteString::Ascii(":pic");
  // Phases count from 1: the test finds the second picture, 20 pixels wide, in the record.
  phases->reset();
  phases->set(2);
  return kImageChosenDoIt;
}
// Fills the other entry of the service.
void MoveNothing(ByteString*, bool) {}
const ImageChooserService kPhaseTwoChooser = {ChoosePhaseTwo, MoveNothing};

TEST_F(UserButtonsTest, ThePictureFromAFileIsWhatTheImageChooserAnswers) {
  RootedList phases;
  for (int k = 1; k <= 3; ++k) {
    // Widths of 10, 20 and 30 let the size of the button tell which phase was taken.
    std::unique_ptr<Bitmap> colour = Bitmap::MakeColour(10 * k, 5);
    phases.push_back(MakePhase(std::move(colour), nullptr, 0, 0, 10 * k, 5));
  }
  Root image(MakeImage(phases));
  SetVariable(ByteString::Ascii("pic"), image);
  ButtonEditRecord record;
  record.width = 121;
  record.height = 20;
  // The stand-in answers as if cancelled: the button keeps its caption.
  EXPECT_TRUE(Edit(&record, {Click(131), Click(114), Click(115), Click(113), Click(1)}));
  EXPECT_FALSE(record.picture);
  InstallImageChooserService(&kPhaseTwoChooser);
  EXPECT_TRUE(Edit(&record, {Click(131), Click(114), Click(115), Click(1)}));
  // Taken out again at once, so that later dialogs do not get this answer.
  InstallImageChooserService(nullptr);
  EXPECT_EQ(gAsked.primitive, 173);
  EXPECT_EQ(gAsked.helpContext, 703u);
  EXPECT_FALSE(gAsked.doItAllowed || gAsked.insertAllowed);
  Root picture(record.picture);
  // One phase was chosen, and the button again holds two made from it.
  ASSERT_EQ(ImagePhaseCount(picture), 2);
  // The picture's size replaces the 121 x 20 the record came with.
  EXPECT_EQ(record.width, 20);
  EXPECT_EQ(record.height, 5);
}

TEST_F(UserButtonsTest, TheCaptionStopsAtThirtyCharactersAndTheButtonsWidth) {
  ButtonEditRecord record;
  record.width = 121;
  record.height = 20;
  std::string typed, narrow;
  EXPECT_FALSE(Edit(&record, {[&](LogoDialog& d) {
                      // Made wide first, so that 35 narrow letters meet the limit of 30 characters
                      // and not the width of the button.
                      d.View()->SetControlText(110, ByteString::Ascii("300"));
                      TypeInto(d, 101, QString(35, QLatin1Char('i')));
                    },
                    [&](LogoDialog& d) {
                      typed = ToUtf8(FieldText(d, 101));
                      d.View()->SetControlText(101, ByteString());
                      // At 40 pixels the width is the limit: between one and three of the eight
                      // letters may get in, a range that allows for different fonts.
                      d.View()->SetControlText(110, ByteString::Ascii("40"));
                      TypeInto(d, 101, QStringLiteral("WWWWWWWW"));
                    },
                    [&](LogoDialog& d) {
                      narrow = ToUtf8(FieldText(d, 101));
                      ClickControl(d, 2);
                    }}));
  EXPECT_EQ(typed, std::string(30, 'i'));
  EXPECT_GE(narrow.size(), 1u);
  EXPECT_LT(narrow.size(), 4u);
}

TEST_F(UserButtonsTest, ARightClickOpensTheEditorOnlyWhileIdleAndAllowed) {
  Ok("[setbuttons [[Old [fd 10]]]]");
  Ok("[showbuttons]");
  int dialogs = 0;
  // Clicks with a dialog step at hand. When the editor does not open, the step does not run and
  // the count stays, which is how a refused click is told from an accepted one.
  auto rightClick = [&](Qt::KeyboardModifiers mods = Qt::NoModifier) {
    WithDialogSteps({[&](LogoDialog& d) {
                      ++dialogs;
                      d.View()->SetControlText(101, ByteString::Ascii("New"));
                      ClickControl(d, 1);
                    }},
                    [&] {
                      QTest::mousePress(Window().ButtonWidget(1), Qt::RightButton, mods, QPoint(5, 5));
                      QTest::mouseRelease(Window().ButtonWidget(1), Qt::RightButton, mods, QPoint(5, 5));
                      Pump();
                    });
  };
  // The three clicks change one condition at a time: option off, option on while a program runs,
  // option on while idle. Only the last opens the editor.
  LogoOptions.rightClicks = 0;
  rightClick();
  EXPECT_EQ(dialogs, 0);
  LogoOptions.rightClicks = 1;
  NoteRunState(kRunRunning);
  rightClick();
  EXPECT_EQ(dialogs, 0);
  NoteRunState(kRunIdle);
  rightClick();
  EXPECT_EQ(dialogs, 1);
  // Only the caption was edited, so the instructions come back as they were.
  EXPECT_EQ(Buttons(), "[[[New][fd 10]]]\n");
  // Shift and the right button drag the button.
  QWidget* button = Window().ButtonWidget(1);
  const QPoint before = button->pos();
  QTest::mousePress(button, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
  Pump();
  // The move event names no button of its own but carries the right button as held down and Shift
  // as pressed, which makes it part of the drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 45), button->mapToGlobal(QPointF(25, 45)), Qt::NoButton,
                   Qt::RightButton, Qt::ShiftModifier);
  QApplication::sendEvent(button, &move);
  QTest::mouseRelease(button, Qt::RightButton, Qt::ShiftModifier, QPoint(25, 45));
  Pump();
  // The pointer went from (5, 5) to (25, 45) within the button, so the button moves by (20, 40).
  EXPECT_EQ(button->pos(), before + QPoint(20, 40));
  // Letting go after a drag must not open the editor as a plain right click does.
  EXPECT_EQ(dialogs, 1);
  // A dragged button has a place of its own from then on.
  EXPECT_TRUE(Window().ReadButton(1).placed);
}

}  // namespace
}  // namespace tav::testing
