/*
 * Starts the image editor program, waits for it to link over a socket, sends it commands and takes
 * its answers. The socket notifiers only post messages to this object; HandleMessage does the work
 * from a message pump, such as the ones Start and SendPaintCommand run while they wait. Frames go
 * from ReadFrames to Take, which changes the flags those wait loops test. Both waits use the same
 * timer number and the same timedOut_ flag, so they must not overlap.
 */
#include "workspace/image_editor_link.h"

#include <QSocketNotifier>
#include <sys/stat.h>
#include <unistd.h>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/services/message_poll.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/memory_window_link.h"
#include "platform/host_path.h"
#include "platform/program_start.h"
#include "platform/pump.h"
#include "platform/temp_files.h"
#include "platform/text_codec.h"
#include "platform/timers.h"
#include "platform/window_messages.h"
#include "workspace/item_errors.h"

namespace tav {
namespace {

constexpr int kLinkTimer = 1;
constexpr int kRequeryTimer = 2;
constexpr uint32_t kListenReady = platform::kWmUser + 0x7E20;
constexpr uint32_t kStreamReady = platform::kWmUser + 0x7E21;
constexpr uint32_t kProgramEnded = platform::kWmUser + 0x7E22;
constexpr size_t kProgramNameLimit = 8;
constexpr const char* kApplicationName = "TAVRINO";

// Both sides are folded to upper case byte by byte. The lengths must agree first, so "tavrino"
// matches "TAVRINO" but "TAVRINO2" does not.
bool SameNameFolded(const std::string& a, const ByteString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(static_cast<uint8_t>(a[i])) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

// An empty text or exactly one space counts as no name; two spaces would count as a name.
bool IsBlankName(const ByteString& name) { return name.empty() || name == ByteString::Ascii(" "); }

// A folder can pass the execute check too, hence the test for a regular file.
bool IsProgramFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// The limits are one shared object handed out by reference, so a changed value counts from the
// next timer that is set.
PaintLinkTimes& ThePaintLinkTimes() {
  static PaintLinkTimes times;
  return times;
}

ImageEditorLink::ImageEditorLink() = default;

ImageEditorLink::~ImageEditorLink() { Close(); }

void ImageEditorLink::StopNotifiers() {
  listenNotifier_.reset();
  streamNotifier_.reset();
}

// The descriptor in endNotice_ belongs to this object; -1 means there is none, so a second call
// closes nothing.
void ImageEditorLink::StopWatchingProgram() {
  endNotifier_.reset();
  if (endNotice_ >= 0) ::close(endNotice_);
  endNotice_ = -1;
}

// readBack_ is left alone, so an image the partner reported as saved can still be fetched after
// the link is gone.
void ImageEditorLink::Close() {
  StopNotifiers();
  StopWatchingProgram();
  if (stream_) stream_->Close();
  stream_.reset();
  listener_.Close();
  platform::KillTimer(this, kLinkTimer);
  platform::KillTimer(this, kRequeryTimer);
  linked_ = false;
}

// Goes on to the second text when the first is blank and also when no executable file stands under
// its name. programName_ keeps the last name that was not blank, if there was one, so that a
// failed start can name the program it looked for.
bool ImageEditorLink::FindProgram(std::string* path) {
  for (uint16_t text : {uint16_t{kTextImageEditorProgram}, uint16_t{0}}) {
    ByteString name = ProgramTexts().Text(text);
    // The cut name serves both as the file name and as the topic the partner must send:
    // "paintprogram" becomes "paintpro".
    name = name.substr(0, kProgramNameLimit);
    if (programName_.empty() || !IsBlankName(name)) programName_ = name;
    if (IsBlankName(name)) continue;
    ByteString folder = Folders.ProgramFolder;
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    const std::string host = HostPath(folder + name);
    if (IsProgramFile(host)) {
      programName_ = name;
      *path = host;
      return true;
    }
  }
  return false;
}

bool ImageEditorLink::Start(const ByteString& itemName, uint16_t phase, const std::string& handedFile) {
  handedFile_ = handedFile;
  // The failures below share this way out. Close comes first, so notifiers, timers and the
  // listener are gone before the error is set.
  auto fail = [this] {
    Close();
    SetErrorText(programName_);
    SetError(kErrorCannotStartImageEditor, MakeWord(programName_));
    DeleteTempFile(handedFile_);
    return false;
  };
  std::string program;
  // Listening has to begin before the program starts, because the rendezvous number and the token
  // are handed to it.
  if (!FindProgram(&program) || !listener_.Listen()) return fail();
  std::vector<std::string> argv = {program, "-x", handedFile, std::to_string(listener_.Rendezvous()),
                                   ToUtf8(itemName)};
  if (phase != 0) argv.push_back(std::to_string(phase));
  StartOptions options;
  options.environment.emplace_back(platform::kPaintTokenVariable, listener_.Token());
  // Closes a descriptor left by an earlier start before endNotice_ is given out to be filled
  // again.
  StopWatchingProgram();
  options.endNotice = &endNotice_;
  linked_ = false;
  timedOut_ = false;
  leftBeforeLink_ = false;
  listenNotifier_ = std::make_unique<QSocketNotifier>(listener_.Descriptor(), QSocketNotifier::Read);
  QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated,
                   [this] { platform::PostMessage(this, kListenReady); });
  if (!StartProgram(argv, options, &pid_)) return fail();
  if (endNotice_ >= 0) {
    endNotifier_ = std::make_unique<QSocketNotifier>(endNotice_, QSocketNotifier::Read);
    QObject::connect(endNotifier_.get(), &QSocketNotifier::activated,
                     [this] { platform::PostMessage(this, kProgramEnded); });
  }
  endedInStart_ = false;
  starting_ = true;
  platform::SetTimer(this, kLinkTimer, ThePaintLinkTimes().startMs);
  // Testing linked_ alone would not do: a partner that links and leaves within one pump step has
  // already cleared it, and only endedInStart_ then shows that the link existed.
  while (!linked_ && !endedInStart_ && !timedOut_ && !leftBeforeLink_ && !StopRequested()) {
    platform::pump(platform::PumpWait::kWait);
  }
  starting_ = false;
  platform::KillTimer(this, kLinkTimer);
  // Once linked, the end of the image editor shows as the end of the link.
  StopWatchingProgram();
  // Whatever came later is no partner of ours.
  listener_.Close();
  listenNotifier_.reset();
  if (!linked_ && !endedInStart_) return fail();
  // The image editor linked and has already left: the caller is told once it holds the link.
  if (endedInStart_ && !closing && terminated) terminated();
  return true;
}

void ImageEditorLink::Accept() {
  if (stream_) return;
  const int fd = listener_.AcceptPeer(pid_);
  if (fd < 0) return;
  stream_ = std::make_unique<platform::PaintLinkStream>(fd);
  streamNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(streamNotifier_.get(), &QSocketNotifier::activated,
                   [this] { platform::PostMessage(this, kStreamReady); });
  // Reads at once instead of waiting for the notifier, since ProgramEnded calls this and decides
  // directly afterwards whether a link was opened.
  ReadFrames();
}

void ImageEditorLink::ReadFrames() {
  if (!stream_) return;
  std::vector<platform::PaintFrame> frames;
  const bool open = stream_->Read(&frames);
  // The frames are taken before the end of the stream is looked at, so a saved image announced
  // just before the partner left still counts.
  for (const platform::PaintFrame& frame : frames) {
    Take(frame);
    // Take drops the stream after a TERMINATE or a refused opening; the remaining frames are then
    // ignored and Ended does not run twice.
    if (!stream_) return;
  }
  if (!open) {
    StopNotifiers();
    stream_.reset();
    // An end of the stream while linked is a terminate without a poke; before the link it
    // was a caller that did not pass the checks.
    if (linked_) Ended();
  }
}

void ImageEditorLink::Take(const platform::PaintFrame& frame) {
  using platform::PaintFrameKind;
  if (!linked_) {
    // The first frame must open the link, with the token we gave.
    if (frame.kind == PaintFrameKind::kInitiate && SameNameFolded(frame.application, ByteString::Ascii(kApplicationName)) &&
        SameNameFolded(frame.topic, programName_) && platform::SameToken(frame.token, listener_.Token())) {
      partnerWindow_ = frame.windowId;
      linked_ = true;
      platform::PaintFrame ack;
      ack.kind = PaintFrameKind::kAck;
      ack.status = platform::kAckDone;
      stream_->Send(ack);
      return;
    }
    StopNotifiers();
    stream_.reset();
    return;
  }
  switch (frame.kind) {
    case PaintFrameKind::kAck:
      // A done answer does not finish the command. The wait in SendPaintCommand goes on until the
      // link ends, the command is refused, the time is up or STOP is requested.
      if (!waiting_ || (frame.status & platform::kAckDone)) return;
      // Each busy answer restarts the whole limit and plans another query. With the default times
      // that is 10000 ms more and a query after 250 ms, so a question may stay open as long as the
      // partner keeps answering.
      if (frame.status & platform::kAckBusy) {
        platform::SetTimer(this, kLinkTimer, ThePaintLinkTimes().commandMs);
        platform::SetTimer(this, kRequeryTimer, ThePaintLinkTimes().requeryMs);
      } else {
        refused_ = true;
      }
      return;
    case PaintFrameKind::kPoke: {
      platform::PaintFrame ack;
      ack.kind = PaintFrameKind::kAck;
      ack.item = frame.item;
      if (frame.item == platform::kImageSavedItem) {
        // Only the path is noted here; the file is read later, through ReadBackFile.
        readBack_ = handedFile_;
        ack.status = platform::kAckDone;
      }
      stream_->Send(ack);
      return;
    }
    case PaintFrameKind::kTerminate: {
      platform::PaintFrame reply;
      reply.kind = PaintFrameKind::kTerminate;
      stream_->Send(reply);
      StopNotifiers();
      stream_.reset();
      Ended();
      return;
    }
    default:
      return;
  }
}

// Clearing linked_ is what releases the wait in SendPaintCommand. The callback can run while
// ReadFrames is still on the stack and about to look at stream_, so it must not destroy this
// object.
void ImageEditorLink::Ended() {
  linked_ = false;
  platform::KillTimer(this, kRequeryTimer);
  // Told from inside the start's wait, the caller could close (and delete) the editor that
  // this start is setting up, and with it this wait and its timer.
  if (starting_) {
    endedInStart_ = true;
    return;
  }
  if (!closing && terminated) terminated();
}

bool ImageEditorLink::SendPaintCommand(int code) {
  refused_ = false;
  // With no link there is nothing to wait for, and the answer is the same as after a link that
  // ended: true.
  if (!linked_ || !stream_) return !linked_;
  waiting_ = true;
  // The old value is put back afterwards, not false, because a caller may already have set the
  // flag.
  const bool question = EditorFlags.EditorQuestionFlag;
  EditorFlags.EditorQuestionFlag = true;
  platform::PaintFrame execute;
  execute.kind = platform::PaintFrameKind::kExecute;
  execute.code = static_cast<uint16_t>(code);
  stream_->Send(execute);
  timedOut_ = false;
  platform::SetTimer(this, kLinkTimer, ThePaintLinkTimes().commandMs);
  while (!timedOut_ && linked_ && !refused_ && !StopRequested()) platform::pump(platform::PumpWait::kWait);
  if (!timedOut_) platform::KillTimer(this, kLinkTimer);
  platform::KillTimer(this, kRequeryTimer);
  waiting_ = false;
  EditorFlags.EditorQuestionFlag = question;
  if (linked_ && !refused_) {
    // No answer in time: the link is dropped; closing the socket tells the image editor.
    Close();
    SetErrorText(programName_);
    SetError(kErrorImageEditorSilent, MakeWord(programName_));
    ReportOrDeferError(kKindCommandError);
  }
  // After silence Close has cleared linked_, so the caller gets true just as after a normal end; a
  // refusal is what gives false here.
  return !linked_;
}

void ImageEditorLink::ProgramEnded() {
  // The descriptor stays readable once the program has ended, so watching stops first, or the same
  // message would be posted again.
  StopWatchingProgram();
  // The message may be handled after the link has opened or the start is over; from then on the
  // end of the stream tells that the partner has gone.
  if (!starting_ || linked_) return;
  // What it sent before it left still counts: an image editor may link and leave in one go.
  if (stream_) {
    ReadFrames();
  } else {
    Accept();
  }
  if (!linked_ && !endedInStart_) leftBeforeLink_ = true;
}

void ImageEditorLink::RaisePartner() {
  // The window system decides whether another program's window may come to the front;
  // the image editor raises itself when it is asked to show.
}

void ImageEditorLink::HandleMessage(const platform::Message& message) {
  switch (message.code) {
    case kListenReady: Accept(); break;
    case kStreamReady: ReadFrames(); break;
    case kProgramEnded: ProgramEnded(); break;
    case platform::kWmTimer:
      if (message.wParam == kLinkTimer) {
        // The timers are stopped at their first tick, so each limit strikes once.
        platform::KillTimer(this, kLinkTimer);
        timedOut_ = true;
      } else if (message.wParam == kRequeryTimer) {
        platform::KillTimer(this, kRequeryTimer);
        // The partner's answer comes back through Take, where another busy state sets both timers
        // again.
        if (waiting_ && stream_) {
          platform::PaintFrame query;
          query.kind = platform::PaintFrameKind::kExecute;
          query.code = platform::kPaintQueryState;
          stream_->Send(query);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace tav
