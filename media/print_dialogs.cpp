/*
 * Runs the printer set-up, the print dialog and the margins dialog, and converts margins between
 * stored numbers and text. Each dialog fills its controls in SetupWindow, and its CanClose reads
 * them and writes the result back. The set-up writes to the Printer itself, while the print and
 * margins dialogs write to the PrintOptions they were given; the print dialog opens the other two
 * from its buttons. Margins are stored in hundredths of a centimetre whichever unit is shown, and
 * MarginText and ReadMarginText do the conversion.
 */
#include "media/print_dialogs.h"

#include <QPageSize>
#include <cmath>
#include <string>
#include <vector>

#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_commands.h"
#include "frame/main_window.h"
#include "frame/system_menu.h"
#include "media/print_options.h"
#include "media/printer.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kMaxCopies = 9999;

ByteString Number(int n) { return ByteString::Ascii(std::to_string(n)); }

ByteString PrinterLabel(const Printer& printer) { return printer.Device(); }

// The order matters: a position in this table is also the position in the paper list, both when
// the list is filled and when the choice is read.
const QPageSize::PageSizeId kPaperSizes[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5,
                                             QPageSize::A3};

// The printer set-up: the default or another printer, the paper's orientation and size.
class PrintSetupDialog : public LogoDialog {
 public:
  PrintSetupDialog(LogoWindow* parent, Printer* printer) : LogoDialog(parent, "PRINTSETUP"), printer_(printer) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextPrinterSetupTitle);
    static constexpr std::pair<int, uint16_t> kTexts[] = {{kIdSetupPrinterGroup, kTextPrinterGroup},
                                                          {kIdSetupDefaultPrinter, kTextDefaultPrinter},
                                                          {kIdSetupOtherPrinter, kTextOtherPrinter},
                                                          {kIdSetupOrientationGroup, kTextOrientationGroup},
                                                          {kIdSetupPortrait, kTextPortrait},
                                                          {kIdSetupLandscape, kTextLandscape},
                                                          {kIdSetupPaperGroup, kTextPaperGroup},
                                                          {kIdSetupSizeLabel, kTextPaperSizeLabel},
                                                          {kIdSetupSourceLabel, kTextPaperSourceLabel},
                                                          {kIdOk, kTextOk},
                                                          {kIdCancel, kTextCancel},
                                                          {kIdHelp, kTextHelp}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    platform::DialogView* view = View();
    // A Printer made without arguments stands for the default printer, whose name is shown and
    // compared below.
    Printer standard;
    SetItemText(kIdPrinterName, PrinterLabel(standard));
    printers_ = Printer::AvailablePrinters();
    // A printer that is not in the list leaves the first entry selected.
    int chosen = 0;
    for (size_t i = 0; i < printers_.size(); ++i) {
      view->AddItem(kIdSetupPrinters, printers_[i].device);
      if (printers_[i].device == printer_->Device()) chosen = static_cast<int>(i);
    }
    view->SetSelection(kIdSetupPrinters, chosen);
    const bool isDefault = printer_->Device() == standard.Device();
    view->CheckControl(kIdSetupDefaultPrinter, isDefault);
    view->CheckControl(kIdSetupOtherPrinter, !isDefault);
    const QPageLayout& layout = printer_->PageLayout();
    view->CheckControl(kIdSetupPortrait, layout.orientation() == QPageLayout::Portrait);
    view->CheckControl(kIdSetupLandscape, layout.orientation() == QPageLayout::Landscape);
    // A paper size outside the table is shown as the first entry, A4.
    int size = 0;
    for (size_t i = 0; i < std::size(kPaperSizes); ++i) {
      view->AddItem(kIdSetupPaperSize, ByteString::Ascii(QPageSize(kPaperSizes[i]).name().toStdString()));
      if (layout.pageSize().id() == kPaperSizes[i]) size = static_cast<int>(i);
    }
    view->SetSelection(kIdSetupPaperSize, size);
    view->AddItem(kIdSetupPaperSource, ByteString::Ascii("Auto"));
    view->SetSelection(kIdSetupPaperSource, 0);
  }

  void OnControl(int id, int notification) override {
    if (id == kIdHelp && notification == platform::kBnClicked) {
      ShowHelpContext(kHelpPrinterSetup);
      return;
    }
    // Choosing from the list chooses another printer than the default.
    if (id == kIdSetupPrinters) {
      View()->CheckControl(kIdSetupDefaultPrinter, false);
      View()->CheckControl(kIdSetupOtherPrinter, true);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    platform::DialogView* view = View();
    if (view->IsChecked(kIdSetupDefaultPrinter)) {
      printer_->SetPrinterDevice(nullptr, nullptr, nullptr);
    } else {
      const int chosen = view->Selection(kIdSetupPrinters);
      // Without a valid choice in the list the printer's device stays as it was.
      if (chosen >= 0 && chosen < static_cast<int>(printers_.size())) {
        const PrinterName& name = printers_[chosen];
        printer_->SetPrinterDevice(&name.device, &name.driver, &name.port);
      }
    }
    const int size = view->Selection(kIdSetupPaperSize);
    // The layout is changed after the device, so the paper chosen here stands whatever the change
    // of device does to the layout.
    QPageLayout& layout = printer_->PageLayout();
    if (size >= 0 && size < static_cast<int>(std::size(kPaperSizes))) layout.setPageSize(QPageSize(kPaperSizes[size]));
    layout.setOrientation(view->IsChecked(kIdSetupLandscape) ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
  }

 private:
  Printer* printer_;
  std::vector<PrinterName> printers_;
};

// One class serves both templates. request_.hook tells which controls exist besides the common
// ones, and within the graphics template the title's number separates the drawing area from the
// text window. The options are written directly, so a caller that wants its own choices untouched
// on cancelling has to pass a copy.
class PrintDialog : public LogoDialog {
 public:
  PrintDialog(LogoWindow* parent, Printer* printer, const PrintDialogRequest& request, PrintOptions* options)
      : LogoDialog(parent, request.printTemplate), printer_(printer), request_(request), options_(options) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(request_.titleText);
    static constexpr std::pair<int, uint16_t> kTexts[] = {{kIdPrinterLabel, kTextPrinterLabel},
                                                          {kIdPrintQualityLabel, kTextPrintQualityLabel},
                                                          {kIdPrintCopiesLabel, kTextCopiesLabel},
                                                          {kIdPrintToFile, kTextPrintToFile},
                                                          {kIdPrintCollate, kTextCollateCopies},
                                                          {kIdPrintSetup, kTextSetupButton},
                                                          {kIdPrintMargins, kTextMarginsButton},
                                                          {kIdOk, kTextOk},
                                                          {kIdCancel, kTextCancel},
                                                          {kIdHelp, kTextHelp}};
    for (const auto& [id, text] : kTexts) SetItemTextId(id, text);
    platform::DialogView* view = View();
    SetItemText(kIdPrinterName, PrinterLabel(*printer_));
    view->AddItem(kIdPrintQuality, ByteString::Ascii(std::to_string(kPrinterResolution) + " dpi"));
    view->SetSelection(kIdPrintQuality, 0);
    view->CheckControl(kIdPrintToFile, options_->toFile != 0);
    view->CheckControl(kIdPrintCollate, options_->collate != 0);
    // Four characters match kMaxCopies, which is the largest number that fits.
    view->LimitText(kIdPrintCopies, 4);
    SetItemText(kIdPrintCopies, Number(options_->copies));
    if (request_.hook == PrintHook::kGraphics) {
      if (request_.titleText == kTextPrintGraphicsTitle) {
        SetItemTextId(kIdPrintTurtles, kTextPrintTurtlesToo);
        view->CheckControl(kIdPrintTurtles, options_->turtles != 0);
        view->EnableControl(kIdPrintTurtles, request_.turtleShown);
      } else {
        // The text window shares the template with the drawing area but has no turtles to offer.
        view->ShowControl(kIdPrintTurtles, false);
      }
      return;
    }
    SetItemTextId(kIdPrintKindsGroup, kTextWhatToPrintGroup);
    SetItemTextId(kIdPrintRangeGroup, kTextPrintRangeGroup);
    // The four boxes must have consecutive ids in the order of these texts; the calls below rely
    // on the same order with + 1 and + 2.
    static constexpr uint16_t kKindTexts[] = {kTextProcedures, kTextVariables, kTextPropertyLists, kTextWithHeadings};
    for (int k = 0; k < 4; ++k) SetItemTextId(kIdPrintProcedures + k, kKindTexts[k]);
    SetItemTextId(kIdPrintAll, kTextPrintAll);
    SetItemTextId(kIdPrintSelection, kTextPrintSelection);
    view->CheckControl(kIdPrintProcedures, options_->procedures != 0);
    view->CheckControl(kIdPrintProcedures + 1, options_->variables != 0);
    view->CheckControl(kIdPrintProcedures + 2, options_->propertyLists != 0);
    view->CheckControl(kIdPrintHeadings, options_->headings != 0);
    view->CheckControl(kIdPrintAll, options_->selectionOnly == 0);
    view->CheckControl(kIdPrintSelection, options_->selectionOnly != 0);
    view->EnableControl(kIdPrintAll, options_->selectionOffered != 0);
    view->EnableControl(kIdPrintSelection, options_->selectionOffered != 0);
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked) {
      switch (id) {
        case kIdHelp: ShowHelpContext(request_.helpContext); return;
        case kIdPrintSetup:
          if (ExecDialog(new PrintSetupDialog(this, printer_)) == kIdOk)
            SetItemText(kIdPrinterName, PrinterLabel(*printer_));
          return;
        case kIdPrintMargins: {
          // The margins dialog works on a copy, taken over only after its OK. The result lands in
          // options_ at once, without waiting for this dialog's own OK.
          PrintOptions copy = *options_;
          if (MarginsDialog(this, &copy)) *options_ = copy;
          return;
        }
        default: break;
      }
    }
    LogoDialog::OnControl(id, notification);
  }

  // Checks the number of copies before anything is written, so a refused close leaves the options
  // as they are. An empty field, a character other than a digit, or 0 is refused with a beep, and
  // the field is selected for retyping.
  bool CanClose() override {
    platform::DialogView* view = View();
    const std::string typed = ItemText(kIdPrintCopies).bytes();
    int copies = 0;
    bool digits = !typed.empty();
    for (char c : typed) digits = digits && c >= '0' && c <= '9';
    // stoi throws on text without a number, so it runs only on digits; otherwise copies stays 0
    // and fails the range check.
    if (digits) copies = std::stoi(typed);
    if (copies < 1 || copies > kMaxCopies) {
      Beep();
      view->FocusControl(kIdPrintCopies);
      view->SelectText(kIdPrintCopies, 0, -1);
      return false;
    }
    options_->copies = static_cast<uint16_t>(copies);
    options_->collate = view->IsChecked(kIdPrintCollate);
    options_->toFile = view->IsChecked(kIdPrintToFile);
    if (request_.hook == PrintHook::kGraphics) {
      // A hidden or disabled turtles box is not read, so the stored choice survives.
      if (request_.titleText == kTextPrintGraphicsTitle && request_.turtleShown)
        options_->turtles = view->IsChecked(kIdPrintTurtles);
      return true;
    }
    options_->selectionOnly = view->IsChecked(kIdPrintSelection);
    options_->startProcedures = options_->procedures = view->IsChecked(kIdPrintProcedures);
    options_->variables = view->IsChecked(kIdPrintProcedures + 1);
    options_->propertyLists = view->IsChecked(kIdPrintProcedures + 2);
    options_->headings = view->IsChecked(kIdPrintHeadings);
    return true;
  }

 private:
  Printer* printer_;
  PrintDialogRequest request_;
  PrintOptions* options_;
};

