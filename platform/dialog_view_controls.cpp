// The dialog view's controls as its owner reads and sets them: texts, edits, checks,
// items of lists and combo boxes, faces and pictures, and whether a control is enabled,
// shown, where it stands and whether it has the focus (dialog_view.h). Nothing set here
// posts a notification, as with the dialog manager.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

#include "platform/dialog_view.h"
#include "platform/dialog_widgets.h"
#include "platform/text_codec.h"

namespace tav::platform {

using namespace dialog_widgets;

// SetControlText stores the whole path first, so ControlText still answers it after the label
// shows a shortened one. Folders go from the front, one per round, until "..." and the rest fit:
// "C:\a\b\c" becomes "...\a\b\c", then "...\b\c", then "...\c". A later change of the label's size
// or font needs a new call.
void DialogView::SetFolderText(int id, const ByteString& path) {
  SetControlText(id, path);
  auto* label = qobject_cast<QLabel*>(Control(id));
  if (label == nullptr) return;
  const QFontMetrics metrics(label->font());
  const int room = label->contentsRect().width();
  QString rest = label->text();
  if (metrics.horizontalAdvance(rest) <= room) return;
  const QString more = QStringLiteral("...");
  for (;;) {
    int cut = -1;
    // The search starts at 1 because after a cut the rest begins with its own separator, which
    // would otherwise be found again for ever. A separator at the very end is passed over, so the
    // last folder's name is never cut away.
    for (int i = 1; i < rest.size(); ++i) {
      if ((rest[i] == '/' || rest[i] == '\\') && i + 1 < rest.size()) {
        cut = i;
        break;
      }
    }
    if (cut < 0) break;  // the last folder alone, cut at the edge if it must be
    rest = rest.mid(cut);
    if (metrics.horizontalAdvance(more + rest) <= room) break;
  }
  label->setText(more + rest);
}

// Keeps the program's bytes beside the widget, since the shown text loses information: line breaks
// are unified and access marks may be removed. The kind in the template picks the cast, so the
// template and the widget made for it must agree.
void DialogView::SetControlText(int id, const ByteString& text) {
  QWidget* w = Control(id);
  const ControlTemplate* c = TemplateOf(id);
  if (w == nullptr || c == nullptr) return;
  w->setProperty(kRawText, QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size())));
  QString shown = ShownText(text);
  QSignalBlocker block(w);
  switch (c->kind) {
    case ControlKind::kStatic: {
      auto* label = static_cast<QLabel*>(w);
      // QLabel treats "&" as a mark only while it has a buddy; without one it would show the
      // character, so "&Name" is set as "Name". With kCtlNoPrefix the text stays as it is.
      if (!(c->flags & kCtlNoPrefix) && !label->property(kHasBuddy).toBool()) shown = WithoutAccessMarks(shown);
      label->setText(shown);
      break;
    }
    case ControlKind::kGroupBox: static_cast<QGroupBox*>(w)->setTitle(shown); break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: static_cast<QAbstractButton*>(w)->setText(shown); break;
    case ControlKind::kEdit:
      if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(ToQString(text));
        edit->setModified(false);
      } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        multi->setPlainText(shown);
        multi->document()->setModified(false);
      }
      break;
    case ControlKind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      // An editable combo takes any text. The others can only select an item: the whole text must
      // match, without regard to case, and no match gives -1, nothing selected.
      if (combo->isEditable()) combo->setEditText(ToQString(text));
      else combo->setCurrentIndex(combo->findText(ToQString(text), Qt::MatchFixedString));
      break;
    }
    default: break;
  }
}

// Edits and combo boxes answer what they hold now, which the user may have changed; the others
// answer the stored bytes, access marks included. An unknown number gives an empty text, the same
// as an empty control.
ByteString DialogView::ControlText(int id) const {
  QWidget* w = Control(id);
  if (w == nullptr) return ByteString();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->text());
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return ProgramText(multi->toPlainText());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQString(combo->currentText());
  const QByteArray raw = w->property(kRawText).toByteArray();
  return ByteString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
}

// The bytes are kept on the view itself, so Caption returns them exactly, whatever the conversion
// for the window title does.
void DialogView::SetCaption(const ByteString& caption) {
  setProperty(kRawText, QByteArray(reinterpret_cast<const char*>(caption.data()), static_cast<int>(caption.size())));
  setWindowTitle(ToQString(caption));
}

ByteString DialogView::Caption() const {
  const QByteArray raw = property(kRawText).toByteArray();
  return ByteString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
}

// A limit below 1 is raised to 1. QLineEdit also cuts a text that is already longer than its new
// limit.
void DialogView::LimitText(int id, int characters) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(std::max(1, characters));
  else if (auto* multi = dynamic_cast<TextEdit*>(w)) multi->limit = std::max(1, characters);
  else if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr)
    combo->lineEdit()->setMaxLength(std::max(1, characters));
}

void DialogView::SelectText(int id, int start, int end) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // QLineEdit wants a length, not an end: for "hello" with start 1 and end -1, last is 5 and 4
    // characters are selected.
    const int last = end < 0 ? static_cast<int>(edit->text().size()) : end;
    edit->setSelection(start, last - start);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = multi->textCursor();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less, 0 in an empty document. This call sets the anchor too; the next moves only the
    // position. A line break is one position here, though ControlText gives it as two characters.
    cursor.setPosition(std::min(start, multi->document()->characterCount() - 1));
    if (end < 0) cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else cursor.setPosition(std::min(end, multi->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    multi->setTextCursor(cursor);
  }
}

bool DialogView::SelectionEmpty(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return !edit->hasSelectedText();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return !multi->textCursor().hasSelection();
  return true;
}

