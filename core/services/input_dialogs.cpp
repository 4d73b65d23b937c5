/*
 * Plays the dialogs as plain console text in the base class and keeps the slot through which
 * callers reach the dialogs in force.
 */
#include "core/services/input_dialogs.h"

#include "core/services/console.h"
#include "core/services/service_slot.h"
#include "core/services/text_output.h"

namespace tav {
namespace {

ServiceSlot<InputDialogs> gDialogs;

// An empty caption or prompt is skipped whole, so it leaves no blank line.
void ShowCaptionAndPrompt(const InputBoxRequest& request) {
  if (!request.caption.empty()) {
    WriteText(request.caption);
    WriteNewLine();
  }
  if (!request.prompt.empty()) {
    WriteText(request.prompt);
    WriteNewLine();
  }
}

}  // namespace

ByteString InputDialogs::RunInputBox(const InputBoxRequest& request) {
  ShowCaptionAndPrompt(request);
  ByteString answer = EditCommandLine(ByteString(), false, false);
  if (answer.empty()) answer = request.defaultAnswer;
  // Runs after the default answer is filled in, so a long default is cut too: 300 bytes become
  // 255, while 255 stay as they are.
  if (answer.size() >= kInputBoxAnswerSize) answer.resize(kInputBoxAnswerSize - 1);
  return answer;
}

void InputDialogs::RunMessageBox(const InputBoxRequest& request) { ShowCaptionAndPrompt(request); }

// Both text numbers are ignored and nothing is printed or read.
int InputDialogs::AskYesNo(int, int) { return kAnswerNo; }

InputDialogs* SetInputDialogs(InputDialogs* dialogs) { return gDialogs.Install(dialogs); }

InputDialogs& CurrentInputDialogs() { return gDialogs.Current(); }

}  // namespace tav
