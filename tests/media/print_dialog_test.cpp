// The print dialogs through the dialog driver: the memory dialog's choices reach the
// options only when it is confirmed, a copy count that is no number from 1 keeps it
// open, the selection is offered only when asked for; the graphics dialog's turtles
// choice; the margins as the margins dialog shows and reads them.

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QWidget>
#include <string>

#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/logo_dialog.h"
#include "media/print_dialogs.h"
#include "media/print_options.h"
#include "media/printer.h"
#include "tests/frame/dialog_driver.h"
#include "tests/media/print_fixture.h"

namespace tav::testing {
namespace {

class PrintDialogTest : public PrintTest {
 protected:
  // Runs the print dialog for the hook with the given steps and tells whether it was confirmed.
  // The one list of steps also drives the dialogs opened from it, so each of those needs its own
  // closing step, in order.
  bool Run(std::vector<DialogStep> steps, PrintOptions* options, PrintHook hook = PrintHook::kMemory,
           uint16_t title = 118) {
    PrintDialogRequest request;
    request.printTemplate = hook == PrintHook::kMemory ? "PRINTMEM" : "PRINTGR";
    request.titleText = title;
    request.hook = hook;
    bool confirmed = false;
    // Runs last: a dialog that the caller's steps left open is ended here instead of keeping the
    // test waiting.
    steps.push_back([](LogoDialog& dialog) { dialog.EndDialog(kStuck); });
    WithDialogSteps(std::move(steps), [&] { confirmed = PrinterSetupDialog(&printer_, main_, request, options); });
    return confirmed;
  }

