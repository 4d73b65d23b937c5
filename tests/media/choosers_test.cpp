// The choosers of primitives' inputs, driven as a user would with keys and the mouse:
// which chooser each code opens and what its starting value is (or the error that opens
// nothing), how Do it, Insert and Cancel finish the text, the colour chooser's list,
// field and bars following each other, the list choosers' filters and double click, the
// universal chooser's quoting and refusals, the command chooser's inputs, and the popup
// menu.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/codes/primitive_codes.h"
#include "core/data/values.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/services/chooser_services.h"
#include "core/services/desk_window_services.h"
#include "core/syntax/reader.h"
#include "frame/dialog_control_ids.h"
#include "frame/line_editor.h"
#include "frame/text_window.h"
#include "core/services/image_chooser_services.h"
#include "core/services/screen_chooser_services.h"
#include "graphics/chooser_turtle_facts.h"
#include "core/syntax/printer.h"
#include "media/chooser_dispatch.h"
#include "media/chooser_texts.h"
#include "media/image_choosers.h"
#include "media/screen_choosers.h"
#include "media/text_colour_chooser.h"
#include "media/chooser_frame.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "platform/beep.h"
#include "platform/font_dialog.h"
#include "platform/host_path.h"
#include "platform/pump.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/platform/scratch_folder.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

std::string Text(LogoDialog& d, int id) { return ToUtf8(d.ItemText(id)); }

// The flags are set by position, so the order of the fields in ChooserFlags matters here. The four
// sets stand for the four callers. The one for Enter and the one for the chooser primitive hold
// the same values; the editor's is the one with the third flag off, and Do it is disabled under
// it.
ChooserFlags TextWindowFlags() { return {true, true, true, true, false}; }
ChooserFlags EnterFlags() { return {false, false, true, false, false}; }
ChooserFlags EditorFlags() { return {true, false, false, true, true}; }
ChooserFlags PrimitiveFlags() { return {false, false, true, false, false}; }

class ChoosersTest : public InterpreterFrameTest {
 protected:
  // The base fixture comes up first, and the choosers are then hooked into the services the core
  // calls.
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    InstallChoosers();
    InstallImageChoosers();
    InstallScreenChoosers();
    InstallTurtleFactsForChoosers();
  }
  // The hooks are set back to null before the base fixture goes down, so a later test that does
  // not install choosers finds none.
  void TearDown() override {
    InstallChooserEntry(nullptr);
    InstallChooserService(nullptr);
    InstallImageChooserService(nullptr);
    InstallScreenChooserService(nullptr);
    InstallChooserTurtleFacts(nullptr);
    InterpreterFrameTest::TearDown();
  }

  // The value a Logo text reads as.
  Value Parsed(const char* text) { return ListFirst(ParseString(FromUtf8(text))); }

  // What a chooser left behind: the return value of RunChooser, the button code it ended with, and
  // the text as UTF-8. The defaults are what a test sees if RunChooser sets nothing.
  struct Outcome {
    bool chosen = false;
    int end = 0;
    std::string text;
  };
  // Runs one chooser from start to finish, with each step handling the dialog at its turn. With
  // code 0 the word in textIn names the procedure whose inputs are chosen; with another code it is
  // just what the text held before.
  Outcome Choose(uint16_t code, const ChooserFlags& flags, std::vector<DialogStep> steps, const char* initial = nullptr,
                 const char* textIn = "") {
    Outcome out;
    ByteString text = FromUtf8(textIn);
    // The starting value stays in a root while the dialogs run. No initial text means a null
    // pointer to RunChooser, which is different from passing an empty value.
    Root value(initial != nullptr ? Parsed(initial) : Value());
    WithDialogSteps(std::move(steps), [&] {
      out.chosen = RunChooser(main_, code, &text, flags, initial ? value.address() : nullptr, &out.end);
    });
    out.text = ToUtf8(text);
    return out;
  }
};

