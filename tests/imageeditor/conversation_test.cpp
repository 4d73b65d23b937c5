// The editor's end of the conversation with the main program, against a main program
// played by the test: the opening and its refusals, each command in each state of the
// image, the answers while a modal dialog runs, and the main program going away.

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/link/conversation.h"
#include "imageeditor/link/linked_start.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/paint_link.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

using platform::PaintFrame;
using platform::PaintFrameKind;

// Turns a frame into a short text, with the status or item in hexadecimal, so that a whole
// exchange can be compared as a list of strings.
std::string Describe(const PaintFrame& f) {
  char text[32];
  switch (f.kind) {
    case PaintFrameKind::kAck: std::snprintf(text, sizeof text, "ack %x", f.status); return text;
    case PaintFrameKind::kPoke: std::snprintf(text, sizeof text, "poke %x", f.item); return text;
    case PaintFrameKind::kTerminate: return "terminate";
    case PaintFrameKind::kInitiate: return "initiate";
    case PaintFrameKind::kExecute: return "execute";
  }
  return "?";
}

// How the played main program answers the opening.
enum class Opening { kAccept, kHangUp, kSilent };

// One process plays both ends. The opening needs a second thread for the main program; after it,
// the test's own thread sends commands, pumps the editor's messages and reads the answers in turn.
class Conversation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    LoadStringTables();
    // This has to be a writable array, because mkdtemp puts the folder's real name in place of the
    // X's.
    char pattern[] = "/tmp/paint_link_XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    const std::string runtime = folder_ + "/run";
    // A runtime directory must be open to its owner alone, hence the mode 0700. It has to exist,
    // and the variable has to be set, before EstablishRuntimeFolder runs.
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_TRUE(EstablishRuntimeFolder());
    // The socket's other end is this very process, not the parent that TearDown sets again as the
    // expected one.
    ExpectedMainProgram() = getpid();
    // Shorter than the 5000 that TearDown restores, so the case of a silent main program ends
    // soon.
    PaintLinkOpeningLimit() = 300;
    // Each turn of a dialog is recorded, then given to during_, and then answered with answer_
    // unless it has ended. Tests that need several turns in one dialog set answer_ to -1, which is
    // no button, and press the real one from during_.
    EditorDialog::SetDriver([this](EditorDialog& d) {
      dialogs_.push_back(d.TemplateName());
      if (during_) during_(d);
      if (!d.Ended()) d.Press(answer_);
    });
  }
  void TearDown() override {
    // The driver captures this fixture, so it has to go before the fixture does.
    EditorDialog::SetDriver(nullptr);
    window_.reset();
    SetDialogParent(nullptr);
    main_.reset();
    // These settings and the environment belong to the whole process and would carry over into the
    // next test.
    ExpectedMainProgram() = getppid();
    PaintLinkOpeningLimit() = 5000;
    unsetenv(platform::kPaintTokenVariable);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    std::system(("rm -rf " + folder_).c_str());
  }

  // A handed file of one 16 x 16 phase in the runtime folder.
  std::string HandedFile() const {
    const std::string path = RuntimeFolderPath() + "/LGW7.TMP";
    BinaryFile f;
    f.Create(path);
    LgwWriter w;
    w.Begin(f);
    auto b = Bitmap::MakeColour(16, 16);
    w.AppendPhase(0, 0, 16, 16, b.get(), nullptr, 24, PaintBmpWriteOptions());
    w.Commit();
    f.Close();
    return path;
  }
  // The file begins with its phase count in two bytes, low byte first: 02 00 gives 2. A file that
  // is missing or shorter than two bytes gives -1, which the tests use to recognise a deleted
  // file.
  static int PhasesIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(b), 2)) return -1;
    return b[0] | b[1] << 8;
  }
  static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

  // Starts the editor linked to the played main program, which answers the opening as told.
  void StartLinked(Opening opening = Opening::kAccept, const std::string& token = "") {
    handed_ = HandedFile();
    // Listening comes first, because the token and the rendezvous number handed to the editor are
    // taken from the listener.
    ASSERT_TRUE(listener_.Listen());
    // "none" leaves the variable unset, an empty token stands for the listener's own, and other
    // text is handed over as it is.
    if (token == "none") {
      unsetenv(platform::kPaintTokenVariable);
    } else {
      setenv(platform::kPaintTokenVariable, (token.empty() ? listener_.Token() : token).c_str(), 1);
    }
    // Cleared so that a frame from an earlier start in the same test cannot pass for this one's.
    initiate_ = PaintFrame();
    std::unique_ptr<platform::PaintLinkStream> taken;
    // Setup waits for the answer to its opening, so the main program has to run beside it on
    // another thread.
    std::thread main([&] {
      pollfd p{listener_.Descriptor(), POLLIN, 0};
      // The time limit lets the thread end, and the join below return, even when the editor does
      // not connect.
      if (::poll(&p, 1, 1000) <= 0) return;
      const int fd = ::accept(listener_.Descriptor(), nullptr, nullptr);
      if (fd < 0) return;
      taken = std::make_unique<platform::PaintLinkStream>(fd);
      std::vector<PaintFrame> frames;
      taken->Read(&frames, 2000);
      if (!frames.empty()) initiate_ = frames[0];
      if (opening == Opening::kHangUp) {
        // Dropping the stream is the hang-up. In the silent case the stream is kept open and
        // nothing is sent.
        taken.reset();
      } else if (opening == Opening::kAccept) {
        PaintFrame ack;
        ack.kind = PaintFrameKind::kAck;
        ack.status = platform::kAckDone;
        taken->Send(ack);
      }
    });
    window_ = std::make_unique<PaintWindow>(session_);
    SetDialogParent(window_.get());
    // The arguments are the switch, the handed file as a DOS name, the rendezvous number and the
    // item's name, which the caption shows later.
    window_->Setup({ByteString::Ascii("-x"), DosName(handed_), ByteString::Ascii(std::to_string(listener_.Rendezvous())),
                    ByteString::Ascii("pic")});
    // The thread writes taken and initiate_, so they may be read only after the join.
    main.join();
    main_ = std::move(taken);
    listener_.Close();
  }
  void Send(int code) {
    PaintFrame execute;
    execute.kind = PaintFrameKind::kExecute;
    execute.code = static_cast<uint16_t>(code);
    ASSERT_TRUE(main_->Send(execute));
  }
  // What the editor sends, until `count` frames came, the stream ended or the time ran out.
  std::vector<std::string> Answers(size_t count, int ms = 1000) {
    std::vector<std::string> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.size() < count && std::chrono::steady_clock::now() < end && main_ && main_->Open()) {
      // The editor lives on this thread too and acts only when its messages are pumped, so pumping
      // and short reads of the stream take turns. One read can bring several frames, so the result
      // may be longer than count.
      platform::pump(platform::PumpWait::kNoWait);
      std::vector<PaintFrame> frames;
      main_->Read(&frames, 5);
      for (const PaintFrame& f : frames) seen.push_back(Describe(f));
    }
    return seen;
  }
  // The image is changed as a user changes it: a second phase.
  void ChangeImage() { ASSERT_TRUE(session_.document.InsertPhase(true)); }

  std::string folder_;
  std::string handed_;
  platform::PaintLinkListener listener_;
  std::unique_ptr<platform::PaintLinkStream> main_;
  PaintFrame initiate_;
  // Declared before window_, which is built on it: members are destroyed in reverse order, so the
  // session outlives the window.
  PaintSession session_;
  std::unique_ptr<PaintWindow> window_;
  std::vector<std::string> dialogs_;
  int answer_ = kIdCancel;
  std::function<void(EditorDialog&)> during_;
};

