/*
 * Checks typed characters before a line edit takes them. An event filter on the edit gets from
 * CharacterTyped the text a keystroke would leave, asks the caller's function about it, and
 * swallows the key when refused.
 */
#include "media/filtered_edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "frame/frame_options.h"
#include "platform/dialog_view.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr int kFilteredLimit = 13;

class KeystrokeFilter : public QObject {
 public:
  KeystrokeFilter(QObject* parent, EditFilter filter) : QObject(parent), filter_(std::move(filter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const std::optional<TypedCharacter> typed = CharacterTyped(watched, event);
    if (!typed) return false;
    // Character 255 is refused without asking the filter.
    if (typed->typed.unicode() == 255 || !filter_(FromUtf8(typed->text.toStdString()))) {
      Beep();
      return true;
    }
    return false;
  }

 private:
  EditFilter filter_;
};

}  // namespace

std::optional<TypedCharacter> CharacterTyped(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return std::nullopt;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const QString typed = static_cast<QKeyEvent*>(event)->text();
  if (edit == nullptr || typed.size() != 1 || typed[0].unicode() < 32) return std::nullopt;
  QString text = edit->text();
  int at = edit->cursorPosition();
  if (edit->hasSelectedText()) {
    at = edit->selectionStart();
    // The selection goes first, and the character takes its place: typing 9 over the "23" of
    // "1234" gives "194".
    text.remove(at, edit->selectedText().size());
  }
  text.insert(at, typed[0]);
  return TypedCharacter{typed[0], text};
}

void AttachFilteredEdit(platform::DialogView* view, int id, EditFilter filter) {
  QWidget* control = view->Control(id);
  if (control == nullptr) return;
  view->LimitText(id, kFilteredLimit);
  // The view is the filter object's parent and deletes it, so the caller keeps nothing.
  control->installEventFilter(new KeystrokeFilter(view, std::move(filter)));
}

}  // namespace tav
