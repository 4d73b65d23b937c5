/*
 * Turns the operands of the media words into command strings for the media interpreter, and its
 * replies and errors back into Logo values. DispatchVideoPrimitive picks a handler, which takes
 * its operands off the stack, last input first, sends text through Send and lets MciFailed set the
 * Logo error. Opening a video runs in a fixed order: open the alias, ask the natural size, settle
 * style and rectangle, make the window, then give the device the window's handle. If a step after
 * the open fails, the alias is closed again. InitVideoUnit has to run before any of this, as it
 * installs the hooks and the dispatcher.
 */
#include "media/video_primitives.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/input_checks.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/primitives/file_names.h"
#include "core/services/halt_request.h"
#include "core/services/message_poll.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "frame/main_window.h"
#include "media/media_control.h"
#include "media/sound_devices.h"
#include "media/video_device.h"
#include "media/video_window.h"
#include "platform/metrics.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// The media side and the main window each have their own name for this message, so both must stand
// for one number or a notification would not be recognised.
static_assert(kMediaNotifyMessage == kMediaNotifiedMessage, "the main window runs the notified list");

// A media command waits through the pump; a stop request or the program's end ends it.
bool WaitBroken() { return StopRequested() || HaltRequested(); }

// File names are the program's own, taken from its current folder as every file
// primitive takes them.
std::string ProgramFilePath(const std::string& name) {
  ByteString completed(name);
  CompleteFileName(completed, "");
  return HostFileName(completed);
}

// The command's text and its reply are Windows-1257 bytes, as the interpreter's words.
int Send(const ByteString& text, std::string& reply, platform::MessageTarget* notify) {
  return SendMediaCommand(text.bytes(), reply, notify);
}

// The result is dropped on purpose: this undoes an open while another error is being reported.
void CloseAlias(const ByteString& alias) {
  std::string reply;
  Send(ByteString::Ascii("close ") + alias, reply, nullptr);
}

Value SendMciCommand(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return Value();
  // The last input lies on top of the stack, so the notify list comes off before the command text.
  // It is stored before the command is sent, so a notification that arrives while the command
  // waits already finds it.
  if (inputs == 2) MainFrame.MediaNotifyList = PopOperand();
  ByteString text = ValueToString(PopOperand());
  if (ErrorState.ErrorCode) return Value();
  std::string reply;
  platform::MessageTarget* notify = inputs == 2 ? MainWindow : nullptr;
  if (MciFailed(Send(text, reply, notify))) return Value();
  return MciReplyValue(reply);
}

// The file as one quoted argument: a word's text, a list's elements with blanks between.
ByteString QuotedFile(Value file) {
  // A failed conversion is left in ErrorState; OpenVideo looks there before it sends the command.
  ByteString text = ValueToString(file);
  ByteString quoted;
  quoted.push_back('"');
  for (size_t i = 0; i < text.size(); ++i) {
    // A quote inside the name is doubled so that it does not end the argument: a"b goes out as
    // "a""b".
    if (text[i] == '"') quoted.push_back('"');
    quoted.push_back(text[i]);
  }
  quoted.push_back('"');
  return quoted;
}

// "where A destination" answers "x y w h": the video's natural width and height.
bool VideoSize(const ByteString& alias, QSize& size) {
  std::string reply;
  if (MciFailed(Send(ByteString::Ascii("where ") + alias + ByteString::Ascii(" destination"), reply, nullptr)))
    return false;
  std::vector<std::string> words;
  size_t i = 0;
  while (i < reply.size()) {
    while (i < reply.size() && reply[i] == ' ') ++i;
    size_t start = i;
    while (i < reply.size() && reply[i] != ' ') ++i;
    if (i > start) words.push_back(reply.substr(start, i - start));
  }
  // The size is in the third and fourth words: "0 0 320 240" gives 320 by 240.
  int wh[2] = {0, 0};
  bool ok = words.size() >= 4;
  for (int k = 0; ok && k < 2; ++k) {
    const std::string& w = words[2 + k];
    // Digits only, at most six of them, so std::stoi can neither throw nor overflow; a negative
    // size is refused too.
    ok = !w.empty() && w.size() < 7 && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) wh[k] = std::stoi(w);
  }
  if (!ok) {
    SetError(kErrorDevice, EmptyList);
    return false;
  }
  size = QSize(wh[0], wh[1]);
  return true;
}

