/*
 * Feeds a script of steps to the dialogs that run during a call, by way of the LogoDialog driver
 * hook. WithDialogSteps keeps one position in the script for the whole call, so dialogs opened one
 * after another, or one inside another, share the steps in order. The step makers return closures
 * over TypeInto, PressKey and ClickControl, which send Qt events to the view's widgets.
 */
#include "dialog_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/dialog_view.h"

namespace tav::testing {

void WithDialogSteps(std::vector<DialogStep> steps, const std::function<void()>& run) {
  size_t next = 0;
  LogoDialog::Driver previous = LogoDialog::CurrentDriver();
  const LogoDialog* checked = nullptr;
  LogoDialog::SetDriver([&](LogoDialog& dialog) {
    // Every dialog a test runs shows its labels whole.
    if (checked != &dialog && dialog.View() != nullptr) {
      // Remembering the dialog keeps the label check to its first wait, before a step has changed
      // its texts.
      checked = &dialog;
      std::vector<int> cut;
      for (int id : dialog.View()->ClippedTexts(false)) {
        QWidget* control = dialog.View()->Control(id);
        if (control != nullptr && control->isVisibleTo(dialog.View())) cut.push_back(id);
      }
      EXPECT_EQ(cut, std::vector<int>{}) << "texts cut in the dialog " << dialog.View()->Template().name;
    }
    if (next >= steps.size()) {
      dialog.EndDialog(kStuck);
      return;
    }
    // The position moves on before the step runs, because a step may open another dialog that
    // calls this driver again.
    steps[next++](dialog);
  });
  run();
  // The driver holds references to locals of this function, so it must be replaced before they go.
  LogoDialog::SetDriver(previous);
}

int RunDialog(LogoDialog* dialog, std::vector<DialogStep> steps) {
  int code = 0;
  WithDialogSteps(std::move(steps), [&] { code = ExecDialog(dialog); });
  return code;
}

void TypeInto(LogoDialog& dialog, int id, const QString& text) {
  QWidget* control = dialog.View()->Control(id);
  if (control == nullptr) return;
  // As after Tab into the field: it has the focus and its text is selected.
  dialog.View()->FocusControl(id);
  for (QChar ch : text) {
    // The key code uses the capital, as Qt's letter keys do, while the event's text keeps the
    // case: "a" goes out as key 0x41 with the text "a".
    const int key = ch.isLetterOrNumber() ? static_cast<int>(ch.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
    const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(ch));
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
  }
}

void PressKey(LogoDialog& dialog, int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = dialog.View()->focusWidget();
  if (target == nullptr) target = dialog.View();
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void ClickControl(LogoDialog& dialog, int id) {
  QWidget* control = dialog.View()->Control(id);
  if (control != nullptr) QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

DialogStep Keys(int key, Qt::KeyboardModifiers modifiers) {
  return [=](LogoDialog& dialog) { PressKey(dialog, key, modifiers); };
}

DialogStep Click(int id) {
  return [=](LogoDialog& dialog) { ClickControl(dialog, id); };
}

DialogStep TypeAndEnter(int id, const QString& text) {
  return [=](LogoDialog& dialog) {
    TypeInto(dialog, id, text);
    PressKey(dialog, Qt::Key_Return);
  };
}

}  // namespace tav::testing
