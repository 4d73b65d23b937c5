// The media command interpreter against a fake device: the words of a command, a table
// of commands and their replies or errors, the notifications of plays, and `wait`.

#include <gtest/gtest.h>

#include <vector>

#include "media/media_command.h"
#include "media/media_control.h"
#include "platform/message_queue.h"

namespace tav::testing {
namespace {

// A device of 1000 ms with a 64 x 48 picture, which the test ends plays of.
struct FakeState {
  std::string path;
  // Plays, stops and seeks in the order they reach the device, with times in milliseconds. Pause
  // and resume change the mode but are not logged.
  std::vector<std::string> calls;
  MediaMode mode = MediaMode::kStopped;
  // Moved by Seek alone; a play leaves it where it is.
  int64_t position = 0;
  // What Open returns; set it before sending the open command.
  int openError = kMediaOk;
  // The device opened last, not owned. Tests use it to report the end of a play.
  MediaDevice* device = nullptr;
};
// The maker function takes no arguments, so devices find their state through this pointer. Devices
// open at the same time share the state, and it must be set before any open.
FakeState* gFake = nullptr;

class FakeDevice : public MediaDevice {
 public:
  // Path and device are recorded even when the open is made to fail.
  int Open(const std::string& hostPath, MediaWaiter&) override {
    gFake->path = hostPath;
    gFake->device = this;
    return gFake->openError;
  }
  int64_t Length() const override { return 1000; }
  int64_t Position() const override { return gFake->position; }
  MediaMode Mode() const override { return gFake->mode; }
  // Returns at once and leaves the mode at playing. No time passes in the fake, so a play goes on
  // until the test, the waiter or another command ends it.
  int Play(int64_t from, int64_t to) override {
    gFake->calls.push_back("play " + std::to_string(from) + " " + std::to_string(to));
    gFake->mode = MediaMode::kPlaying;
    return kMediaOk;
  }
  int Stop() override {
    gFake->calls.push_back("stop");
    gFake->mode = MediaMode::kStopped;
    return kMediaOk;
  }
  int Pause() override {
    gFake->mode = MediaMode::kPaused;
    return kMediaOk;
  }
  int Resume() override {
    gFake->mode = MediaMode::kPlaying;
    return kMediaOk;
  }
  int Seek(int64_t position) override {
    gFake->calls.push_back("seek " + std::to_string(position));
    gFake->position = position;
    return kMediaOk;
  }
  bool HasVideo() const override { return true; }
  QSize NaturalSize() const override { return QSize(64, 48); }
  double FrameRate() const override { return 25; }
  int SetDestination(const QRect& rect) override {
    destination_ = rect;
    return kMediaOk;
  }
  QRect Destination() const override { return destination_; }

 private:
  // Kept in each device, unlike the rest of the state, and starts as the whole picture.
  QRect destination_{0, 0, 64, 48};
};

std::unique_ptr<MediaDevice> MakeFake() { return std::make_unique<FakeDevice>(); }

struct Notified {
  intptr_t flag;
  intptr_t device;
};
class Recorder : public platform::MessageTarget {
 public:
  void HandleMessage(const platform::Message& m) override {
    // The message carries the outcome flag in wParam and the device number in lParam; other
    // messages are ignored.
    if (m.code == kMediaNotifyMessage) got.push_back({m.wParam, m.lParam});
  }
  std::vector<Notified> got;
};

// Ends the play that waits on its first round.
class EndingWaiter : public MediaWaiter {
 public:
  // A broken wait returns before the mode is touched, so the play is still going afterwards.
  // Otherwise the mode is set to stopped first, and done() then decides the result.
  bool WaitUntil(const std::function<bool()>& done, int) override {
    ++rounds;
    if (breakWait) return false;
    gFake->mode = MediaMode::kStopped;
    return done();
  }
  int rounds = 0;
  bool breakWait = false;
};

class MediaControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gFake = &state;
    RegisterMediaDeviceType("fakevideo", MakeFake);
    SetMediaWaiter(&waiter);
  }
  // Devices are closed first, because the fake's Stop still writes through gFake. The recorder's
  // messages are removed after that, so that none queued by the closing outlives the recorder,
  // which goes with the fixture.
  void TearDown() override {
    CloseAllMediaDevices();
    RegisterMediaDeviceType("fakevideo", nullptr);
    SetMediaWaiter(nullptr);
    platform::RemoveMessages(&recorder);
    gFake = nullptr;
  }
  // The command's reply goes into a fresh string, so callers may leave reply out and never see
  // text from an earlier command.
  int Send(const std::string& text, std::string* reply = nullptr, platform::MessageTarget* notify = nullptr) {
    std::string r;
    const int error = SendMediaCommand(text, r, notify);
    if (reply) *reply = r;
    return error;
  }
  FakeState state;
  EndingWaiter waiter;
  Recorder recorder;
};

