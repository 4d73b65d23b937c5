/*
 * Keeps the editor's end of the link to the main program. Open connects, sends the token and waits
 * for the ACK; from then on a socket notifier posts a message to this object, HandleMessage reads
 * the frames, and Execute answers them or passes them to `closeCommand`. A command that meets a
 * modal dialog is held and tried again by a timer. An empty `stream_` means no link, and the
 * sending methods then do nothing.
 */
#include "imageeditor/link/conversation.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/timers.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr uint32_t kStreamReady = platform::kWmUser + 0x7E30;
constexpr int kHeldTimer = 1;
constexpr int kHeldCheckMs = 50;
constexpr const char* kApplicationName = "TAVRINO";
constexpr const char* kTopicName = "TAVPAINT";

// Whether the other end of a connected socket is this user's process `pid`.
bool PeerIs(int fd, pid_t pid) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The kernel supplies the identity of the other end; a failed query, another user or another
  // process all give false.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid() && peer.pid == pid;
}

}  // namespace

int& PaintLinkOpeningLimit() {
  static int ms = 5000;
  return ms;
}

PaintConversation::PaintConversation() = default;

PaintConversation::~PaintConversation() {
  platform::KillTimers(this);
  notifier_.reset();
}

bool PaintConversation::Open(uint32_t rendezvous, uint32_t windowId, pid_t mainProgram) {
  const char* found = std::getenv(platform::kPaintTokenVariable);
  // Copied before the variable is removed, because getenv's pointer need not stay valid after
  // unsetenv.
  const std::string token = found != nullptr ? found : "";
  // The token is for this conversation only: nothing this program starts inherits it.
  ::unsetenv(platform::kPaintTokenVariable);
  if (token.empty()) return false;
  auto stream = std::make_unique<platform::PaintLinkStream>(platform::ConnectPaintLink(rendezvous));
  // The peer is checked before the token is sent, so another process never receives it.
  if (!stream->Open() || !PeerIs(stream->Descriptor(), mainProgram)) return false;
  platform::PaintFrame initiate;
  initiate.kind = platform::PaintFrameKind::kInitiate;
  initiate.application = kApplicationName;
  initiate.topic = kTopicName;
  initiate.token = token;
  initiate.windowId = windowId;
  if (!stream->Send(initiate)) return false;
  // The answer is awaited here, as a sent message waits for its reply; only an ACK opens
  // the link, and frames before it are no answer.
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so frames other than an ACK do not extend the wait: with 5000 ms,
  // a read that brings none after 2000 ms leaves at most 3000 for the next.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(PaintLinkOpeningLimit());
  std::vector<platform::PaintFrame> frames;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    frames.clear();
    const bool open = stream->Read(&frames, static_cast<int>(left));
    bool acknowledged = false;
    size_t i = 0;
    // The loop steps once more after the match, so `i` ends just behind the ACK. With the ACK at
    // index 1 of three frames, `i` is 2 and frame 2 goes into `early_` for ReadFrames.
    for (; i < frames.size() && !acknowledged; ++i) acknowledged = frames[i].kind == platform::PaintFrameKind::kAck;
    if (acknowledged) {
      if (!open) return false;
      early_.assign(frames.begin() + static_cast<std::ptrdiff_t>(i), frames.end());
      break;
    }
    if (!open) return false;
  }
  stream_ = std::move(stream);
  notifier_ = std::make_unique<QSocketNotifier>(stream_->Descriptor(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { platform::PostMessage(this, kStreamReady); });
  // What came with the ACK waits in the socket or in the stream's buffer: look at once.
  platform::PostMessage(this, kStreamReady);
  return true;
}

bool PaintConversation::ModalDialogOpen() { return QApplication::activeModalWidget() != nullptr; }

void PaintConversation::Answer(uint16_t status) {
  if (!stream_) return;
  platform::PaintFrame ack;
  ack.kind = platform::PaintFrameKind::kAck;
  ack.status = status;
  stream_->Send(ack);
}

void PaintConversation::PokeSaved() {
  if (!stream_) return;
  platform::PaintFrame poke;
  poke.kind = platform::PaintFrameKind::kPoke;
  poke.item = platform::kImageSavedItem;
  stream_->Send(poke);
}

void PaintConversation::Terminate() {
  if (!stream_) return;
  platform::PaintFrame end;
  end.kind = platform::PaintFrameKind::kTerminate;
  stream_->Send(end);
  // The main program's reply is not awaited.
  ::shutdown(stream_->Descriptor(), SHUT_WR);
  Drop();
}

void PaintConversation::Drop() {
  // The notifier goes before the stream whose descriptor it watches. Clearing the held command and
  // its timer keeps it from running after the link is gone.
  notifier_.reset();
  stream_.reset();
  held_ = 0;
  platform::KillTimer(this, kHeldTimer);
}

void PaintConversation::ReadFrames() {
  if (!stream_) return;
  std::vector<platform::PaintFrame> frames;
  // Frames that came behind the ACK are handled before newer ones; this needs Read to append to
  // the vector, not replace its contents.
  frames.swap(early_);
  const bool open = stream_->Read(&frames);
  for (const platform::PaintFrame& frame : frames) {
    if (frame.kind == platform::PaintFrameKind::kExecute) Execute(frame.code);
    // The command may have ended the link through Terminate; the remaining frames are then dropped
    // and `ended` is not called.
    if (!stream_) return;
  }
  if (!open) {
    // The frames read last have been handled by now, and `ended` finds the link already dropped.
    Drop();
    if (ended) ended();
  }
}

void PaintConversation::Execute(uint16_t code) {
  if (code == 0) return;
  if (code == platform::kPaintQueryState) {
    Answer(questionOpen || held_ != 0 || ModalDialogOpen() ? platform::kAckBusy : platform::kAckDone);
    return;
  }
  if (code > platform::kPaintSaveAndClose) {
    Answer(0);
    return;
  }
  if (ModalDialogOpen()) {
    // There is one place for a held command, so a later one replaces it.
    held_ = code;
    Answer(platform::kAckBusy);
    platform::SetTimer(this, kHeldTimer, kHeldCheckMs);
    return;
  }
  if (closeCommand) closeCommand(code);
}

void PaintConversation::HandleMessage(const platform::Message& message) {
  if (message.code == kStreamReady) {
    ReadFrames();
  } else if (message.code == platform::kWmTimer && message.wParam == kHeldTimer) {
    // The timer keeps running, so the dialog is looked for again at the next tick.
    if (ModalDialogOpen()) return;
    platform::KillTimer(this, kHeldTimer);
    const int code = held_;
    // Cleared before the call, so that a command held while `closeCommand` runs is not wiped out
    // afterwards.
    held_ = 0;
    if (code != 0 && stream_ && closeCommand) closeCommand(code);
  }
}

}  // namespace tav::paint
