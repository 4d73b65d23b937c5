// The program's dialogs driven as a user drives them: the message boxes, the questions,
// the page size, the input box, the error dialogs, the history and the about box.

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../platform/scratch_folder.h"
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/values.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/dialog_services.h"
#include "core/services/input_dialogs.h"
#include "core/texts/numbered_texts.h"
#include "dialog_driver.h"
#include "frame/about_box.h"
#include "frame/dialog_control_ids.h"
#include "frame/error_dialog.h"
#include "frame/history_dialog.h"
#include "frame/input_box_dialog.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/recent_lines.h"
#include "frame/standard_dialogs.h"
#include "frame_fixture.h"
#include "platform/beep.h"
#include "platform/host_path.h"
#include "platform/metrics.h"
#include "platform/system_fonts.h"

namespace tav::testing {
namespace {

// What a dialog showed: its caption and every text control, by number.
struct Seen {
  // Filled by Look while the dialog is open and read by the test after it has closed, which is why
  // it holds copies of the texts and not the controls.
  ByteString caption;
  std::map<int, ByteString> texts;
  std::string templateName;
};

// Makes a step that only reads. It does not end the dialog, so it is joined by Then to a step that
// does. The Seen object must live until the dialog has run.
DialogStep Look(Seen* seen) {
  return [seen](LogoDialog& d) {
    seen->caption = d.View()->Caption();
    seen->templateName = d.View()->Template().name;
    for (const auto& c : d.View()->Template().controls) {
      // Unnumbered controls share one number and would overwrite each other in the map, so they
      // are skipped.
      if (c.id != platform::kUnnumbered) seen->texts[c.id] = d.View()->ControlText(c.id);
    }
  };
}

// Acts, then lets the same wait go on to the next step.
DialogStep Then(DialogStep first, DialogStep second) {
  // Both steps are captured by copy, since the parameters are gone when the joined step runs.
  return [=](LogoDialog& d) {
    first(d);
    second(d);
  };
}

class Dialogs : public FrameTest {};

// A top window that notes the commands it is sent and does nothing else with them, so a test can
// see what a dialog asked of it.
class RecordingWindow : public LogoTopWindow {
 public:
  // The plain widget gives the window something that can be shown.
  explicit RecordingWindow(LogoWindow* parent) : LogoTopWindow(parent) { SetWidget(new QWidget); }
  std::vector<int> commands;

