// The dialog engine: templates and bitmaps read from the program's resources, dialog units,
// and a dialog run through ExecDialog with the keyboard as users expect it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/services/message_poll.h"
#include "dialog_driver.h"
#include "frame/dialog_resources.h"
#include "frame/dialog_resources_data.h"
#include "platform/dialog_view.h"
#include "frame/standard_dialogs.h"
#include "frame_fixture.h"
#include "platform/beep.h"
#include "platform/dialog_template.h"

namespace tav::testing {
namespace {

using platform::ControlKind;

// A template's expected size in dialog units and the control numbers it must have. Numbers found
// in the template but not listed here do not fail the test.
struct TemplateCase {
  const char* name;
  int width, height;
  std::vector<int> ids;
};

TEST(DialogTemplates, TheProgramHasEveryTemplateWithItsControls) {
  const std::vector<TemplateCase> cases = {
      {"GSTS_DIALOG", 177, 114, {109, 110, 101, 102, 103, 104, 105, 106, 107, 108, 112, 113, 1, 2, 111, 132}},
      {"QUESTION", 149, 84, {102, 101, 1, 2}},
      {"QUESTIONVAR", 154, 107, {102, 101, 106, 103, 104, 1, 2}},
      {"999", 213, 186, {2, 110, 111, 102, 103, 121}},
      {"1001", 178, 128, {100, 2}},
      {"YESNO", 209, 75, {101, 6, 7, 2}},
      {"YESNOCANCEL", 209, 75, {101, 6, 7, 2}},
      {"NOTICE", 192, 67, {101, 1, 2}},
      {"INPUT", 137, 63, {102, 101, 1}},
      {"BOX", 137, 56, {102, 1}},
      {"ERROR", 197, 86, {101, 102, 2, 132, 104}},
      {"ERROR1", 208, 69, {101, 2, 132, 104}},
      {"STOP", 206, 64, {101, 2, 132}},
      {"FILE31", 275, 138, {1090, 1152, 1120, 1100, 1088, 1121, 1089, 1136, 1091, 1137, 1, 2, 131, 130, 132, 900}},
      {"SETPATH31", 266, 136, {1101, 1088, 1090, 1120, 1100, 1121, 1091, 1137, 1, 2, 900, 132, 1152}},
      {"OOPTION", 149, 178, {104, 1103, 105, 106, 107, 108, 109, 120, 121, 122, 123, 1, 2, 132}},
      {"SOPTION", 149, 226, {104, 1103, 105, 109, 120, 121, 122, 1104, 130, 1105, 140, 1, 2, 132}},
      {"INFO", 142, 117, {101, 1, 2, 102, 103}},
      {"BufDialog", 228, 171, {100, 1, 2, 101, 103, 102}},
      {"STEP", 150, 44, {101, 1, 103, 102}},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::DialogTemplate* t = FindDialogTemplate(c.name);
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, c.width);
    EXPECT_EQ(t->height, c.height);
    for (int id : c.ids) EXPECT_NE(t->Control(id), nullptr) << id;
  }
  // Names are found without regard to case; every icon has its bitmap.
  EXPECT_EQ(FindDialogTemplate("yesNo"), FindDialogTemplate("YESNO"));
  EXPECT_FALSE(ProgramBitmap("questionmark").isNull());
  EXPECT_EQ(ProgramBitmap("exclamation").size(), QSize(32, 32));
  EXPECT_TRUE(ProgramBitmap("nosuchbitmap").isNull());
}

// One source brings together the forms a line can take: a dialog named by a number, a control
// without a number, escaped quotation marks, a comment after a control, and names given with "as".
TEST(DialogTemplates, ReadsKindsFlagsTextsAndTabStops) {
  auto parsed = platform::ParseDialogTemplates(
      "# comment\n"
      "dialog 7 100 50 font Helv 9\n"
      "  style caption\n"
      "  static - 1 2 30 8 centre \"Vardas: \\\"x\\\"\"\n"
      "  radio 10 1 12 40 10\n"
      "  radio 11 1 22 40 10\n"
      "  radio 12 1 32 40 10 group\n"
      "  icon 5 60 2 questionmark as kIdQuestionMark\n"
      "  button 1 60 30 30 14 default  # comment\n"
      "  edit 20 1 42 40 10 \"x\" as kIdNameField\n"
      "end\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.dialogs.size(), 1u);
  const platform::DialogTemplate& d = parsed.dialogs[0];
  EXPECT_EQ(d.name, "7");
  EXPECT_EQ(d.pointSize, 9);
  EXPECT_EQ(d.style, platform::kDlgCaption);
  // A "-" in place of the number gives kUnnumbered. Such a control is reached by its position in
  // the list, as it has no number to look up.
  EXPECT_EQ(d.controls[0].id, platform::kUnnumbered);
  EXPECT_TRUE(d.controls[0].flags & platform::kCtlCentre);
  EXPECT_EQ(d.controls[0].text, ByteString::Ascii("Vardas: \"x\""));
  // The first radio button of each group is its tab stop.
  EXPECT_TRUE(d.Control(10)->flags & platform::kCtlTabStop);
  EXPECT_FALSE(d.Control(11)->flags & platform::kCtlTabStop);
  EXPECT_TRUE(d.Control(12)->flags & platform::kCtlTabStop);
  EXPECT_EQ(d.Control(5)->iconName, "questionmark");
  EXPECT_TRUE(d.Control(1)->flags & (platform::kCtlDefault | platform::kCtlTabStop));
  // A name closes the line, after the text.
  EXPECT_EQ(d.Control(5)->name, "kIdQuestionMark");
  EXPECT_EQ(d.Control(20)->name, "kIdNameField");
  EXPECT_EQ(d.Control(20)->text, ByteString::Ascii("x"));
  EXPECT_EQ(d.Control(1)->name, "");
}

// Pairs a faulty source with a part of the message it must give. The line number is checked where
// the expected part includes it.
TEST(DialogTemplates, RefusesFaultsWithTheirLine) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"dialog A 10 10\nstatic 1 0 0 5 5\n", "has no \"end\""},
      {"static 1 0 0 5 5\n", "line 1: \"static\" outside a dialog"},
      {"dialog A 10 10\nwheel 1 0 0 5 5\nend\n", "line 2: unknown control kind wheel"},
      {"dialog A 10 10\nbutton 1 0 0 5 5 centre\nend\n", "takes no flag centre"},
      {"dialog A 10 10\nbutton 1 0 0 5 5\nbutton 1 0 0 5 5\nend\n", "line 3: the control number 1 is there twice"},
      {"dialog A 10 10\nend\ndialog a 10 10\nend\n", "line 3: the dialog a is there twice"},
      {"dialog A 10 10\nstatic 1 0 0 5 x\nend\n", "are numbers"},
      {"dialog A 10 10\nstatic 1 0 0 5 5 \"open\nend\n", "closing quotation mark"},
      {"dialog A 10 10\nstatic 1 0 0 5 5 \"Ж\"\nend\n", "code page lacks"},
      {"dialog A 10 10\nstatic 70000 0 0 5 5\nend\n", "0 to 65535"},
      {"dialog A 10 10\nstatic 1 0 0 5 5 as name\nend\n", "line 2: a control's name is kId"},
      {"dialog A 10 10\nstatic - 0 0 5 5 as kIdLabel\nend\n", "without a number has no name"},
      {"dialog A 10 10\nstatic 1 0 0 5 5 as kIdA \"x\"\nend\n", "unknown flag as"},
  };
  for (auto [source, message] : cases) {
    auto parsed = platform::ParseDialogTemplates(source);
    EXPECT_NE(parsed.error.find(message), std::string::npos) << source << " gave: " << parsed.error;
    // A fault leaves no dialogs at all, even those read before it: in the case of the name used
    // twice, the first dialog A is complete and still is not returned.
    EXPECT_TRUE(parsed.dialogs.empty());
  }
}

