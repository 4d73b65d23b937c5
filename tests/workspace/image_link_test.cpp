// The item editor's link to the image editor, against a stand-in image editor
// (tests/fixtures/fake_tavpaint.cpp) started from the program folder as the real one
// would be. The image goes out and comes back through a stand-in of the image files: the
// handed file holds bytes, and what is read back is a word of the bytes found there, so
// each test sees which file was read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "core/services/run_state.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/file_names.h"
#include "core/services/image_edit_services.h"
#include "frame/menu_commands.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/temp_files.h"
#include "platform/window_messages.h"
#include "tests/frame/dialog_driver.h"
#include "tests/workspace/memory_window_fixture.h"
#include "workspace/image_editor_link.h"
#include "workspace/item_view.h"

namespace tav::testing {
namespace {

namespace fs = std::filesystem;

// It keeps its value after the editor has closed, which lets the tests check that the link deleted
// the file.
std::string gHanded;  // the last file handed to the image editor

bool WriteHanded(Value, std::string* path) {
  std::optional<std::string> temp = MakeTempFile("LGW");
  if (!temp) return false;
  OverwriteFileBytes(*temp, ByteString::Ascii("sent"));
  gHanded = *path = *temp;
  return true;
}

// A file that cannot be read sets the error and gives an empty Value; otherwise its bytes become a
// word that ValueText can compare.
Value ReadBack(const std::string& path) {
  ByteString bytes;
  if (!ReadFileBytes(path, &bytes)) {
    SetError(kErrorCannotOpenFile, MakeWord(DosName(path)));
    return Value();
  }
  return MakeWord(bytes);
}

// Installed by address, so it has to outlive each test that uses it.
const ImageEditService kHandOver = {WriteHanded, ReadBack};

// A file that does not exist gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ImageLinkTest : public MemoryWindowTest {
 protected:
  void SetUp() override {
    MemoryWindowTest::SetUp();
    folder_ = fs::temp_directory_path() / ("image-link-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "program");
    fs::create_symlink(TAV_FAKE_TAVPAINT, folder_ / "program" / "tavpaint");
    std::ofstream(folder_ / "edited.lgw") << "edited";
    savedFolder_ = Folders.ProgramFolder;
    Folders.ProgramFolder = DosName((folder_ / "program").string());
    setenv("FAKE_PAINT_IMAGE", (folder_ / "edited.lgw").c_str(), 1);
    setenv("FAKE_PAINT_ARGS", (folder_ / "args").c_str(), 1);
    setenv("FAKE_PAINT_LOG", (folder_ / "log").c_str(), 1);
    savedTimes_ = ThePaintLinkTimes();
    // Short limits keep the failing cases quick: a command without an answer is given up after 400
    // ms instead of the default 10000.
    ThePaintLinkTimes() = {3000, 400, 20};
    InstallImageEditService(&kHandOver);
    SetVariable(ByteString::Ascii("pic"), EmptyImage());
    RefreshMemoryWindow();
  }
  void TearDown() override {
    // The windows go first, while the image service and the folder are still there; only then are
    // the globals restored and the files removed.
    MemoryWindowTest::TearDown();
    InstallImageEditService(nullptr);
    ThePaintLinkTimes() = savedTimes_;
    Folders.ProgramFolder = savedFolder_;
    for (const char* name : {"FAKE_PAINT_MODE", "FAKE_PAINT_IMAGE", "FAKE_PAINT_ARGS", "FAKE_PAINT_LOG"}) unsetenv(name);
    fs::remove_all(folder_);
  }
  // Must come before OpenImage, because a process gets its environment when it starts.
  void Mode(const char* mode) { setenv("FAKE_PAINT_MODE", mode, 1); }
  // Clears the old error first, so that ErrorState afterwards speaks of this opening. Returns null
  // when no editor opened. With phase 0 no phase argument is passed on.
  ItemEditWindow* OpenImage(uint16_t phase = 0) {
    ClearError();
    Memory().EditNamedItem(LookupName(NameStore.NameTree, ByteString::Ascii("pic")), ByteString::Ascii("pic"), ':', phase, false);
    return Memory().ActiveEditor();
  }
  // Lets messages through until no editor is open, for at most `ms`.
  void WaitForNoEditor(int ms = 3000) {
    // Running out of time is not reported here; callers that care check ActiveEditor themselves.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Memory().ActiveEditor() != nullptr && std::chrono::steady_clock::now() < end) Pump(1);
  }
  std::vector<std::string> Arguments() {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(folder_ / "args"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Log() { return ReadText(folder_ / "log"); }

  fs::path folder_;

 private:
  ByteString savedFolder_;
  PaintLinkTimes savedTimes_;
};

TEST_F(ImageLinkTest, TheProgramsLimitsAreThoseOfTheConversation) {
  // Looks at a fresh object, because the fixture has already replaced the limits in use.
  const PaintLinkTimes defaults;
  EXPECT_EQ(defaults.startMs, 5000);
  EXPECT_EQ(defaults.commandMs, 10000);
}

TEST_F(ImageLinkTest, StoreAndCloseReadsBackWhatTheImageEditorSaved) {
  Mode("save");
  ItemEditWindow* editor = OpenImage();
  ASSERT_NE(editor, nullptr) << ErrorState.ErrorCode;
  EXPECT_TRUE(editor->External());
  EXPECT_TRUE(editor->Linked());
  // The last digit is 3 while the item is open in an editor and 2 when it is not.
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"2pic 3"}));
  const std::vector<std::string> args = Arguments();
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "-x");
  EXPECT_EQ(args[1], gHanded);
  EXPECT_EQ(args[3], "pic");
  platform::SendMessage(&Memory(), platform::kWmCommand, kCmdKeepAndClose);
  // The link's answer arrives through messages, so the close has to be waited for.
  WaitForNoEditor();
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_EQ(ValueText("pic"), "edited");
  EXPECT_FALSE(fs::exists(gHanded));
  EXPECT_EQ(Log(), "linked\ncommand 3\n");
  EXPECT_TRUE(reports.empty());
}

