/*
 * Checks how the text window turns keys, text, mouse events and stop requests into 16-bit entries
 * of its key queue, and how the reading side treats them. Tests send or post Qt events to
 * TextView() and empty the queue with TakeKeys(). The queue holds 64 entries, and an event that
 * needs several goes in whole or not at all. A stop travels apart from the queue: it is a request,
 * which PollKeyboard turns into an error that ends loops and waits.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/services/console.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "frame/frame_options.h"
#include "frame_fixture.h"
#include "platform/beep.h"
#include "platform/pump.h"

namespace tav::testing {
namespace {

// Added to a key's code when Shift is held: Shift+PageDown gives 81 + 256 = 337.
constexpr uint16_t kShift = 256;

// One row of the table below: a key, the option and run state it is pressed under, and what must
// come of it.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  // Decides what function keys do. In the table F1 is queued with 0 but not with 1, and F12
  // becomes an ordinary key with 12.
  uint8_t functionKeys;
  // The rows use 1 for idle and 2 for a run; F12 stops with 2 and does nothing with 1.
  uint8_t runState;
  // The whole content expected in the queue. An empty list means that the key must leave nothing
  // there.
  std::vector<uint16_t> entries;
  bool stops;
  const char* text = nullptr;  // what the layout types, where QTest's guess is wrong
};

class TextWindowKeys : public FrameTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextWindowKeys, QueueTheirCodes) {
  const KeyCase& c = GetParam();
  // Option and state are set before the key is sent, since they decide whether it is queued,
  // ignored or taken as a stop.
  FrameOptions().functionKeys = c.functionKeys;
  NoteRunState(c.runState);
  if (c.text != nullptr) {
    // Built by hand to carry the text of the row: the ShiftLetter case needs "A" to arrive at 65 +
    // 256 = 321.
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
    QCoreApplication::sendEvent(TextView(), &press);
  } else {
    QTest::keyClick(TextView(), static_cast<Qt::Key>(c.key), c.modifiers);
  }
  EXPECT_EQ(TakeKeys(), c.entries);
  EXPECT_EQ(StopRequested(), c.stops);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kS = Qt::ShiftModifier;
const Qt::KeyboardModifiers kC = Qt::ControlModifier;
const Qt::KeyboardModifiers kCS = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers kA = Qt::AltModifier;

// Keys without a character take two entries, 0 and a code; characters take one. Ctrl with a letter
// gives its control code, so Ctrl+K is 11. The function at the end turns each row's name into the
// test's name, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, TextWindowKeys,
    ::testing::Values(
        KeyCase{"PageUp", Qt::Key_PageUp, kNone, 0, 1, {0, 73}, false},
        KeyCase{"ShiftPageDown", Qt::Key_PageDown, kS, 0, 1, {0, 81 + kShift}, false},
        KeyCase{"CtrlHome", Qt::Key_Home, kC, 0, 1, {}, false},
        KeyCase{"End", Qt::Key_End, kNone, 0, 1, {0, 79}, false},
        KeyCase{"Left", Qt::Key_Left, kNone, 0, 1, {0, 75}, false},
        KeyCase{"CtrlLeft", Qt::Key_Left, kC, 0, 1, {0, 115}, false},
        KeyCase{"CtrlShiftRight", Qt::Key_Right, kCS, 0, 1, {0, 116 + kShift}, false},
        KeyCase{"CtrlUp", Qt::Key_Up, kC, 0, 1, {0, 117}, false},
        KeyCase{"ShiftDown", Qt::Key_Down, kS, 0, 1, {0, 80 + kShift}, false},
        KeyCase{"CtrlDown", Qt::Key_Down, kC, 0, 1, {0, 118}, false},
        KeyCase{"Insert", Qt::Key_Insert, kNone, 0, 1, {0, 82}, false},
        KeyCase{"ShiftInsert", Qt::Key_Insert, kS, 0, 1, {0, 76 + kShift}, false},
        KeyCase{"CtrlInsert", Qt::Key_Insert, kC, 0, 1, {0, 131}, false},
        KeyCase{"CtrlShiftInsert", Qt::Key_Insert, kCS, 0, 1, {0, 76 + kShift}, false},
        KeyCase{"Delete", Qt::Key_Delete, kNone, 0, 1, {0, 83}, false},
        KeyCase{"ShiftDelete", Qt::Key_Delete, kS, 0, 1, {0, 130 + kShift}, false},
        KeyCase{"CtrlDelete", Qt::Key_Delete, kC, 0, 1, {}, false},
        KeyCase{"F1", Qt::Key_F1, kNone, 0, 1, {0, 59}, false},
        KeyCase{"F1WithTableKeys", Qt::Key_F1, kNone, 1, 1, {}, false},
        KeyCase{"CtrlF1WithTableKeys", Qt::Key_F1, kC, 1, 1, {0, 30}, false},
        KeyCase{"ShiftF1", Qt::Key_F1, kS, 0, 1, {}, false},
        KeyCase{"F5", Qt::Key_F5, kNone, 0, 1, {0, 63}, false},
        KeyCase{"F11", Qt::Key_F11, kNone, 0, 1, {0, 69}, false},
        KeyCase{"F10IsASystemKey", Qt::Key_F10, kNone, 0, 1, {}, false},
        KeyCase{"F12AsAKey", Qt::Key_F12, kNone, 12, 2, {0, 70}, false},
        KeyCase{"F12StopsARun", Qt::Key_F12, kNone, 0, 2, {}, true},
        KeyCase{"F12IdleDoesNothing", Qt::Key_F12, kNone, 1, 1, {}, false},
        KeyCase{"CtrlBreakStopsARun", Qt::Key_Pause, kC, 1, 2, {}, true},
        KeyCase{"CtrlShiftBreakDoesNot", Qt::Key_Pause, kCS, 1, 2, {}, false},
        KeyCase{"Letter", Qt::Key_A, kNone, 1, 1, {'a'}, false},
        KeyCase{"ShiftLetter", Qt::Key_A, kS, 1, 1, {'A' + kShift}, false, "A"},
        KeyCase{"CtrlLetter", Qt::Key_K, kC, 1, 1, {11}, false},
        KeyCase{"CtrlEnter", Qt::Key_Return, kC, 1, 1, {10}, false},
        KeyCase{"Enter", Qt::Key_Return, kNone, 1, 1, {13}, false},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1, 1, {13}, false},
        KeyCase{"Backspace", Qt::Key_Backspace, kNone, 1, 1, {8}, false},
        KeyCase{"CtrlBackspace", Qt::Key_Backspace, kC, 1, 1, {127}, false},
        KeyCase{"Tab", Qt::Key_Tab, kNone, 1, 1, {9}, false},
        KeyCase{"ShiftTab", Qt::Key_Backtab, kS, 1, 1, {9 + kShift}, false},
        KeyCase{"Escape", Qt::Key_Escape, kNone, 1, 1, {27}, false},
        KeyCase{"CtrlBracket", Qt::Key_BracketRight, kC, 1, 1, {29}, false},
        KeyCase{"AltLetterTypesNothing", Qt::Key_X, kA, 1, 1, {}, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

using TextWindowInput = FrameTest;

TEST_F(TextWindowInput, CtrlBreakAsXDeliversItStopsARun) {
  // X gives Ctrl+Pause the keysym Break, which Qt leaves without a key.
  NoteRunState(kRunRunning);
  // The key is 0 and there is no text, so the window can recognise Break by the native keysym
  // 0xff6b alone.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::ControlModifier, 127, 0xff6b, 0x4);
  QCoreApplication::sendEvent(TextView(), &press);
  EXPECT_TRUE(TakeKeys().empty());
  EXPECT_TRUE(StopRequested());
  // Leaves no stop request behind for a later test.
  ClearStopRequest();
}

TEST_F(TextWindowInput, TextGoesThroughTheCodePage) {
  int beeps = platform::SystemBeepCount();
  QTest::keyClick(TextView(), Qt::Key_A, Qt::NoModifier);  // a plain key first
  // Key 0 again: the character has to come from the event's text.
  QKeyEvent lithuanian(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ą"));
  QCoreApplication::sendEvent(TextView(), &lithuanian);
  QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ж"));
  QCoreApplication::sendEvent(TextView(), &cyrillic);
  // In the Baltic code page ą is 0xE0. The Cyrillic letter has no place there, so it adds no entry
  // and costs one beep.
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{'a', 0xE0}));
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 1);  // the letter the code page lacks
}

TEST_F(TextWindowInput, InputMethodCommitsAreTyped) {
  QInputMethodEvent commit;
  // Two letters in one commit must give two entries, in the order typed: 0xFE for ž, then 0xEB for
  // ė.
  commit.setCommitString(QString::fromUtf8("žė"));
  QCoreApplication::sendEvent(TextView(), &commit);
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0xFE, 0xEB}));
}

TEST_F(TextWindowInput, AFloodOfKeysFillsTheQueueAndBeepsForTheRest) {
  int beeps = platform::SystemBeepCount();
  // The keys are posted, so none reaches the queue before Pump runs.
  for (int i = 0; i < 100; ++i) PostKey(TextView(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  Pump();
  EXPECT_EQ(Text().KeyCount(), 64);
  // 100 keys less the 64 that fit leaves 36 refused, with one beep for each.
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 36);
  std::vector<uint16_t> keys = TakeKeys();
  EXPECT_EQ(keys, std::vector<uint16_t>(64, 'x'));
}

TEST_F(TextWindowInput, AnEventThatDoesNotFitWhollyIsDropped) {
  // Fills 62 of the 64 entries, leaving room for two.
  for (int i = 0; i < 62; ++i) Text().Char('a', false);
  int beeps = platform::SystemBeepCount();
  // A mouse event needs three entries, so it is dropped; an extended key fits in two.
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(Text().KeyCount(), 62);
  QTest::keyClick(TextView(), Qt::Key_Left);
  EXPECT_EQ(Text().KeyCount(), 64);
  QTest::keyClick(TextView(), Qt::Key_B);
  EXPECT_EQ(Text().KeyCount(), 64);
  // One beep for the mouse event and one for the letter; the arrow key fitted and made no sound.
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 2);
  // Without option beep the queue still refuses, silently.
  FrameOptions().beep = false;
  QTest::keyClick(TextView(), Qt::Key_B);
  EXPECT_EQ(platform::SystemBeepCount(), beeps + 2);
  std::vector<uint16_t> keys = TakeKeys();
  // The arrow's pair took the last two places, 0 at index 62 and 75 at index 63, so the refused
  // mouse event left no part of itself behind.
  EXPECT_EQ(keys.back(), 75);
  EXPECT_EQ(keys[62], 0);
}

TEST_F(TextWindowInput, MouseEventsQueueTheirCodeAndCell) {
  // Cell boundaries round to the nearest: x 12 is nearer column boundary 2 than 1.
  QTest::mousePress(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 20));
  QTest::mouseMove(TextView(), QPoint(12, 22));  // the same cell: nothing
  QTest::mouseMove(TextView(), QPoint(30, 22));
  QTest::mouseRelease(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 22));
  QTest::mouseClick(TextView(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(1, 1));
  // Three events of three entries: 0, a code, and the cell as row * 256 + column, both counted
  // from 1. Boundary 2 is column 3, so the press in row 2 gives 2 * 256 + 3 = 515. The move and
  // the release at x 30 leave one event between them.
  std::vector<uint16_t> expected = {0, 129, 2 * 256 + 3, 0, 385, 2 * 256 + 5, 0, 389, 1 * 256 + 1};
  EXPECT_EQ(TakeKeys(), expected);
}

TEST_F(TextWindowInput, ADoubleClickStartsAWordDrag) {
  QTest::mouseDClick(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 0));
  // Throws away what the complete double click queued; the sequence checked below starts from an
  // empty queue.
  TakeKeys();
  QTest::mousePress(TextView(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 0));
  // Sent by itself with the left button held and no release after it, so the move that follows
  // counts as a drag.
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(8, 0), QPointF(8, 0), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(TextView(), &doubleClick);
  QTest::mouseMove(TextView(), QPoint(40, 0));
  std::vector<uint16_t> keys = TakeKeys();
  // Press, double click and drag have the codes 129, 132 and 134. The first two lie in row 1,
  // column 2, and the drag ends in column 6: 256 + 6 = 262.
  std::vector<uint16_t> expected = {0, 129, 256 + 2, 0, 132, 256 + 2, 0, 134, 256 + 6};
  EXPECT_EQ(keys, expected);
}

TEST_F(TextWindowInput, TheTypingMessageTypesItsText) {
  // Sent, not posted, so the characters are in the queue when the call returns.
  platform::SendMessage(main_, kTypingMessage, 0, 0, ByteString::Ascii("fd 10"));
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{'f', 'd', ' ', '1', '0'}));
  // An empty text is accepted and types nothing.
  platform::SendMessage(main_, kTypingMessage, 0, 0, ByteString());
  EXPECT_EQ(Text().KeyCount(), 0);
}

TEST_F(TextWindowInput, StopReachesALoopThatPollsTheKeyboard) {
  NoteRunState(kRunRunning);
  FrameOptions().functionKeys = 0;
  // Nothing here pumps: the posted F12 can take effect only if PollKeyboard itself lets messages
  // through.
  PostKey(TextView(), Qt::Key_F12);
  bool stopped = false;
  QElapsedTimer clock;
  clock.start();
  // The limit keeps the test from hanging if the stop never arrives.
  while (clock.elapsed() < 2000) {
    if (PollKeyboard()) {
      stopped = true;
      break;
    }
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);  // the poll made the request the stop error
  // F12 acted as a stop and must not be queued as a key as well.
  EXPECT_EQ(Text().KeyCount(), 0);
}

TEST_F(TextWindowInput, PollingDrainsAtMostEveryQuarterSecond) {
  // Drains the messages now, which starts the quarter second anew; the key posted next has to wait
  // for it to pass.
  LetMessagesThrough();
  PostKey(TextView(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QTest::qSleep(100);
  // False says that there is no stop, not that there is no key. After 100 ms the poll does not
  // drain yet, so the key is still with Qt.
  EXPECT_FALSE(PollKeyboard());
  EXPECT_EQ(Text().KeyCount(), 0);
  QTest::qSleep(160);  // 260 ms after the drain
  EXPECT_FALSE(PollKeyboard());
  EXPECT_EQ(Text().KeyCount(), 1);
}

TEST_F(TextWindowInput, PollingTurnsAStopIntoError25) {
  NoteRunState(kRunRunning);
  QTest::keyClick(TextView(), Qt::Key_Pause, Qt::ControlModifier);
  // True tells the caller to stop. The same poll uses the request up and leaves the error in its
  // place, so one stop gives one error.
  EXPECT_TRUE(PollKeyboard());
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_FALSE(StopRequested());
}

TEST_F(TextWindowInput, ReadKeyAnswersEnterWhenAStopEndsTheWait) {
  ErrorState.ErrorCode = kErrorStop;
  // The empty callback serves to wake the wait; the error already set is what ends it, with 13,
  // the code of Enter.
  QTimer::singleShot(30, [] {});
  EXPECT_EQ(ReadTextKey(), 13);
  // With the error gone, a waiting key is returned as it is.
  ErrorState.ErrorCode = 0;
  Text().Char('q', false);
  EXPECT_EQ(ReadTextKey(), 'q');
  // An error left for the program while the key is awaited (an item editor's) ends it too.
  QTimer::singleShot(30, [] { SetError(kErrorStrayCloseBracket); });
  EXPECT_EQ(ReadTextKey(), 13);
  ClearError();
}

TEST_F(TextWindowInput, WaitMillisecondsEndsEarlyOnAStop) {
  NoteRunState(kRunRunning);
  QElapsedTimer clock;
  clock.start();
  WaitMilliseconds(60);
  // Allows 5 ms for a timer that fires slightly early.
  EXPECT_GE(clock.elapsed(), 55);
  QTimer::singleShot(20, [] { RequestStop(); });
  clock.restart();
  WaitMilliseconds(3000);
  // The stop comes after about 20 ms. The wide limit tolerates a slow machine yet is far from the
  // full 3000.
  EXPECT_LT(clock.elapsed(), 1000);
  // A wait cut short must not leave the window's timer marked as fired, or a later wait could end
  // at once.
  EXPECT_FALSE(main_->TimerFired());
}

}  // namespace
}  // namespace tav::testing
