// The file editor: what it takes from a file, what it writes, that a failed write keeps
// the old file, the question before changes are lost, and Run handing its text to the
// interpreter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/primitives/text_io.h"
#include "core/syntax/line_source.h"
#include "core/syntax/reader.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "tests/frame/dialog_driver.h"
#include "tests/platform/file_size_limit.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/editor_environment.h"
#include "workspace/file_editor.h"

namespace tav::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder and keeps track of the editors it opens. Errors from an opened
// editor are collected in editorErrors, while a refused opening shows up in the inherited
// `reports`.
class FileEditorTest : public MemoryWindowTest {
 protected:
  void SetUp() override {
    MemoryWindowTest::SetUp();
    folder_ = fs::temp_directory_path() / ("file-editor-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    TheEditorEnvironment().reportError = [this](LogoWindow*, uint16_t error) { editorErrors.push_back(error); };
  }
  void TearDown() override {
    for (LogoFileWindow* window : windows_) {
      // windows_ and serials_ run in parallel, and the front serial is removed on each pass, so it
      // belongs to the current window. The serial is checked before the delete because a test may
      // already have closed the window, which leaves a pointer that must not be followed.
      if (LogoWindow::Alive(window, serials_.front())) delete window;
      serials_.erase(serials_.begin());
    }
    windows_.clear();
    fs::remove_all(folder_);
    MemoryWindowTest::TearDown();
  }
  std::string PathOf(const std::string& name) { return (folder_ / name).string(); }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    ByteString bytes;
    // The marker tells a file that cannot be read from one that is empty.
    if (!ReadFileBytes(PathOf(name), &bytes)) return "<none>";
    return bytes.bytes();
  }
  LogoFileWindow* Open(const std::string& name) {
    // An empty name is passed on as an empty ByteString, which opens an untitled text. A null
    // result means the file was refused, and then nothing is recorded for TearDown.
    LogoFileWindow* window = LogoFileWindow::OpenFileWindow(nullptr, name.empty() ? ByteString() : DosName(PathOf(name)));
    if (window != nullptr) {
      windows_.push_back(window);
      // The serial is taken before Pump, while the window is sure to exist.
      serials_.push_back(window->Serial());
    }
    Pump();
    return window;
  }
  std::string Text(LogoFileWindow* window) {
    const ByteString text = window->GetText();
    return text.bytes();
  }

  std::vector<uint16_t> editorErrors;

 private:
  fs::path folder_;
  std::vector<LogoFileWindow*> windows_;
  std::vector<uint64_t> serials_;
};

TEST_F(FileEditorTest, AFileIsReadInPiecesWithItsTabsAsBlanks) {
  std::string big;
  for (int i = 0; i < 250; ++i) big += "fd 10 rt\t9\r\n";  // 2,750 bytes: three pieces
  WriteFile("big.lgo", big);
  LogoFileWindow* window = Open("big.lgo");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Untitled());
  EXPECT_FALSE(window->IsModified());
  // The line break at the end of the file does not count as a 251st line.
  EXPECT_EQ(window->GetLineCount(), 250);
  // The first line is 10 characters plus its two-character break, so the range 0 to 12 covers it
  // exactly, with the tab now a single blank.
  EXPECT_EQ(window->GetTextRange(0, 12).bytes(), "fd 10 rt 9\r\n");
  // Lone line feeds end lines too.
  WriteFile("unix.lgo", "to sq\nfd 1\nend");
  window = Open("unix.lgo");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text(window), "to sq\r\nfd 1\r\nend");
}

TEST_F(FileEditorTest, AFileThatIsNoTextIsRefused) {
  // The control byte 7 is what makes this file no text. The length is 9 bytes for the first line,
  // 1 for the control byte and 2 for the last break.
  WriteFile("bell.lgo", std::string("print 1\r\n\x07\r\n", 12));
  EXPECT_EQ(Open("bell.lgo"), nullptr);
  EXPECT_EQ(reports, (std::vector<uint16_t>{kErrorCannotOpenFile}));
  // A name without a file opens empty under that name.
  LogoFileWindow* window = Open("new.lgo");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text(window), "");
  EXPECT_EQ(window->FileName(), DosName(PathOf("new.lgo")));
}

TEST_F(FileEditorTest, SavingWritesTheTextWithoutItsLastLineBreak) {
  WriteFile("sq.lgo", "old");
  LogoFileWindow* window = Open("sq.lgo");
  ASSERT_NE(window, nullptr);
  // The whole text is replaced in three steps: clear, append, finish.
  window->ClearText();
  window->AppendText(ByteString::Ascii("to sq\r\nend\r\n"));
  window->FinishText(false);
  window->SelectRange(1, 1);
  // Set by hand so that the last check shows SaveFile clearing it.
  window->Model().modified = true;
  EXPECT_TRUE(window->SaveFile());
  EXPECT_EQ(ReadFile("sq.lgo"), "to sq\r\nend");
  EXPECT_FALSE(window->IsModified());
}