TEST_F(ImageLinkTest, ThePhaseToShowFirstFollowsTheItemName) {
  Mode("user-quit");
  ASSERT_NE(OpenImage(2), nullptr);
  const std::vector<std::string> args = Arguments();
  // One argument more than for an opening without a phase, with the phase at the end.
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[4], "2");
  WaitForNoEditor();
}

TEST_F(ImageLinkTest, ADoubleClickOnAPhaseShowsThatPhaseFirst) {
  // Phases 10, 20 and 30 pixels wide, two apart: x 40 lies on the third.
  {
    RootedList phases;
    // Counted from 0, the third phase starts at 10 + 2 + 20 + 2 = 34 and ends before 64, so x 40
    // falls inside it.
    for (int width : {10, 20, 30}) phases.push_back(MakePhase(Bitmap::MakeColour(width, 5), nullptr, 0, 0, width, 5));
    Root image(MakeImage(phases));
    SetVariable(ByteString::Ascii("pic"), image);
  }
  RefreshMemoryWindow();
  Mode("user-quit");
  const int index = Memory().List().FindMemoryEntry(ByteString::Ascii("2pic "));
  ASSERT_GE(index, 0);
  Memory().ToggleEntryView(Memory().List().Entry(index));
  ItemViewWindow* view = Memory().ViewOf(LookupName(NameStore.NameTree, ByteString::Ascii("pic")), '2');
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Picture());
  NoteRunState(kRunIdle);
  platform::SendMessage(view, platform::kWmLButtonDblClk, platform::PackPair(40, 3));
  const std::vector<std::string> args = Arguments();
  ASSERT_EQ(args.size(), 5u);
  // Phases are counted from 1 in the argument, so the third is "3".
  EXPECT_EQ(args[4], "3");
  WaitForNoEditor();
}

