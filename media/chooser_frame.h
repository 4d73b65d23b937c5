#pragma once
// What every chooser is given and must do. A chooser is a modal dialog that writes the
// Logo text of a primitive's inputs into its caller's text (at most 255 characters) and
// ends with one of the end codes of core/services/chooser_services.h: 1 Insert, 107 Do
// it, 2 Cancel (132, the command list, only the universal chooser).
//
// Its buttons: 107 Do it (text 3), 1 Insert (text 4), 2 Cancel (text 2), 132 Help (text
// 5). Do it is enabled only while `ChooserDoItAllowed` is set, Insert only while
// `ChooserInsertAllowed` is (`ChooserButtons`); without Do it, Insert is the default button. The dialog's
// system menu holds only Move and Close. Help shows the chooser's help context and
// leaves the dialog open.
//
// The two flags are global: the dispatch sets them from its caller's flags on every
// request (the chooser menu to 0 and 1), and they keep their values after the chooser
// ends; a chooser opened from inside another (the command chooser's inputs) sets them
// anew.

#include <cstddef>
#include <cstdint>

#include "core/services/chooser_services.h"
#include "platform/byte_string.h"
#include "platform/framed_picture.h"

namespace tav {

namespace platform {
class DialogView;
}

class LogoDialog;

// Which of the chooser's Do it and Insert buttons the next chooser enables. Whoever opens
// a chooser sets them; the chooser frame only reads them. A test sets them back whole
// (`ChooserButtons = ChooserButtonsState{}`).
struct ChooserButtonsState {
  bool ChooserDoItAllowed = false;
  bool ChooserInsertAllowed = false;
};
extern ChooserButtonsState ChooserButtons;

// The buttons end the chooser with their own numbers as end codes. Help is the dialogs'
// Help button (kIdHelp of frame/logo_dialog.h); only the universal chooser ends by it, to
// open the command list.
inline constexpr int kChooserDoItButton = kChooserDoIt;
inline constexpr int kChooserInsertButton = kChooserInsert;
inline constexpr int kChooserCancelButton = kChooserCancel;
inline constexpr int kChooserHelpButton = kChooserCommandList;
// The longest chooser text.
inline constexpr size_t kChooserTextLimit = 255;

// The chooser buttons of a dialog after the dialog base's set-up: the Move/Close system
// menu, texts 3, 5, 4, 2 on 107, 132, 1, 2, the two buttons enabled by the flags and
// Insert the default without Do it.
void SetupChooserButtons(LogoDialog& dialog);

// Do it (107) and Insert (`insertId`) of a dialog that serves as a chooser or as a plain
// dialog (the file dialogs, the font chooser): texts 3 and 4, enabled by the flags, Insert
// the default without Do it; with neither flag set Do it is the dialog's OK (text 1) and
// Insert hidden.
void SetupFileChooserButtons(LogoDialog& dialog, int insertId);

// A click on Do it (the chooser ends with 107 once CanClose agrees) or Help (the help at
// `helpContext`, the chooser staying open): true when the notification was one of them.
bool ChooserDoItOrHelp(LogoDialog& dialog, int id, int notification, uint32_t helpContext);

// A chooser's preview or sample: the picture of frame control `id` (platform/framed_picture:
// black, with `draw` painting what stands inside the one-pixel frame). Nothing is drawn
// while the control is too small to hold anything inside its frame.
using platform::FramedDraw;
void ShowFramedPicture(platform::DialogView* view, int id, const FramedDraw& draw);

// The text cut to the longest chooser text.
ByteString ChooserText(ByteString text);

}  // namespace tav
