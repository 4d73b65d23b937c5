#pragma once
// The print job's own state, owned by the job that runs (media/printer.h):
// `PrintJobRunning` is set while a job runs (the shared printer is then busy); the abort
// dialog's Cancel (media/print_abort_dialog.h) sets `UserAbort`.

namespace tav {

// A test sets it back whole (`PrintJob = PrintJobState{}`).
struct PrintJobState {
  bool PrintJobRunning = false;
  bool UserAbort = false;
};
extern PrintJobState PrintJob;

}  // namespace tav