TEST_F(ImageLinkTest, WhenTheUserLeavesTheImageEditorTheEditorClosesByItself) {
  struct Row {
    const char* mode;
    const char* value;
  };
  for (const Row& row : {Row{"user-quit", ""}, Row{"user-save", "edited"}}) {
    Mode(row.mode);
    // Reset for each row, so that a value stored by one cannot pass for the result of another.
    SetVariable(ByteString::Ascii("pic"), EmptyImage());
    RefreshMemoryWindow();
    ASSERT_NE(OpenImage(), nullptr) << row.mode;
    WaitForNoEditor();
    EXPECT_EQ(Memory().ActiveEditor(), nullptr) << row.mode;
    if (*row.value) {
      EXPECT_EQ(ValueText("pic"), row.value) << row.mode;
    } else {
      EXPECT_TRUE(IsEmptyImage(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("pic")), name_record::kValue)));
    }
    EXPECT_FALSE(fs::exists(gHanded)) << row.mode;
  }
}

TEST_F(ImageLinkTest, AnImageEditorThatLeavesAtOnceStillOpensTheEditorThatThenCloses) {
  // The link opens and ends in one read, inside the start's wait: the editor must hear of
  // the end only once it is set up, and the start must not wait on.
  Mode("quit-at-once");
  ASSERT_NE(OpenImage(), nullptr) << ErrorState.ErrorCode;
  // Nothing is pumped between the opening and this check, so the editor is still there although
  // its link has already ended.
  EXPECT_FALSE(Memory().ActiveEditor()->Linked());
  WaitForNoEditor();
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_TRUE(IsEmptyImage(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("pic")), name_record::kValue)));
  EXPECT_FALSE(fs::exists(gHanded));
  // An image editor that leaves without saving is no error.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ImageLinkTest, ACommandWithoutAnswerDropsTheLinkWithError1029) {
  Mode("silent");
  ItemEditWindow* editor = OpenImage();
  ASSERT_NE(editor, nullptr);
  const auto start = std::chrono::steady_clock::now();
  // SendMessage returns after the wait for the answer has run out, so the time around it measures
  // the command limit.
  platform::SendMessage(&Memory(), platform::kWmCommand, kCmdKeepAndClose);
  const auto waited = std::chrono::steady_clock::now() - start;
  // 350 rather than the full 400 leaves room for timer inaccuracy.
  EXPECT_GE(waited, std::chrono::milliseconds(350));
  EXPECT_EQ(reports, (std::vector<uint16_t>{kErrorImageEditorSilent}));
  // Nothing was saved: the variable keeps its image and the editor has closed.
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
  EXPECT_TRUE(IsEmptyImage(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("pic")), name_record::kValue)));
  EXPECT_FALSE(fs::exists(gHanded));
}

TEST_F(ImageLinkTest, AStartThatDoesNotLinkIsError773AndLeavesNoEditor) {
  struct Row {
    const char* mode;
    bool program;
  };
  for (const Row& row : {Row{"wrong-token", true}, Row{"save", false}}) {
    Mode(row.mode);
    if (!row.program) fs::remove(folder_ / "program" / "tavpaint");
    // The wrong token never links, so that row lasts until this limit ends it.
    ThePaintLinkTimes().startMs = 500;
    reports.clear();
    EXPECT_EQ(OpenImage(), nullptr) << row.mode;
    // The caller reports it (the memory window's command, or the `edit` primitive).
    EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotStartImageEditor) << row.mode;
    EXPECT_EQ(ErrorState.ErrorText.bytes(), "TAVPAINT") << row.mode;
    EXPECT_FALSE(fs::exists(gHanded)) << row.mode;
    // The entry is back to 2, so the failed start left no mark of an open editor.
    EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"2pic 2"})) << row.mode;
  }
}