TEST_F(Conversation, TheOpeningNamesBothProgramsAndCarriesTheToken) {
  StartLinked();
  ASSERT_FALSE(window_->Closed());
  EXPECT_TRUE(window_->Linked());
  EXPECT_EQ(initiate_.kind, PaintFrameKind::kInitiate);
  EXPECT_EQ(initiate_.application, "TAVRINO");
  EXPECT_EQ(initiate_.topic, "TAVPAINT");
  EXPECT_EQ(initiate_.token, listener_.Token());
  EXPECT_EQ(std::getenv(platform::kPaintTokenVariable), nullptr) << "the token is not passed on";
  EXPECT_NE(window_->CaptionText().view().find("pic"), std::string_view::npos) << "the caption names the item";
  EXPECT_TRUE(dialogs_.empty());
}

// In each row the editor closes without a dialog and leaves the handed file where it is. The rows
// share one test, so the window and the expected process are set back after each.
TEST_F(Conversation, AnOpeningThatIsNotAnsweredClosesTheEditorQuietly) {
  struct Row {
    const char* what;
    Opening opening;
    pid_t peer;  // 0: the test itself
    const char* token;  // "": the main program's
  };
  const Row rows[] = {
      {"the main program hangs up (a wrong token)", Opening::kHangUp, 0, ""},
      {"the main program stays silent", Opening::kSilent, 0, ""},
      {"the socket's other end is not the main program that started the editor", Opening::kAccept, 1, ""},
      {"no token was handed over", Opening::kAccept, 0, "none"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Process 1 is not this test, so the check of the socket's other end fails although the main
    // program would accept.
    if (r.peer != 0) ExpectedMainProgram() = r.peer;
    StartLinked(r.opening, r.token);
    EXPECT_TRUE(window_->Closed());
    EXPECT_FALSE(window_->Linked());
    // StartLinked cleared initiate_, and in these two rows it must still be untouched. This relies
    // on a new PaintFrame not having the kind kInitiate.
    if (r.peer != 0 || r.token == std::string("none")) {
      EXPECT_NE(initiate_.kind, PaintFrameKind::kInitiate) << "nothing is said without the checks";
    }
    EXPECT_TRUE(Exists(handed_)) << "the main program deletes the file of a failed start";
    window_.reset();
    ExpectedMainProgram() = getpid();
  }
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(Conversation, EachCommandInEachStateOfTheImage) {
  enum FileAfter { kUnchanged, kDeleted, kSaved };
  struct Row {
    const char* what;
    bool changed;
    int code;
    int answer;  // to the close question
    std::vector<std::string> frames;
    bool closed;
    FileAfter file;
  };
  // In the answers, 4000 means busy, 8000 carried out and 0 refused. When the close question
  // opens, busy goes out first. A saved image is poked before the final answer, and terminate
  // comes last.
  const Row rows[] = {
      {"close unsaved, unchanged", false, platform::kPaintCloseUnsaved, 0, {"ack 8000", "terminate"}, true, kDeleted},
      {"close unsaved, changed", true, platform::kPaintCloseUnsaved, 0, {"ack 8000", "terminate"}, true, kDeleted},
      {"close asking, unchanged", false, platform::kPaintCloseAsking, 0, {"ack 8000", "terminate"}, true, kDeleted},
      {"close asking, changed, Yes", true, platform::kPaintCloseAsking, kIdYes, {"ack 4000", "poke 4321", "ack 8000", "terminate"}, true, kSaved},
      {"close asking, changed, No", true, platform::kPaintCloseAsking, kIdNo, {"ack 4000", "ack 8000", "terminate"}, true, kDeleted},
      {"close asking, changed, Cancel", true, platform::kPaintCloseAsking, kIdCancel, {"ack 4000", "ack 0"}, false, kUnchanged},
      {"save and close, unchanged", false, platform::kPaintSaveAndClose, 0, {"ack 8000", "terminate"}, true, kDeleted},
      {"save and close, changed", true, platform::kPaintSaveAndClose, 0, {"poke 4321", "ack 8000", "terminate"}, true, kSaved},
      {"query, unchanged", false, platform::kPaintQueryState, 0, {"ack 8000"}, false, kUnchanged},
      {"query, changed", true, platform::kPaintQueryState, 0, {"ack 8000"}, false, kUnchanged},
      {"code 0 is not answered", true, 0, 0, {}, false, kUnchanged},
      {"an unknown code is refused", true, 9, 0, {"ack 0"}, false, kUnchanged},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dialogs_.clear();
    StartLinked();
    ASSERT_TRUE(window_->Linked());
    if (r.changed) ChangeImage();
    // Rows that expect no question still get Cancel as the answer, so a dialog that should not
    // appear is closed and then shows up in the count below.
    answer_ = r.answer == 0 ? kIdCancel : r.answer;
    Send(r.code);
    // Asking for one frame more than expected catches a surplus one. When the editor closes, the
    // end of the stream stops the wait; when it stays open, the full time passes, so that is kept
    // to 300 ms.
    EXPECT_EQ(Answers(r.frames.size() + 1, r.closed ? 1000 : 300), r.frames);
    EXPECT_EQ(window_->Closed(), r.closed);
    EXPECT_EQ(window_->Linked(), !r.closed);
    EXPECT_EQ(dialogs_.size(), r.code == platform::kPaintCloseAsking && r.changed ? 1u : 0u) << "only close asking asks, and only a change";
    switch (r.file) {
      // The handed file starts with one phase and ChangeImage adds a second, so the count tells
      // whether the change was written back.
      case kUnchanged: EXPECT_EQ(PhasesIn(handed_), 1); break;
      case kDeleted: EXPECT_FALSE(Exists(handed_)); break;
      case kSaved: EXPECT_EQ(PhasesIn(handed_), 2); break;
    }
    window_.reset();
    main_.reset();
  }
}

// The cancelled command still shapes the user's own close: the question brings a busy answer
// again, and the close ends with "ack 8000" before terminate. Without an earlier command, as in
// the next test, the same close sends just the poke and terminate.
TEST_F(Conversation, AfterACancelledQuestionTheUsersOwnCloseAsksAgainWithABusyAnswerFirst) {
  StartLinked();
  ChangeImage();
  answer_ = kIdCancel;
  Send(platform::kPaintCloseAsking);
  EXPECT_EQ(Answers(2), (std::vector<std::string>{"ack 4000", "ack 0"}));
  answer_ = kIdYes;
  platform::PostMessage(window_.get(), platform::kWmSysCommand, platform::kScClose);
  EXPECT_EQ(Answers(5), (std::vector<std::string>{"ack 4000", "poke 4321", "ack 8000", "terminate"}));
  EXPECT_TRUE(window_->Closed());
  EXPECT_EQ(PhasesIn(handed_), 2);
}

TEST_F(Conversation, TheUsersOwnWaysOut) {
  struct Row {
    const char* what;
    bool changed;
    int message;  // a command, or 0 for the close of the window
    int answer;
    std::vector<std::string> frames;
    bool closed;
    int phases;  // in the handed file afterwards; 0 when it was deleted
  };
  // No command came from the main program, so no row has an ack. Minimising a changed image asks
  // and closes just as closing does.
  const Row rows[] = {
      {"close, unchanged", false, 0, kIdCancel, {"terminate"}, true, 0},
      {"close, changed, Yes", true, 0, kIdYes, {"poke 4321", "terminate"}, true, 2},
      {"close, changed, No", true, 0, kIdNo, {"terminate"}, true, 0},
      {"close, changed, Cancel", true, 0, kIdCancel, {}, false, 1},
      {"save and return", true, 301, kIdCancel, {"poke 4321", "terminate"}, true, 2},
      {"minimise, changed, Yes", true, -1, kIdYes, {"poke 4321", "terminate"}, true, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dialogs_.clear();
    StartLinked();
    if (r.changed) ChangeImage();
    answer_ = r.answer;
    // A positive message is sent as a menu command, 0 closes the window and -1 minimises it.
    if (r.message > 0) {
      platform::PostMessage(window_.get(), platform::kWmCommand, r.message);
    } else {
      platform::PostMessage(window_.get(), platform::kWmSysCommand, r.message < 0 ? platform::kScMinimize : platform::kScClose);
    }
    EXPECT_EQ(Answers(r.frames.size() + 1, r.closed ? 1000 : 300), r.frames);
    EXPECT_EQ(window_->Closed(), r.closed);
    // A deleted file reads as -1 phases, which the table writes as 0.
    EXPECT_EQ(PhasesIn(handed_), r.phases == 0 ? -1 : r.phases);
    window_.reset();
    main_.reset();
  }
}

// The steps run inside the About dialog: send the save command, wait for its busy answer, send the
// query, wait for the second busy answer, then cancel. The query gets no further answer, while the
// save is carried out once the dialog has closed.
TEST_F(Conversation, CommandsWhileAModalDialogRunsAreAnsweredBusyAndCarriedOutAfterIt) {
  StartLinked();
  ChangeImage();
  int step = 0;
  std::vector<std::string> seen;
  // Without a limit, an answer that did not come would leave the dialog open and the test hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  during_ = [&](EditorDialog& d) {
    if (std::chrono::steady_clock::now() > giveUp) return d.Press(kIdCancel);
    if (d.TemplateName() == "QUESTION") return;  // the close question afterwards
    if (step == 0) {
      Send(platform::kPaintSaveAndClose);
      step = 1;
    }
    std::vector<PaintFrame> frames;
    // The modal dialog holds up the outer Answers loop, so the main program's side has to be read
    // from in here.
    main_->Read(&frames, 5);
    for (const PaintFrame& f : frames) {
      seen.push_back(Describe(f));
      if (step == 1 && seen.back() == "ack 4000") {
        Send(platform::kPaintQueryState);
        step = 2;
      } else if (step == 2 && seen.back() == "ack 4000") {
        step = 3;
      }
    }
    if (step == 3) d.Press(kIdCancel);
  };
  answer_ = -1;
  platform::PostMessage(window_.get(), platform::kWmCommand, kPaintAbout);
  // The posted command opens the dialog from the pump inside Answers, so the whole dialog runs
  // within this call. What it read is in seen; the frames after it are returned here.
  const std::vector<std::string> after = Answers(3, 2000);
  EXPECT_EQ(seen, (std::vector<std::string>{"ack 4000", "ack 4000"})) << "busy to the command and to the query";
  EXPECT_EQ(after, (std::vector<std::string>{"poke 4321", "ack 8000", "terminate"})) << "then saved and closed";
  EXPECT_TRUE(window_->Closed());
  EXPECT_EQ(PhasesIn(handed_), 2);
}

TEST_F(Conversation, TheQueryIsAnsweredBusyWhileTheCloseQuestionIsOpen) {
  StartLinked();
  ChangeImage();
  std::vector<std::string> seen;
  bool asked = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  during_ = [&](EditorDialog& d) {
    if (std::chrono::steady_clock::now() > giveUp) return d.Press(kIdCancel);
    std::vector<PaintFrame> frames;
    main_->Read(&frames, 5);
    for (const PaintFrame& f : frames) seen.push_back(Describe(f));
    // The query waits for the first busy answer, which shows that the close question is already
    // open. The second busy answer is then the query's own.
    if (!asked && !seen.empty()) {
      Send(platform::kPaintQueryState);
      asked = true;
      return;
    }
    // No closes without saving, so the frames that follow hold no poke and the handed file is
    // deleted.
    if (seen.size() >= 2) d.Press(kIdNo);
  };
  answer_ = -1;
  Send(platform::kPaintCloseAsking);
  const std::vector<std::string> after = Answers(2, 2000);
  EXPECT_EQ(seen, (std::vector<std::string>{"ack 4000", "ack 4000"}));
  EXPECT_EQ(after, (std::vector<std::string>{"ack 8000", "terminate"}));
  EXPECT_FALSE(Exists(handed_));
}

TEST_F(Conversation, ANewImageWhileLinkedMustBeAnsweredYesAndGoesBackChanged) {
  StartLinked();
  ChangeImage();
  const ByteString caption = window_->CaptionText();
  // No comes first and must leave both phases in place; Yes then replaces them with a new image of
  // one phase.
  for (int answer : {kIdNo, kIdYes}) {
    dialogs_.clear();
    answer_ = answer;
    window_->Command(kPaintNewImage);
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"YESNO"})) << "a Yes/No question";
    EXPECT_EQ(session_.document.image.count, answer == kIdYes ? 1 : 2);
    EXPECT_EQ(window_->CaptionText(), caption) << "the item's name stays";
  }
  // The image as a whole counts as changed although the new phase does not, so a later close still
  // has something to send back.
  EXPECT_TRUE(session_.document.work.imageModified);
  EXPECT_FALSE(session_.document.work.phaseModified);
}

