#pragma once
// ImageEditorLink: the main program's end of the conversation with the image editor
// `tavpaint` (platform/paint_link.h), for one external item editor.
//
// Start: the image editor's program is looked for in the program folder under the name
// message text 143 gives (text 0 when that names none); it is started with an argument
// vector ("-x", the handed file, the rendezvous number, the item name and, when one was
// asked for, the phase to show first) and the link's token in its environment. The link
// is open once the image editor's INITIATE arrives within the start limit from that very
// process with the token, the application "TAVRINO" and the program's name as topic (both
// without regard to case); it is answered with an ACK. Anything else gets no answer.
//
// Commands (the EXECUTE codes of platform/paint_link.h) wait for their
// outcome up to the command limit: the link's end (TERMINATE, or the stream closed), a
// refusal (ACK 0), or a busy answer (ACK 0x4000: the image editor's question is open),
// after which the wait starts again and the state is asked again a moment later. A POKE
// of the saved-image item marks the handed file to be read back. Silence past the limit
// is error 1029 (reported, or left for the `edit` primitive): the link is dropped by
// closing the socket.
//
// STOP ends the start's wait as a failed start, and a command's wait as silence does. An
// image editor that opens the link and ends it at once makes a start that succeeded; the
// end is told (`terminated`) after the start's wait, never from inside it, so the editor
// is set up before it hears that the image editor has gone.

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/byte_string.h"
#include "platform/message_queue.h"
#include "platform/paint_link.h"

class QSocketNotifier;

namespace tav {

// The limits of the conversation, in milliseconds.
struct PaintLinkTimes {
  int startMs = 5000;
  int commandMs = 10000;
  int requeryMs = 250;
};
// The program's limits; tests may shorten them.
PaintLinkTimes& ThePaintLinkTimes();

class ImageEditorLink : public platform::MessageTarget {
 public:
  ImageEditorLink();
  ~ImageEditorLink() override;

  // Starts the image editor and waits for the link; false with error 773 set (its error
  // text the program's name) and the handed file deleted.
  bool Start(const ByteString& itemName, uint16_t phase, const std::string& handedFile);
  bool Linked() const { return linked_; }
  bool HasReadBack() const { return !readBack_.empty(); }
  const std::string& ReadBackFile() const { return readBack_; }
  const ByteString& ProgramName() const { return programName_; }
  // Sends the command and waits for what it brings; true when the link is gone afterwards.
  bool SendPaintCommand(int code);
  // Drops the link without a word.
  void Close();
  // Best effort: the image editor's window to the front.
  void RaisePartner();

  // The image editor ended the link by itself.
  std::function<void()> terminated;
  // While set, the main program is closing the editor: a terminate is only noted.
  bool closing = false;

  void HandleMessage(const platform::Message& message) override;

 private:
  bool FindProgram(std::string* path);
  void Accept();
  void ReadFrames();
  void Take(const platform::PaintFrame& frame);
  void Ended();
  void StopNotifiers();
  void ProgramEnded();
  void StopWatchingProgram();

  platform::PaintLinkListener listener_;
  std::unique_ptr<platform::PaintLinkStream> stream_;
  std::unique_ptr<QSocketNotifier> listenNotifier_;
  std::unique_ptr<QSocketNotifier> streamNotifier_;
  // Readable once the started image editor has ended; watched only while the start waits.
  int endNotice_ = -1;
  std::unique_ptr<QSocketNotifier> endNotifier_;
  ByteString programName_;
  std::string handedFile_;
  std::string readBack_;
  pid_t pid_ = 0;
  uint32_t partnerWindow_ = 0;
  bool linked_ = false;
  bool waiting_ = false;
  bool refused_ = false;
  bool timedOut_ = false;
  // The start still waits: an end of the link is only noted, and told once the start is over.
  bool starting_ = false;
  bool endedInStart_ = false;
  // The image editor ended before it linked: the start need not wait for its timer.
  bool leftBeforeLink_ = false;
};

}  // namespace tav