// Steps after the open; false with the error set when one fails (the caller closes).
bool MakeVideoWindow(Value placement, const ByteString& alias) {
  QSize video;
  if (!VideoSize(alias, video)) return false;
  // The placement must not be empty here; OpenVideo deals with [] itself and makes no window.
  Value kind = ListFirst(placement);
  if (CheckNameWord(kind)) return false;
  ByteString word = GetString(kind);
  for (size_t i = 0; i < word.size(); ++i) word.at(i) = AnsiUpperChar(word[i]);
  uint32_t style = 0;
  if (std::optional<uint32_t> named = VideoStyleOfWord(word)) {
    style = *named;
  } else {
    // A word outside the style table has to be a number, whose bits are then taken as the style.
    const int32_t number = GetIntegerInput(kind, 0, 0);
    if (ErrorState.ErrorCode) return false;
    style = static_cast<uint32_t>(number) | kWsClipSiblings;
  }
  const bool child = (style & kWsChild) != 0;
  const QSize grown = GrowVideoSize(style, video);
  ByteString title;
  // After the kind come the title and then the position; the position, or both, may be left out.
  Root rest(ListNext(placement));
  if (rest.get() && !IsEmptyList(rest)) {
    title = ValueToString(ListFirst(rest));
    if (ErrorState.ErrorCode) return false;
    rest = ListNext(rest);
  }
  GraphicsArea* graphics = MainWindow != nullptr ? MainWindow->GraphWindow() : nullptr;
  LogoWindow* parent = nullptr;
  QWidget* parentWidget = nullptr;
  PlacementLimits limits;
  if (child) {
    if (graphics != nullptr) {
      parent = graphics->ChildHost();
      parentWidget = graphics->ChildHostWidget();
      QRect area = graphics->GetExtent();
      // At least one pixel each way: an empty area would put the right edge left of the left edge,
      // and std::clamp needs its limits in order.
      limits.bounds = QRect(0, 0, std::max(1, area.width()), std::max(1, area.height()));
      limits.centre = graphics->AreaCentre();
      limits.scroll = graphics->ScrollPosition();
    }
    limits.turtle = true;
  } else {
    parent = MainWindow;
    parentWidget = MainWindow != nullptr ? MainWindow->Widget() : nullptr;
    limits.bounds = QRect(QPoint(0, 0), QPoint(platform::metrics::ScreenWidth(), platform::metrics::ScreenHeight()));
  }
  // With no position a child goes to its parent's corner, while a top-level window gets (-1, -1),
  // which Create reads as no place given.
  QRect rect(child ? QPoint(0, 0) : QPoint(-1, -1), grown);
  if (rest.get() && !IsEmptyList(rest)) {
    QPoint a, b;
    if (!ParseVideoPlacement(ListFirst(rest), limits, grown, a, b)) return false;
    // The second corner is not counted in the size: (10, 20) and (330, 260) give 320 by 240.
    rect = QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
  }
  if (!child && rect.x() < 0) rect = QRect(QPoint(0, 0), grown).translated(-1, -1);
  // Whatever size the file claims, the window is no larger than the drawing area (a child)
  // or the screen's work area; the device scales its pictures into the window.
  rect.setSize(rect.size().boundedTo(child ? limits.bounds.size() : platform::metrics::WorkArea().size()));
  style |= kWsVisible | kWsClipSiblings;
  LogoMCIWindow* window = LogoMCIWindow::Create(parent, parentWidget, title, alias, style, rect);
  // Create returns null when the parent or its widget is missing, as for a child without a
  // graphics window.
  if (window == nullptr) {
    SetError(kErrorDevice, EmptyList);
    return false;
  }
  std::string reply;
  // This ties the device to the window; the window's later paint commands carry the same handle.
  const int result = Send(ByteString::Ascii("window ") + alias + ByteString::Ascii(" handle ") +
                              ByteString::Ascii(std::to_string(window->Handle())),
                          reply, nullptr);
  // The error is already set when the window is deleted. Its destructor closes the alias, so the
  // caller's own close comes second, and neither close reports a result.
  if (MciFailed(result)) {
    delete window;
    return false;
  }
  return true;
}

