#pragma once
// The option dialogs of the file dialog's Options button (OOPTION for opening, SOPTION for
// saving) and the file information of its Info button (INFO).
//
// The option dialog shows the parts of a project (an all-parts box and one box a part) and
// a few options, and on saving the project's title and short name; boxes that the record
// says cannot be changed show their state but take no click. Checking "all parts" checks
// every part; unchecking a part unchecks it, and checking the last part checks it again.
// OK writes the boxes back into the record; Cancel leaves the record as it was.
//
// The information shows a project file's title (as the caption), size and date and its
// description; on saving (no file to read) the description can be typed and OK puts it
// into the record.

#include "frame/file_options.h"
#include "frame/logo_dialog.h"
#include "platform/byte_string.h"

namespace tav {

class FileOptionsDialog : public LogoDialog {
 public:
  FileOptionsDialog(LogoWindow* parent, FileOptions* record, bool open);

 protected:
  void SetupWindow() override;
  void OnControl(int id, int notification) override;
  bool CanClose() override;

 private:
  bool AllPartsChecked() const;

  FileOptions* record_;
  bool open_;
};

class FileInfoDialog : public LogoDialog {
 public:
  // `fullName` is the file to read (none when saving); `name` the name shown.
  FileInfoDialog(LogoWindow* parent, FileOptions* record, const ByteString* fullName, const ByteString& name);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  ByteString name_;
  bool reading_;
  ByteString title_, description_, sizeAndDate_;
  ByteString* descriptionOut_ = nullptr;
};

}  // namespace tav