// What each code opens, with what in its first field; or the error that opens nothing.
TEST_F(ChoosersTest, EachCodeOpensItsChooserOrRefusesItsStartingValue) {
  // A row with an empty dialog name and an error is a starting value that was refused before
  // anything opened. The two setpattern rows show the edge: 3 opens the chooser, 5 is out of
  // range.
  const struct {
    uint16_t code;
    const char* initial;
    const char* dialog;  // empty: none opens
    int field;           // the field read at opening
    const char* shown;
    uint16_t error;
  } rows[] = {
      {kCodeSetPenColour, nullptr, "CHCOLOR", kIdChooserField, "[0 0 0]", 0},  // no turtle: black
      {kCodeSetPenColour, "[255 0 0]", "CHCOLOR", kIdChooserField, "[255 0 0]", 0},
      {kCodeSetFillColour, "3", "CHCOLOR", kIdChooserField, "3", 0},
      {kCodeSetPenColour, "16", "", 0, "", kErrorOutOfRange},
      {kCodeSetPenColour, "[300 0 0]", "", 0, "", kErrorBadColour},
      {kCodeSetBackground, nullptr, "CHCOLOR", kIdChooserField, "15", 0},
      {kCodeSetShapeColour, "[0 0 191]", "CHCOLOROLD", kIdChooserField, "0", 0},
      {kCodeSetShapeColour, "9", "CHCOLOROLD", kIdChooserField, "9", 0},
      {kCodeSetPattern, "3", "CHLINESTYLE", kIdChooserField, "3", 0},
      {kCodeSetPattern, "5", "", 0, "", kErrorOutOfRange},
      {kCodeSetFillPattern, nullptr, "CHPATTERN", kIdChooserField, "0", 0},
      {kCodeSetPenWidth, "0", "CHPENWIDTH", kIdChooserField, "1", 0},  // at least 1
      {kCodeSetPenWidth, "x", "", 0, "", kErrorOutOfRange},
      {kCodeRight, nullptr, "CHANGLE", kIdAngleField, "0", 0},
      {kCodeSetHeading, "90", "CHANGLE", kIdAngleField, "90", 0},
      {kCodeLeft, "400", "", 0, "", kErrorOutOfRange},
      {kCodeForward, "10", "", 0, "", kErrorTooManyInputs},
      {kCodeDebug, nullptr, "CHDEBUG", kIdDebugLine, "", 0},
      {kCodeDebug, "[x]", "", 0, "", kErrorTooManyInputs},
      {kCodePrint, nullptr, "CH_UNIVERSAL", kIdUniversalFirst, "", 0},
      {kCodePrint, "1", "", 0, "", kErrorTooManyInputs},
      {kCodeErall, nullptr, "CHCOMMAND", 0, "", 0},  // nothing to choose: the command list
      {kCodeSetShape, "1", "FILEOPENI", 0, "", 0},   // the value is not used
      {kCodeLoadImage, "nosuchfolder", "", 0, "", kErrorNoSuchFolder},
      {kCodeLoadScreen, nullptr, "FILEOPENG", 0, "", 0},
      {kCodeSaveScreen, nullptr, "SAVEG31", 0, "", 0},
      {kCodeEditFile, nullptr, "FILE31", 0, "", 0},
      {kCodeFileP, nullptr, "FILE31", 0, "", 0},
      {kCodeSetFrame, nullptr, "", 0, "", 0},  // no told turtle with a shape: cancelled
      {kCodeSetFrame, "2", "", 0, "", kErrorTooManyInputs},
      {kCodeTtext, nullptr, "CHTTEXT", kIdTurtleTextField, "", 0},
      {kCodePlayWave, nullptr, "CHWAVE", 0, "", 0},
      {kCodePlayWave, "nosuchfolder", "", 0, "", kErrorNoSuchFolder},
      {kCodeSetTc, nullptr, "CHSETTC", kIdTextColourNumber, "240", 0},           // black on white
      {kCodeMakeTurtle, "a\\ b", "CHMAKETURTLE", 200, "ab", 0},  // the blank goes
      {kCodeMakeTurtle, "[x]", "", 0, "", kErrorNeedsPlainWord},
      {kCodeSetTtext, nullptr, "CHFONT", 0, "", 0},
      {kCodeSetTtext, "[x]", "", 0, "", kErrorTooManyInputs},
      {kCodeTtext, "[a]", "", 0, "", kErrorTooManyInputs},
  };
  // The file dialogs start in the project folder: a short one, which their labels show.
  ScratchFolder projects;
  // The project folder is global, so it is put back after the loop. The scratch folder is declared
  // before this and outlives its use as the project folder.
  const ByteString project = Folders.CurrentFolder;
  SetProjectFolder(DosName(projects.path()));
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.code) + (row.initial ? std::string(" ") + row.initial : ""));
    // An error left by the row before would otherwise be taken for this row's.
    ClearError();
    // Both strings start empty and are filled by the first step alone, so they stay empty when no
    // dialog opens and then match the empty columns of the table.
    std::string opened, shown;
    const Outcome out = Choose(row.code, TextWindowFlags(),
                               {[&](LogoDialog& d) {
                                 opened = d.TemplateName();
                                 if (row.field != 0) shown = Text(d, row.field);
                                 PressKey(d, Qt::Key_Escape);
                               },
                                Keys(Qt::Key_Escape)},
                               row.initial);
    EXPECT_EQ(opened, row.dialog);
    EXPECT_EQ(shown, row.shown);
    // For the rows that open a dialog this is 0, so cancelling with Escape raises no error of its
    // own.
    EXPECT_EQ(ErrorState.ErrorCode, row.error);
    // A refused value and a cancelled dialog look alike to the caller: nothing chosen and an empty
    // text. The error code tells them apart.
    EXPECT_FALSE(out.chosen);
    EXPECT_EQ(out.text, "");
  }
  SetProjectFolder(project);
  ClearError();
}

// editfile edits Logo source: its chooser opens on the source files' type, listing them.
TEST_F(ChoosersTest, TheEditfileChooserOpensOnTheSourceFiles) {
  ScratchFolder projects;
  projects.MakeFile("piešinys.lgo");
  projects.MakeFile("žaidimas.lgp");
  const ByteString project = Folders.CurrentFolder;
  SetProjectFolder(DosName(projects.path()));
  // The value -1 is no entry of the type list, so the check below fails if the dialog did not
  // open.
  int type = -1;
  std::vector<std::string> files;
  const Outcome out = Choose(kCodeEditFile, TextWindowFlags(), {[&](LogoDialog& d) {
                               type = d.View()->Selection(kIdTypes);
                               // Both files lie in the folder, so finding just the .lgo in the
                               // list shows that the type filter is at work from the start.
                               for (int i = 0; i < d.View()->ItemCount(kIdFiles); ++i)
                                 files.push_back(ToUtf8(d.View()->ItemText(kIdFiles, i)));
                               // TypeAndEnter returns a step; calling it with the dialog at once
                               // runs it as the end of this one.
                               TypeAndEnter(kIdFileName, QString::fromUtf8("piešinys.lgo"))(d);
                             }});
  // The folder goes back before the checks, so a failing one cannot leave the scratch folder set
  // for later tests.
  SetProjectFolder(project);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(files, std::vector<std::string>{"piešinys.lgo"});
  // Return in this file dialog ends as Insert under the text window's flags, while in the list
  // choosers the same flags end as Do it.
  EXPECT_EQ(out.end, kChooserInsert);
  // The expected text is the full path with its extension. The lower-casing touches ASCII letters
  // alone, and the quoting comes last so that the backslashes are doubled in the finished word.
  EXPECT_EQ(out.text, ToUtf8(QuotedWordText(LowerCaseAscii(DosName(projects.path()) + FromUtf8("\\piešinys.lgo")))));
}

