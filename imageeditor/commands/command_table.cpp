/*
 * Builds the constant array of command rows by expanding command_rows.inc, and finds and runs
 * commands from it. The constants and small constexpr functions at the top are the vocabulary the
 * rows are written in. RunCommand looks the number up, applies the row's pen rule and only then
 * calls the handler, so a handler meets the tool as the rule left it. The rows are never changed,
 * so what a command does depends on the session and window passed in.
 */
#include "imageeditor/commands/command_table.h"

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/command_handlers.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/virtual_keys.h"

namespace tav::paint {
namespace {

using platform::kVkBack;
using platform::kVkDelete;
using platform::kVkInsert;
using platform::kVkNext;
using platform::kVkPrior;

// The words of the rows (command_rows.inc).
constexpr Popup kFileMenu = Popup::kFile;
constexpr Popup kEditMenu = Popup::kEdit;
constexpr Popup kPhaseMenu = Popup::kPhase;
constexpr Popup kChangeMenu = Popup::kChange;
constexpr Popup kSettingsMenu = Popup::kSettings;
constexpr Popup kHelpMenu = Popup::kHelp;
constexpr bool kSeparated = true;
constexpr MenuPlace NoMenu{};
constexpr MenuPlace Menu(Popup popup, int text, bool separatorBefore = false) { return {popup, text, separatorBefore}; }

// Counts from 1, as the keys are labelled: F(1) is kVkF1 itself and F(5) is kVkF1 + 4.
constexpr uint8_t F(int n) { return static_cast<uint8_t>(platform::kVkF1 + n - 1); }
// Takes a capital letter: Letter('C') is kVkA + 2. A small letter would give the code of some
// other key.
constexpr uint8_t Letter(char c) { return static_cast<uint8_t>(platform::kVkA + (c - 'A')); }
constexpr Accelerator Key(uint8_t key) { return {key, false, false, false}; }
constexpr Accelerator Shift(uint8_t key) { return {key, true, false, false}; }
constexpr Accelerator Ctrl(uint8_t key) { return {key, false, true, false}; }
constexpr Accelerator Alt(uint8_t key) { return {key, false, false, true}; }
constexpr Accelerator CtrlShift(uint8_t key) { return {key, true, true, false}; }
constexpr std::array<Accelerator, kMostAccelerators> Keys() { return {}; }
// The second place keeps virtual key 0, which stands for no key.
constexpr std::array<Accelerator, kMostAccelerators> Keys(Accelerator a) { return {a, Accelerator{}}; }
constexpr std::array<Accelerator, kMostAccelerators> Keys(Accelerator a, Accelerator b) { return {a, b}; }

constexpr Bar kMainBar = Bar::kMain;
constexpr Bar kToolsBar = Bar::kTools;
constexpr Bar kSlotsBar = Bar::kColourSlots;
constexpr BarPlace NoBar{};
constexpr BarPlace Button(Bar bar, int x, int y, const char* picture, int alternative = 0) {
  return {bar, BarItem::kButton, x, y, picture, nullptr, 0, 0, 0, alternative, false};
}
constexpr BarPlace LinkedButton(Bar bar, int x, int y, const char* picture) {
  return {bar, BarItem::kButton, x, y, picture, nullptr, 0, 0, 0, 0, true};
}
constexpr BarPlace Toggle(Bar bar, int x, int y, const char* picture, const char* pressed) {
  return {bar, BarItem::kToggle, x, y, picture, pressed, 0, 0, 0, 0, false};
}
constexpr BarPlace Slot(Bar bar, int x, int y, int width, int height, int cell, int alternative) {
  return {bar, BarItem::kSlot, x, y, nullptr, nullptr, width, height, cell, alternative, false};
}

constexpr int kNoHint = 0;
constexpr PenRule kKeepTool = PenRule::kKeepTool;
constexpr PenRule kToPen = PenRule::kToPen;
constexpr PenRule kSelectionToPen = PenRule::kSelectionToPen;

// Each row of the include becomes one CommandRow. The handler column is a bare name looked up in
// the commands namespace, so a row whose handler is not declared there does not compile. The
// number column is not used in this expansion.
const CommandRow kRows[] = {
#define PAINT_COMMAND(name, number, menu, keys, bar, hint, pen, handler) \
  CommandRow{name, menu, keys, bar, hint, pen, &commands::handler},
#include "imageeditor/commands/command_rows.inc"
#undef PAINT_COMMAND
};

}  // namespace

std::span<const CommandRow> CommandRows() { return kRows; }

const CommandRow* FindCommand(int command) {
  // The first row with the number wins, so a second row with the same number would never be
  // reached.
  for (const CommandRow& row : kRows)
    if (row.command == command) return &row;
  return nullptr;
}

bool RunCommand(PaintSession& session, CommandWindow& window, int command) {
  const CommandRow* row = FindCommand(command);
  if (row == nullptr) return false;
  const int tool = session.tools.Tool();
  // With kSelectionToPen the reset happens only from the selection tool; another drawing tool
  // stays current.
  if (row->pen == PenRule::kToPen || (row->pen == PenRule::kSelectionToPen && tool == kToolSelection))
    ResetToPenTool(session);
  CommandContext context{session, window, command};
  row->handler(context);
  // True says only that the number has a row; a handler that gave up or was cancelled counts too.
  return true;
}

void ResetToPenTool(PaintSession& session) {
  // With the pen already current, SetTool is not called at all.
  if (session.tools.Tool() != kToolPen) session.tools.SetTool(session.document, kToolPen);
}

bool ConfirmReplaceFile(const ByteString& name) {
  if (name.empty() || !FileExists(name)) return true;
  return AskYesNo(P(kMessageFileExistsCaption), FormatText(P(kMessageOverwriteFile), {name})) == kIdYes;
}

}  // namespace tav::paint