ByteString DecimalSeparatorText() { return GetProfileString("intl", "sDecimal", ByteString::Ascii(".")); }

// Edits the four margins and their unit. The fields hold text in unit_, and options_ changes only
// in CanClose, once all four have been read without a fault.
class MarginsDialogWindow : public LogoDialog {
 public:
  MarginsDialogWindow(LogoWindow* parent, PrintOptions* options)
      : LogoDialog(parent, "MARGINS"), options_(options), unit_(options->unit), separator_(DecimalSeparatorText()) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    BuildDialogSysMenu(SysMenu());
    SetCaptionId(kTextMarginsTitle);
    // The fields, like the value arrays, run in the order left, right, top, bottom; control ids
    // and label texts must be consecutive.
    for (int k = 0; k < 4; ++k)
      SetItemTextId(kIdMarginsFirstLabel + k, static_cast<uint16_t>(kTextFirstMarginLabel + k));
    SetItemTextId(kIdMarginsUnitGroup, kTextUnitsGroup);
    SetItemTextId(kIdMarginsCentimetres, kTextCentimetres);
    SetItemTextId(kIdMarginsInches, kTextInches);
    SetItemTextId(kIdOk, kTextOk);
    SetItemTextId(kIdCancel, kTextCancel);
    SetItemTextId(kIdHelp, kTextHelp);
    for (int k = 0; k < 4; ++k) View()->LimitText(kIdMarginsFirst + k, 6);
    ShowMargins(Margins());
  }

  void OnControl(int id, int notification) override {
    if (notification == platform::kBnClicked && (id == kIdMarginsCentimetres || id == kIdMarginsInches)) {
      const int unit = id == kIdMarginsCentimetres ? 0 : 1;
      if (unit == unit_) return;
      int values[4];
      // The fields are read in the old unit before unit_ changes, then shown in the new one: 2.54
      // in centimetres is read as 254 and shown as 1 in inches. A faulty field keeps the old unit,
      // and the buttons are set back to it.
      if (ReadMargins(values)) {
        unit_ = static_cast<uint8_t>(unit);
        ShowMargins(values);
      } else {
        Beep();
        View()->CheckControl(kIdMarginsCentimetres, unit_ == 0);
        View()->CheckControl(kIdMarginsInches, unit_ == 1);
      }
      return;
    }
    if (notification == platform::kBnClicked && id == kIdHelp) {
      ShowHelpContext(kHelpMargins);
      return;
    }
    LogoDialog::OnControl(id, notification);
  }

  bool CanClose() override {
    int values[4];
    if (!ReadMargins(values)) {
      Beep();
      return false;
    }
    // The largest accepted margin, 100 inches, is 25400 and fits int16_t.
    options_->leftMargin = static_cast<int16_t>(values[0]);
    options_->rightMargin = static_cast<int16_t>(values[1]);
    options_->topMargin = static_cast<int16_t>(values[2]);
    options_->bottomMargin = static_cast<int16_t>(values[3]);
    options_->unit = unit_;
    return true;
  }

 private:
  // Gathers the margins in a member, since the returned pointer has to stay valid after the call.
  const int* Margins() {
    margins_[0] = options_->leftMargin, margins_[1] = options_->rightMargin;
    margins_[2] = options_->topMargin, margins_[3] = options_->bottomMargin;
    return margins_;
  }
  void ShowMargins(const int* values) {
    for (int k = 0; k < 4; ++k) SetItemText(kIdMarginsFirst + k, MarginText(values[k], unit_, separator_));
    View()->CheckControl(kIdMarginsCentimetres, unit_ == 0);
    View()->CheckControl(kIdMarginsInches, unit_ == 1);
  }
  // Reads the four in order and stops at the first faulty one, which is selected.
  bool ReadMargins(int* values) {
    // Values ahead of a faulty field have already been written, so the array may be used only when
    // the answer is true.
    for (int k = 0; k < 4; ++k) {
      if (!ReadMarginText(ItemText(kIdMarginsFirst + k), unit_, separator_, &values[k])) {
        View()->FocusControl(kIdMarginsFirst + k);
        View()->SelectText(kIdMarginsFirst + k, 0, -1);
        return false;
      }
    }
    return true;
  }

  PrintOptions* options_;
  uint8_t unit_;
  ByteString separator_;
  int margins_[4] = {};
};

}  // namespace

