#pragma once
// The dialogs the text primitives and the language switch ask for: the input box of
// `readlistdialog`, the box of `messagebox`, and the yes/no question. The frame installs
// its dialogs when the main window exists; until then, and in the core's own tests, a
// console stand-in shows them on the text output: a box prints its caption and text, the
// input box reads the answer as a line (the default answer when the line is empty), and
// the question answers No, the answer that changes nothing.
//
// Texts are Windows-1257 bytes. Geometry values of -32768 and colour indexes of -1 mean
// "as the dialog template has it".

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

inline constexpr int16_t kTemplateGeometry = -32768;
// Answers of the question: Yes, No, and dismissed (which every caller treats as No).
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerDismissed = 2;
inline constexpr size_t kInputBoxAnswerSize = 256;

struct InputBoxRequest {
  ByteString caption;
  ByteString prompt;
  ByteString defaultAnswer;
  int16_t left = kTemplateGeometry;
  int16_t top = kTemplateGeometry;
  int16_t width = kTemplateGeometry;
  int16_t height = kTemplateGeometry;  // 0: a bare edit line
  uint8_t frameStyle = 0;              // 0 dialog frame, 1 thin border, 2 none
  // Base colour indexes 0..15.
  int8_t dialogBackground = -1;
  int8_t dialogText = -1;
  int8_t editBackground = -1;
  int8_t editText = -1;
};

class InputDialogs {
 public:
  virtual ~InputDialogs() = default;
  // The input box (template INPUT): the typed line, which reads as Logo text, at most
  // 255 characters.
  virtual ByteString RunInputBox(const InputBoxRequest& request);
  // The box with the prompt and OK (template BOX).
  virtual void RunMessageBox(const InputBoxRequest& request);
  // The yes/no question with numbered texts as message and caption.
  virtual int AskYesNo(int messageText, int captionText);
};

// Installs the environment's dialogs and answers the ones they replace; null stands for
// the console stand-in both ways.
InputDialogs* SetInputDialogs(InputDialogs* dialogs);
InputDialogs& CurrentInputDialogs();

}  // namespace tav
