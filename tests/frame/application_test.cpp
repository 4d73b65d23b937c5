/*
 * Exercises the frame's message pump, timers, accelerators, modal dialogs, instance locks and menu
 * bar picture on a running Qt application. A Recorder window stands at the receiving end: the pump
 * tests queue something for it, drain the queue and compare what it collected. The fixture
 * supplies app_ and main_, and the test that needs other start options tears app_ down before it
 * creates another. Where a call blocks, a single-shot timer is armed beforehand to act from inside
 * it.
 */
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/services/halt_request.h"
#include "frame/frame_options.h"
#include "frame/instance_lock.h"
#include "frame/logo_application.h"
#include "frame/logo_window.h"
#include "frame/modal_lock.h"
#include "frame_fixture.h"
#include "platform/message_queue.h"
#include "platform/program_folders.h"
#include "platform/pump.h"
#include "platform/qt_handler_depth.h"
#include "platform/timers.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace tav::testing {
namespace {

// Records what reaches it, and checks that no Qt handler is running meanwhile.
class Recorder : public LogoFrameWindow {
 public:
  // Qt::Window makes the widget a top-level window even when it has a parent; without the flag Qt
  // would embed it in the parent's widget.
  explicit Recorder(LogoWindow* parent) : LogoFrameWindow(parent) {
    SetTopWidget(new QWidget(parent != nullptr ? parent->Widget() : nullptr, Qt::Window));
  }
  std::vector<int> commands;
  std::vector<uint32_t> messages;
  // One entry for each command or message, in order of arrival; 0 means that no Qt handler was on
  // the stack. Timer calls are only counted.
  std::vector<int> depths;
  int timers = 0;
  // Runs after the message has been recorded, so during the first delivery the hook sees
  // messages.size() == 1.
  std::function<void()> onMessage;

 protected:
  void OnCommand(int id) override {
    commands.push_back(id);
    depths.push_back(platform::QtHandlerDepth());
  }
  void OnTimer(int) override { ++timers; }
  void OnMessage(const platform::Message& message) override {
    messages.push_back(message.code);
    depths.push_back(platform::QtHandlerDepth());
    if (onMessage) onMessage();
  }
};

using Application = FrameTest;

// The hook posts only while one message is recorded, so the second delivery adds nothing and the
// drain can end. A single pump() has to deliver both.
TEST_F(Application, AMessagePostedDuringTheDrainIsHandledInTheSameDrain) {
  auto* recorder = new Recorder(main_);
  recorder->onMessage = [recorder] {
    if (recorder->messages.size() == 1) platform::PostMessage(recorder, platform::kWmUser + 2);
  };
  platform::PostMessage(recorder, platform::kWmUser + 1);
  platform::pump();
  EXPECT_EQ(recorder->messages, (std::vector<uint32_t>{platform::kWmUser + 1, platform::kWmUser + 2}));
  EXPECT_EQ(recorder->depths, (std::vector<int>{0, 0}));
}

TEST_F(Application, ADestroyedWindowGetsNoMoreMessagesOrTimers) {
  auto* recorder = new Recorder(main_);
  platform::PostMessage(recorder, platform::kWmCommand, 5);
  platform::SetTimer(recorder, 1, 1);
  // The command is still queued and the 1 ms timer still set at this point, so the destruction
  // itself has to withdraw both.
  delete recorder;
  QTest::qWait(10);
  platform::pump();  // would reach freed memory
  EXPECT_FALSE(platform::MessagesWaiting());
}

TEST_F(Application, TimersPostOneMessageAtATimeUntilKilled) {
  auto* recorder = new Recorder(main_);
  // With a period of 5 ms the 40 ms wait covers about eight periods, yet one message is all that
  // may be waiting afterwards.
  platform::SetTimer(recorder, 4, 5);
  QTest::qWait(40);  // several periods pass without a pump of ours
  platform::pump();
  EXPECT_EQ(recorder->timers, 1);
  // The earlier message has been handled, so the timer can post again during this wait; the kill
  // comes before the pump to catch that message in the queue.
  QTest::qWait(20);
  platform::KillTimer(recorder, 4);
  platform::pump();
  EXPECT_EQ(recorder->timers, 1);  // the waiting message went with the timer
  EXPECT_FALSE(platform::TimerRunning(recorder, 4));
}

// The halt leaves the pump as an exception that carries the posted code, here 3. Returning
// normally from ProcessPendingMessages is the failure.
TEST_F(Application, TheQuitMessageHaltsInThePumpWithItsCode) {
  platform::PostQuitMessage(3);
  try {
    app_->ProcessPendingMessages();
    FAIL() << "no halt";
  } catch (const LogoHalt& halt) {
    EXPECT_EQ(halt.code, 3);
  }
}

TEST_F(Application, TheBlockingStepWaitsForAMessage) {
  auto* recorder = new Recorder(main_);
  // Posted 30 ms later from a Qt timer, so the queue holds nothing for the recorder when the loop
  // below starts and the step really has to wait. The loop accepts any number of wake-ups before
  // the message arrives.
  QTimer::singleShot(30, [recorder] { platform::PostMessage(recorder, platform::kWmUser + 9); });
  while (recorder->messages.empty()) app_->WaitForMessage();
  EXPECT_EQ(recorder->messages, std::vector<uint32_t>{platform::kWmUser + 9});
}

TEST_F(Application, AcceleratorsOfTheActiveTableBecomeCommands) {
  auto* recorder = new Recorder(main_);
  // Each entry ends in its command id. kVkF1 + 4 is F5, and kVkA + 'X' - 'A' is kVkA + 23, the X
  // key, here with Ctrl and Alt.
  AcceleratorTable table = {{platform::kVkF1 + 4, false, false, false, 905},
                            {platform::kVkA + 'X' - 'A', false, true, true, 77}};
  // Without a table nothing is translated: F5 reaches the text window.
  FrameOptions().functionKeys = 0;
  QTest::keyClick(TextView(), Qt::Key_F5);
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0, 63}));
  app_->SetActiveAccelerators(recorder, &table);
  QTest::keyClick(TextView(), Qt::Key_F5);
  QTest::keyClick(TextView(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(TextView(), Qt::Key_X, Qt::ControlModifier);  // not in the table
  platform::pump();
  EXPECT_EQ(recorder->commands, (std::vector<int>{905, 77}));
  // Plain Ctrl+X arrives as 24, the place of X in the alphabet. F5 and Ctrl+Alt+X left no keys
  // behind because each became a command instead.
  EXPECT_EQ(TakeKeys(), std::vector<uint16_t>{24});
  // While a modal lock is in force, no key is translated.
  auto lock = DisableOtherWindows(recorder);
  // F5 would add a third command here if the lock were ignored, even though the key goes to the
  // window that owns the table.
  QTest::keyClick(recorder->Widget(), Qt::Key_F5);
  platform::pump();
  EXPECT_EQ(recorder->commands.size(), 2u);
  EnableOtherWindows(std::move(lock));
  // The recorder is still the active accelerator window, so its destruction has to clear the
  // application's pointer to it.
  delete recorder;
  EXPECT_EQ(app_->AcceleratorWindow(), nullptr);
}

TEST_F(Application, DialogsRunModallyOnOurPump) {
  auto* dialog = new QDialog(main_->View());
  // Armed before ExecDialog, which does not return until the dialog ends. The dialog is also the
  // timer's context object, so the callback cannot outlive it.
  QTimer::singleShot(20, dialog, [dialog] {
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    dialog->done(7);
  });
  EXPECT_EQ(app_->ExecDialog(dialog), 7);
  auto* cancelled = new QDialog(main_->View());
  QTimer::singleShot(20, cancelled, [cancelled] { cancelled->reject(); });
  // Qt's own result for reject() is 0, but ExecDialog reports a cancelled dialog as 2; a code
  // given to done(), such as 7, passes through unchanged.
  EXPECT_EQ(app_->ExecDialog(cancelled), 2);
}

TEST_F(Application, ASecondCopyIsRefusedOnlyWhenAskedTo) {
  // Qt allows one application object at a time, so the fixture's has to go before Create builds
  // the next.
  app_.reset();
  main_ = nullptr;
  // Held to the end of the test, this lock plays the copy that is already running, so both
  // applications created below find themselves second.
  auto other = InstanceLock::TryAcquire(RuntimeFolderPath() + "/tavrino-second.lock");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(InstanceLock::TryAcquire(RuntimeFolderPath() + "/tavrino-second.lock"), nullptr);

  // Create succeeds even for a refused copy. The refusal comes in InitMainWindow, which shows a
  // box and then halts with code 0.
  app_ = LogoApplication::Create("tavrino-second", ByteString::Ascii("Tavrelius Logo"), true);
  ASSERT_NE(app_, nullptr);
  EXPECT_FALSE(app_->FirstInstance());
  bool boxShown = false;
  // The box blocks InitMainWindow, so it has to be accepted from a timer. The flag is set only if
  // a modal dialog was really up.
  QTimer::singleShot(20, [&boxShown] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      boxShown = true;
      box->accept();
    }
  });
  try {
    InitMainWindow(*app_, FrameStartOptions{});
    FAIL() << "a second copy started";
  } catch (const LogoHalt& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(MainWindow, nullptr);

  // The same lock is still held; only the last argument differs, and now the second copy gets its
  // window.
  app_.reset();
  app_ = LogoApplication::Create("tavrino-second", ByteString::Ascii("Tavrelius Logo"), false);
  EXPECT_FALSE(app_->FirstInstance());
  main_ = InitMainWindow(*app_, FrameStartOptions{});
  EXPECT_NE(main_, nullptr);
}

