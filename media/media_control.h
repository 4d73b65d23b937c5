#pragma once
// The media control interpreter: our own reading of media command strings, which the
// `mci` primitive and the video windows send. It keeps the open devices under their
// aliases (compared without regard to case), reads each command, answers with a reply
// text or a numbered media error, and posts the notification of a finished command to
// the window that asked for one.
//
// Only the commands below are understood; anything else is the error "unknown command".
// Nothing a command says ever reaches a shell or a program outside; files are opened
// only to be played, and nothing is ever recorded or saved.
//
//   open FILE|TYPE!FILE [type TYPE] [alias A] [shareable]   (waits until the media has
//        loaded, at most kOpenTimeoutMs; the reply is the device number)
//   close A | close all
//   play A [from N] [to N]     stop A     pause A     resume A
//   seek A to start|end|N
//   status A mode|length|position|ready|time format|start position|media present|
//        number of tracks|current track
//   set A time format milliseconds|ms|frames     set A audio all on|off
//   where A source|destination     put A destination [at X Y W H]
//   window A handle N|default     update A paint [hdc N]     realize A normal|background
//   info A product|file     capability A ITEM     sysinfo all|TYPE|A quantity|name N|installname
//
// Device types come from `type` or from the file's extension: "digitalvideo" (.avi,
// .mpg, .mpeg, .mp4, .mov, .webm, .ogv), "waveaudio" (.wav), "sequencer" (.mid, .midi,
// .rmi). A type without a registered maker answers "device not installed".
// Positions, lengths and the ends of plays are milliseconds unless "set A time format
// frames" says otherwise (digital video only).
//
// Notification: a command sent with a notification target posts kMediaNotifyMessage to
// it when the command completes (wParam one of the kNotify values, lParam the device
// number): at once for every command but a play, which notifies when it reaches its end,
// or is aborted (stop, seek, close) or superseded (another play with notification).
// "wait" makes the command block until it completes; a stop request ends the wait.
//
// Everything runs in the interpreter's context.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/media_errors.h"
#include "platform/message_queue.h"

namespace tav {

// The media errors; their texts come from MediaErrorText.
// The text of a media error, UTF-8 (Lithuanian, as the program's other texts).
std::string MediaErrorText(int error);

// The message a notification target gets; wParam is one of these.
inline constexpr uint32_t kMediaNotifyMessage = 0x03B9;
inline constexpr intptr_t kNotifySuccessful = 1;
inline constexpr intptr_t kNotifySuperseded = 2;
inline constexpr intptr_t kNotifyAborted = 4;
inline constexpr intptr_t kNotifyFailure = 8;

// How long `open` waits for the media to load.
inline constexpr int kOpenTimeoutMs = 10000;

// A wait of the interpreter: runs the program's message pump until `done` answers true.
// False when the time ran out or a stop request ended the wait.
class MediaWaiter {
 public:
  virtual ~MediaWaiter() = default;
  virtual bool WaitUntil(const std::function<bool()>& done, int timeoutMs) = 0;
};

// A window that shows a video: the video window registers its client here and hands its
// number to the device with "window A handle N".
class MediaWindow {
 public:
  virtual ~MediaWindow() = default;
  // A new picture is there: the window invalidates itself (it may be called under a Qt
  // handler, so it only marks).
  virtual void PictureChanged() = 0;
  // What "update A paint" draws into: the window's backing image and its scale.
  virtual QImage& PaintTarget() = 0;
  virtual int PaintScale() const = 0;
  virtual QSize ClientSize() const = 0;
};
uint32_t RegisterMediaWindow(MediaWindow* window);
void UnregisterMediaWindow(uint32_t handle);
MediaWindow* FindMediaWindow(uint32_t handle);

enum class MediaMode { kNotReady, kStopped, kPlaying, kPaused, kSeeking, kOpen };

// One open device. Positions and lengths are milliseconds.
class MediaDevice {
 public:
  virtual ~MediaDevice() = default;
  // Loads the file; 0 or a media error.
  virtual int Open(const std::string& hostPath, MediaWaiter& waiter) = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual MediaMode Mode() const = 0;
  // Plays from `from` (-1: where it stands) to `to` (-1: the end); 0 or a media error.
  // When the play reaches its end the device calls PlayEnded (true) or, when it failed,
  // PlayEnded (false).
  virtual int Play(int64_t from, int64_t to) = 0;
  virtual int Stop() = 0;
  virtual int Pause() = 0;
  virtual int Resume() = 0;
  virtual int Seek(int64_t position) = 0;
  virtual bool HasVideo() const { return false; }
  virtual bool HasAudio() const { return true; }
  // The picture's natural size; empty for a device without pictures.
  virtual QSize NaturalSize() const { return QSize(); }
  // Frames per second, 0 when unknown.
  virtual double FrameRate() const { return 0; }
  virtual int SetMuted(bool muted) { return kMediaUnsupported; }
  // The window that shows the picture (null: none) and where in it.
  virtual int SetWindow(MediaWindow* window) { return kMediaUnsupported; }
  virtual MediaWindow* Window() const { return nullptr; }
  virtual int SetDestination(const QRect& rect) { return kMediaUnsupported; }
  virtual QRect Destination() const { return QRect(); }
  // Draws the current picture into the window's paint target.
  virtual int Update() { return kMediaUnsupported; }

  std::function<void(bool ok)> PlayEnded;
};

// Makes a device of a type; null when it cannot be made.
using MediaDeviceMaker = std::unique_ptr<MediaDevice> (*)();
// The sound engine registers "waveaudio" and "sequencer" here, the video "digitalvideo".
// Null takes the type's maker away.
void RegisterMediaDeviceType(const std::string& type, MediaDeviceMaker maker);

// How the pump is turned while a command waits; null puts back the plain one: the pump
// until done or the time is up, or until `breaks` (when given) answers true.
void SetMediaWaiter(MediaWaiter* waiter);
void SetMediaWaitBreak(bool (*breaks)());

// How a file name of `open` becomes a host path (empty for none); null puts back the
// plain one (HostPath against the remembered current folder).
using MediaFileResolver = std::string (*)(const std::string& name);
void SetMediaFileResolver(MediaFileResolver resolver);

// Sends the command (Windows-1257 text). The reply text goes into `reply`; the result is
// 0 or a media error. `notify` is the notification target or null.
int SendMediaCommand(const std::string& text, std::string& reply, platform::MessageTarget* notify);

// Closes every device (the end of the program, tests). No notification is posted.
void CloseAllMediaDevices();

}  // namespace tav