// The same chooser is run under each caller's flags, so the differences in the ending come from
// the flags and not from the value picked.
TEST_F(ChoosersTest, TheButtonsFinishTheTextForTheirCaller) {
  // Do it from the text window's F9 runs the line: a carriage return at the end.
  Outcome doIt = Choose(kCodeSetPattern, TextWindowFlags(), {TypeAndEnter(kIdChooserField, "2")});
  EXPECT_EQ(doIt.end, kChooserDoIt);
  EXPECT_EQ(doIt.text, "2\r");
  // From the chooser primitive, no carriage return.
  doIt = Choose(kCodeSetPattern, PrimitiveFlags(), {TypeAndEnter(kIdChooserField, "2")});
  EXPECT_EQ(doIt.text, "2");
  // From an editor Insert is the default button and Do it is disabled.
  bool doItEnabled = true;
  const Outcome inserted = Choose(kCodeSetPattern, EditorFlags(), {[&](LogoDialog& d) {
                                    doItEnabled = d.View()->ControlEnabled(kChooserDoItButton);
                                    EXPECT_EQ(Text(d, kIdChooserField), "0") << "from an editor the style starts at 0";
                                    TypeInto(d, kIdChooserField, "4");
                                    PressKey(d, Qt::Key_Return);
                                  }});
  EXPECT_FALSE(doItEnabled);
  EXPECT_EQ(inserted.end, kChooserInsert);
  EXPECT_EQ(inserted.text, "4");
  // The text is emptied on Cancel; the debug line comes in brackets.
  const Outcome cancelled = Choose(kCodeSetPattern, TextWindowFlags(), {Keys(Qt::Key_Escape)}, nullptr, "kept");
  EXPECT_EQ(cancelled.end, kChooserCancel);
  EXPECT_EQ(cancelled.text, "");
  const Outcome debug = Choose(kCodeDebug, PrimitiveFlags(), {TypeAndEnter(kIdDebugLine, "fd 10 rt 90")});
  EXPECT_EQ(debug.text, "[fd 10 rt 90]");

  // Cancelling the chooser of Enter on a one-word line sends Escape, which erases the
  // line; cancelling from an editor does not.
  LogoTextWindow* window = TheTextWindow();
  // The window must exist before its key queue is emptied in the loop below. Without the emptying,
  // a key from the endings above could pass for the Escape looked for here.
  ASSERT_NE(window, nullptr);
  while (window->KeyPressed()) window->ReadKey();
  Choose(kCodeSetPattern, EnterFlags(), {Keys(Qt::Key_Escape)});
  ASSERT_TRUE(window->KeyPressed());
  // 27 is the character code of Escape.
  EXPECT_EQ(window->ReadKey(), 27);
  Choose(kCodeSetPattern, EditorFlags(), {Keys(Qt::Key_Escape)});
  EXPECT_FALSE(window->KeyPressed());
}

TEST_F(ChoosersTest, TheTextWindowsF9AndEnterReachTheChooserWithTheirFlags) {
  // These are the hooks the line editor itself calls, so the test covers the flags they build and
  // not the sets written at the top.
  LineEditorServices& editor = TheLineEditor().Services();
  // The hook is called below, so an empty one has to stop the test here.
  ASSERT_TRUE(editor.chooseInputForWord != nullptr);
  std::vector<bool> enabled;
  // One text serves the three calls in turn. Each call replaces it, which is why the Enter case
  // can expect "6" and not "5" followed by "6".
  ByteString text;
  // F9 on setpc: Do it and Insert offered, Do it ends the text with a carriage return.
  WithDialogSteps({[&](LogoDialog& d) {
                    enabled = {d.View()->ControlEnabled(kChooserDoItButton),
                               d.View()->ControlEnabled(kChooserInsertButton)};
                    TypeAndEnter(kIdChooserField, "5")(d);
                  }},
                  [&] { EXPECT_TRUE(editor.chooseInputForWord(ByteString::Ascii("SETPC"), &text, true, nullptr)); });
  EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
  EXPECT_EQ(ToUtf8(text), "5\r");
  // Enter on the one word: Do it only, no carriage return.
  WithDialogSteps({[&](LogoDialog& d) {
                    enabled = {d.View()->ControlEnabled(kChooserDoItButton),
                               d.View()->ControlEnabled(kChooserInsertButton)};
                    TypeAndEnter(kIdChooserField, "6")(d);
                  }},
                  [&] { EXPECT_TRUE(editor.chooseInputForWord(ByteString::Ascii("setpc"), &text, false, nullptr)); });
  EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(ToUtf8(text), "6");
  // F9 on a word that names nothing: the command chooser.
  std::string opened;
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    PressKey(d, Qt::Key_Escape);
                  }},
                  [&] { EXPECT_FALSE(editor.chooseInputForWord(ByteString::Ascii("nosuch"), &text, true, nullptr)); });
  // The call returned false because the command chooser was cancelled; the name of its template
  // shows that it did open.
  EXPECT_EQ(opened, "CHCOMMAND");
}

