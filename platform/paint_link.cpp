/*
 * Turns paint frames into bytes and back, and carries them over a Unix-domain stream socket.
 * Listen makes a fresh token and a numbered socket, ConnectPaintLink reaches that socket by its
 * number, and AcceptPeer returns a descriptor only for the expected process. A PaintLinkStream
 * then owns a descriptor and keeps incomplete input between reads. Nothing here compares the token
 * inside an INITIATE frame; SameToken exists for that. Socket paths lie in the runtime folder, so
 * EstablishRuntimeFolder must have succeeded first.
 */
#include "platform/paint_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program_folders.h"

namespace tav::platform {
namespace {

constexpr size_t kTokenBytes = 16;
// The length prefix doesn't count itself.
constexpr size_t kLengthBytes = 4;
constexpr int kBacklog = 4;
constexpr int kRendezvousTries = 32;

// Low byte first: 0x4321 goes out as 0x21, 0x43.
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Cuts the name at 255 bytes so that its length fits the one-byte count. The largest INITIATE body
// is therefore 1 + 3 * 256 + 4 = 773 bytes, within kMaxPaintFrame.
void PutName(std::string& out, const std::string& s) {
  const size_t n = std::min<size_t>(s.size(), 255);
  out.push_back(static_cast<char>(n));
  out.append(s, 0, n);
}

// Reads fields from a frame's body; any overrun makes the reader fail.
class FieldReader {
 public:
  // Keeps a reference, so the body must outlive the reader.
  explicit FieldReader(const std::string& body) : body_(body) {}
  bool U8(uint8_t* v) {
    if (pos_ + 1 > body_.size()) return false;
    *v = static_cast<uint8_t>(body_[pos_++]);
    return true;
  }
  bool U16(uint16_t* v) {
    if (pos_ + 2 > body_.size()) return false;
    *v = static_cast<uint16_t>(static_cast<uint8_t>(body_[pos_]) | static_cast<uint8_t>(body_[pos_ + 1]) << 8);
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    if (pos_ + 4 > body_.size()) return false;
    *v = 0;
    // The inner cast to uint8_t stops a byte of 0x80 or more from being sign-extended where char
    // is signed, which would set all the higher bits.
    for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(static_cast<uint8_t>(body_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Name(std::string* s) {
    uint8_t n = 0;
    // U8 has already moved pos_ past the count, so the check covers just the name's own bytes.
    if (!U8(&n) || pos_ + n > body_.size()) return false;
    *s = body_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == body_.size(); }

 private:
  const std::string& body_;
  size_t pos_ = 0;
};

// Gives 32 hex digits from 16 random bytes, or an empty string when the system call fails, which
// Listen treats as failure.
std::string RandomToken() {
  unsigned char bytes[kTokenBytes];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked for, so the loop continues from where it
    // stopped.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string();
    }
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 15]);
  }
  return token;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path as long as sun_path is refused too: the byte left over stays zero from the memset and
  // ends the string.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

}  // namespace

std::string EncodePaintFrame(const PaintFrame& frame) {
  std::string body;
  body.push_back(static_cast<char>(frame.kind));
  switch (frame.kind) {
    case PaintFrameKind::kInitiate:
      PutName(body, frame.application);
      PutName(body, frame.topic);
      PutName(body, frame.token);
      PutU32(body, frame.windowId);
      break;
    case PaintFrameKind::kAck:
      PutU16(body, frame.status);
      PutU16(body, frame.item);
      break;
    case PaintFrameKind::kExecute: PutU16(body, frame.code); break;
    case PaintFrameKind::kPoke: PutU16(body, frame.item); break;
    case PaintFrameKind::kTerminate: break;
  }
  std::string out;
  // The body is built first because its size has to go in front of it.
  PutU32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// Takes at most one frame, so callers loop until the result isn't 1. After -1 the buffer may or
// may not have lost the bad frame, so the stream has no dependable frame boundary left and must be
// dropped.
int DecodePaintFrame(std::string& buffer, PaintFrame* frame) {
  if (buffer.size() < kLengthBytes) return 0;
  uint32_t length = 0;
  for (size_t i = 0; i < kLengthBytes; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[i])) << (8 * i);
  // Checked before waiting for the body, so a huge length can't make the caller collect bytes for
  // it. Zero is refused because the kind byte is part of the length.
  if (length == 0 || length > kMaxPaintFrame) return -1;
  // An ACK has a length of 5 (kind and two u16 fields), so with 8 of its 9 bytes here the buffer
  // is left untouched for a later call.
  if (buffer.size() < kLengthBytes + length) return 0;
  const std::string body = buffer.substr(kLengthBytes, length);
  buffer.erase(0, kLengthBytes + length);
  FieldReader r(body);
  uint8_t kind = 0;
  r.U8(&kind);
  PaintFrame f;
  bool ok = true;
  switch (static_cast<PaintFrameKind>(kind)) {
    case PaintFrameKind::kInitiate:
      ok = r.Name(&f.application) && r.Name(&f.topic) && r.Name(&f.token) && r.U32(&f.windowId);
      break;
    case PaintFrameKind::kAck: ok = r.U16(&f.status) && r.U16(&f.item); break;
    case PaintFrameKind::kExecute: ok = r.U16(&f.code); break;
    case PaintFrameKind::kPoke: ok = r.U16(&f.item); break;
    case PaintFrameKind::kTerminate: break;
    default: return -1;
  }
  // Bytes left after the last field are an error too, so a TERMINATE with a length of 2 is
  // refused.
  if (!ok || !r.AtEnd()) return -1;
  f.kind = static_cast<PaintFrameKind>(kind);
  *frame = std::move(f);
  return 1;
}

std::string PaintLinkSocketPath(uint32_t rendezvous) {
  return RuntimeFolderPath() + "/paint-" + std::to_string(rendezvous) + ".sock";
}

bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the full length instead of stopping at the first; only unequal
  // lengths return early.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// ---- Streams ---------------------------------------------------------------------------------

PaintLinkStream::~PaintLinkStream() { Close(); }

// May be called repeatedly. Half a frame left in pending_ is discarded, since its remainder can't
// arrive any more.
void PaintLinkStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

bool PaintLinkStream::Send(const PaintFrame& frame) {
  if (fd_ < 0) return false;
  const std::string bytes = EncodePaintFrame(frame);
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE error; without it SIGPIPE would by default
    // end the process.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd p{fd_, POLLOUT, 0};
        // Accepted sockets are non-blocking, so a full send buffer is waited out for up to a
        // second each time before giving up.
        if (::poll(&p, 1, 1000) > 0) continue;
      }
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool PaintLinkStream::Read(std::vector<PaintFrame>* frames, int timeoutMs) {
  if (fd_ < 0) return false;
  if (timeoutMs > 0) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout isn't a broken stream: it returns true with no frames added.
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
  }
  char chunk[512];
  for (;;) {
    // MSG_DONTWAIT is needed because the socket from ConnectPaintLink is a blocking one, and this
    // loop runs until nothing is waiting.
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      pending_.append(chunk, static_cast<size_t>(n));
      // Bounds the memory a fast sender can fill: reading stops past 4096 bytes, at 4608 at most
      // with the last chunk. The rest waits in the socket for the next call.
      if (pending_.size() > 4 * kMaxPaintFrame) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The peer closed (0) or the stream broke: the whole frames read so far still count.
    PaintFrame frame;
    while (DecodePaintFrame(pending_, &frame) == 1) frames->push_back(frame);
    Close();
    return false;
  }
  for (;;) {
    PaintFrame frame;
    const int got = DecodePaintFrame(pending_, &frame);
    if (got == 0) return true;
    if (got < 0) {
      // Frames decoded before the bad one stay in the caller's list.
      Close();
      return false;
    }
    frames->push_back(std::move(frame));
  }
}

