/*
 * Each double installs itself as the current service in its constructor, keeps the one it
 * replaced, and puts that back in its destructor. Doubles of the same kind must therefore be
 * destroyed in the reverse order of their making, or a dead one is installed again. The console,
 * window and environment append to a log the test owns, which has to outlive them; the dialogs
 * take no log and record in their own fields. Tests steer the answers by setting public fields
 * before running code.
 */
#pragma once
// Stand-ins for the environment the interpreter talks to, for the tests of the text,
// workspace and option primitives: a console that hands out scripted lines and keys, a
// memory window, an environment and dialogs that record what they are asked, all writing
// into one shared log so that tests can check the order of effects.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/data/words.h"
#include "core/primitives/logo_options.h"
#include "core/services/console.h"
#include "core/services/environment_services.h"
#include "core/services/input_dialogs.h"
#include "core/services/memory_window_services.h"

namespace tav::testing {

using EventLog = std::vector<std::string>;

inline std::string NameOf(Value record) { return WordText(record).bytes(); }

class ScriptConsole : public Console {
 public:
  // The log is optional here: without one the console still plays its script and the events are
  // dropped.
  explicit ScriptConsole(EventLog* log = nullptr) : log_(log) { previous_ = SetConsole(this); }
  ~ScriptConsole() override { SetConsole(previous_); }

  std::deque<std::string> lines;
  std::deque<uint16_t> keys;
  std::vector<std::string> prompts;
  uint8_t attribute = 0xF0;
  int column = 1, row = 1;

  // The prompt is recorded even when the script has run out. The empty string returned then looks
  // the same as a scripted empty line, so prompts.size() is what tells how many reads took place.
  ByteString EditCommandLine(const ByteString& prompt, bool, bool) override {
    prompts.push_back(prompt.bytes());
    if (lines.empty()) return ByteString();
    std::string line = lines.front();
    lines.pop_front();
    return ByteString(line);
  }
  void ResetLineOrigin() override { Log("line origin"); }
  void ErasePromptLine() override {}
  void ClearPasteBuffer() override {}
  // An exhausted script yields 13, the carriage return, instead of waiting, so code that reads
  // keys until Enter comes to an end.
  uint16_t ReadTextKey() override {
    if (keys.empty()) return 13;
    uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
  // False once the script is used up, although ReadTextKey would still return 13.
  bool TextKeyPressed() override { return !keys.empty(); }
  void WaitMilliseconds(uint32_t) override {}
  void ClearTextWindow() override { Log("clear text"); }
  void MoveTextCursor(int c, int r) override { column = c, row = r; }
  int TextCursorX() override { return column; }
  int TextCursorY() override { return row; }
  int TextColumns() override { return 80; }
  int TextRows() override { return 25; }
  uint8_t GetTextAttribute() override { return attribute; }
  void SetTextAttribute(uint8_t a) override {
    attribute = a;
    Log("text attribute " + std::to_string(a));
  }
  void TextHighlightOn() override {}
  void TextHighlightOff() override {}
  // The size argument is ignored: the whole stored text comes back however long it is.
  ByteString GetClipboardText(size_t) override { return clipboard; }
  // The counter lets a test tell a second write of the same text from no write at all.
  bool PutClipboardText(const ByteString& text) override {
    clipboard = text;
    ++clipboardPuts;
    return true;
  }
  void LeaveGraphicsLayout() override {}

  ByteString clipboard;
  int clipboardPuts = 0;

 private:
  void Log(const std::string& event) {
    if (log_ != nullptr) log_->push_back(event);
  }
  EventLog* log_;
  Console* previous_;
};

class RecordingWindow : public MemoryWindowServices {
 public:
  // The overrides write through the log without a null check, so a real log is required, unlike
  // for ScriptConsole.
  explicit RecordingWindow(EventLog* log) : log_(log) { previous_ = SetMemoryWindowServices(this); }
  ~RecordingWindow() override { SetMemoryWindowServices(previous_); }