// F9 at the end of the line, the command chooser's setpencolour with Do it, and 12 in the
// colour chooser: the line that is entered.
TEST_F(ChoosersTest, TheCommandChoosersInstructionTakesThePlaceOfAWordThatNamesNothing) {
  // The procedure has no inputs, so the word square is a whole call by itself and the chosen
  // instruction can follow it.
  Define("square", "[[] [fd 10]]");
  const struct {
    const char* typed;
    const char* line;
  } rows[] = {
      {"kvadratas", "setpencolour 12"},
      {"fd 10 kvadratas", "fd 10 setpencolour 12"},
      // A number, a quoted word and a procedure are no call of nothing: the instruction
      // follows them.
      {"fd 10", "fd 10 setpencolour 12"},
      {"print \"kvadratas", "print \"kvadratas setpencolour 12"},
      {"square", "square setpencolour 12"},
  };
  // The command is looked up by its text, so the step does not depend on the list's order. An
  // ASSERT inside the lambda leaves just the lambda; the test goes on and fails at the comparison
  // of the line.
  const auto pickSetPenColour = [](LogoDialog& d) {
    ASSERT_EQ(d.TemplateName(), "CHCOMMAND");
    platform::DialogView* v = d.View();
    for (int i = 0; i < v->ItemCount(kIdCommandList); ++i) {
      if (ToUtf8(v->ItemText(kIdCommandList, i)) == "setpencolour") v->SetSelection(kIdCommandList, i);
    }
    ClickControl(d, kChooserDoItButton);
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // The characters are queued one by one in the text window, as typing does, before the editor
    // starts to read. The editor then meets the typed line first and F9 after it.
    for (const char* c = row.typed; *c != 0; ++c) TheTextWindow()->Char(static_cast<uint8_t>(*c), false);
    // What F9 sends.
    TheTextWindow()->Char(0, false);
    TheTextWindow()->Char('C', false);
    ByteString line;
    // Two dialogs open in turn: the command chooser, and then the colour chooser for the input of
    // the instruction picked there. The carriage return added by Do it ends the line, so the
    // editor returns without another key.
    WithDialogSteps({pickSetPenColour, TypeAndEnter(kIdChooserField, "12")},
                    [&] { line = TheLineEditor().EditCommandLine(ByteString::Ascii("? "), false, true); });
    // The carriage return that entered the line is not part of the result.
    EXPECT_EQ(ToUtf8(line), row.line);
  }
}