TEST_F(ImageLinkTest, AnImageEditorThatEndsBeforeLinkingIsError773AtOnce) {
  Mode("leave-unlinked");
  // With a limit of a minute, finishing within the 10 seconds checked below cannot be the timer's
  // doing.
  ThePaintLinkTimes().startMs = 60000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenImage(), nullptr);
  // Not the start's timer: the end of the program itself ends the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotStartImageEditor);
  EXPECT_FALSE(fs::exists(gHanded));
}

TEST_F(ImageLinkTest, TheEditorStaysWhenTheUserCancelsTheImageEditorsQuestion) {
  Mode("busy");
  ItemEditWindow* editor = OpenImage();
  ASSERT_NE(editor, nullptr);
  // Asked to close, the image editor is busy with its question twice, then refused.
  EXPECT_FALSE(editor->CloseItemEditorAsking());
  EXPECT_EQ(Memory().ActiveEditor(), editor);
  EXPECT_TRUE(editor->Linked());
  EXPECT_TRUE(reports.empty());
  // The three lines "command 4" are the two tries answered as busy and the third, which was
  // refused.
  EXPECT_EQ(Log(), "linked\ncommand 2\ncommand 4\ncommand 4\ncommand 4\n");
  // The framework's close (the program ending) closes it unsaved.
  EXPECT_TRUE(editor->CanClose());
  editor->CloseWindow();
  EXPECT_EQ(Memory().ActiveEditor(), nullptr);
}

TEST(PaintLinkFramesTest, FramesReadBackAndBrokenOnesAreRefused) {
  platform::PaintFrame initiate;
  initiate.kind = platform::PaintFrameKind::kInitiate;
  initiate.application = "TAVRINO";
  initiate.topic = "TAVPAINT";
  initiate.token = "abc";
  initiate.windowId = 0x01020304;
  // Two frames stand back to back in one buffer, and a default frame is a terminate. Each
  // successful decode takes its frame off the front, so the results are 1, 1 and then 0 for the
  // emptied buffer.
  std::string bytes = platform::EncodePaintFrame(initiate) + platform::EncodePaintFrame(platform::PaintFrame{});
  platform::PaintFrame f;
  ASSERT_EQ(platform::DecodePaintFrame(bytes, &f), 1);
  EXPECT_EQ(f.topic, "TAVPAINT");
  EXPECT_EQ(f.token, "abc");
  EXPECT_EQ(f.windowId, 0x01020304u);
  ASSERT_EQ(platform::DecodePaintFrame(bytes, &f), 1);
  EXPECT_EQ(f.kind, platform::PaintFrameKind::kTerminate);
  EXPECT_EQ(platform::DecodePaintFrame(bytes, &f), 0);
  struct Row {
    std::string bytes;
    // 1 would be a whole frame, 0 asks for more bytes, and -1 means the bytes can never become a
    // valid frame.
    int result;
  };
  // A frame starts with a four-byte length, lowest byte first, followed by the kind. The first row
  // announces 2 bytes and brings 1, so it is incomplete; the last announces 65535 and is refused
  // without waiting for them. The explicit string lengths are needed because the literals contain
  // zero bytes.
  for (const Row& row : {Row{std::string("\x02\x00\x00\x00\x03", 5), 0},              // more to come
                         Row{std::string("\x01\x00\x00\x00\x09", 5), -1},             // no such kind
                         Row{std::string("\x02\x00\x00\x00\x01\x09", 6), -1},         // a name past the end
                         Row{std::string("\x00\x00\x00\x00", 4), -1},                 // empty
                         Row{std::string("\xff\xff\x00\x00\x05", 5), -1}}) {          // too long
    // Decoding changes its buffer and the rows are const, so it works on a copy.
    std::string b = row.bytes;
    EXPECT_EQ(platform::DecodePaintFrame(b, &f), row.result);
  }
  EXPECT_TRUE(platform::SameToken("abc", "abc"));
  EXPECT_FALSE(platform::SameToken("abc", "abd"));
  // A token that is merely the beginning of the other does not match.
  EXPECT_FALSE(platform::SameToken("abc", "ab"));
}

}  // namespace
}  // namespace tav::testing
