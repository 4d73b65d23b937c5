#pragma once
// The small dialogs the main window and the memory window open: the page size of the
// drawing area and the text window (GSTS_DIALOG), the one-line question (QUESTION, or a
// template with the same controls) and the question with a choice of two (QUESTIONVAR).
// Each is constructed and handed to ExecDialog (logo_dialog.h), which answers 1 after OK
// and 2 after Cancel.

#include <cstdint>

#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

// What the page-size dialog starts from and, after OK, what it chose. The caller fills it
// from the drawing area and the text window.
struct PageSizeRecord {
  int16_t width = 0;   // of the drawing area, pixels
  int16_t height = 0;
  uint16_t lines = 0;  // of the text window
  uint8_t centre = 0;  // the drawing area's two scroll options, 0 or 1
  uint8_t scrollBars = 0;
  ByteString prompt;   // at most 16 characters
};

class PageSizeDialog : public LogoDialog {
 public:
  // The defaults button puts the drawing area's default size back.
  PageSizeDialog(LogoWindow* parent, PageSizeRecord* record, int16_t defaultWidth, int16_t defaultHeight);

 protected:
  void SetupWindow() override;
  void OnControl(int id, int notification) override;
  bool CanClose() override;

 private:
  PageSizeRecord* record_;
  int16_t defaultWidth_, defaultHeight_;
};

class QuestionDialog : public LogoDialog {
 public:
  // `answer` holds the first answer and, after OK, the answer typed: at most
  // maximum - 1 characters.
  QuestionDialog(LogoWindow* parent, std::string_view templateName, const ByteString& caption,
                 const ByteString& prompt, ByteString* answer, uint16_t maximum);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  ByteString prompt_, caption_;
  ByteString* answer_;
  uint16_t maximum_;
};

class QuestionChoiceDialog : public QuestionDialog {
 public:
  // After OK, `choice` is 1 when the first of the two (text 87) was chosen, else 0.
  QuestionChoiceDialog(LogoWindow* parent, const ByteString& caption, const ByteString& prompt, ByteString* answer,
                       uint16_t maximum, uint8_t* choice);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  uint8_t* choice_;
};

}  // namespace tav