Value OpenVideo() {
  // The inputs come off in reverse order. Roots keep them alive while the later steps build other
  // values.
  Root placement(PopOperand());
  Root alias(PopOperand());
  Root file(PopOperand());
  if (CheckNameWord(alias)) return Value();
  const ByteString aliasText = GetString(alias);
  ByteString fileText = QuotedFile(file);
  if (ErrorState.ErrorCode) return Value();
  std::string reply;
  const ByteString command = ByteString::Ascii("open ") + fileText + ByteString::Ascii(" alias ") + aliasText;
  if (MciFailed(Send(command, reply, nullptr))) return Value();
  const std::string openReply = reply;
  // CheckList is true when it has set an error. An empty list opens the video without a window,
  // and only a filled one goes on to MakeVideoWindow.
  const bool shown = !CheckList(placement) && (IsEmptyList(placement) || MakeVideoWindow(placement, aliasText));
  if (!shown) {
    // The open is undone, keeping the error of the step that failed.
    const uint16_t code = ErrorState.ErrorCode;
    // The datum is a Logo value, so it stays rooted while the close command runs.
    Root datum(ErrorState.ErrorDatum);
    CloseAlias(aliasText);
    SetError(code, datum);
    return Value();
  }
  return MciReplyValue(openReply);
}

void CloseVideo(Value alias) {
  if (CheckNameWord(alias)) return;
  const ByteString text = GetString(alias);
  // The window's destructor sends the close, so none is sent here.
  if (LogoMCIWindow* window = FindVideoWindow(text)) {
    delete window;
    return;
  }
  std::string reply;
  // Without a window the close goes out directly, and here a failure does become a Logo error.
  MciFailed(Send(ByteString::Ascii("close ") + text, reply, nullptr));
}

// Success is read from ErrorState, so an error must not be pending on entry or a good number would
// count as failed.
bool ReadNumber(Value v, int& out) {
  out = GetIntegerInput(v, -10000, 10000);
  return ErrorState.ErrorCode == 0;
}

}  // namespace

void InitVideoUnit() {
  // The list gets a valid value before its address becomes a root, so the heap does not meet an
  // unset field.
  MainFrame.MediaNotifyList = EmptyList;
  PushRoot(&MainFrame.MediaNotifyList);
  SetMediaWaitBreak(WaitBroken);
  SetMediaFileResolver(ProgramFilePath);
  InstallVideoDevice();
  InstallSoundDevices();
  InstallGroupDispatcher(PrimitiveGroup::Video, DispatchVideoPrimitive);
}

// Windows go first, because each destructor still sends a close command. The second call then
// takes the devices that had no window, such as those opened with an empty placement.
void EndVideoUnit() {
  DeleteAllVideoWindows();
  CloseAllMediaDevices();
}

// Each handler pops its own operands; mci also needs the count, since it takes one input or two.
Value DispatchVideoPrimitive(uint16_t code, int inputCount) {
  switch (code) {
    case kCodeMci: return SendMciCommand(inputCount);
    case kCodeOpenVideo: return OpenVideo();
    case kCodeCloseVideo: CloseVideo(PopOperand()); return Value();
    default:
      // No handler has popped anything here, so the inputs must be dropped to keep the operand
      // stack level.
      DropOperands(inputCount);
      WriteUnknownPrimitiveLine();
      return Value();
  }
}

Value MciReplyValue(const std::string& reply) {
  if (reply.empty()) return Value();
  // A reply is words between blanks: a file name or an alias in it keeps its backslashes
  // and its signs, which Logo's own reading would take as escapes and operators.
  struct BlankWords {
    // The mode belongs to the shared line reader, so the destructor resets it however the function
    // is left. It resets to kReadLogo and not to an earlier mode, so callers must be in that mode.
    BlankWords() { LineReader.ReaderMode = kReadBlankWords; }
    ~BlankWords() { LineReader.ReaderMode = kReadLogo; }
  } blankWords;
  Value list = ParseLine(ByteString(reply));
  if (!list || IsEmptyList(list)) return Value();
  // "320" comes back as the word 320, "0 0 320 240" as a list of four.
  if (!ListNext(list) || IsEmptyList(ListNext(list))) return ListFirst(list);
  return list;
}

bool MciFailed(int result) {
  if (result == kMediaOk) return false;
  // Asked before the error text is built, so that a wait broken by a stop request counts as the
  // stop and not as a device error. Taking the request also uses it up.
  if (TakeStopRequest()) return true;
  const ByteString text = FromUtf8(MediaErrorText(result));
  Value datum = ParseText(text);
  SetError(kErrorDevice, IsEmptyList(datum) ? Value() : datum);
  return true;
}