// The font's name is matched without regard to case, and the size matters: Helv has a horizontal
// unit of 6 at 8 points and 7 at 9 points.
TEST(DialogUnits, ComeFromTheTableAndRoundToPixels) {
  EXPECT_EQ(platform::BaseUnitsOf("Helv", 8).x, 6);
  EXPECT_EQ(platform::BaseUnitsOf("HELV", 8).y, 13);
  EXPECT_EQ(platform::BaseUnitsOf("Helv", 9).x, 7);
  EXPECT_EQ(platform::BaseUnitsOf("System", 10).y, 16);
  // Horizontal values are multiplied by 6/4 and vertical ones by 13/8, with halves rounded up: 12
  // gives 18, 28 gives 45.5 and so 46, 125 gives 187.5 and so 188, and 12 high gives 19.5 and so
  // 20.
  const platform::PixelRect r = platform::MapDialogRect(12, 28, 125, 12, platform::BaseUnitsOf("Helv", 8));
  EXPECT_EQ(r, (platform::PixelRect{18, 46, 188, 20}));
}

class DialogEngine : public FrameTest {
 protected:
  // Runs the question dialog with the steps and returns its end code. The answer is both input and
  // output: its text stands in the field at the start, and OK writes the field back to it. The
  // default maximum of 64 leaves room for 63 characters.
  int Ask(std::vector<DialogStep> steps, ByteString* answer, uint16_t maximum = 64) {
    return RunDialog(new QuestionDialog(main_, "QUESTION", Bytes("Klausimas"), Bytes("Koks vardas?"), answer, maximum),
                     std::move(steps));
  }
};

