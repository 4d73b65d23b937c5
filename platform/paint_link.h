#pragma once
// The private conversation between the main program's item editor and the image editor
// `tavpaint`: a Unix-domain stream socket in the user's private runtime folder.
//
// The main program listens on a new socket named by a number (the rendezvous, given to
// the image editor on its command line) and passes a random token in the image editor's
// environment. It accepts one connection: a peer of its own user and of the process it
// started, whose first frame is an INITIATE with the right token; any other connection is
// closed unanswered. Frames are little-endian:
//   u32 length of what follows, u8 kind, then by kind:
//   INITIATE  u8 n + application name, u8 n + topic name, u8 n + token, u32 window id
//   ACK       u16 status, u16 item
//   EXECUTE   u16 code
//   POKE      u16 item
//   TERMINATE (nothing)
// A frame longer than kMaxPaintFrame, of an unknown kind or with fields that overrun it
// breaks the stream: the reader drops the connection.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tav::platform {

enum class PaintFrameKind : uint8_t {
  kInitiate = 1,
  kAck = 2,
  kExecute = 3,
  kPoke = 4,
  kTerminate = 5,
};

struct PaintFrame {
  PaintFrameKind kind = PaintFrameKind::kTerminate;
  std::string application, topic, token;  // INITIATE
  uint32_t windowId = 0;                  // INITIATE: the image editor's window, for raising it
  uint16_t status = 0;                    // ACK
  uint16_t item = 0;                      // ACK, POKE
  uint16_t code = 0;                      // EXECUTE
};

// The main program's commands (EXECUTE codes): close without saving, close asking the
// user, save and close, and the question whether the image editor is busy with a close
// question or a dialog (answered ACK kAckBusy) or free (kAckDone).
inline constexpr uint16_t kPaintCloseUnsaved = 1;
inline constexpr uint16_t kPaintCloseAsking = 2;
inline constexpr uint16_t kPaintSaveAndClose = 3;
inline constexpr uint16_t kPaintQueryState = 4;

inline constexpr size_t kMaxPaintFrame = 1024;
inline constexpr uint16_t kImageSavedItem = 0x4321;
inline constexpr uint16_t kAckDone = 0x8000;
inline constexpr uint16_t kAckBusy = 0x4000;
inline constexpr const char* kPaintTokenVariable = "TAVRINO_LINK_TOKEN";

std::string EncodePaintFrame(const PaintFrame& frame);
// Takes one whole frame from the front of `buffer`: 1 when one was taken, 0 when more
// bytes are needed, -1 when the bytes are no frame.
int DecodePaintFrame(std::string& buffer, PaintFrame* frame);

// The socket of a rendezvous number, in the runtime folder.
std::string PaintLinkSocketPath(uint32_t rendezvous);

// One end of the conversation over a connected socket.
class PaintLinkStream {
 public:
  PaintLinkStream() = default;
  explicit PaintLinkStream(int fd) : fd_(fd) {}
  ~PaintLinkStream();
  PaintLinkStream(const PaintLinkStream&) = delete;
  PaintLinkStream& operator=(const PaintLinkStream&) = delete;

  bool Open() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  bool Send(const PaintFrame& frame);
  // Reads what is waiting (waiting up to `timeoutMs` for the first byte; 0 not at all) and
  // appends the whole frames; false when the stream ended or broke (it is closed then).
  bool Read(std::vector<PaintFrame>* frames, int timeoutMs = 0);
  void Close();

 private:
  int fd_ = -1;
  std::string pending_;
};

// The main program's end.
class PaintLinkListener {
 public:
  PaintLinkListener() = default;
  ~PaintLinkListener();
  PaintLinkListener(const PaintLinkListener&) = delete;
  PaintLinkListener& operator=(const PaintLinkListener&) = delete;

  // A new socket and token; false when none can be made.
  bool Listen();
  uint32_t Rendezvous() const { return rendezvous_; }
  const std::string& Token() const { return token_; }
  int Descriptor() const { return fd_; }
  // Takes a waiting connection when its peer is this user and the process `expectedPid`;
  // any other is closed at once. The stream that was taken, or none.
  int AcceptPeer(pid_t expectedPid);
  // Stops listening and removes the socket's name.
  void Close();

 private:
  int fd_ = -1;
  uint32_t rendezvous_ = 0;
  std::string path_;
  std::string token_;
};

// The image editor's end: connects to the rendezvous's socket. -1 when it cannot.
int ConnectPaintLink(uint32_t rendezvous);

// Whether two tokens are equal, in a time that does not depend on where they differ.
bool SameToken(const std::string& a, const std::string& b);

}  // namespace tav::platform
