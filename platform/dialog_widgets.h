#pragma once
// The widgets a dialog view (dialog_view.h) makes its controls of, and the texts between
// the program's code page and what they show. Only the dialog view's own files include
// this header.

#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <string_view>

#include "platform/byte_string.h"
#include "platform/dialog_template.h"

class QLabel;

namespace tav::platform::dialog_widgets {

// The raw text a control was given, kept for reading it back as it was set.
inline constexpr const char* kRawText = "tavRawText";
// A static whose "&" the label itself shows as an access key.
inline constexpr const char* kHasBuddy = "tavHasBuddy";
// An edit, whose typed characters the view checks.
inline constexpr const char* kEditFilter = "tavEditFilter";
// A control whose text has been fitted (FitControlToText).
inline constexpr const char* kFittedText = "tavFittedText";

// Whether characters exist in the program's code page.
bool InCodePage(QChar ch);
bool AllInCodePage(const QString& text);
// The text without the characters the code page lacks.
QString OnlyCodePage(const QString& text);

// Line ends of the program's texts (CR LF, CR or LF) as Qt shows them, and back.
QString ShownText(const ByteString& text);
ByteString ProgramText(QString shown);

// A static without a control to take its access key shows the text without the marks.
QString WithoutAccessMarks(const QString& text);

bool IsButtonKind(ControlKind kind);

// An edit line's check of what is typed or pasted: only characters of the code page.
class CodePageValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return AllInCodePage(input) ? Acceptable : Invalid; }
};

// A multi-line edit: Tab moves on, pasted text loses what the code page lacks, and the
// limit counts every line end as the two characters it is in the program's texts.
class TextEdit : public QPlainTextEdit {
 public:
  explicit TextEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
  int limit = 30000;
  int ProgramLength() const;
  int Room(int replacing) const { return limit - (ProgramLength() - replacing); }

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

// An owner-drawn button: its two faces, nothing else.
class FaceButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QImage normal, pressed;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A black rectangle or frame, with a picture at its top left corner.
class BlackRect : public QWidget {
 public:
  BlackRect(QWidget* parent, bool filled) : QWidget(parent), filled_(filled) {}
  QImage picture;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool filled_;
};

// A static's label, aligned and framed as its template says.
QLabel* MakeStaticLabel(const ControlTemplate& c, QWidget* parent);
// An icon's label, showing the picture that `icons` finds by the template's name.
QLabel* MakeIconLabel(const ControlTemplate& c, const std::function<QImage(std::string_view)>& icons, QWidget* parent);
// Edits, buttons, lists, combo boxes and scroll bars take the focus: by Tab when the
// template says so, else by a click only; a control is disabled and hidden as the
// template says.
void SetControlState(const ControlTemplate& c, QWidget* w);

}  // namespace tav::platform::dialog_widgets