bool PrinterSetupDialog(Printer* printer, LogoWindow* parent, const PrintDialogRequest& request,
                        PrintOptions* options) {
  if (printer == nullptr || options == nullptr) return false;
  // Cleared first, so that a cancelled dialog leaves 0 even if the options came in with 1 from an
  // earlier run.
  options->accepted = 0;
  // The cast gives the conditional operator a common type; pointers to two sibling classes have
  // none.
  LogoDialog* dialog = request.setupOnly || request.printTemplate == nullptr
                           ? static_cast<LogoDialog*>(new PrintSetupDialog(parent, printer))
                           : new PrintDialog(parent, printer, request, options);
  if (ExecDialog(dialog) != kIdOk) return false;
  options->accepted = 1;
  return true;
}

bool MarginsDialog(LogoWindow* parent, PrintOptions* options) {
  return ExecDialog(new MarginsDialogWindow(parent != nullptr ? parent : MainWindow, options)) == kIdOk;
}

// Turns hundredths of a centimetre into text, dropping the sign. In centimetres 250 becomes "2.5";
// in inches 254 is 254 * 100 / 254 = 100, so "1". The division cuts off what is smaller than a
// hundredth of an inch.
ByteString MarginText(int value, int unit, const ByteString& separator) {
  const int64_t m = unit == 0 ? 1 : 100, d = unit == 0 ? 1 : 254;
  const int64_t n = std::abs(int64_t{value}) * m / d;
  std::string digits = std::to_string(n);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  // The padding to three digits leaves at least one before the point: 5 becomes "005", then
  // "0.05". The point goes in before the zeros are trimmed because it stops the trimming: 200
  // gives "2.00", "2." and "2", and 0 ends as "0".
  digits.insert(digits.size() - 2, ".");
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  ByteString out;
  for (char c : digits) {
    if (c == '.') out += separator;
    else out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

// Accepts 0 to 100 in the given unit and writes value only on success. With "," as the separator
// "2,5" in centimetres gives 250; "0.5" in inches gives 50 * 254 / 100 = 127.
bool ReadMarginText(const ByteString& text, int unit, const ByteString& separator, int* value) {
  std::string s = text.bytes();
  // An empty separator would be found at position 0, and the replacement would put a point in
  // front of the number.
  if (!separator.empty()) {
    const size_t at = s.find(separator.bytes());
    // Only the first separator becomes a point, so a second one, or a point beside it, fails the
    // check below.
    if (at != std::string::npos) s.replace(at, separator.size(), ".");
  }
  // A plain decimal number: digits with at most one point.
  bool point = false, digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  // Refuses an empty field and a lone point, on which stod would throw.
  if (!digit) return false;
  const double r = std::stod(s);
  if (r < 0.0 || r > 100.0) return false;
  // Rounding to whole hundredths comes before the integer conversion, because a number such as
  // 0.29 times 100 falls just below 29 in binary and would otherwise lose a hundredth.
  const int64_t m = unit == 0 ? 1 : 100, d = unit == 0 ? 1 : 254;
  *value = static_cast<int>(std::llround(r * 100.0) * d / m);
  return true;
}

}  // namespace tav
