#include "workspace/find_replace_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/texts/numbered_texts.h"
#include "frame/logo_application.h"
#include "frame/logo_window.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr int kFindEdit = 100;
constexpr int kMatchCaseBox = 101;
constexpr int kReplaceEdit = 102;
constexpr int kReplaceAllBox = 103;
constexpr int kAskEachTimeBox = 104;
constexpr int kFindLabel = 205;
constexpr int kReplaceLabel = 206;

QString Name(int control) { return QString::number(control); }
QString TextOf(int number) { return ToQString(ProgramTexts().Text(static_cast<uint16_t>(number))); }

template <typename T>
T* Control(const QDialog& dialog, int number) {
  return dialog.findChild<T*>(Name(number));
}

QLineEdit* AddEdit(QDialog* dialog, QGridLayout* grid, int row, int labelNumber, int labelText, int editNumber,
                   const ByteString& text) {
  auto* label = new QLabel(TextOf(labelText), dialog);
  label->setObjectName(Name(labelNumber));
  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(Name(editNumber));
  edit->setMaxLength(static_cast<int>(kSearchTextLimit));
  edit->setText(ToQString(text.substr(0, kSearchTextLimit)));
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

QCheckBox* AddCheckBox(QDialog* dialog, QGridLayout* grid, int row, int number, int text, bool checked) {
  auto* box = new QCheckBox(TextOf(text), dialog);
  box->setObjectName(Name(number));
  box->setChecked(checked);
  grid->addWidget(box, row, 0, 1, 2);
  return box;
}

// The edits take at most 80 characters of the code page.
ByteString EditText(const QDialog& dialog, int number) {
  const QLineEdit* edit = Control<QLineEdit>(dialog, number);
  return edit != nullptr ? FromQString(edit->text()).substr(0, kSearchTextLimit) : ByteString();
}

bool Checked(const QDialog& dialog, int number) {
  const QCheckBox* box = Control<QCheckBox>(dialog, number);
  return box != nullptr && box->isChecked();
}

}  // namespace

QDialog* MakeFindReplaceDialog(LogoWindow* owner, bool replace, const SearchRecord& record) {
  QWidget* parent = owner != nullptr ? owner->Widget() : nullptr;
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(Name(replace ? kReplaceDialogResource : kFindDialogResource));
  dialog->setWindowTitle(ToQString(WindowTextFromId(replace ? 147 : 144)));
  auto* grid = new QGridLayout(dialog);
  int row = 0;
  QLineEdit* findEdit = AddEdit(dialog, grid, row++, kFindLabel, replace ? 148 : 145, kFindEdit, record.findText);
  if (replace) AddEdit(dialog, grid, row++, kReplaceLabel, 149, kReplaceEdit, record.replacement);
  AddCheckBox(dialog, grid, row++, kMatchCaseBox, 146, record.matchCase);
  if (replace) {
    AddCheckBox(dialog, grid, row++, kReplaceAllBox, 150, record.replaceAll);
    AddCheckBox(dialog, grid, row++, kAskEachTimeBox, 151, record.askEachTime);
  }
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton(TextOf(1), dialog);
  ok->setObjectName(Name(1));
  ok->setDefault(true);
  auto* cancel = new QPushButton(TextOf(2), dialog);
  cancel->setObjectName(Name(2));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 2);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
  findEdit->setFocus();
  findEdit->selectAll();
  return dialog;
}

void ReadFindReplaceDialog(const QDialog& dialog, SearchRecord& record) {
  record.findText = EditText(dialog, kFindEdit);
  record.matchCase = Checked(dialog, kMatchCaseBox);
  if (Control<QLineEdit>(dialog, kReplaceEdit) == nullptr) return;
  record.replacement = EditText(dialog, kReplaceEdit);
  record.replaceAll = Checked(dialog, kReplaceAllBox);
  record.askEachTime = Checked(dialog, kAskEachTimeBox);
}

bool RunFindReplaceDialog(LogoWindow* owner, bool replace, SearchRecord& record) {
  LogoApplication* app = Application();
  if (app == nullptr) return false;
  QDialog* dialog = MakeFindReplaceDialog(owner, replace, record);
  SearchRecord answer = record;
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &answer](int result) {
    if (result == 1) ReadFindReplaceDialog(*dialog, answer);
  });
  if (app->ExecDialog(dialog) != 1) return false;
  record = answer;
  return true;
}

}  // namespace tav