TEST_F(Conversation, WhenTheMainProgramGoesTheEditorGoesOnUnlinked) {
  // Between commands, and while the close question of a command is open.
  for (const bool inQuestion : {false, true}) {
    SCOPED_TRACE(inQuestion ? "in the question" : "between commands");
    dialogs_.clear();
    StartLinked();
    ChangeImage();
    bool answered = false;  // lives as long as during_ may be called
    if (inQuestion) {
      // The first turn drops the main program's stream. Later turns wait until the window has
      // noticed and is unlinked, then answer Yes, and after that cancel whatever dialog follows.
      during_ = [&](EditorDialog& d) {
        if (main_) {
          main_.reset();
          return;
        }
        // Yes now finds no handed file: the image stays, unsaved, for a save of its own,
        // whose file dialog is cancelled.
        if (answered) {
          d.Press(kIdCancel);
        } else if (!window_->Linked()) {
          answered = true;
          d.Press(kIdYes);
        }
      };
      answer_ = -1;
      Send(platform::kPaintCloseAsking);
    } else {
      main_.reset();
    }
    // The editor notices the lost stream while its messages are pumped. Fifty rounds with 2 ms of
    // sleep give it at least 100 ms before the checks below fail.
    for (int i = 0; i < 50 && window_->Linked(); ++i) {
      platform::pump(platform::PumpWait::kNoWait);
      usleep(2000);
    }
    EXPECT_FALSE(window_->Linked());
    EXPECT_FALSE(window_->Closed());
    EXPECT_EQ(window_->CaptionText(), P(kMessageProgramName)) << "a new image of no name";
    EXPECT_TRUE(session_.document.work.phaseModified || session_.document.work.imageModified) << "the change is kept";
    EXPECT_EQ(PhasesIn(handed_), 1) << "the handed file is the main program's to delete";
    // The lambda refers to answered, which ends with this round of the loop, so it is dropped here
    // before the window goes.
    during_ = nullptr;
    window_.reset();
  }
}

}  // namespace
}  // namespace tav::paint