// The bitmaps are coded as the XPM reader decodes them: each is the image its file reads
// as, to the byte, with the same colour table and resolution.
TEST_F(DialogEngine, EveryBitmapIsTheImageItsFileReadsAs) {
  const QDir folder(QStringLiteral(TAV_BITMAP_DIR));
  const QStringList files = folder.entryList({QStringLiteral("*.xpm")}, QDir::Files, QDir::Name);
  // Without this a wrong folder would pass, with no bitmap compared.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QFile in(folder.filePath(file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QImage read;
    ASSERT_TRUE(read.loadFromData(in.readAll(), "XPM"));
    // A bitmap's name in the program is its file's name without the extension.
    const QImage coded = ProgramBitmap(QFileInfo(file).completeBaseName().toStdString());
    // Format and size must agree before the pixels are compared, because the loop below takes its
    // line count and byte count from the file's image and reads the coded one with them.
    ASSERT_EQ(coded.format(), read.format());
    ASSERT_EQ(coded.size(), read.size());
    EXPECT_EQ(coded.colorTable(), read.colorTable());
    EXPECT_EQ(coded.hasAlphaChannel(), read.hasAlphaChannel());
    EXPECT_EQ(coded.dotsPerMeterX(), read.dotsPerMeterX());
    EXPECT_EQ(coded.dotsPerMeterY(), read.dotsPerMeterY());
    EXPECT_EQ(coded.devicePixelRatio(), read.devicePixelRatio());
    EXPECT_EQ(coded.offset(), read.offset());
    EXPECT_EQ(coded.textKeys(), read.textKeys());
    // The bytes of a line that hold pixels, rounded up to a whole byte. QImage pads its lines to
    // four bytes, and the padding is left out: 5 pixels of 8 bits use (40 + 7) / 8 = 5 bytes of a
    // line of 8.
    const size_t used = (static_cast<size_t>(read.width()) * static_cast<size_t>(read.depth()) + 7) / 8;
    for (int y = 0; y < read.height(); ++y) {
      EXPECT_EQ(std::memcmp(coded.constScanLine(y), read.constScanLine(y), used), 0) << "line " << y;
    }
  }
}

TEST_F(DialogEngine, EnterAcceptsWhatWasTypedAndEscapeKeepsTheAnswer) {
  ByteString answer = Bytes("senas");
  // TypeInto selects the old text first, so the typed word replaces "senas" and is not added to
  // it.
  EXPECT_EQ(Ask({TypeAndEnter(101, QString::fromUtf8("Žaltys"))}, &answer), kIdOk);
  EXPECT_EQ(answer, Bytes("Žaltys"));
  // The field already holds "kitas" when Escape is pressed, so this shows that cancelling does not
  // write the field back.
  EXPECT_EQ(Ask({[](LogoDialog& d) { TypeInto(d, 101, "kitas"); }, Keys(Qt::Key_Escape)}, &answer), kIdCancel);
  EXPECT_EQ(answer, Bytes("Žaltys"));
  // The answer holds at most maximum - 1 characters.
  EXPECT_EQ(Ask({TypeAndEnter(101, "abcdefgh")}, &answer, 5), kIdOk);
  EXPECT_EQ(answer, Bytes("abcd"));
}