TEST_F(ChoosersTest, TheColourChoosersListFieldAndBarsFollowEachOther) {
  // One entry is added to each of the three vectors per call of note, so the same index in all of
  // them describes the same moment.
  std::vector<std::string> fields;
  std::vector<int> selections;
  std::vector<std::array<int, 3>> bars;
  int beeps = 0;
  const auto bar = [](LogoDialog& d, int id) { return static_cast<QScrollBar*>(d.View()->Control(id)); };
  const auto note = [&](LogoDialog& d) {
    fields.push_back(Text(d, kIdChooserField));
    selections.push_back(d.View()->Selection(kIdChooserList));
    bars.push_back({bar(d, kIdColourRedBar)->value(), bar(d, kIdColourGreenBar)->value(), bar(d, kIdColourBlueBar)->value()});
  };
  // The thumb dragged to a place and let go there.
  const auto drag = [&](LogoDialog& d, int id, int to) {
    QScrollBar* b = bar(d, id);
    b->setSliderDown(true);
    b->setSliderPosition(to);
    b->setSliderDown(false);
  };
  // Each step changes something and the next one reads what came of it.
  const Outcome out = Choose(
      kCodeSetPenColour, PrimitiveFlags(),
      {[&](LogoDialog& d) {
         note(d);
         // Colour 12 starts the bars at 255, 0, 0. Moving red to 191 is what changes the colour;
         // the drags of green and blue end where those bars already stand.
         drag(d, kIdColourRedBar, 191);
         drag(d, kIdColourGreenBar, 0);
         drag(d, kIdColourBlueBar, 0);
       },
       [&](LogoDialog& d) {
         note(d);  // exactly base colour 4
         // One less than 191 matches none of the base colours, so the field changes from a number
         // to a list and the list loses its selection.
         drag(d, kIdColourRedBar, 190);
       },
       [&](LogoDialog& d) {
         note(d);
         // A click on the bar's right arrow is one step.
         QScrollBar* red = bar(d, kIdColourRedBar);
         // The point lies 3 pixels from the right edge at half height, which is on the arrow. One
         // step takes red from 190 to 191, and the field goes back to 4.
         QTest::mouseClick(red, Qt::LeftButton, Qt::NoModifier, QPoint(red->width() - 3, red->height() / 2));
       },
       [&](LogoDialog& d) {
         note(d);
         // A click on item 9 of the list (third column, second row).
         auto* list = static_cast<QListWidget*>(d.View()->Control(kIdChooserList));
         // The click goes to the viewport, where the items are drawn; the rectangle of an item is
         // given in the viewport's coordinates.
         QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(9)).center());
       },
       [&](LogoDialog& d) {
         note(d);
         // The beep count runs on for the whole process, so only the difference across the typing
         // means anything.
         const int before = platform::SystemBeepCount();
         TypeInto(d, kIdChooserField, "[300");
         beeps = platform::SystemBeepCount() - before;
         EXPECT_EQ(Text(d, kIdChooserField), "[30") << "the 0 that makes 300 is refused";
         // This text is acceptable but not complete, so it can be typed but Return does not close
         // the dialog on it.
         TypeInto(d, kIdChooserField, "[1 2 3");
         PressKey(d, Qt::Key_Return);
       },
       [&](LogoDialog& d) {
         EXPECT_EQ(Text(d, kIdChooserField), "[1 2 3") << "an incomplete list does not close";
         // The blank before the closing bracket is allowed, and the result at the end still holds
         // it: the text is handed over as typed.
         TypeInto(d, kIdChooserField, "[1 2 3 ]");
         PressKey(d, Qt::Key_Return);
       }},
      "12");
  // The entries are read by index below, so a wrong count has to stop the test here.
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0], "12");
  EXPECT_EQ(selections[0], 12);
  EXPECT_EQ(bars[0], (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(fields[1], "4");
  EXPECT_EQ(selections[1], 4);
  EXPECT_EQ(fields[2], "[190 0 0]");
  // A selection of -1 means that no item of the list is selected.
  EXPECT_EQ(selections[2], -1);
  EXPECT_EQ(fields[3], "4") << "one step back to 191";
  EXPECT_EQ(bars[3], (std::array<int, 3>{191, 0, 0}));
  EXPECT_EQ(fields[4], "9");
  EXPECT_EQ(bars[4], (std::array<int, 3>{0, 0, 255}));
  EXPECT_GE(beeps, 1);
  EXPECT_EQ(out.end, kChooserDoIt);
  EXPECT_EQ(out.text, "[1 2 3 ]");
}

TEST_F(ChoosersTest, ListChoosersFilterTheirFieldsAndEndOnADoubleClick) {
  int beeps = 0;
  // From an editor, where Do it is disabled, a double click still ends with Do it.
  const Outcome style = Choose(kCodeSetPattern, EditorFlags(), {[&](LogoDialog& d) {
                                 const int before = platform::SystemBeepCount();
                                 // The 0 is taken and the 4 after it is refused, since a number
                                 // may not begin with a zero. That makes exactly one beep and
                                 // leaves "0" in the field.
                                 TypeInto(d, kIdChooserField, "04");
                                 beeps = platform::SystemBeepCount() - before;
                                 EXPECT_EQ(Text(d, kIdChooserField), "0");
                               },
                               [&](LogoDialog& d) {
                                 auto* list = static_cast<QListWidget*>(d.View()->Control(kIdChooserList));
                                 const QPoint at = list->visualItemRect(list->item(3)).center();
                                 // A user's double click begins with a single one, so an ordinary
                                 // click comes first and the double click follows at the same
                                 // place.
                                 QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                                 QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                               }});
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(style.end, kChooserDoIt);
  EXPECT_EQ(style.text, "3");

  // A width not in the list leaves it without a selection; the preview shows it.
  int selection = 0;
  int dark = 0;
  const Outcome width = Choose(kCodeSetPenWidth, TextWindowFlags(),
                               {[&](LogoDialog& d) {
                                  // With no told turtle the width starts at 1, the first entry of
                                  // the list.
                                  EXPECT_EQ(d.View()->Selection(kIdChooserList), 0) << "width 1 of the stand-in turtle";
                                  TypeInto(d, kIdChooserField, "4");
                                },
                                [&](LogoDialog& d) {
                                  selection = d.View()->Selection(kIdChooserList);
                                  const QImage preview = d.View()->Control(kIdPenWidthPreview)->grab().toImage();
                                  // The line in the preview stands upright, so the middle row of
                                  // pixels cuts across it and the dark pixels there count its
                                  // width: 4 for a width of 4.
                                  const int y = preview.height() / 2;
                                  // The first and last columns are left out so that a frame is not
                                  // counted. A pixel counts as dark when its grey value is below
                                  // 64.
                                  for (int x = 1; x < preview.width() - 1; ++x) dark += qGray(preview.pixel(x, y)) < 64;
                                  ClickControl(d, kChooserInsertButton);
                                }});
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(dark, 4);
  EXPECT_EQ(width.end, kChooserInsert);
  EXPECT_EQ(width.text, "4");

  // A pasted 16 passes no keystroke filter, but the 16-colour chooser's closing refuses it.
  int stillOpen = 0;
  const Outcome colour = Choose(kCodeSetShapeColour, TextWindowFlags(),
                                {[&](LogoDialog& d) {
                                   QApplication::clipboard()->setText(QStringLiteral("16"));
                                   d.View()->FocusControl(kIdChooserField);
                                   // Pasting puts the text in without keystrokes, so 16 gets into
                                   // a field that would refuse it while being typed.
                                   static_cast<QLineEdit*>(d.View()->Control(kIdChooserField))->paste();
                                   PressKey(d, Qt::Key_Return);
                                 },
                                 [&](LogoDialog& d) {
                                   // This step runs only if the dialog is still open after Return,
                                   // so its count shows that the closing was refused.
                                   ++stillOpen;
                                   EXPECT_EQ(Text(d, kIdChooserField), "16");
                                   PressKey(d, Qt::Key_Escape);
                                 }});
  EXPECT_EQ(stillOpen, 1);
  EXPECT_EQ(colour.end, kChooserCancel);
}

TEST_F(ChoosersTest, TheWaveChooserGivesTheFileShortAgainstTheWaveFolder) {
  ScratchFolder scratch;
  // The file holds just the four letters, which is enough for it to be listed and chosen.
  scratch.MakeFile("ding.wav", "RIFF");
  scratch.MakeFolder("more");
  scratch.MakeFile("more/bell.wav", "RIFF");
  // The wave folder is global as well. It is swapped for the scratch folder so that names chosen
  // there come out short, and it is put back at the end.
  const ByteString waves = Folders.WaveFolder;
  Folders.WaveFolder = DosName(scratch.path());
  int beeps = 0;
  std::string play;
  const Outcome ding = Choose(kCodePlayWave, EditorFlags(),
                              {[&](LogoDialog& d) {
                                 play = Text(d, kIdWavePlay);
                                 TypeInto(d, kIdFileName, "ding");
                                 // The play button must leave the dialog open: the steps after
                                 // this one need it still there.
                                 ClickControl(d, kIdWavePlay);  // heard before it is chosen; the dialog stays
                               },
                               [&](LogoDialog& d) {
                                 // The variable first holds the count before the missing file is
                                 // tried, and the next step turns it into the difference. Beeps
                                 // from playing the file are thus left out.
                                 beeps = platform::SystemBeepCount();
                                 // Return on a file that does not exist keeps the dialog open, so
                                 // the next step can type another name into it.
                                 TypeAndEnter(kIdFileName, "nosuch")(d);  // the file must exist
                               },
                               [&](LogoDialog& d) {
                                 beeps = platform::SystemBeepCount() - beeps;
                                 TypeAndEnter(kIdFileName, "ding")(d);
                               }});
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(play, "Klausyti");
  EXPECT_EQ(ding.end, kChooserInsert);
  EXPECT_EQ(ding.text, "\"ding");
  // The name typed has one backslash. The file is in a folder below the wave folder, so the short
  // name keeps that folder, and its backslash is doubled in the Logo word.
  const Outcome bell = Choose(kCodePlayWave, PrimitiveFlags(), {TypeAndEnter(kIdFileName, "more\\bell")});
  EXPECT_EQ(bell.end, kChooserDoIt);
  EXPECT_EQ(bell.text, "\"more\\\\bell");
  // Playing the file from the dialog and choosing a missing one left no Logo error behind.
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  Folders.WaveFolder = waves;
}

TEST_F(ChoosersTest, TheFontChooserGivesFaceSizeStyleAndOptions) {
  std::string opened;
  // Entries are picked by the text they show. If a face is not installed, nothing is selected and
  // the comparison of the text fails, so the machine running this needs Liberation Serif and
  // DejaVu Sans.
  const auto pick = [](LogoDialog& d, int id, const char* text) {
    platform::DialogView* v = d.View();
    for (int i = 0; i < v->ItemCount(id); ++i) {
      if (ToUtf8(v->ItemText(id, i)) == text) v->SetSelection(id, i);
    }
  };
  const Outcome chosen = Choose(kCodeSetTtext, PrimitiveFlags(), {[&](LogoDialog& d) {
                                  opened = d.TemplateName();
                                  pick(d, platform::kFontFaceList, "Liberation Serif");
                                  pick(d, platform::kFontStyleList, "Paryškintas");
                                  pick(d, platform::kFontSizeList, "14");
                                  ClickControl(d, kIdFontOpaque);
                                  PressKey(d, Qt::Key_Return);
                                }});
  EXPECT_EQ(opened, "CHFONT");
  EXPECT_EQ(chosen.end, kChooserDoIt);
  // The numbers are the size, the weight, the italic flag and the two options: 14 points, 700 for
  // the bold style, not italic, and the first option on for the opaque box.
  EXPECT_EQ(chosen.text, "[Liberation Serif] [14 700 0 1 0]");
  // From an editor Insert is the default; without a face nothing closes.
  int defaultId = 0;
  const Outcome inserted = Choose(kCodeSetTtext, EditorFlags(), {[&](LogoDialog& d) {
                                    opened = d.TemplateName();
                                    defaultId = d.View()->DefaultId();
                                    pick(d, platform::kFontFaceList, "DejaVu Sans");
                                    pick(d, platform::kFontStyleList, "Pasviręs");
                                    pick(d, platform::kFontSizeList, "8");
                                    PressKey(d, Qt::Key_Return);
                                  }});
  // The editor gets a different template from the other callers, with Insert as its default
  // button, so the dialog cannot be told by one name alone.
  EXPECT_EQ(opened, "CHFONTW");
  EXPECT_EQ(defaultId, kIdFontInsert);
  EXPECT_EQ(inserted.end, kChooserInsert);
  // The slanted style keeps the weight at 400 and sets the italic flag instead.
  EXPECT_EQ(inserted.text, "[DejaVu Sans] [8 400 1 0 0]");
}

// Every face's name shows whole in its list, and at 20 points the sample of every face in
// every style stands inside its frame: the frame's first and last inner columns stay white.
TEST_F(ChoosersTest, TheFontChoosersFaceNamesAndItsSampleAtTwentyPointsFit) {
  // The row is scrolled into view first, because a click outside the visible part of the list
  // would not reach it.
  const auto click = [](LogoDialog& d, int id, int row) {
    auto* list = static_cast<QListWidget*>(d.View()->Control(id));
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    // The dialog takes the list's notice from the queue and draws the sample anew.
    platform::pump(platform::PumpWait::kNoWait);
    // The check makes sure that the click landed on the row meant; otherwise the sample would be
    // judged under the name of another face. It leaves the lambda, not the test.
    ASSERT_EQ(d.View()->Selection(id), row);
  };
  // Failures are collected by name and compared with an empty list at the end, so one run reports
  // every face that does not fit.
  std::vector<std::string> cutNames, cutSamples;
  int faces = 0;
  Choose(kCodeSetTtext, PrimitiveFlags(), {[&](LogoDialog& d) {
           platform::DialogView* v = d.View();
           auto* names = static_cast<QListWidget*>(v->Control(platform::kFontFaceList));
           // The item view keeps this space free on both sides of the text: the style's focus
           // margin and one pixel, taken twice.
           const int margin = 2 * (names->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, names) + 1);
           faces = names->count();
           for (int i = 0; i < names->count(); ++i) {
             if (names->fontMetrics().horizontalAdvance(names->item(i)->text()) + margin > names->viewport()->width())
               cutNames.push_back(names->item(i)->text().toStdString());
           }
           // The size is set once before the loops and stays while the faces and styles change.
           for (int i = 0; i < v->ItemCount(platform::kFontSizeList); ++i) {
             if (ToUtf8(v->ItemText(platform::kFontSizeList, i)) == "20") click(d, platform::kFontSizeList, i);
           }
           for (int face = 0; face < faces; ++face) {
             click(d, platform::kFontFaceList, face);
             for (int style = 0; style < 4; ++style) {
               click(d, platform::kFontStyleList, style);
               // The picture is taken from the control as drawn and put into a 32-bit format for
               // reading its pixels.
               const QImage sample = v->Control(kIdFontSample)->grab().toImage().convertToFormat(QImage::Format_RGB32);
               bool inked = false, atTheEdge = false;
               // The loops skip the outermost pixels on all four sides, where the frame is drawn,
               // so its lines are not taken for ink.
               for (int y = 1; y + 1 < sample.height(); ++y) {
                 for (int x = 1; x + 1 < sample.width(); ++x) {
                   if (qGray(sample.pixel(x, y)) >= 128) continue;
                   inked = true;
                   // With the frame at 0 and width - 1, the inner columns run from 1 to width - 2.
                   // Ink in either of these two means that the sample touches the frame and may be
                   // cut.
                   if (x == 1 || x + 2 == sample.width()) atTheEdge = true;
                 }
               }
               // A sample without ink counts as a failure too, or a face that draws nothing would
               // pass as fitting.
               if (!inked || atTheEdge)
                 cutSamples.push_back(names->item(face)->text().toStdString() + " " + std::to_string(style));
             }
           }
           PressKey(d, Qt::Key_Escape);
         }});
  // Without this check an empty face list would run no loop and the two comparisons below would
  // pass for nothing.
  EXPECT_GT(faces, 3);
  EXPECT_EQ(cutNames, std::vector<std::string>{});
  EXPECT_EQ(cutSamples, std::vector<std::string>{});
}