  void BeginMemoryListUpdate() override { log_->push_back("begin update"); }
  // The kind is logged as a character, not a number: a kind whose value is 'x' with a record named
  // sq would give "put x sq".
  void PutEntry(MemoryEntryKind kind, Value record) override {
    log_->push_back(std::string("put ") + static_cast<char>(kind) + " " + NameOf(record));
  }
  void PruneMemoryWindow() override { log_->push_back("prune"); }
  void EndMemoryListUpdate() override { log_->push_back("end update"); }
  void RepaintMemoryList(bool) override { log_->push_back("repaint"); }
  void ClearMemoryWindow() override { log_->push_back("clear memory window"); }
  void CheckShowBuriedItem() override { log_->push_back("check show buried"); }
  void RefreshItemView(uint32_t view) override { log_->push_back("refresh view " + std::to_string(view)); }
  void RefreshAllItemViews() override { log_->push_back("refresh all views"); }

 private:
  EventLog* log_;
  MemoryWindowServices* previous_;
};

class RecordingEnvironment : public EnvironmentServices {
 public:
  explicit RecordingEnvironment(EventLog* log) : log_(log) { previous_ = SetEnvironmentServices(this); }
  ~RecordingEnvironment() override { SetEnvironmentServices(previous_); }

  bool runTimeMode = false;
  bool noClose = false;
  bool paletteDisplay = false;

  void CloseMainWindow(bool askToSave) override { Log(askToSave ? "close asking" : "close without asking"); }
  bool RunTimeMode() override { return runTimeMode; }
  bool NoCloseSwitch() override { return noClose; }
  // Calls the base class first, so its own handling of the state still takes place, and then logs.
  // The other overrides replace the base behaviour.
  void SetRunState(uint8_t state) override {
    EnvironmentServices::SetRunState(state);
    Log("run state " + std::to_string(state));
  }
  void PushWaitCursor() override { Log("hourglass on"); }
  void PopWaitCursor() override { Log("hourglass off"); }
  void ResetWaitCursor() override { Log("hourglass reset"); }
  void StopDebugging() override { Log("stop debugging"); }
  void ClearProjectName() override { Log("clear project name"); }
  void ResetButtonsWindow() override { Log("buttons window"); }
  void ShowSpeedBar() override { Log("speed bar"); }
  void SetCommandLines(int lines) override { Log("command lines " + std::to_string(lines)); }
  void ResetMusic() override { Log("music"); }
  void ResetGraphicsPalette() override { Log("palette"); }
  void ResetGraphics() override { Log("graphics"); }
  void ResetImageOptions() override { Log("image options"); }
  // The option appears as its enumerator's number, so expected logs depend on the numbering of
  // LogoOption.
  void OptionChanged(LogoOption option) override {
    Log("option " + std::to_string(static_cast<int>(option)));
  }
  bool PaletteDisplay() override { return paletteDisplay; }

 private:
  void Log(const std::string& event) { log_->push_back(event); }
  EventLog* log_;
  EnvironmentServices* previous_;
};

class ScriptDialogs : public InputDialogs {
 public:
  ScriptDialogs() { previous_ = SetInputDialogs(this); }
  ~ScriptDialogs() override { SetInputDialogs(previous_); }

  // Given to every question until the test changes it; nothing is used up, unlike the console's
  // lines and keys.
  int answer = kAnswerNo;
  int questions = 0;
  std::string typed;
  std::vector<InputBoxRequest> requests;

  // Input boxes and message boxes share one list, which keeps their order but does not mark which
  // kind a request was. The typed text is returned again for each further box.
  ByteString RunInputBox(const InputBoxRequest& request) override {
    requests.push_back(request);
    return ByteString(typed);
  }
  void RunMessageBox(const InputBoxRequest& request) override { requests.push_back(request); }
  // The arguments are dropped and only the count is kept, so a test can check that a question was
  // asked but not which one.
  int AskYesNo(int, int) override {
    ++questions;
    return answer;
  }

 private:
  InputDialogs* previous_;
};

}  // namespace tav::testing