TEST_F(DialogEngine, SetUpGivesTextsByNumberAndTheFirstFieldTheFocus) {
  ByteString answer = Bytes("pradžia");
  // The checks run inside a step because the view is there to be asked while the dialog waits for
  // the user.
  Ask({[&](LogoDialog& d) {
         EXPECT_EQ(d.View()->Caption(), Bytes("Klausimas"));
         EXPECT_EQ(static_cast<QPushButton*>(d.View()->Control(1))->text(), QString::fromUtf8("Gerai"));
         EXPECT_EQ(static_cast<QPushButton*>(d.View()->Control(2))->text(), QString::fromUtf8("Atšaukti"));
         EXPECT_EQ(static_cast<QLabel*>(d.View()->Control(102))->text(), QString::fromUtf8("Koks vardas?"));
         EXPECT_EQ(d.View()->focusWidget(), d.View()->Control(101));
         EXPECT_EQ(d.ItemText(101), Bytes("pradžia"));
         EXPECT_EQ(d.View()->Template().name, "QUESTION");
         // Ends the dialog from within the step, so the script does not run out and end it with
         // kStuck.
         d.EndDialog(kIdCancel);
       }},
      &answer);
}

// The focus starts in the field 101 and goes to 1 and then 2. Return on the focused button 2 must
// give kIdCancel; if the default button took the key, the result would be kIdOk.
TEST_F(DialogEngine, TabFollowsTheTemplateAndEnterPressesTheFocusedButton) {
  ByteString answer;
  EXPECT_EQ(Ask({[](LogoDialog& d) {
                   PressKey(d, Qt::Key_Tab);
                   EXPECT_EQ(d.View()->focusWidget(), d.View()->Control(1));
                   PressKey(d, Qt::Key_Tab);
                   EXPECT_EQ(d.View()->focusWidget(), d.View()->Control(2));
                   PressKey(d, Qt::Key_Return);
                 }},
                &answer),
            kIdCancel);
}

TEST_F(DialogEngine, CloseAndTheSystemMenuCancel) {
  ByteString answer;
  EXPECT_EQ(Ask({Keys(Qt::Key_F4, Qt::AltModifier)}, &answer), kIdCancel);
  // Alt+Space opens the dialog's system menu: Move and Close.
  EXPECT_EQ(Ask({Keys(Qt::Key_Space, Qt::AltModifier),
                 [](LogoDialog& d) {
                   // The menu is found as a child of the view. Its size is asserted first, since
                   // both actions are then taken by index.
                   QMenu* menu = d.View()->findChild<QMenu*>();
                   ASSERT_NE(menu, nullptr);
                   ASSERT_EQ(menu->actions().size(), 2);
                   EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("&Perkelti"));
                   // Triggers Close directly, without a key or a click on the menu.
                   menu->actions()[1]->trigger();
                 }},
                &answer),
            kIdCancel);
}

TEST_F(DialogEngine, OtherWindowsAreLockedWhileTheDialogExists) {
  ByteString answer;
  EXPECT_TRUE(main_->IsEnabled());
  // The dialog is made apart from its run to show that the lock begins with the constructor. It
  // has no parent here, and the main window is locked too.
  auto* dialog = new QuestionDialog(nullptr, "QUESTION", Bytes("a"), Bytes("b"), &answer, 10);
  EXPECT_FALSE(main_->IsEnabled());
  RunDialog(dialog, {[&](LogoDialog& d) {
              EXPECT_FALSE(main_->IsEnabled());
              EXPECT_TRUE(d.View()->isModal());
              d.EndDialog(kIdOk);
            }});
  // By the time RunDialog returns, the lock is gone again.
  EXPECT_TRUE(main_->IsEnabled());
}