TEST(MediaCommandWords, SplitsQuotesFlagsAndCase) {
  struct Case {
    const char* text;
    int error;
    const char* verb;
    const char* device;
    std::vector<std::string> arguments;
    bool notify, wait;
  };
  // Verbs, keywords and the alias are lowered, while the device word keeps its case. Quotes keep
  // blanks and case inside a word but drop a blank at its end, and a doubled quote stands for one.
  // A quoted "Wait" stays an argument and does not set the wait flag.
  const Case cases[] = {
      {"PLAY Film FROM 10 To 20", 0, "play", "Film", {"from", "10", "to", "20"}, false, false},
      {"play v notify wait", 0, "play", "v", {}, true, true},
      {"  status\tv   mode ", 0, "status", "v", {"mode"}, false, false},
      {"open \"my films/a b.avi \" alias V", 0, "open", "my films/a b.avi", {"alias", "v"}, false, false},
      {"open \"say \"\"hi\"\".avi\"", 0, "open", "say \"hi\".avi", {}, false, false},
      {"info v \"Wait\"", 0, "info", "v", {"Wait"}, false, false},
      {"open \"a.avi", kMediaNoClosingQuote, "", "", {}, false, false},
      {"", kMediaUnknownCommand, "", "", {}, false, false},
      {"close", kMediaMissingDevice, "close", "", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MediaCommand command;
    ASSERT_EQ(ParseMediaCommand(c.text, command), c.error);
    // For a refused text only the error code is compared.
    if (c.error) continue;
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_EQ(command.device.text, c.device);
    std::vector<std::string> arguments;
    for (const MediaWord& w : command.arguments) arguments.push_back(w.text);
    EXPECT_EQ(arguments, c.arguments);
    EXPECT_EQ(command.notify, c.notify);
    EXPECT_EQ(command.wait, c.wait);
  }
}

TEST_F(MediaControlTest, CommandsAndReplies) {
  struct Row {
    const char* command;
    int error;
    const char* reply;
  };
  // The rows run in order on the same devices, so moving one changes the replies after it. At 25
  // frames a second the 1000 ms are 25 frames, and frame 5 is 5 * 1000 / 25 = 200 ms, which the
  // position shows once the format is back to ms. Aliases match in any case, so FILM collides with
  // Film.
  const Row rows[] = {
      {"open /tmp/a.film type fakevideo alias Film", kMediaOk, "1"},
      {"open fakevideo!/tmp/b.film alias second", kMediaOk, "2"},
      {"open /tmp/c.film type fakevideo alias FILM", kMediaDuplicateAlias, ""},
      {"open /tmp/c.film alias c", kMediaDeviceTypeRequired, ""},
      {"open /tmp/c.mid alias c", kMediaDeviceNotInstalled, ""},
      {"open /tmp/c.film type fakevideo alias", kMediaMissingParameter, ""},
      {"open /tmp/c.film type fakevideo colour red", kMediaUnknownKeyword, ""},
      {"status film mode", kMediaOk, "stopped"},
      {"status FILM length", kMediaOk, "1000"},
      {"status film ready", kMediaOk, "true"},
      {"status film time format", kMediaOk, "milliseconds"},
      {"status film", kMediaMissingParameter, ""},
      {"status film colour", kMediaUnknownKeyword, ""},
      {"status film mode now", kMediaExtraWords, ""},
      {"set film time format frames", kMediaOk, ""},
      {"status film length", kMediaOk, "25"},
      {"seek film to 5", kMediaOk, ""},
      {"status film position", kMediaOk, "5"},
      {"set film time format ms", kMediaOk, ""},
      {"status film position", kMediaOk, "200"},
      {"set film time format hours", kMediaBadTimeFormat, ""},
      {"seek film to 2000", kMediaOutOfRange, ""},
      {"seek film to x", kMediaBadInteger, ""},
      {"seek film to end", kMediaOk, ""},
      {"play film from 100 to 50", kMediaOutOfRange, ""},
      {"play film from 100 to 900", kMediaOk, ""},
      {"status film mode", kMediaOk, "playing"},
      {"pause film", kMediaOk, ""},
      {"status film mode", kMediaOk, "paused"},
      {"where film source", kMediaOk, "0 0 64 48"},
      {"put film destination at 0 0 32 24", kMediaOk, ""},
      {"where film destination", kMediaOk, "0 0 32 24"},
      {"put film destination at 0 0 -1 24", kMediaOutOfRange, ""},
      {"window film handle 99999", kMediaNoWindow, ""},
      {"realize film background", kMediaOk, ""},
      {"info film file", kMediaOk, "/tmp/a.film"},
      {"capability film can record", kMediaOk, "false"},
      {"capability film device type", kMediaOk, "fakevideo"},
      {"capability film has video", kMediaOk, "true"},
      {"sysinfo all quantity open", kMediaOk, "2"},
      {"sysinfo all name 2 open", kMediaOk, "second"},
      {"sysinfo film installname", kMediaOk, "fakevideo"},
      {"record film", kMediaUnknownCommand, ""},
      {"save film \"/tmp/x\"", kMediaUnknownCommand, ""},
      {"play nothing", kMediaUnknownDevice, ""},
      {"play all", kMediaCannotUseAll, ""},
      {"close film", kMediaOk, ""},
      {"status film mode", kMediaUnknownDevice, ""},
      {"close all", kMediaOk, ""},
      {"sysinfo all quantity open", kMediaOk, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Send overwrites this with whatever the command produced, so a row expecting "" shows that
    // the reply really is empty.
    std::string reply = "unchanged";
    EXPECT_EQ(Send(row.command, &reply), row.error);
    EXPECT_EQ(reply, row.reply);
  }
  // The device is always addressed in milliseconds, whatever format the command used. Commands
  // refused for their range, such as the seek to 2000, do not reach it. No row sends a stop; the
  // two at the end come after the play, from a stretch in which both devices are closed.
  EXPECT_EQ(state.calls, (std::vector<std::string>{"seek 200", "seek 1000", "play 100 900", "stop", "stop"}));
}

TEST_F(MediaControlTest, PlaysNotifyWhenTheyEndAreSupersededOrAborted) {
  ASSERT_EQ(Send("open /tmp/a.film type fakevideo alias v"), kMediaOk);
  // Passing a target is enough to ask for a notification; the text needs no "notify".
  ASSERT_EQ(Send("play v", nullptr, &recorder), kMediaOk);
  // Notifications are queued, so they have to be dispatched before the recorder can be checked.
  platform::DispatchWaitingMessages();
  EXPECT_TRUE(recorder.got.empty()) << "a play notifies when it ends";
  // The new play takes the place of the one still pending, whose notification is sent as
  // superseded. Its own stays pending until the end is reported below.
  ASSERT_EQ(Send("play v from 0", nullptr, &recorder), kMediaOk);
  platform::DispatchWaitingMessages();
  ASSERT_EQ(recorder.got.size(), 1u);
  EXPECT_EQ(recorder.got[0].flag, kNotifySuperseded);
  // The same number that the open command replies with.
  EXPECT_EQ(recorder.got[0].device, 1);
  // The fake does not report the end of a play by itself, so the test does it in the device's
  // name.
  state.device->PlayEnded(true);
  platform::DispatchWaitingMessages();
  ASSERT_EQ(recorder.got.size(), 2u);
  EXPECT_EQ(recorder.got[1].flag, kNotifySuccessful);
  ASSERT_EQ(Send("play v", nullptr, &recorder), kMediaOk);
  // Sent without a target of its own, so the aborted flag that follows belongs to the play before
  // it.
  ASSERT_EQ(Send("stop v"), kMediaOk);
  ASSERT_EQ(Send("status v mode", nullptr, &recorder), kMediaOk);
  platform::DispatchWaitingMessages();
  ASSERT_EQ(recorder.got.size(), 4u);
  EXPECT_EQ(recorder.got[2].flag, kNotifyAborted);
  EXPECT_EQ(recorder.got[3].flag, kNotifySuccessful) << "other commands notify at once";
  ASSERT_EQ(Send("bogus v", nullptr, &recorder), kMediaUnknownCommand);
  platform::DispatchWaitingMessages();
  EXPECT_EQ(recorder.got.size(), 4u) << "a failed command notifies nothing";
}

TEST_F(MediaControlTest, WaitBlocksUntilThePlayEnds) {
  ASSERT_EQ(Send("open /tmp/a.film type fakevideo alias v"), kMediaOk);
  EXPECT_EQ(Send("play v wait"), kMediaOk);
  // One round is enough, because the waiter stops the fake before it asks whether the play is
  // done.
  EXPECT_EQ(waiter.rounds, 1);
  EXPECT_EQ(state.mode, MediaMode::kStopped);
  waiter.breakWait = true;
  EXPECT_EQ(Send("play v wait"), kMediaWaitBroken);
  EXPECT_EQ(state.mode, MediaMode::kPlaying) << "a broken wait gives control back and leaves the play going";
}

TEST_F(MediaControlTest, AFailedOpenLeavesNoDevice) {
  state.openError = kMediaInvalidFile;
  EXPECT_EQ(Send("open /tmp/a.film type fakevideo alias v"), kMediaInvalidFile);
  // The alias must not stay behind after the failed open, or later commands would find a device
  // that was never opened.
  EXPECT_EQ(Send("status v mode"), kMediaUnknownDevice);
  EXPECT_NE(MediaErrorText(kMediaInvalidFile), MediaErrorText(kMediaUnknownDevice));
}

}  // namespace
}  // namespace tav::testing