 protected:
  void OnCommand(int id) override { commands.push_back(id); }
};


// ---- Message boxes ------------------------------------------------------------------------

struct BoxCase {
  const char* name;
  // The three message box functions share this signature: parent, text and caption.
  int (*run)(LogoWindow*, const ByteString&, const ByteString&);
  DialogStep step;
  // The number of the button that the box must return.
  int answer;
};

// The boxes return the number of the pressed button: 6 for Yes, 7 for No, 1 for the notice's
// button. Escape and closing the window give 2 in each of them, also in the yes/no box, where no
// Cancel button is to be seen.
TEST_F(Dialogs, MessageBoxesAnswerTheirButtonsAndEscape) {
  const std::vector<BoxCase> cases = {
      {"yes/no Yes", AskYesNo, Click(6), 6},
      {"yes/no No", AskYesNo, Click(7), 7},
      {"yes/no Enter is Yes", AskYesNo, Keys(Qt::Key_Return), 6},
      {"yes/no Escape", AskYesNo, Keys(Qt::Key_Escape), 2},
      {"yes/no Close", AskYesNo, Keys(Qt::Key_F4, Qt::AltModifier), 2},
      {"yes/no/cancel No", AskYesNoCancel, Click(7), 7},
      {"yes/no/cancel Cancel", AskYesNoCancel, Click(2), 2},
      {"yes/no/cancel Escape", AskYesNoCancel, Keys(Qt::Key_Escape), 2},
      {"notice button", ShowNotice, Click(1), 1},
      {"notice Escape", ShowNotice, Keys(Qt::Key_Escape), 2},
  };
  for (const BoxCase& c : cases) {
    int answer = 0;
    // Each case gets a script of its single step. A box that did not close on it would end with
    // kStuck, which matches none of the expected answers.
    WithDialogSteps({c.step}, [&] { answer = c.run(nullptr, Bytes("Ar tęsti?"), Bytes("Klausimas")); });
    EXPECT_EQ(answer, c.answer) << c.name;
  }
}

TEST_F(Dialogs, MessageBoxesShowTheirTextsAndLockTheOtherWindows) {
  // A second window under the main one is needed to see the lock, because the box's parent stays
  // enabled.
  auto* other = new RecordingWindow(main_);
  other->Widget()->show();
  Seen seen;
  WithDialogSteps({Then(Look(&seen), [&](LogoDialog& d) {
                    EXPECT_FALSE(other->IsEnabled());
                    EXPECT_TRUE(main_->IsEnabled());  // the box's parent
                    // Control 2 is in the YESNO template but hidden, in keeping with Escape
                    // answering 2 there.
                    EXPECT_FALSE(d.View()->Control(2)->isVisibleTo(d.View()));
                    d.EndDialog(kIdCancel);
                  })},
                  [&] { AskYesNo(nullptr, Bytes("Ištrinti viską?"), Bytes("Įspėjimas")); });
  EXPECT_EQ(seen.templateName, "YESNO");
  EXPECT_EQ(seen.caption, Bytes("Įspėjimas"));
  EXPECT_EQ(seen.texts[101], Bytes("Ištrinti viską?"));
  EXPECT_EQ(seen.texts[6], Bytes("Taip"));
  EXPECT_EQ(seen.texts[7], Bytes("Ne"));
  EXPECT_TRUE(other->IsEnabled());
  // Deleted before the fixture takes down the main window, which is its parent.
  delete other;
}

TEST_F(Dialogs, AFileNameInAQuestionIsDataNeverAFormat) {
  // The name goes in for %s as it is: its own "%s%d" is not read again as a format, while the "%%"
  // of the text becomes a single "%".
  EXPECT_EQ(FormatWithName(Bytes("Byla %s jau yra, 100%% tikra."), Bytes("a%s%d.lgo")),
            Bytes("Byla a%s%d.lgo jau yra, 100% tikra."));
  // A long result is cut: a name of 400 characters comes out as 301.
  EXPECT_EQ(FormatWithName(Bytes("%s"), ByteString(std::string(400, 'x'))).size(), 301u);
}

TEST_F(Dialogs, ConfirmOverwriteAsksOnlyAboutAFileThatExists) {
  ScratchFolder scratch;
  const ByteString missing = DosName(scratch / "nera.lgo");
  const ByteString present = DosName(scratch.MakeFile("yra.lgo", "x"));
  bool answer = false;
  // The empty script says that no dialog is expected, as a missing file is accepted without a
  // question.
  WithDialogSteps({}, [&] { answer = ConfirmOverwrite(main_, missing); });
  EXPECT_TRUE(answer);
  Seen seen;
  WithDialogSteps({Then(Look(&seen), Click(6))}, [&] { answer = ConfirmOverwrite(main_, present); });
  EXPECT_TRUE(answer);
  EXPECT_NE(seen.texts[101].view().find("yra.lgo"), std::string::npos);
  EXPECT_EQ(seen.caption, ProgramTexts().Text(439));
  // Escape counts as a refusal, just like No would: the file may not be overwritten.
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { answer = ConfirmOverwrite(main_, present); });
  EXPECT_FALSE(answer);
  // A picture goes into a project file only when the file exists.
  ErrorState.ErrorCode = 0;
  // The rule is the reverse of the one for a plain file: a missing project is refused with an
  // error and no question, and an existing one is asked about.
  WithDialogSteps({}, [&] { answer = ConfirmAddToProject(main_, Bytes("#") + missing); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  ErrorState.ErrorCode = 0;
  WithDialogSteps({Click(6)}, [&] { answer = ConfirmAddToProject(main_, Bytes("#") + present); });
  EXPECT_TRUE(answer);
}

// ---- Questions and the page size -----------------------------------------------------------

TEST_F(Dialogs, TheChoiceQuestionTakesItsRadioButtonsByMouseOrArrows) {
  ByteString answer = Bytes("x");
  // Starts at a value that is neither of the two results, so the first check shows that the dialog
  // wrote to it.
  uint8_t choice = 9;
  // The answer and the choice are shared by the runs below, so each run starts from what the last
  // one left.
  auto run = [&](std::vector<DialogStep> steps) {
    return RunDialog(new QuestionChoiceDialog(main_, Bytes("Naujas"), Bytes("Vardas:"), &answer, 64, &choice),
                     std::move(steps));
  };
  EXPECT_EQ(run({Keys(Qt::Key_Return)}), kIdOk);
  // The first button is chosen when the dialog opens and gives 1; the second gives 0.
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(run({Then(Click(kIdQuestionSecondChoice), Keys(Qt::Key_Return))}), kIdOk);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(run({[](LogoDialog& d) {
              // The arrow key goes to the widget with the focus, so the first radio button must
              // have it for Down to move the mark to the second.
              d.View()->FocusControl(kIdQuestionFirstChoice);
              PressKey(d, Qt::Key_Down);
              EXPECT_TRUE(d.View()->IsChecked(kIdQuestionSecondChoice));
              EXPECT_FALSE(d.View()->IsChecked(kIdQuestionFirstChoice));
              PressKey(d, Qt::Key_Return);
            }}),
            kIdOk);
  EXPECT_EQ(choice, 0);
  Seen seen;
  run({Then(Look(&seen), Keys(Qt::Key_Escape))});
  EXPECT_EQ(seen.texts[106], Bytes("Pradinė reikšmė:"));
  EXPECT_EQ(seen.texts[103], Bytes("Tuščias žodis"));
}

// The sides and lines are kept as text because they are typed into the fields, including values
// that are not numbers.
struct PageCase {
  const char* width;
  const char* height;
  const char* lines;
  bool accepted;
};

// Tries both ends of the range and the values next to them: 8 and 2048 pass, 7 and 2049 do not.
// Letters and a negative line count are refused, while spaces around a number are allowed.
TEST_F(Dialogs, PageSizeTakesSidesFrom8To2048AndNumbersOnly) {
  const std::vector<PageCase> cases = {
      {"8", "2048", "10", true},   {"7", "100", "6", false},   {"100", "2049", "6", false},
      {"abc", "100", "6", false},  {"100", "100", "-1", false},  {" 640 ", "480", "6", true},
  };
  for (const PageCase& c : cases) {
    PageSizeRecord record{300, 200, 6, 1, 0, Bytes("? ")};
    const int beeps = platform::SystemBeepCount();
    // The second step runs only if Return was refused and the dialog still waits. Its Escape then
    // turns the result into kIdCancel; an accepted dialog is closed before that step is reached.
    int code = RunDialog(new PageSizeDialog(main_, &record, 640, 480),
                         {[&](LogoDialog& d) {
                            TypeInto(d, 102, c.width);
                            TypeInto(d, 104, c.height);
                            TypeInto(d, 108, c.lines);
                            PressKey(d, Qt::Key_Return);
                          },
                          Keys(Qt::Key_Escape)});
    EXPECT_EQ(code, c.accepted ? kIdOk : kIdCancel) << c.width << " " << c.height;
    // A refusal must beep and an accepted page must not, so the two sides are compared as truth
    // values.
    EXPECT_EQ(platform::SystemBeepCount() > beeps, !c.accepted) << c.width << " " << c.height;
    if (!c.accepted) {
      EXPECT_EQ(record.width, 300);  // a refused dialog changed nothing
    }
  }
}

TEST_F(Dialogs, PageSizeDefaultsAndItsPromptOf16Characters) {
  // The lines, the centring, the scroll bars and the prompt all differ from the defaults, so each
  // check after the run shows a value that the Defaults button changed or the typing replaced.
  PageSizeRecord record{300, 200, 12, 0, 1, Bytes("> ")};
  Seen seen;
  int code = RunDialog(new PageSizeDialog(main_, &record, 640, 480),
                       {Then(Look(&seen), Click(kIdPageDefaults)), [](LogoDialog& d) {
                          // The button changes the fields at once, before OK; the record is
                          // written when the dialog is accepted.
                          EXPECT_EQ(d.ItemText(kIdPageLines), Bytes("6"));
                          EXPECT_EQ(d.ItemText(kIdPagePrompt), Bytes("? "));
                          TypeInto(d, 113, "abcdefghijklmnopqrst");
                          PressKey(d, Qt::Key_Return);
                        }});
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(seen.caption, Bytes("Lapo dydis"));
  EXPECT_EQ(seen.texts[102], Bytes("300"));
  // The default size is the 640 by 480 handed to the constructor, not the 300 by 200 of the
  // record.
  EXPECT_EQ(record.width, 640);
  EXPECT_EQ(record.height, 480);
  EXPECT_EQ(record.lines, 6);
  EXPECT_EQ(record.centre, 1);
  EXPECT_EQ(record.scrollBars, 0);
  // 20 letters were typed and the first 16 are kept, "a" to "p".
  EXPECT_EQ(record.prompt, Bytes("abcdefghijklmnop"));
}

// ---- The input box -------------------------------------------------------------------------

// The input box reads its line as Logo text, which needs the heap.
class InputBox : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The heap comes before the values that live in it. The assertion ends the set-up when the
    // heap cannot be made.
    ASSERT_TRUE(InitHeap(HeapOptions{}));
    InitValues();
  }
  void TearDown() override {
    // Taken down in the reverse order: the heap goes before the frame.
    ReleaseHeap();
    FrameTest::TearDown();
  }

