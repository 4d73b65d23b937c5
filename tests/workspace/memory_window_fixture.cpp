/*
 * Puts a live memory window over the evaluator's fixture for each test and takes it down again.
 * SetUp clears shared state, swaps in an error hook and makes the application before the window;
 * TearDown closes editors, window and application, then puts the earlier hooks back. The helpers
 * work through the interpreter or an editor, and those that change the workspace refresh the
 * window afterwards, so that a test reads its current list.
 */
#include "tests/workspace/memory_window_fixture.h"

#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/message_poll.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "tests/core/heap_fixture.h"
#include "workspace/editor_environment.h"
#include "workspace/memory_list.h"

namespace tav::testing {

void MemoryWindowTest::SetUp() {
  EvalTest::SetUp();
  ClearStopRequest();
  ASSERT_TRUE(EstablishRuntimeFolder());
  ResetEditorEnvironment();
  ErrorReportHooks hooks;
  // The number is read from ErrorState at the moment of the call, not from the arguments. The hook
  // holds this fixture's address, so TearDown must replace it before the fixture goes.
  hooks.librarySayError = [this](bool, uint8_t, LogoWindow*, uint16_t, uint8_t, uint16_t) {
    reports.push_back(ErrorState.ErrorCode);
    return false;
  };
  previousHooks_ = SetErrorReportHooks(std::move(hooks));
  app_ = LogoApplication::Create("tavrino-memory-test", ByteString::Ascii("Tavrelius Logo"), false);
  ASSERT_NE(app_, nullptr);
  memory_ = LogoMemoryWindow::CreateMemoryWindow(nullptr, ByteString::Ascii("Memory"));
  ASSERT_NE(memory_, nullptr);
  ItemEditWindow::InitItemWindowDefaults();
  memory_->Frame()->show();
  Pump();
}

void MemoryWindowTest::TearDown() {
  // Editors left open go without a question.
  if (memory_ != nullptr) {
    // The loop ends only when no editor is active, so each pass has to close one.
    while (ItemEditWindow* editor = memory_->ActiveEditor()) {
      editor->ClearModified();
      editor->DiscardAndCloseItemEditor();
    }
    delete memory_;
    memory_ = nullptr;
  }
  app_.reset();
  platform::pump();
  SetErrorReportHooks(std::move(previousHooks_));
  ResetEditorEnvironment();
  EvalTest::TearDown();
}

void MemoryWindowTest::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::pump();
}

void MemoryWindowTest::DefineProcedure(const std::string& name, const std::string& text) {
  Define(name, text);
  MarkItemSet(LookupName(NameStore.NameTree, ByteString(name)), WorkspaceItem::Procedure, false);
  RefreshMemoryWindow();
}

void MemoryWindowTest::Step(const std::string& instructions) {
  Run(instructions);
  // EXPECT lets the refresh below run even after an error.
  EXPECT_EQ(ErrorState.ErrorCode, 0) << instructions;
  RefreshMemoryWindow();
}

std::vector<std::string> MemoryWindowTest::EntryTexts() {
  std::vector<std::string> texts;
  MemoryList& list = memory_->List();
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.EntryTextAt(i).bytes());
  return texts;
}

ItemEditWindow* MemoryWindowTest::OpenEditor(uint8_t kind, const std::string& name) {
  Value record = LookupName(NameStore.NameTree, ByteString(name));
  // A refused edit returns before any pumping.
  if (!memory_->EditNamedItem(record, ByteString(name), kind, 0, false)) return nullptr;
  Pump();
  return memory_->ActiveEditor();
}

void MemoryWindowTest::SetText(ItemEditWindow* editor, const std::string& text) {
  editor->ClearText();
  editor->AppendText(ByteString(WithCrLf(text)));
  editor->FinishText(false);
  editor->SelectRange(1, 1);
  // Set last, so the flag ends true whatever the calls above did to it.
  editor->Model().modified = true;
}

std::string MemoryWindowTest::TextOf(ItemEditWindow* editor) {
  std::string out;
  const ByteString text = editor->GetText();
  for (char c : text.bytes()) {
    // Drops each CR, even one without an LF after it.
    if (c != '\r') out += c;
  }
  return out;
}

std::string MemoryWindowTest::ProcedureText(const std::string& name) {
  Value record = LookupName(NameStore.NameTree, ByteString(name));
  // "none" here means that the name has no record; ValueText also gives it for a record whose
  // value is null.
  return record ? DescribeValue(GetRef(record, name_record::kProcedure)) : std::string("none");
}

std::string MemoryWindowTest::ValueText(const std::string& name) {
  Value record = LookupName(NameStore.NameTree, ByteString(name));
  Value value = record ? GetRef(record, name_record::kValue) : Value();
  return value ? DescribeValue(value) : std::string("none");
}

}  // namespace tav::testing