// The middle letter is not in the code page: it is dropped with a beep, and the letters on both
// sides of it stay.
TEST_F(DialogEngine, FieldsTakeOnlyCharactersOfTheCodePage) {
  ByteString answer;
  // The beep count runs on through the program, so the test compares it with the count before the
  // dialog.
  const int beeps = platform::SystemBeepCount();
  EXPECT_EQ(Ask({TypeAndEnter(101, QString::fromUtf8("ąЖč"))}, &answer), kIdOk);
  EXPECT_EQ(answer, Bytes("ąč"));
  EXPECT_GT(platform::SystemBeepCount(), beeps);
}

TEST_F(DialogEngine, AStopRequestEndsTheDialogAsCancelled) {
  ByteString answer;
  // The step only asks for the stop and leaves the dialog open. The dialog must notice the request
  // itself; if it went on waiting, the script would be used up and the code would be kStuck.
  EXPECT_EQ(Ask({[](LogoDialog&) { RequestStop(); }}, &answer), kIdCancel);
  // The request is shared state, so it is cleared before another test runs a dialog.
  ClearStopRequest();
}

// Tells which controls the label test below may fill. Edit fields, icons and other kinds fall to
// the default and are left as they are.
bool CarriesText(const platform::ControlTemplate& c) {
  switch (c.kind) {
    case ControlKind::kStatic:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
    case ControlKind::kGroupBox: return true;
    // An owner-drawn button paints its own face, so it has no label to fit.
    case ControlKind::kButton: return !(c.flags & platform::kCtlOwnerDraw);
    default: return false;
  }
}

// Every template of the program, with labels of Lithuanian words in every control that
// carries a text: fitted, no text is cut or overruns its control, and controls that lay
// apart still do.
TEST_F(DialogEngine, EveryTemplateFitsItsLabelsInTheRealFont) {
  const auto parsed = platform::ParseDialogTemplates(resources::DialogTemplateSource());
  ASSERT_TRUE(parsed.ok());
  // Guards the loop below against passing on a source that gave too few templates.
  ASSERT_GT(parsed.dialogs.size(), 30u);
  // A short label and a long one of several words, so that fitting is tried with little and with
  // much to make room for.
  for (const char* label : {"Užrašas", "Iškilusi ir įspausta"}) {
    for (const platform::DialogTemplate& t : parsed.dialogs) {
      SCOPED_TRACE(t.name + ": " + label);
      // A fresh view for each label and template, so the sizes left by one label do not affect the
      // next. No LogoDialog runs behind it.
      platform::DialogView view(t, nullptr, nullptr, &ProgramBitmap);
      // The places before fitting, by control number. They decide below which pairs of controls
      // must stay apart.
      std::map<int, QRect> before;
      for (const platform::ControlTemplate& c : t.controls)
        if (c.id != platform::kUnnumbered) before[c.id] = view.ControlRect(c.id);
      for (const platform::ControlTemplate& c : t.controls) {
        // Controls without a number cannot be addressed, so they keep the text of the template.
        if (c.id == platform::kUnnumbered || !CarriesText(c)) continue;
        view.SetControlText(c.id, Bytes(label));
        view.FitControlToText(c.id);
      }
      EXPECT_EQ(view.ClippedTexts(false), std::vector<int>{});
      for (const auto& [a, ra] : before) {
        for (const auto& [b, rb] : before) {
          // Taking a below b visits each pair once. Pairs that overlapped from the start, as a
          // group box and the buttons in it do, are not held to staying apart.
          if (a >= b || ra.intersects(rb)) continue;
          EXPECT_FALSE(view.ControlRect(a).intersects(view.ControlRect(b))) << a << " now runs into " << b;
        }
      }
    }
  }
}

TEST_F(DialogEngine, AMissingTemplateFails) {
  ByteString answer;
  // No steps are needed, as no dialog comes up: ExecDialog returns kDialogFailed.
  EXPECT_EQ(ExecDialog(new QuestionDialog(main_, "NOSUCH", Bytes("a"), Bytes("b"), &answer, 10)), kDialogFailed);
  // The constructor has locked windows before the template is looked for, so a failed run must
  // release them as well.
  EXPECT_TRUE(main_->IsEnabled());
}

}  // namespace
}  // namespace tav::testing
