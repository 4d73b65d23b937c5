#pragma once
// Driving the program's dialogs in tests as a user would: a dialog runs through the real
// ExecDialog, and each time it waits for the user the next step of a script acts on it
// (keys and clicks go through Qt to the dialog's widgets). A dialog still open when the
// script is used up ends with kStuck, so a test that expected it to close fails instead
// of hanging.

#include <QString>
#include <functional>
#include <vector>

#include "frame/logo_dialog.h"

namespace tav::testing {

inline constexpr int kStuck = -99;

using DialogStep = std::function<void(LogoDialog& dialog)>;
int RunDialog(LogoDialog* dialog, std::vector<DialogStep> steps);

// Runs the function while a dialog runs: its first step is `step`. The function's own
// dialog run (through ExecDialog) is what the steps act on.
void WithDialogSteps(std::vector<DialogStep> steps, const std::function<void()>& run);

// Typed characters into control `id` (which gets the focus first).
void TypeInto(LogoDialog& dialog, int id, const QString& text);
// A key to the widget that has the keyboard focus in the dialog.
void PressKey(LogoDialog& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click of the left mouse button on control `id`.
void ClickControl(LogoDialog& dialog, int id);

// Steps that do one thing.
DialogStep Keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
DialogStep Click(int id);
DialogStep TypeAndEnter(int id, const QString& text);

}  // namespace tav::testing