std::optional<uint32_t> VideoStyleOfWord(const ByteString& word) {
  struct Row {
    const char* word;
    uint32_t style;
  };
  // The values combine the kWs bits of media/video_window.h. CHILDCAP is 0x40000000 child,
  // 0x04000000 clip siblings and 0x00C00000 caption; OVERSIZE has a sizing frame but no caption.
  static constexpr Row kRows[] = {
      {"CHILD", 0x44000000},   {"CHILDBORDER", 0x44800000}, {"CHILDCAP", 0x44C00000},
      {"OVERLAP", 0x04C80000}, {"OVERSIZE", 0x04040000},    {"OVERALL", 0x04CF0000},
  };
  ByteString upper = word;
  for (size_t i = 0; i < upper.size(); ++i) upper.at(i) = AnsiUpperChar(upper[i]);
  for (const Row& row : kRows) {
    if (upper.view() == row.word) return row.style;
  }
  return std::nullopt;
}

bool ParseVideoPlacement(Value list, const PlacementLimits& limits, QSize defaultSize, QPoint& topLeft,
                         QPoint& bottomRight) {
  Root held(list);
  if (CheckList(list)) return false;
  const QRect& bounds = limits.bounds;
  if (IsEmptyList(list)) {
    topLeft = bounds.topLeft();
    bottomRight = bounds.bottomRight();
    return true;
  }
  std::vector<Value> items;
  // The vector holds plain values; the root on the list keeps its elements alive while the numbers
  // are read.
  for (Value cell = list; cell && !IsEmptyList(cell); cell = ListNext(cell)) items.push_back(ListFirst(cell));
  const auto bad = [&] {
    SetError(kErrorBadListItem, held);
    return false;
  };
  const auto place = [&](int x, int y) {
    QPoint p(x, y);
    // Turtle y grows upwards and pixel y downwards, hence the minus. With the centre at (200, 150)
    // and the scroll at (0, 30), the point [10 20] becomes pixel (210, 100).
    if (limits.turtle) p = QPoint(x + limits.centre.x() - limits.scroll.x(), limits.centre.y() - y - limits.scroll.y());
    return QPoint(std::clamp(p.x(), bounds.left(), bounds.right()), std::clamp(p.y(), bounds.top(), bounds.bottom()));
  };
  // A point [x y] as one element.
  const auto readPoint = [&](Value point, QPoint& out) {
    if (!IsList(point) || CountOf(point) != 2) return bad();
    int x = 0, y = 0;
    if (!ReadNumber(ListFirst(point), x) || !ReadNumber(ListFirst(ListNext(point)), y)) return false;
    out = place(x, y);
    return true;
  };
  size_t next = 0;
  QPoint a, b;
  if (IsList(items[0])) {
    if (!readPoint(items[0], a)) return false;
    next = 1;
  } else {
    if (items.size() < 2) return bad();
    int x = 0, y = 0;
    if (!ReadNumber(items[0], x) || !ReadNumber(items[1], y)) return false;
    a = place(x, y);
    next = 2;
  }
  const size_t left = items.size() - next;
  if (left == 0) {
    // This corner is not clamped; MakeVideoWindow cuts the size down afterwards.
    b = a + QPoint(defaultSize.width(), defaultSize.height());
  } else if (left == 1) {
    if (!readPoint(items[next], b)) return false;
  } else if (left == 2 && !IsList(items[next]) && !IsList(items[next + 1])) {
    int w = 0, h = 0;
    if (!ReadNumber(items[next], w) || !ReadNumber(items[next + 1], h)) return false;
    // A size of zero gives no direction in which to place the other corner.
    if (w == 0 || h == 0) return bad();
    // The sign gives the direction, in pixels even for turtle points, so a positive height goes
    // down. From x = 200 a width of 50 reaches 249 and a width of -50 reaches 151.
    QPoint far(a.x() + w + (w > 0 ? -1 : 1), a.y() + h + (h > 0 ? -1 : 1));
    b = QPoint(std::clamp(far.x(), bounds.left(), bounds.right()), std::clamp(far.y(), bounds.top(), bounds.bottom()));
  } else {
    return bad();
  }
  // The corners may come in either order, through negative sizes or upward turtle y, so they are
  // sorted to keep the window's size from turning negative.
  topLeft = QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
  bottomRight = QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
  return true;
}

}  // namespace tav