ByteString DialogView::SelectedText(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->selectedText());
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return ProgramText(multi->textCursor().selectedText());
  return ByteString();
}

void DialogView::ReplaceSelection(int id, const ByteString& text) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->insert(ToQString(text));
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    multi->textCursor().insertText(ShownText(text));
    // Unlike SetControlText, a replacement counts as an edit, so Modified answers true.
    multi->document()->setModified(true);
  }
}

void DialogView::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(readOnly);
  else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->setReadOnly(readOnly);
}

bool DialogView::Modified(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->isModified();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->document()->isModified();
  return false;
}

void DialogView::CheckControl(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (button == nullptr) return;
  QSignalBlocker block(button);
  QButtonGroup* group = button->group();
  const bool exclusive = group != nullptr && group->exclusive();
  // An exclusive group would refuse to leave every button unchecked.
  if (exclusive && !checked) group->setExclusive(false);
  button->setChecked(checked);
  // Exclusive again, so the next button checked clears the others; until then the group may stand
  // with none checked.
  if (exclusive && !checked) group->setExclusive(true);
}

bool DialogView::IsChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  return button != nullptr && button->isChecked();
}

void DialogView::ClearItems(int id) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* list = qobject_cast<QListWidget*>(w)) list->clear();
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->clear();
}

// Answers the index where the item went. In a sorted list that may be before the end, and the
// items after it move by one, so indices taken earlier can be out of date. A control without items
// gives -1.
int DialogView::AddItem(int id, const ByteString& text) {
  QWidget* w = Control(id);
  const ControlTemplate* c = TemplateOf(id);
  if (w == nullptr || c == nullptr) return -1;
  QSignalBlocker block(w);
  const QString shown = ToQString(text);
  const bool sorted = c->flags & kCtlSort;
  const int count = ItemCount(id);
  int at = count;
  if (sorted) {
    for (int i = 0; i < count; ++i) {
      // The item goes before the first one greater than it: "banana" goes between "apple" and
      // "Cherry", and "Apple" after an equal "apple". This relies on the items already being in
      // order.
      if (QString::compare(shown, ToQString(ItemText(id, i)), Qt::CaseInsensitive) < 0) {
        at = i;
        break;
      }
    }
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) list->insertItem(at, shown);
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->insertItem(at, shown);
  else return -1;
  return at;
}

int DialogView::ItemCount(int id) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
  return 0;
}

ByteString DialogView::ItemText(int id, int index) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* item = list->item(index);
    return item != nullptr ? FromQString(item->text()) : ByteString();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    return index >= 0 && index < combo->count() ? FromQString(combo->itemText(index)) : ByteString();
  }
  return ByteString();
}

int DialogView::Selection(int id) const {
  QWidget* w = Control(id);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    // The selected items are asked, not the current row, because a list can keep a current row
    // with nothing selected, as after SetSelection with -1.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  return -1;
}

void DialogView::SetSelection(int id, int index) {
  QWidget* w = Control(id);
  QSignalBlocker block(w);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    // Cleared before the range check, so that -1 or an index out of range leaves nothing selected.
    list->clearSelection();
    if (index >= 0 && index < list->count()) {
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      list->scrollToItem(list->item(index));
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->setCurrentIndex(index);
  }
}

void DialogView::SetButtonFaces(int id, const QImage& normal, const QImage& pressed) {
  auto* button = dynamic_cast<FaceButton*>(Control(id));
  if (button == nullptr) return;
  button->normal = normal;
  button->pressed = pressed;
  // The normal face alone sets the size. Faces are painted unscaled, so a larger pressed face is
  // cut at the button's edge.
  if (!normal.isNull()) button->resize(normal.size());
  button->update();
}

void DialogView::SetFramePicture(int id, const QImage& picture) {
  auto* frame = dynamic_cast<BlackRect*>(Control(id));
  if (frame == nullptr) return;
  frame->picture = picture;
  frame->update();
}

void DialogView::SetDefaultId(int id) {
  // The old button must lose its mark before defaultId_ changes, as it is found by that number.
  // The new number is kept even where it names no push button.
  if (auto* old = qobject_cast<QPushButton*>(Control(defaultId_))) old->setDefault(false);
  defaultId_ = id;
  if (auto* button = qobject_cast<QPushButton*>(Control(id))) button->setDefault(true);
}

void DialogView::EnableControl(int id, bool enabled) {
  if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

bool DialogView::ControlEnabled(int id) const {
  QWidget* w = Control(id);
  return w != nullptr && w->isEnabled();
}

void DialogView::ShowControl(int id, bool shown) {
  if (QWidget* w = Control(id)) w->setVisible(shown);
}

void DialogView::MoveControl(int id, const QRect& rect) {
  if (QWidget* w = Control(id)) w->setGeometry(rect);
}

QRect DialogView::ControlRect(int id) const {
  QWidget* w = Control(id);
  return w != nullptr ? w->geometry() : QRect();
}

void DialogView::FocusControl(int id) {
  QWidget* w = Control(id);
  if (w == nullptr) return;
  w->setFocus(Qt::TabFocusReason);
  // As the dialog manager does on Tab: an edit's whole text is selected.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->selectAll();
}

void DialogView::FocusFirstTabStop() {
  for (const ControlTemplate& c : template_.controls) {
    QWidget* w = Control(c.id);
    // isHidden is asked, not isVisible: before the dialog is shown none of its controls is
    // visible, yet only those hidden explicitly are hidden. If no control qualifies, the focus
    // stays where it is.
    if (w != nullptr && (c.flags & kCtlTabStop) && w->isEnabled() && !w->isHidden()) {
      FocusControl(c.id);
      return;
    }
  }
}

}  // namespace tav::platform