TEST_F(ChoosersTest, TheTextColourChooserKeepsItsNumberAndListsInStep) {
  // RunTextColourChooser is called directly here and takes no flags, so the buttons it may offer
  // are set by hand.
  ChooserButtons.ChooserDoItAllowed = true;
  ChooserButtons.ChooserInsertAllowed = true;
  ByteString text;
  std::vector<int> selections;
  QRgb sample = 0;
  int stillOpen = 0;
  int end = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     // The number is the background times 16 plus the foreground: 31 is 1 x 16 +
                     // 15, so the foreground list shows 15 and the background list 1.
                     EXPECT_EQ(Text(d, kIdTextColourNumber), "31");
                     selections = {d.View()->Selection(kIdTextColourForegroundList), d.View()->Selection(kIdTextColourBackgroundList)};
                     // The pixel at 3, 3 is near the corner, clear of the frame and of the
                     // sample's letters, so it shows the background colour.
                     sample = d.View()->Control(kIdTextColourSample)->grab().toImage().pixel(3, 3);
                     // A click on white (15) among the backgrounds: 15 x 16 + 15.
                     auto* list = static_cast<QListWidget*>(d.View()->Control(kIdTextColourBackgroundList));
                     // The foreground stays 15, so the click on background 15 must change the
                     // number alone, to 255.
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                       list->visualItemRect(list->item(15)).center());
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Text(d, kIdTextColourNumber), "255");
                     TypeInto(d, kIdTextColourNumber, "07");  // refused at the 7
                     EXPECT_EQ(Text(d, kIdTextColourNumber), "0");
                     d.View()->FocusControl(kIdTextColourNumber);  // the text selected, as after Tab
                     // With the text selected, one Backspace empties the field, and the next step
                     // checks that both colour fields are emptied with it.
                     PressKey(d, Qt::Key_Backspace);
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Text(d, kIdTextColourForeground), "");
                     EXPECT_EQ(Text(d, kIdTextColourBackground), "");
                     // Insert on an empty number must not close the dialog; the next step would
                     // otherwise have none to work on.
                     ClickControl(d, kChooserInsertButton);
                   },
                   [&](LogoDialog& d) {
                     ++stillOpen;
                     // 30 splits into 1 x 16 + 14, so the foreground becomes 14 and the background
                     // stays 1.
                     TypeInto(d, kIdTextColourNumber, "30");
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Text(d, kIdTextColourForeground), "14");
                     EXPECT_EQ(Text(d, kIdTextColourBackground), "1");
                     ClickControl(d, kChooserInsertButton);
                   }},
                  [&] { end = RunTextColourChooser(main_, &text, kCodeSetTc, 31); });
  EXPECT_EQ(selections, (std::vector<int>{15, 1}));
  // The mask takes off the alpha byte, which the picture's pixels carry as well.
  EXPECT_EQ(sample & 0xFFFFFF, 0x0000BFu) << "dark blue behind the sample";
  EXPECT_EQ(stillOpen, 1);
  EXPECT_EQ(end, kChooserInsert);
  EXPECT_EQ(ToUtf8(text), "30");
}