TEST_F(Application, SecondCopiesTakeNumberedClassNames) {
  std::unique_ptr<InstanceLock> first;
  std::unique_ptr<InstanceLock> second;
  // The fixture's main window holds the plain name.
  EXPECT_EQ(main_->ClassName(), "LogoMainWindow");
  EXPECT_EQ(ClaimNumberedName(RuntimeFolderPath(), "LogoMainWindow", &first), "LogoMainWindow1");
  EXPECT_EQ(ClaimNumberedName(RuntimeFolderPath(), "LogoMainWindow", &second), "LogoMainWindow2");
  // Giving up number 1 while 2 is still held shows that a claim takes the lowest free number, not
  // the next one after the highest.
  first.reset();
  EXPECT_EQ(ClaimNumberedName(RuntimeFolderPath(), "LogoMainWindow", &first), "LogoMainWindow1");
}

// The menu bar's extension button gets its picture only when it is drawn (the style
// defers it), and then the very picture of the style underneath.
TEST_F(Application, TheMenuBarExtensionShowsTheStylesPicture) {
  QMenuBar bar;
  // Qt creates this button itself and offers no accessor, so it is found by the object name Qt
  // gives it.
  auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(extension, nullptr);
  ASSERT_FALSE(extension->icon().isNull());
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  for (QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon ours = QApplication::style()->standardIcon(which);
    const QIcon theirs = fusion->standardIcon(which);
    EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
    // QIcon has no equality operator, so the icons are compared by size list and by the pixels
    // they draw at 16 by 16.
    const QImage drawn = ours.pixmap(16, 16).toImage();
    EXPECT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, theirs.pixmap(16, 16).toImage());
  }
  EXPECT_EQ(extension->icon().pixmap(16, 16).toImage(),
            fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage());
}

}  // namespace
}  // namespace tav::testing
