#pragma once
// The history dialog (BufDialog): the most recent command lines (recent_lines.h) in a
// read-only field, from which the user copies lines to the clipboard, inserts them into
// the window that opened the dialog, or deletes them. Deleting is kept only when the
// dialog is left with OK.

#include "frame/logo_dialog.h"

namespace tav {

class HistoryDialog : public LogoDialog {
 public:
  explicit HistoryDialog(LogoWindow* parent);

 protected:
  void SetupWindow() override;
  void OnControl(int id, int notification) override;
  bool CanClose() override;

 private:
  // Copies the selection (everything when nothing is selected); false when there was
  // nothing to copy.
  bool CopySelection();
};

void ShowHistoryDialog(LogoWindow* parent);

}  // namespace tav
