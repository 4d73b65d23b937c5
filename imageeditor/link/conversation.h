#pragma once
// PaintConversation: the editor's end of the conversation with the main program's item
// editor (platform/paint_link.h), for one linked start.
//
// Opening: the editor connects to the rendezvous's socket, takes the other end only when
// it is a process of this user and the very main program that started it, sends INITIATE
// (application "TAVRINO", topic "TAVPAINT", the token it found in its environment, its
// window) and waits at most the opening limit for the ACK. Any other outcome leaves it
// unlinked; the window then closes without a message.
//
// While linked: a close command (EXECUTE kPaintCloseUnsaved, kPaintCloseAsking or
// kPaintSaveAndClose) is handed to the window, which marks it pending and closes; its
// answer comes from the window's close decision. kPaintQueryState is answered busy
// (0x4000) while the close question is open, else done (0x8000); code 0 is ignored; any
// other code is refused (0). While a modal dialog of the editor runs, the close commands
// are answered busy too and kept: they are handed over once the dialog has ended (a
// close cannot run under a dialog). ACKs, and the main program's TERMINATE,
// are ignored: the editor never waits on the main program after the opening.
//
// End: the editor's TERMINATE ends the link. So does the end of the stream (the main
// program closed it, or went): the window is told, and goes on unlinked.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/message_queue.h"
#include "platform/paint_link.h"

class QSocketNotifier;

namespace tav::paint {

// The longest wait for the main program's answer to the opening, in milliseconds.
int& PaintLinkOpeningLimit();

class PaintConversation : public platform::MessageTarget {
 public:
  PaintConversation();
  ~PaintConversation() override;

  // Connects and opens the link; true when linked.
  bool Open(uint32_t rendezvous, uint32_t windowId, pid_t mainProgram);
  bool Linked() const { return stream_ != nullptr; }

  // Answers the pending command.
  void Answer(uint16_t status);
  // Tells the main program that the image was saved into the handed file.
  void PokeSaved();
  // Ends the link.
  void Terminate();

  // The close command of the main program that the window carries out by closing (a
  // close command of platform/paint_link.h); kept until the window has gone.
  int pendingClose = 0;
  // The close question for a pending command is open.
  bool questionOpen = false;

  // A close command to carry out.
  std::function<void(int code)> closeCommand;
  // The main program ended the stream.
  std::function<void()> ended;

  void HandleMessage(const platform::Message& message) override;

 private:
  void ReadFrames();
  void Execute(uint16_t code);
  void Drop();
  static bool ModalDialogOpen();

  std::unique_ptr<platform::PaintLinkStream> stream_;
  std::unique_ptr<QSocketNotifier> notifier_;
  // Frames that came with the opening's ACK.
  std::vector<platform::PaintFrame> early_;
  // A close command held while a modal dialog runs.
  int held_ = 0;
};

}  // namespace tav::paint