TEST_F(FileEditorTest, AFailedWriteKeepsTheOldFileTheNameAndTheChanges) {
  WriteFile("keep.lgo", "print \"old");
  LogoFileWindow* window = Open("keep.lgo");
  ASSERT_NE(window, nullptr);
  window->ClearText();
  // 4000 bytes against a limit of 1000 make the write fail after the file could be created.
  window->AppendText(ByteString(std::string(4000, 'x')));
  window->FinishText(false);
  window->Model().modified = true;
  {
    // The limit is confined to this block, so the files read and written afterwards are not
    // affected by it.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(window->WriteFile());
  }
  EXPECT_EQ(editorErrors, (std::vector<uint16_t>{kErrorCannotCreateFile}));
  EXPECT_EQ(ReadFile("keep.lgo"), "print \"old");
  EXPECT_TRUE(window->IsModified());
  EXPECT_EQ(window->FileName(), DosName(PathOf("keep.lgo")));
  // A folder that is a file: the new file cannot be made at all.
  WriteFile("plain", "x");
  // "plain" is an ordinary file, so no path below it can be created. This failure adds the second
  // entry to editorErrors.
  window->SetFileName(DosName(PathOf("plain/inner.lgo")));
  EXPECT_FALSE(window->WriteFile());
  EXPECT_EQ(editorErrors.size(), 2u);
}

TEST_F(FileEditorTest, ClosingAChangedUntitledTextAsksFirst) {
  LogoFileWindow* window = Open("");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Untitled());
  window->InsertAtCaret(ByteString::Ascii("fd 10"));
  ASSERT_TRUE(window->IsModified());
  bool closes = true;
  // No keeps nothing and lets it go; Cancel keeps it open; Yes asks for a name, and a
  // cancelled file dialog keeps it open too.
  WithDialogSteps({Click(7)}, [&] { closes = window->CanClose(); });
  EXPECT_TRUE(closes);
  // Answering No left the text marked as changed, so the same window asks again. The control
  // numbers are 7 for No, 2 for Cancel and 6 for Yes.
  WithDialogSteps({Click(2)}, [&] { closes = window->CanClose(); });
  EXPECT_FALSE(closes);
  // Two dialogs appear in turn: Yes answers the question, then Escape cancels the file dialog.
  WithDialogSteps({Click(6), Keys(Qt::Key_Escape)}, [&] { closes = window->CanClose(); });
  EXPECT_FALSE(closes);
}

TEST_F(FileEditorTest, RunHandsTheSelectionOrTheWholeTextToTheInterpreter) {
  struct Row {
    TextPos from, to;
    const char* read;
  };
  // SelectRange counts from 1: "print 1" and its break fill positions 1 to 9, so 10 to 17 is
  // "print 2". The range 1 to 1 is empty, and then the whole text is run.
  for (const Row& row : {Row{1, 1, "print 1\nprint 2\n"}, Row{10, 17, "print 2\n"}}) {
    LogoFileWindow* window = Open("");
    ASSERT_NE(window, nullptr);
    window->ClearText();
    window->AppendText(ByteString::Ascii("print 1\r\nprint 2"));
    window->FinishText(false);
    window->SelectRange(row.from, row.to);
    window->RunAsInput();
    // RunAsInput does not run the lines itself; it leaves them as the interpreter's input file, to
    // be read through the command line's source.
    ASSERT_TRUE(TextIo.InputFromFile);
    std::string read;
    LineSource* source = GetLineSource(kSourceCommandLine);
    ASSERT_NE(source, nullptr);
    // Two lines and the read that finds the end make three passes; the bound keeps a missed end
    // from looping forever.
    for (int i = 0; i < 3 && TextIo.InputFromFile; ++i) {
      ByteString line;
      bool fromFile = false;
      const size_t start = source->NextLine(false, 1, line, fromFile);
      // The end is noticed by a read that brings no line, so the flags are tested again before the
      // line is used.
      if (!TextIo.InputFromFile || TextIo.InputFileEnded) break;
      EXPECT_TRUE(fromFile);
      // NextLine returns a start position counted from 1, hence the subtraction.
      read += line.substr(start - 1).bytes() + "\n";
    }
    EXPECT_EQ(read, row.read) << row.from;
    // Closes the input so that the next row starts without one.
    CloseInputFile();
  }
}

}  // namespace
}  // namespace tav::testing
