/*
 * Carries out the memory window's commands by turning selected entries into words and handing them
 * to the workspace primitives on the operand stack. Erasing, burying and the buried switch follow
 * one path: clear the error state, push the operand, run the primitive, report any error, and
 * refresh the window at the end. The commands for new items loop over a question until a name is
 * accepted, then create the item and open its editor. The operand stack and ErrorState are shared
 * with the interpreter, so what is pushed here must be taken off again, and an error must be read
 * before the next ClearError.
 */
#include "workspace/memory_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"
#include "core/primitives/file_names.h"
#include "core/primitives/library_files.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/source_files.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_primitives.h"
#include "core/services/clipboard_data.h"
#include "core/services/environment_services.h"
#include "core/services/project_file_services.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/file_dialogs.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "frame/main_window.h"
#include "frame/message_boxes.h"
#include "frame/standard_dialogs.h"
#include "frame/text_window.h"
#include "platform/beep.h"
#include "workspace/memory_list.h"
#include "workspace/memory_window_host.h"

namespace tav {
namespace {

constexpr uint16_t kAnswerLimit = 65;  // 64 characters

void ReportOverMemory(uint16_t error, Value datum) {
  // The error is stored first because the reporter is passed neither its number nor the datum.
  SetError(error, datum);
  ReportErrorToMemoryWindow(0, kKindCommandError, 0);
}

// Runs a one-line question; false when it was cancelled or left empty.
bool Ask(MemoryWindowHost& memory, int caption, int prompt, ByteString* answer) {
  // Cleared before the dialog, so that a refused name is not offered again when a caller loops.
  answer->clear();
  auto* dialog = new QuestionDialog(memory.Window(), "QUESTION", CopyMessageText(caption), CopyMessageText(prompt), answer,
                                    kAnswerLimit);
  return ExecDialog(dialog) == kIdOk && !answer->empty();
}

int SelectedCount(MemoryWindowHost& memory) {
  int count = 0;
  // The filter '0' lets every window state through. Entries without a record are left out, so the
  // count covers just the entries the commands will act on.
  memory.List().ForEachSelectedEntry([&](const MemoryEntry&) { ++count; }, '0');
  return count;
}

// Pushes the words of the selected items; how many.
int PushSelectedWords(MemoryWindowHost& memory) {
  // The words go onto the stack in list order, the last selected item on top. The caller must see
  // that exactly this many operands are consumed or dropped.
  int count = 0;
  memory.List().ForEachSelectedEntry(
      [&](const MemoryEntry& entry) {
        PushOperand(ItemWord(entry));
        ++count;
      },
      '0');
  return count;
}

}  // namespace

Value ItemWord(const MemoryEntry& entry) {
  ByteString text;
  if (entry.kind == kKindVariable) text.push_back(':');
  if (entry.kind == kKindPropertyList) text.push_back('"');
  text.append(entry.name);
  return MakeWord(text);
}

void DeleteSelectedEntries(MemoryWindowHost& memory) {
  const int count = SelectedCount(memory);
  if (count == 0) return;
  ByteString question = CopyMessageText(kMessageEraseQuestion);
  // The wording follows the count: 1 takes a fixed text without a number, 2 to 4 the number with
  // the "few" text, 5 and more the number with the "many" text.
  if (count == 1) {
    question.append(CopyMessageText(kMessageEraseOne));
  } else {
    question.appendAscii(std::to_string(count));
    question.append(CopyMessageText(count <= 4 ? kMessageEraseFew : kMessageEraseMany));
  }
  if (AskYesNo(memory.Window(), question, CopyMessageText(kMessageEraseTitle)) != kAnswerYesButton) return;
  // A return inside the action leaves only the current item, so one refused item does not stop the
  // rest.
  memory.List().ForEachSelectedEntry(
      [&](const MemoryEntry& entry) {
        const Value record = entry.Record();
        Root name(MakeWord(entry.name));
        if (entry.IsProcedure() && IsProcedureRunning(record)) {
          ReportOverMemory(kErrorEraseRunningProcedure, name);
          return;
        }
        // Such an entry can be listed, because ItemGone keeps a variable marked
        // kKeepVariableListed even when it has no value.
        if (entry.kind == kKindVariable && !GetRef(record, name_record::kValue)) {
          ReportOverMemory(kErrorCannotErase, name);
          return;
        }
        // Cleared for each item, so that the test after the primitive sees only this item's error.
        ClearError();
        PushOperand(ItemWord(entry));
        DispatchWorkspacePrimitive(kCodeErase, 1);
        if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
        CurrentProject.WorkspaceChanged = true;
      },
      '0');
  RefreshMemoryWindow();
}

void BurySelectedEntries(MemoryWindowHost& memory, uint16_t code) {
  WaitCursor wait;
  memory.List().ForEachSelectedEntry(
      [&](const MemoryEntry& entry) {
        ClearError();
        // The word and not the bare name is passed, since a procedure, a variable and a property
        // list can share one name.
        PushOperand(ItemWord(entry));
        DispatchWorkspacePrimitive(code, 1);
        if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
      },
      '0');
  RefreshMemoryWindow();
}

void ToggleShowBuried(MemoryWindowHost& memory) {
  {
    WaitCursor wait;
    ClearError();
    // The operand is the setting as it stands: true while buried names are shown, false while they
    // are hidden.
    PushOperand(BooleanWord(BuriedShown()));
    DispatchWorkspacePrimitive(kCodeSetBury, 1);
    if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
  }
  // Both calls follow the primitive so that they work with the new setting; ItemGone, for one,
  // asks BuriedShown() during a refresh.
  memory.CheckShowBuriedItem();
  RefreshMemoryWindow();
}

void NewProcedure(MemoryWindowHost& memory) {
  // Comes before the question, so that a refusal to close the open editor ends the command with
  // nothing created.
  if (!memory.CloseActiveEditorAsking()) return;
  ByteString name;
  while (Ask(memory, 24, 25, &name)) {
    ClearError();
    // A true result means the name was refused and the error is already set, so it only needs
    // reporting.
    if (CheckNewName(name)) {
      ReportErrorToMemoryWindow(0, kKindCommandError, 0);
      continue;
    }
    Value record = LookupName(NameStore.NameTree, name);
    // A record alone does not make the name taken: it may belong to a variable. Only a reserved
    // name or one with a procedure is refused.
    if (record && (IsReservedName(record) || GetRef(record, name_record::kProcedure))) {
      const bool primitive = GetU16(record, name_record::kCode) != 0;
      ReportOverMemory(primitive ? kErrorIsPrimitive : kErrorEditProcedureExists, record);
      continue;
    }
    record = InternName(name);
    Root title(NewProcedureTitle(record));
    record = DefineProcedure(name, title);
    // Null means the definition failed; the error is reported and another name asked for.
    if (!record) {
      ReportErrorToMemoryWindow(0, kKindCommandError, 0);
      continue;
    }
    // Refreshed before the editor opens, so that the list already knows the new item.
    RefreshMemoryWindow();
    memory.EditNamedItem(record, name, ' ', 0, false);
    if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
    return;
  }
}

void NewVariable(MemoryWindowHost& memory) {
  if (!memory.CloseActiveEditorAsking()) return;
  ByteString name;
  for (;;) {
    // Set again in each round, so that the dialog opens with the same choice: 1 gives the variable
    // an empty word, 0 an empty image.
    uint8_t choice = 1;
    name.clear();
    auto* dialog = new QuestionChoiceDialog(memory.Window(), CopyMessageText(kMessageNewVariableTitle), CopyMessageText(kMessageVariableNamePrompt), &name, kAnswerLimit,
                                            &choice);
    if (ExecDialog(dialog) != kIdOk || name.empty()) return;
    ClearError();
    Value record = LookupName(NameStore.NameTree, name);
    if (record && GetRef(record, name_record::kValue)) {
      Root word(MakeWord(name));
      ReportOverMemory(kErrorEditVariableExists, word);
      continue;
    }
    SetVariable(name, choice ? EmptyWord : EmptyImage());
    RefreshMemoryWindow();
    // Looked up again, because the first lookup may have found no record before SetVariable gave
    // the name a value.
    record = LookupName(NameStore.NameTree, name);
    memory.EditNamedItem(record, name, ':', 0, false);
    if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
    memory.WaitWhileEditorOpen();
    return;
  }
}

void NewPropertyList(MemoryWindowHost& memory) {
  if (!memory.CloseActiveEditorAsking()) return;
  ByteString name;
  while (Ask(memory, 28, 29, &name)) {
    ClearError();
    Value record = LookupName(NameStore.NameTree, name);
    if (record && GetRef(record, name_record::kProperties)) {
      Root word(MakeWord(name));
      ReportOverMemory(kErrorEditPropertyListExists, word);
      continue;
    }
    record = InternName(name);
    // This field is what makes the property list exist; the test above and ItemGone look at
    // nothing else. As no primitive is run, the cache and the change flags are dealt with here
    // directly.
    SetRef(record, name_record::kProperties, EmptyList);
    ClearCodeAreaCacheForDefinition();
    MarkChanged(record, kPropertiesChanged | kNewProperties);
    RefreshMemoryWindow();
    memory.EditNamedItem(record, name, '"', 0, false);
    if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
    return;
  }
}

int CopySelection(MemoryWindowHost& memory) {
  // An empty selection counts as success and leaves the clipboard as it was.
  if (SelectedCount(memory) == 0) return 0;
  WaitCursor wait;
  ClearError();
  const int count = PushSelectedWords(memory);
  // Pushed a second time because each of the two writers takes its own set: for items a and b the
  // stack holds a b a b, SaveLgoFile uses the upper pair and CopyProject the lower.
  PushSelectedWords(memory);
  SetErrorText(PrimitiveNameText(kCodeSave, 0));
  SaveLgoFile(CopyMessageText(kClipboardNameText), count, 0);
  if (!ErrorState.ErrorCode) {
    SetErrorText(PrimitiveNameText(kCodeSaveLibrary, 0));
    CopyProject(count, false);
  } else {
    // CopyProject is not run after a failed save, so the second set must be taken off here or it
    // would stay on the stack.
    DropOperands(count);
  }
  if (ErrorState.ErrorCode) {
    ReportErrorToMainWindow(0, kKindCommandError, 0);
    return 99;
  }
  return 0;
}

void PasteIntoWorkspace(MemoryWindowHost& memory) {
  ByteString project;
  // A copied selection is on the clipboard both as a project and as text; the text is used only
  // when no project can be read.
  if (ReadClipboardData(ClipboardFormat::kProject, &project)) {
    ClearError();
    SetErrorText(PrimitiveNameText(kCodeLoadLibrary, 0));
    PasteProject();
    RefreshMemoryWindow();
    if (ErrorState.ErrorCode) ReportErrorToMainWindow(0, kKindCommandError, 0);
    return;
  }
  // The clipboard owns this object, so it must not be deleted or kept, and it may be null.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  if (clip == nullptr || !clip->hasText() || MainWindow == nullptr) return;
  MainWindow->Widget()->activateWindow();
  LogoTextWindow* text = MainWindow->TextWindow();
  if (text == nullptr) return;
  text->HideCaret();
  CurrentProject.WorkspaceChanged = true;
  // The instruction that loads Logo source from the clipboard, typed in place of whatever
  // the command line held.
  ByteString instruction;
  instruction.push_back(27);
  instruction.append(PrimitiveNameText(kCodeLoad, 0));
  instruction.appendAscii(" ");
  instruction.append(QuotedWordText(CopyMessageText(kClipboardNameText)));
  instruction.push_back(13);
  text->Typing(instruction);
  (void)memory;
}

// Makes the same tests in the same order as PasteIntoWorkspace. The two must stay in step, or the
// command would be enabled with nothing to paste.
bool ClipboardHasItems() {
  ByteString project;
  if (ReadClipboardData(ClipboardFormat::kProject, &project)) return true;
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  return clip != nullptr && clip->hasText();
}

void SaveSelection(MemoryWindowHost& memory) {
  if (!LogoOptions.save) {
    platform::SystemBeep();
    return;
  }
  ByteString path = Folders.CurrentFolder;
  if (!path.empty() && path.back() != '\\') path.push_back('\\');
  path.appendAscii("*.lgp");
  const FileDialogRequest request = LogoFilesRequest(false, 0, kHelpSaveSelection);
  if (FileDialog(memory.Window(), &path, request) != kIdOk || !ConfirmOverwrite(memory.Window(), path)) return;
  WaitCursor wait;
  ClearError();
  RootedList words;
  // Gathered in a rooted list first, because making each word allocates while the earlier ones are
  // still needed.
  memory.List().ForEachSelectedEntry([&](const MemoryEntry& entry) { words.push_back(ItemWord(entry)); }, '0');
  if (words.empty()) return;
  for (size_t i = 0; i < words.size(); ++i) PushOperand(words[i]);
  // Joins the pushed words into one list, so that the save gets a single operand however many
  // items are selected; this is the 1 in both calls below.
  Root list(MakeList(static_cast<int>(words.size())));
  PushOperand(list);
  // Put back after the save, so that writing a selection to another file does not rename the open
  // project.
  const ByteString projectName = CurrentProject.ProjectName;
  ByteString upper = path;
  for (size_t i = 0; i < upper.size(); ++i) upper.at(i) = AnsiUpperChar(upper[i]);
  // The size test keeps the subtraction from wrapping on a path shorter than four characters.
  // work.lgo and WORK.LGO both become Logo text; any other ending is saved as a project.
  if (upper.size() >= 4 && upper.substr(upper.size() - 4) == ByteString::Ascii(".LGO")) {
    SaveLgoFile(path, 1, 0);
  } else {
    ProjectFiles().save(path, 1, 0, 0, false);
  }
  CurrentProject.ProjectName = projectName;
  if (ErrorState.ErrorCode) ReportErrorToMemoryWindow(0, kKindCommandError, 0);
}

}  // namespace tav