// ---- The listener --------------------------------------------------------------------------

PaintLinkListener::~PaintLinkListener() { Close(); }

bool PaintLinkListener::Listen() {
  // Listening again drops the former socket and its name first, so one listener holds one socket
  // at a time.
  Close();
  token_ = RandomToken();
  if (token_.empty()) return false;
  for (int attempt = 0; attempt < kRendezvousTries; ++attempt) {
    uint32_t number = 0;
    if (getrandom(&number, sizeof number, 0) != sizeof number) return false;
    number = (number & 0x3FFFFFFF) | 1;  // non-zero, and a positive decimal number
    const std::string path = PaintLinkSocketPath(number);
    sockaddr_un address;
    if (!FillAddress(path, &address)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The folder is private (0700), so the name cannot be taken by anyone else; a name
    // already in use means another link of ours: try another number.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      if (errno == EADDRINUSE) continue;
      return false;
    }
    if (::listen(fd, kBacklog) != 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    // The members are set only once listening works, so after a failed attempt Close finds no
    // descriptor or path to release.
    fd_ = fd;
    rendezvous_ = number;
    path_ = path;
    return true;
  }
  return false;
}

// The caller owns the returned descriptor. The listening socket is non-blocking, so -1 also means
// that no connection is waiting.
int PaintLinkListener::AcceptPeer(pid_t expectedPid) {
  if (fd_ < 0) return -1;
  for (;;) {
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, so the peer can't simply claim another process id. A
    // mismatch is closed and the loop tries the next waiting connection.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid() &&
        peer.pid == expectedPid) {
      return fd;
    }
    ::close(fd);
  }
}

void PaintLinkListener::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Closing a Unix socket doesn't remove its file, so the name is unlinked separately. The token
  // is kept until the next Listen.
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  rendezvous_ = 0;
}

int ConnectPaintLink(uint32_t rendezvous) {
  sockaddr_un address;
  if (!FillAddress(PaintLinkSocketPath(rendezvous), &address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tav::platform