  // Runs an input box from the given template with a fixed prompt and returns its end code. The
  // answer may be null for a template without an edit line, as with BOX.
  int Run(const char* templateName, ByteString caption, ByteString* answer, InputBoxLayout layout,
          std::vector<DialogStep> steps) {
    return RunDialog(new InputBoxDialog(main_, templateName, caption, Bytes("Koks tavo vardas?"), answer, 256, layout),
                     std::move(steps));
  }
};

TEST_F(InputBox, HeightZeroIsABareEditLineThatEnterAnswers) {
  using namespace platform::metrics;
  ByteString answer;
  InputBoxLayout layout;
  layout.left = 100;
  layout.top = 50;
  layout.width = 200;
  layout.height = 0;
  EXPECT_EQ(Run("INPUT", Bytes("Vardas"), &answer, layout,
                {[](LogoDialog& d) {
                   platform::DialogView* v = d.View();
                   // The box makes the field one pixel higher than the template does, so one is
                   // taken off to get the template's 20.
                   const int edit = v->ControlRect(101).height() - 1;  // the line as the template has it
                   EXPECT_EQ(edit, 20);
                   // The window's height is worked out from the line: 20 - 1, plus both frames and
                   // the caption, less 1.
                   EXPECT_EQ(v->WindowRect(), QRect(100, 50, 200, edit - 1 + 2 * kDialogFrameHeight + kCaptionHeight - 1));
                   // The field starts one pixel outside the client area at the left and the top,
                   // and its width is the window's 200 plus 2, so its border falls out of sight.
                   EXPECT_EQ(v->ControlRect(101), QRect(-1, -1, 202, edit + 1));
                   // OK is moved far to the right and not removed, and Return still answers the
                   // box through it.
                   EXPECT_GE(v->ControlRect(1).left(), 32767);
                   EXPECT_FALSE(v->Control(102)->isVisibleTo(v));
                   TypeInto(d, 101, QString::fromUtf8("Žilvinas"));
                   PressKey(d, Qt::Key_Return);
                 }}),
            kIdOk);
  EXPECT_EQ(answer, Bytes("Žilvinas"));
}

TEST_F(InputBox, NoCaptionAndNoFrameLeaveNoSystemMenu) {
  ByteString answer = Bytes("pradžia");
  InputBoxLayout layout;
  layout.height = 0;
  // An empty caption together with this style gives a dialog without a frame, and the key for the
  // system menu must then do nothing.
  layout.frameStyle = 2;
  EXPECT_EQ(Run("INPUT", ByteString(), &answer, layout,
                {[](LogoDialog& d) {
                   EXPECT_EQ(d.View()->Frame(), platform::DialogFrame::kNone);
                   EXPECT_TRUE(d.View()->windowFlags() & Qt::FramelessWindowHint);
                   PressKey(d, Qt::Key_Space, Qt::AltModifier);
                 },
                 [](LogoDialog& d) {
                   QMenu* menu = d.View()->findChild<QMenu*>();
                   // Either no menu was made or it is not showing. The check has its own step, so
                   // an opened menu would have had time to appear.
                   EXPECT_TRUE(menu == nullptr || !menu->isVisible());
                   PressKey(d, Qt::Key_Return);
                 }}),
            kIdOk);
  // Return without typing gives back the text that the field started with.
  EXPECT_EQ(answer, Bytes("pradžia"));
}

TEST_F(InputBox, ALineThatDoesNotReadIsRefused) {
  ByteString answer;
  const int beeps = platform::SystemBeepCount();
  EXPECT_EQ(Run("INPUT", Bytes("Sąrašas"), &answer, InputBoxLayout{},
                {TypeAndEnter(101, "fd 10 ]"),
                 [&](LogoDialog& d) {
                   EXPECT_GT(platform::SystemBeepCount(), beeps);
                   EXPECT_EQ(d.View()->focusWidget(), d.View()->Control(101));
                   // Reading the bad line must not leave its error behind for the interpreter to
                   // report.
                   EXPECT_EQ(ErrorState.ErrorCode, 0);
                   // The refused line is selected again by TypeInto, so the good one replaces it.
                   TypeInto(d, 101, "fd 10 [rt 90]");
                   PressKey(d, Qt::Key_Return);
                 }}),
            kIdOk);
  EXPECT_EQ(answer, Bytes("fd 10 [rt 90]"));
}

TEST_F(InputBox, ABoxOfAGivenSizeCentresOkAtTheBottomAndCutsThePromptToWholeLines) {
  InputBoxLayout layout;
  layout.left = 10;
  layout.top = 10;
  layout.width = 300;
  layout.height = 160;
  layout.background = 0x0000BF;
  // The BOX template shows a message and has no field, so there is no answer to fill.
  EXPECT_EQ(Run("BOX", Bytes("Žinutė"), nullptr, layout,
                {[](LogoDialog& d) {
                   platform::DialogView* v = d.View();
                   const int cw = v->Client()->width(), ch = v->Client()->height();
                   const QRect ok = v->ControlRect(1);
                   EXPECT_EQ(ok.left(), (cw - ok.width()) / 2);
                   // OK stands a quarter of its height above the bottom: a button 24 high starts
                   // 30 above the client's lower edge, which leaves 6 below it.
                   EXPECT_EQ(ok.top(), ch - (5 * ok.height()) / 4);
                   const int line = QFontMetrics(v->font()).height();
                   // The prompt's height is a whole number of text lines, so no line is shown cut
                   // in half.
                   EXPECT_EQ(v->ControlRect(102).height() % line, 0);
                   // The low byte of the layout's background is the blue part.
                   EXPECT_EQ(v->palette().color(QPalette::Window), QColor(0, 0, 0xBF));
                   PressKey(d, Qt::Key_Return);
                 }}),
            kIdOk);
  // Too low for three button heights: OK goes out of sight, the prompt is hidden when not
  // one line fits.
  layout.height = 60;
  Run("BOX", Bytes("Žinutė"), nullptr, layout, {[](LogoDialog& d) {
        EXPECT_GE(d.View()->ControlRect(1).left(), 32767);
        // At this height one line of the prompt still fits, so the prompt stays visible although
        // OK does not.
        EXPECT_TRUE(d.View()->Control(102)->isVisibleTo(d.View()));
        PressKey(d, Qt::Key_Escape);
      }});
}

TEST_F(InputBox, TheInterpretersInputBoxIsTheRealDialog) {
  InputBoxRequest request;
  request.caption = Bytes("Klausimas");
  request.prompt = Bytes("Kiek?");
  request.defaultAnswer = Bytes("5");
  Seen seen;
  ByteString typed;
  // Goes through the service that the interpreter calls and not through the dialog's class, so it
  // checks that the two are joined. Return accepts the default answer.
  WithDialogSteps({Then(Look(&seen), Keys(Qt::Key_Return))}, [&] { typed = CurrentInputDialogs().RunInputBox(request); });
  EXPECT_EQ(seen.templateName, "INPUT");
  EXPECT_EQ(seen.caption, Bytes("Klausimas"));
  EXPECT_EQ(typed, Bytes("5"));
}

// ---- Error dialogs -------------------------------------------------------------------------

TEST_F(Dialogs, ErrorDialogsChooseTheirTemplateAndButtons) {
  // One call of the error dialog and what it must show. The title and the second text are
  // optional, and which of them are given chooses the template.
  struct Case {
    std::optional<ByteString> title, second;
    uint8_t goTo;
    uint16_t primitive;
    const char* templateName;
    bool goToEnabled, helpEnabled;
  };
  // Both texts give ERROR, a title alone gives ERROR1, and neither gives STOP. Go-to needs
  // GoToError set and help needs a primitive, but the STOP case has GoToError set and still offers
  // no go-to.
  const std::vector<Case> cases = {
      {Bytes("Klaida"), Bytes("Antras"), 1, 151, "ERROR", true, true},
      {Bytes("Klaida"), std::nullopt, 0, 0, "ERROR1", false, false},
      {std::nullopt, std::nullopt, 1, 0, "STOP", false, false},
  };
  for (const Case& c : cases) {
    // The dialog reads these two from shared state and not from its arguments, so they are set
    // before each run.
    ErrorReport.GoToError = c.goTo;
    ErrorState.ErrorPrimitive = c.primitive;
    Seen seen;
    bool goTo = false, help = false;
    WithDialogSteps({Then(Look(&seen), [&](LogoDialog& d) {
                      goTo = d.View()->ControlEnabled(kIdErrorGoTo);
                      help = d.View()->ControlEnabled(kIdHelp);
                      PressKey(d, Qt::Key_Return);
                    })},
                    [&] { ShowErrorDialogModal(main_, c.title, Bytes("Žinia"), c.second); });
    EXPECT_EQ(seen.templateName, c.templateName);
    EXPECT_EQ(goTo, c.goToEnabled) << c.templateName;
    EXPECT_EQ(help, c.helpEnabled) << c.templateName;
    // Without a title the dialog supplies its own caption.
    EXPECT_EQ(seen.caption, c.title ? *c.title : Bytes("Sustabdyta"));
    EXPECT_EQ(seen.texts[101], Bytes("Žinia"));
    // Closing with Return clears the go-to request; it lasts only when the go-to button was
    // pressed.
    EXPECT_EQ(ErrorReport.GoToError, 0);
  }
  // Put back so that later tests do not see a primitive at fault.
  ErrorState.ErrorPrimitive = 0;
}

TEST_F(Dialogs, AnErrorDialogShowsItsLongCaptionAndMessageWhole) {
  const ByteString title = Bytes("Klaida procedūroje piešk_daugiakampį_su_šešėliais_ir_spalvomis");
  const ByteString message = Bytes("piešk_daugiakampį_su_šešėliais negali dirbti su [raudona žalia mėlyna geltona]");
  int captionRoom = 0, captionNeed = 0;
  std::vector<int> cut;
  WithDialogSteps({[&](LogoDialog& d) {
                    // The measurements are taken while the dialog is open and compared after it
                    // has closed. The caption is compared with the window's whole width, because
                    // it is drawn by the frame and not by a control.
                    captionNeed = platform::CaptionWidthFor(d.View()->windowTitle());
                    captionRoom = d.View()->WindowRect().width();
                    cut = d.View()->ClippedTexts(false);
                    PressKey(d, Qt::Key_Return);
                  }},
                  [&] { ShowErrorDialogModal(main_, title, message, Bytes("Antras")); });
  EXPECT_GE(captionRoom, captionNeed);
  EXPECT_EQ(cut, std::vector<int>{});
}

TEST_F(Dialogs, GoToErrorAsksForTheProcedureAndHelpOpensAfterTheDialog) {
  ErrorReport.GoToError = 1;
  int code = 0;
  WithDialogSteps({Click(kIdErrorGoTo)},
                  [&] { code = ShowErrorDialogModal(main_, Bytes("Klaida"), Bytes("Žinia"), std::nullopt); });
  EXPECT_EQ(code, kIdOk);
  // The button leaves the request standing for the caller to act on, so the test has to clear it
  // itself.
  EXPECT_EQ(ErrorReport.GoToError, 1);
  ErrorReport.GoToError = 0;
  // No help file is installed: help ends in its own error, shown after the first dialog,
  // whose second text says that the help file is not installed.
  ErrorState.ErrorPrimitive = kCodeForward;
  std::vector<std::string> templates;
  // The two steps meet two different dialogs: the click closes the error dialog, and the second
  // step acts on the error that help shows. Both names are ERROR, since each has a title and a
  // second text.
  WithDialogSteps({[&](LogoDialog& d) {
                     templates.push_back(d.View()->Template().name);
                     ClickControl(d, kIdHelp);
                   },
                   [&](LogoDialog& d) {
                     templates.push_back(d.View()->Template().name);
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { code = ShowErrorDialogModal(main_, Bytes("Klaida"), Bytes("Žinia"), Bytes("Antras")); });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(templates, (std::vector<std::string>{"ERROR", "ERROR"}));
  ErrorState.ErrorPrimitive = 0;
}

TEST_F(Dialogs, WithOptionError1AnErrorIsReportedInItsDialog) {
  LogoOptions.error = 1;
  Seen seen;
  std::string printed;
  // Collects whatever is written to the text window, to show that the error went to its dialog
  // alone.
  LogoTextWindow::SetWriteObserver([&](const uint8_t* text, size_t n) { printed.append(text, text + n); });
  WithDialogSteps({Then(Look(&seen), Keys(Qt::Key_Return))}, [&] {
    SetError(0x1002);
    ReportError(0, 0, 0);
  });
  // The observer refers to a local string, so it is removed before that string is gone.
  LogoTextWindow::SetWriteObserver(nullptr);
  LogoOptions.error = 0;
  EXPECT_EQ(seen.templateName, "ERROR");
  EXPECT_FALSE(seen.texts[101].empty());
  // The text that belongs to the error 0x1002 set above.
  EXPECT_EQ(seen.texts[102], Bytes("Reikia skaičiaus."));
  EXPECT_EQ(seen.caption, Bytes("Klaida"));
  EXPECT_TRUE(printed.empty());
  // Reporting the error also clears it.
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

// ---- The history ---------------------------------------------------------------------------

TEST_F(Dialogs, HistoryCopiesEverythingWhenNothingIsSelected) {
  InitRecentLines();
  AddRecentLine(Bytes("fd 100"));
  AddRecentLine(Bytes("rašyk 5"));
  QApplication::clipboard()->clear();
  EXPECT_EQ(RunDialog(new HistoryDialog(main_), {Click(kIdHistoryCopy)}), kIdOk);
  // The history keeps its lines with a carriage return and a line feed, while the text read back
  // from Qt's clipboard has line feeds only.
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("fd 100\nrašyk 5\n"));
  EXPECT_EQ(RecentLines(), Bytes("fd 100\r\nrašyk 5\r\n"));
}

TEST_F(Dialogs, HistoryDeletesForGoodOnlyWithOk) {
  InitRecentLines();
  AddRecentLine(Bytes("fd 100"));
  AddRecentLine(Bytes("rt 90"));
  // "fd 100" has six characters and the line end counts as one more, so 0 to 7 takes in the whole
  // line with its end.
  auto selectFirstLine = [](LogoDialog& d) { d.View()->SelectText(100, 0, 7); };
  // Delete changes the text in the dialog; the stored lines change when OK is pressed. Cancel
  // after the same deletion therefore leaves both lines.
  EXPECT_EQ(
      RunDialog(new HistoryDialog(main_), {Then(selectFirstLine, Then(Click(kIdHistoryDelete), Click(kIdCancel)))}),
      kIdCancel);
  EXPECT_EQ(RecentLines(), Bytes("fd 100\r\nrt 90\r\n"));
  EXPECT_EQ(RunDialog(new HistoryDialog(main_), {Then(selectFirstLine, Then(Click(kIdHistoryDelete), Click(kIdOk)))}),
            kIdOk);
  EXPECT_EQ(RecentLines(), Bytes("rt 90\r\n"));
  // Delete with nothing selected empties it all.
  EXPECT_EQ(RunDialog(new HistoryDialog(main_), {Then(Click(kIdHistoryDelete), Click(kIdOk))}), kIdOk);
  EXPECT_EQ(RecentLines(), ByteString());
}

TEST_F(Dialogs, HistoryInsertsIntoTheWindowThatOpenedIt) {
  InitRecentLines();
  AddRecentLine(Bytes("fd 100"));
  // Stands in for the window that opened the history, so the command it receives can be read
  // afterwards.
  auto* owner = new RecordingWindow(main_);
  EXPECT_EQ(RunDialog(new HistoryDialog(owner), {Click(kIdHistoryInsert)}), kIdOk);
  // Insert works through the clipboard: the lines are copied there and the owner is told to paste.
  // Both halves are checked, because the paste is of no use without the copy.
  EXPECT_EQ(owner->commands, std::vector<int>{kCmdPaste});
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("fd 100\n"));
  delete owner;
}

// ---- The about box -------------------------------------------------------------------------

TEST_F(Dialogs, TheAboutBoxShowsTheVersionThePictureAndItsInformationTexts) {
  Seen about, info;
  QSize frame;
  // Three steps for two dialogs: the first reads the about box and presses a button, the second
  // reads and closes the information box this opens, and the third finds the about box waiting
  // again and closes it with Escape.
  EXPECT_EQ(RunDialog(new AboutDialog(main_), {Then(Look(&about), [&](LogoDialog& d) {
                                                 // The size is taken before the click, while the
                                                 // about box is the dialog being driven.
                                                 frame = d.View()->ControlRect(121).size();
                                                 ClickControl(d, 110);
                                               }),
                                               Then(Look(&info), Keys(Qt::Key_Return)), Keys(Qt::Key_Escape)}),
            kIdCancel);
  EXPECT_EQ(about.templateName, "999");
  EXPECT_EQ(about.texts[102], ProgramTexts().Text(486) + GetVersionText());
  // Only the beginning is compared, so the test does not depend on how the rest of the text is put
  // together.
  EXPECT_EQ(about.texts[103].view().substr(0, 10), ProgramTexts().Text(488).view().substr(0, 10));
  EXPECT_EQ(frame, QSize(48, 40));
  EXPECT_EQ(info.templateName, "1001");
  EXPECT_EQ(info.caption, ProgramTexts().Text(565));
  EXPECT_EQ(info.texts[100].view().substr(0, 20), ProgramTexts().Text(545).view().substr(0, 20));
}

}  // namespace
}  // namespace tav::testing
