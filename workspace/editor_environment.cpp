/*
 * Connects the editor control to the clipboard, the option settings, the dialogs and the main
 * window through a table of functions. One table is built from the defaults on first use and
 * shared by every caller, so a replaced member takes effect for all of them until the table is
 * reset. Text is converted on its way to and from the clipboard.
 */
#include "workspace/editor_environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/data/values.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/services/chooser_services.h"
#include "core/primitives/logo_options.h"
#include "frame/frame_options.h"
#include "frame/history_dialog.h"
#include "frame/main_window.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "platform/key_translation.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "workspace/text_buffer.h"

namespace tav {
namespace {

// Message kind 6: an error about a datum.
constexpr uint8_t kEditorErrorKind = 6;

bool NamesPrimitive(const ByteString& word) {
  // Primitive names are found whatever the case option says.
  const uint8_t folding = DataOptions.CaseFolding;
  // The case option is global to name lookup, so it is changed for this one lookup only and put
  // back before the result is examined.
  DataOptions.CaseFolding = 1;
  Value record = LookupName(NameStore.NameTree, word);
  DataOptions.CaseFolding = folding;
  // A name can have a record without being a primitive; a primitive code other than 0 decides.
  return record && GetU16(record, name_record::kCode) != 0;
}

bool ClipboardHasText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QMimeData* data = clipboard->mimeData();
  return data != nullptr && data->hasText();
}

bool GetClipboardText(ByteString* text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // On failure the caller's text is left as it was.
  if (clipboard == nullptr || !ClipboardHasText()) return false;
  *text = ClipboardTextFromUnicode(clipboard->text());
  return true;
}

bool PutClipboardText(const ByteString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(ClipboardTextToUnicode(text));
  return true;
}

EditorEnvironment DefaultEnvironment() {
  EditorEnvironment env;
  env.namesPrimitive = NamesPrimitive;
  env.highlightOption = [] { return LogoOptions.highlight != 0; };
  env.indentOption = [] { return LogoOptions.indent != 0; };
  env.beep = [] { Beep(); };
  env.reportError = [](LogoWindow* window, uint16_t error) {
    ReportErrorToEditor(window, error, kEditorErrorKind, 0);
  };
  env.clipboardHasText = ClipboardHasText;
  env.getClipboardText = GetClipboardText;
  env.putClipboardText = PutClipboardText;
  env.keyDown = [](uint8_t key) { return platform::IsKeyDown(key); };
  env.chooseInputForWord = [](LogoWindow* owner, const ByteString& word) {
    // An editor inserts: the command list, Insert, no pickers.
    ChooserFlags flags;
    flags.commandListAllowed = flags.insertAllowed = flags.noPickers = true;
    ByteString text;
    ChooseInputForWord(owner, word, &text, flags);
    return text;
  };
  env.popupChooserMenu = [](LogoWindow* owner) {
    ByteString text;
    PopupChooserMenu(owner, &text, true);
    return text;
  };
  env.showHistoryDialog = [](LogoWindow* owner) { ShowHistoryDialog(owner); };
  env.mainWindowKey = [] {
    // The command is posted, not carried out here, so the main window handles it when the message
    // comes out of the queue. Without a main window the key does nothing.
    if (MainWindow != nullptr) platform::PostMessage(MainWindow, platform::kWmCommand, kCmdButtons);
  };
  env.showNotice = [](LogoWindow* owner, const ByteString& text, const ByteString& caption) {
    ShowNotice(owner, text, caption);
  };
  env.askYesNoCancel = [](LogoWindow* owner, const ByteString& text, const ByteString& caption) {
    return AskYesNoCancel(owner, text, caption);
  };
  return env;
}

}  // namespace

EditorEnvironment& TheEditorEnvironment() {
  // The table is made on the first call and lives until the program ends; callers get a reference,
  // so assigning to a member changes the shared table itself.
  static EditorEnvironment environment = DefaultEnvironment();
  return environment;
}

// The contents are assigned anew in the same object, so references obtained earlier stay valid and
// see the defaults.
void ResetEditorEnvironment() { TheEditorEnvironment() = DefaultEnvironment(); }

ByteString ClipboardTextFromUnicode(const QString& text) { return NormalizeLineEnds(FromQString(text)); }

QString ClipboardTextToUnicode(const ByteString& text) {
  ByteString lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    // Only a CR directly followed by LF is dropped: "a", CR, LF, "b" becomes "a", LF, "b", while a
    // lone CR is kept. The loop condition ends the text at the first zero byte.
    if (text[i] == 13 && i + 1 < text.size() && text[i + 1] == 10) continue;
    lf.push_back(text[i]);
  }
  return ToQString(lf);
}

}  // namespace tav