TEST_F(ChoosersTest, TheUniversalChooserQuotesByKindAndRefusesWhatDoesNotRead) {
  int focusAfter = 0;
  std::string caption, label;
  const Outcome print = Choose(kCodePrint, PrimitiveFlags(),
                               {[&](LogoDialog& d) {
                                  caption = ToUtf8(d.View()->Caption());
                                  label = Text(d, 201);
                                  // For print, which has one input here, the second field is
                                  // hidden. isVisibleTo asks about the control itself and does not
                                  // depend on whether the dialog is on the screen.
                                  EXPECT_FALSE(d.View()->Control(204)->isVisibleTo(d.View()));
                                  // The outer bracket is not closed, so the text would not read as
                                  // Logo. Return leaves the dialog open with the text as typed.
                                  TypeInto(d, 202, "[a [b]");
                                  PressKey(d, Qt::Key_Return);
                                },
                                [&](LogoDialog& d) {
                                  EXPECT_EQ(Text(d, 202), "[a [b]");
                                  TypeAndEnter(202, "a b")(d);
                                }});
  EXPECT_EQ(caption, "Print");
  EXPECT_EQ(label, "Reikšmė");
  EXPECT_EQ(print.end, kChooserDoIt);
  // The blank in second place does not make it a list, so "a b" becomes one word with an escaped
  // blank.
  EXPECT_EQ(print.text, "\"a\\ b");

  // A procedure of two inputs: the labels are their names; the empty second field takes
  // the focus.
  Define("two", "[[a b] [print :a]]");
  // Code 0 means that no primitive is asked for; the procedure is found by the name in the text,
  // and the finished inputs then replace that name.
  const Outcome two = Choose(0, PrimitiveFlags(),
                             {[&](LogoDialog& d) {
                                EXPECT_EQ(Text(d, 201), "a");
                                EXPECT_EQ(Text(d, 203), "b");
                                // Return with the second field still empty does not close the
                                // dialog but moves the focus there, as the next step checks.
                                TypeAndEnter(202, "x")(d);
                              },
                              [&](LogoDialog& d) {
                                focusAfter = d.View()->focusWidget() == d.View()->Control(204) ? 204 : 0;
                                TypeAndEnter(204, "hello world")(d);
                              }},
                             nullptr, "two");
  EXPECT_EQ(focusAfter, 204);
  // Each field is quoted by itself and the two results are joined by a blank: x becomes a quoted
  // word and "hello world" a list.
  EXPECT_EQ(two.text, "\"x [hello world]");

  // Three inputs: nothing opens; from the text window it ends quietly as Insert.
  Define("three", "[[a b c] [print :a]]");
  // There are no steps, because no dialog is expected for three inputs.
  const Outcome three = Choose(0, TextWindowFlags(), {}, nullptr, "three");
  EXPECT_TRUE(three.chosen);
  EXPECT_EQ(three.end, kChooserInsert);
  EXPECT_EQ(three.text, "");
  // From the chooser primitive it is the error of no chooser.
  Run("[chooser \"three]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoChooser);
  ClearError();
}

TEST_F(ChoosersTest, TheCommandChooserGivesANameOrAWholeInstruction) {
  std::string doItText;
  // From an editor, on a word that names nothing: the command list; Do it reads
  // "Inputs..." and chooses forward's input in the universal chooser.
  const Outcome out = Choose(0, EditorFlags(),
                             {[&](LogoDialog& d) {
                                EXPECT_EQ(d.TemplateName(), "CHCOMMAND");
                                doItText = Text(d, kChooserDoItButton);
                                platform::DialogView* v = d.View();
                                for (int i = 0; i < v->ItemCount(kIdCommandList); ++i) {
                                  // The selection is made by the text shown, so it does not depend
                                  // on where forward stands in the list.
                                  if (ToUtf8(v->ItemText(kIdCommandList, i)) == "forward") v->SetSelection(kIdCommandList, i);
                                }
                                ClickControl(d, kChooserDoItButton);
                              },
                              [&](LogoDialog& d) {
                                // Do it with forward selected opens the universal chooser for its
                                // input, so the second step meets a different dialog.
                                EXPECT_EQ(d.TemplateName(), "CH_UNIVERSAL");
                                TypeAndEnter(202, "10")(d);
                              }},
                             nullptr, "nosuch");
  EXPECT_EQ(doItText, "Duomenys...");
  // Though Do it was pressed in the command chooser, the whole thing ends as Insert, since the
  // caller is an editor.
  EXPECT_EQ(out.end, kChooserInsert);
  EXPECT_EQ(out.text, "forward 10");
  // Insert gives the chosen name; the list is the one set.
  Ok("[setlogo [picker [rt fd]]]");
  std::vector<std::string> names;
  const Outcome named = Choose(0, EditorFlags(), {[&](LogoDialog& d) {
                                 for (int i = 0; i < d.View()->ItemCount(kIdCommandList); ++i)
                                   names.push_back(ToUtf8(d.View()->ItemText(kIdCommandList, i)));
                                 // Nothing is selected in this step, so the name that comes back
                                 // shows that the first entry is selected when the dialog opens.
                                 ClickControl(d, kChooserInsertButton);
                               }},
                               nullptr, "nosuch");
  EXPECT_EQ(names, (std::vector<std::string>{"forward", "right"}));
  EXPECT_EQ(named.text, "forward");
  // The list is set to empty so that these two names do not stay behind.
  Ok("[setlogo [picker []]]");
}

TEST_F(ChoosersTest, ThePopupMenuRunsThePickedChooserWithInsertOnly) {
  // Must be called before the menu opens. The menu runs its own event loop and does not return
  // until it is closed, so the timer set here is what gets to act inside it.
  const auto pick = [](const char* label) {
    QTimer::singleShot(0, [label] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // A missing menu ends the lambda alone, since an ASSERT returns from the function it stands
      // in.
      ASSERT_NE(menu, nullptr);
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->text() == QString::fromUtf8(label)) chosen = a;
      }
      // When no entry has this label the menu is closed, which is also how the test below plays a
      // user who dismisses it.
      if (chosen == nullptr) {
        menu->close();
        return;
      }
      // The entry is made the active one first, because Return triggers whichever entry is active.
      menu->setActiveAction(chosen);
      QTest::keyClick(menu, Qt::Key_Return);
    });
  };
  ByteString text = ByteString::Ascii("old");
  bool chosen = false;
  std::string opened;
  pick("Pieštuko storis");
  WithDialogSteps({[&](LogoDialog& d) {
                    opened = d.TemplateName();
                    // Do it is disabled in a chooser reached from the menu, so Return there ends
                    // through Insert.
                    EXPECT_FALSE(d.View()->ControlEnabled(kChooserDoItButton));
                    TypeAndEnter(kIdChooserField, "7")(d);
                  }},
                  [&] { chosen = RunChooserMenu(main_, &text, false); });
  EXPECT_EQ(opened, "CHPENWIDTH");
  EXPECT_TRUE(chosen);
  // The old text is replaced by the value and not added to.
  EXPECT_EQ(ToUtf8(text), "7");
  // Dismissed: nothing opens, and it counts as cancelled.
  pick("nothing of that name");
  // The text still holds "7" from the chooser before, so finding it empty afterwards shows that
  // dismissing the menu clears it.
  chosen = RunChooserMenu(main_, &text, true);
  EXPECT_FALSE(chosen);
  EXPECT_EQ(ToUtf8(text), "");
  // The restricted menu leaves out the screen pickers.
  EXPECT_EQ(ChooserMenuEntries(true).size(), 9u);
  EXPECT_EQ(ChooserMenuEntries(false).size(), 14u);
}

}  // namespace
}  // namespace tav::testing