  // Shared by the runs within one test, so what a setup dialog chose can be read from it
  // afterwards.
  Printer printer_;
};

TEST_F(PrintDialogTest, TheMemoryDialogsChoicesAreKeptOnlyWhenConfirmed) {
  PrintOptions options;
  // Has to be set before the dialog opens, or the selection cannot be chosen in it.
  options.selectionOffered = 1;
  // A click toggles a box. Procedures and variables start at 1 and end at 0, the property lists
  // are not touched and stay at 1, and printing to a file goes from off to on.
  const bool confirmed =
      Run({Click(kIdPrintProcedures), Click(kIdPrintVariables), Click(kIdPrintSelection), Click(kIdPrintToFile),
           [](LogoDialog& dialog) { TypeInto(dialog, kIdPrintCopies, "3"); }, Click(kIdOk)},
          &options);
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(options.accepted, 1);
  // The procedures' box takes the start procedure with it.
  EXPECT_EQ(options.procedures, 0);
  EXPECT_EQ(options.startProcedures, 0);
  EXPECT_EQ(options.variables, 0);
  EXPECT_EQ(options.propertyLists, 1);
  EXPECT_EQ(options.selectionOnly, 1);
  EXPECT_EQ(options.toFile, 1);
  EXPECT_EQ(options.copies, 3);

  // Fresh options, so that nothing from the confirmed run can hide a choice that slipped through
  // on Escape.
  PrintOptions untouched;
  untouched.selectionOffered = 1;
  EXPECT_FALSE(Run({Click(kIdPrintProcedures), Click(kIdPrintSelection), Keys(Qt::Key_Escape)}, &untouched));
  EXPECT_EQ(untouched.accepted, 0);
  EXPECT_EQ(untouched.procedures, 1);
  EXPECT_EQ(untouched.selectionOnly, 0);
}

TEST_F(PrintDialogTest, ACopyCountOfNoneKeepsTheDialogOpenAndTheSelectionIsOfferedOnlyWhenAsked) {
  PrintOptions options;
  // Each starts as the opposite of what is expected, so a step that never ran fails the test.
  bool open = false, allOffered = true, selectionOffered = true;
  EXPECT_FALSE(Run({[&](LogoDialog& dialog) {
                      allOffered = dialog.View()->ControlEnabled(1056);
                      selectionOffered = dialog.View()->ControlEnabled(1057);
                      // OK with 0 copies must leave the dialog running, which the step after it
                      // records. Escape then closes it, so Run gives false and the count is still
                      // 1.
                      TypeInto(dialog, 1154, "0");
                    },
                    Click(kIdOk), [&](LogoDialog& dialog) { open = !dialog.Ended(); }, Keys(Qt::Key_Escape)},
                   &options));
  EXPECT_TRUE(open);
  EXPECT_FALSE(allOffered);
  EXPECT_FALSE(selectionOffered);
  EXPECT_EQ(options.copies, 1);
}

TEST_F(PrintDialogTest, TheTurtlesChoiceIsOfferedForTheDrawingAreaWithATurtleShown) {
  PrintOptions options;
  // Both runs below use the same hook and template; only the title tells the text window from the
  // drawing area.
  bool hidden = false, enabled = true;
  // The text window's dialog has no turtles choice.
  EXPECT_TRUE(
      Run({[&](LogoDialog& dialog) { hidden = dialog.View()->Control(kIdPrintTurtles)->isHidden(); }, Click(kIdOk)},
          &options, PrintHook::kGraphics, kTextPrintTextTitle));
  EXPECT_TRUE(hidden);
  // No turtle shown: the choice stays as it was, whatever the box says.
  EXPECT_TRUE(Run({[&](LogoDialog& dialog) { enabled = dialog.View()->ControlEnabled(kIdPrintTurtles); },
                   [](LogoDialog& dialog) { dialog.View()->CheckControl(kIdPrintTurtles, false); }, Click(kIdOk)},
                  &options, PrintHook::kGraphics, kTextPrintGraphicsTitle));
  EXPECT_FALSE(enabled);
  // The step before OK unchecks the box directly, which works on a disabled control too, so the 1
  // here shows that a disabled box is not read back.
  EXPECT_EQ(options.turtles, 1);
}

TEST_F(PrintDialogTest, SetUpChoosesThePrinterAndThePaperAndMarginsTheirMargins) {
  PrintOptions options;
  // A local with an underscore because template is a keyword. It shows that the step after the
  // click ran inside the setup dialog.
  std::string template_;
  // Landscape and paper are chosen before the other printer, and both must survive that choice.
  // The three OKs close the setup, the margins and the print dialog, in that order.
  EXPECT_TRUE(
      Run({Click(kIdPrintSetup), [&](LogoDialog& dialog) { template_ = dialog.TemplateName(); },
           Click(kIdSetupLandscape), [](LogoDialog& dialog) { dialog.View()->SetSelection(kIdSetupPaperSize, 1); },
           Click(kIdSetupOtherPrinter), Click(kIdOk), Click(kIdPrintMargins),
           [](LogoDialog& dialog) { TypeInto(dialog, kIdMarginsFirst, "5"); }, Click(kIdOk), Click(kIdOk)},
          &options));
  EXPECT_EQ(template_, "PRINTSETUP");
  EXPECT_EQ(printer_.PageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer_.PageLayout().pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(printer_.Device(), Printer::AvailablePrinters()[0].device);
  EXPECT_EQ(options.leftMargin, 500);  // 5 cm
  // Not typed into, so it keeps its 254, which is 2.54 cm or one inch.
  EXPECT_EQ(options.rightMargin, 254);
}

TEST_F(PrintDialogTest, SetUpKeepingTheDefaultPrinterKeepsThePaperChosenWithIt) {
  PrintOptions options;
  EXPECT_TRUE(
      Run({Click(kIdPrintSetup), Click(kIdSetupLandscape),
           [](LogoDialog& dialog) { dialog.View()->SetSelection(kIdSetupPaperSize, 1); }, Click(kIdOk), Click(kIdOk)},
          &options));
  EXPECT_EQ(printer_.Status(), kPrinterReady);
  // A newly made Printer stands for the default one, which this setup run never changed.
  EXPECT_EQ(printer_.Device(), Printer().Device());
  EXPECT_FALSE(printer_.Port().empty());
  EXPECT_EQ(printer_.PageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer_.PageLayout().pageSize().id(), QPageSize::Letter);
}

TEST(MarginTexts, ShownAndReadInEitherUnit) {
  const ByteString point = ByteString::Ascii("."), comma = ByteString::Ascii(",");
  struct Shown {
    int value, unit;
    const char* text;
  };
  // Margins are held in tenths of a millimetre. Unit 0 shows centimetres, value / 100, and unit 1
  // inches, value / 254: 127 is 0.5 inch. Zeros at the end are dropped, so 250 is 2.5.
  for (const Shown& c : {Shown{254, 1, "1"}, Shown{254, 0, "2.54"}, Shown{0, 0, "0"}, Shown{0, 1, "0"},
                         Shown{250, 0, "2.5"}, Shown{127, 1, "0.5"}}) {
    EXPECT_EQ(MarginText(c.value, c.unit, point).bytes(), c.text) << c.value << " " << c.unit;
  }
  EXPECT_EQ(MarginText(254, 0, comma).bytes(), "2,54");
  struct Read {
    const char* text;
    int unit;
    bool valid;
    int value;
  };
  // All are read with the comma as decimal sign: 2,54 cm is 254. Zero is a valid margin, while
  // negative, empty and non-numeric texts are refused, and so is 100,5 although it is a number.
  for (const Read& c : {Read{"1", 1, true, 254}, Read{"2,54", 0, true, 254}, Read{"0", 0, true, 0},
                        Read{"100,5", 0, false, 0}, Read{"-1", 0, false, 0}, Read{"abc", 1, false, 0},
                        Read{"", 0, false, 0}}) {
    int value = 0;
    EXPECT_EQ(ReadMarginText(ByteString::Ascii(c.text), c.unit, comma, &value), c.valid) << c.text;
    // The value is checked only for accepted texts; the 0 in the refused rows is just a filler.
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace tav::testing
