#pragma once
// The one pump. Every wait of the program (the line editor waiting for a key, the
// evaluator's drain, timed waits, modal dialogs) turns it, always in the interpreter's
// context (Qt-handler depth 0). One turn:
//   1. lets Qt's dispatcher process window-system events, timers and Qt's posted events
//      while it reports work, a bounded number of rounds; with kWait it first blocks until
//      at least one event arrives, unless our queue or a paint already waits;
//   2. empties our message queue, dispatching to the program's handlers;
//   3. runs the pending paints: the program's paint code into each window's backing
//      image, then shows the changed pixels;
//   4. sends Qt's deferred deletes.
// Posting to our queue wakes a blocked dispatcher, so a wait ends as soon as work arrives.

namespace tav::platform {

enum class PumpWait { kNoWait, kWait };

void pump(PumpWait wait = PumpWait::kNoWait);

// The wait of a modal dialog: turns the pump until the dialog has ended. When
// `interrupted()` answers true (STOP in the main program, Quit in the editor) the dialog
// ends with `cancelCode`. Before each turn the dialog class's current driver, when one is
// set, acts on the dialog (how a test answers it).
template <typename Dialog, typename Interrupted>
void PumpModal(Dialog& dialog, int cancelCode, Interrupted interrupted) {
  while (!dialog.Ended()) {
    if (interrupted()) {
      dialog.EndDialog(cancelCode);
      return;
    }
    if (const auto& driver = Dialog::CurrentDriver()) driver(dialog);
    if (dialog.Ended()) return;
    pump(PumpWait::kWait);
  }
}

}  // namespace tav::platform
