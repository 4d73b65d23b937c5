// The video device, built as a module of its own (media/video_device.h says why).
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "media/media_control.h"

namespace tav {
namespace {

// Longest wait for the first picture. When it runs out, Open still succeeds, with no picture yet.
constexpr int kFirstPictureTimeoutMs = 2000;

// Plays one file through a QMediaPlayer and keeps the latest picture in frame_, which Update
// paints into the window. playing_, paused_ and ended_ are kept apart from the player's own state,
// because Open also plays and pauses the player to get a first picture, and Stop merely pauses it.
// A play that ends or fails by itself is reported through EndPlay.
class VideoDevice : public QObject, public MediaDevice {
 public:
  VideoDevice() {
    player_.setVideoSink(&sink_);
    // Pictures may be handed over on the backend's own thread: they are taken here, in
    // the program's thread, through a queued connection.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &VideoDevice::TakeFrame, Qt::QueuedConnection);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &VideoDevice::StatusChanged);
    connect(&player_, &QMediaPlayer::positionChanged, this, &VideoDevice::PositionChanged);
    // Nothing resets failed_, so Play refuses from the first error on.
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this] {
      failed_ = true;
      if (playing_) EndPlay(false);
    });
  }
  ~VideoDevice() override {
    // Cleared first: stopping the player can send signals, and the owner must not be called back
    // during destruction.
    PlayEnded = nullptr;
    player_.stop();
  }

  int Open(const std::string& hostPath, MediaWaiter& waiter) override {
    QFileInfo info(QString::fromStdString(hostPath));
    if (!info.exists() || !info.isFile()) return kMediaFileNotFound;
    if (!info.isReadable()) return kMediaInvalidFile;
    // Without an audio output audio_ stays null and the file plays silently, so each use of audio_
    // tests it.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
      audio_ = std::make_unique<QAudioOutput>();
      player_.setAudioOutput(audio_.get());
    }
    player_.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    // The source loads asynchronously, so Open waits until the player reports a usable or invalid
    // medium, or an error.
    const bool settled = waiter.WaitUntil(
        [this] {
          const auto s = player_.mediaStatus();
          return failed_ || s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
                 s == QMediaPlayer::BufferedMedia;
        },
        kOpenTimeoutMs);
    if (!settled) {
      player_.setSource(QUrl());
      return kMediaOpenTimeout;
    }
    // A file that loads but has neither picture nor sound is refused too.
    if (failed_ || player_.mediaStatus() == QMediaPlayer::InvalidMedia || (!player_.hasVideo() && !player_.hasAudio())) {
      player_.setSource(QUrl());
      return kMediaInvalidFile;
    }
    natural_ = player_.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!natural_.isValid()) natural_ = QSize();
    frameRate_ = player_.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    destination_ = QRect(QPoint(0, 0), natural_);
    if (player_.hasVideo()) ShowFirstPicture(waiter);
    return kMediaOk;
  }

  int64_t Length() const override { return player_.duration(); }
  // After the end of the file the full length is reported, whatever position the player gives.
  int64_t Position() const override { return ended_ ? Length() : player_.position(); }
  MediaMode Mode() const override {
    if (playing_) return MediaMode::kPlaying;
    // The player is also paused after Stop and after the first picture was fetched; paused_
    // singles out a real Pause.
    if (player_.playbackState() == QMediaPlayer::PausedState && paused_) return MediaMode::kPaused;
    return MediaMode::kStopped;
  }

  int Play(int64_t from, int64_t to) override {
    if (failed_) return kMediaHardware;
    // A negative `from` goes on from the current place, except after the end of the file, where it
    // starts again at 0. Stopping at `to` does not set ended_, so a later play goes on from there.
    if (from < 0 && ended_) from = 0;
    ended_ = false;
    if (from >= 0) player_.setPosition(from);
    to_ = to;
    playing_ = true;
    paused_ = false;
    player_.play();
    return kMediaOk;
  }
  int Stop() override {
    // playing_ is cleared before the player is touched, so signals that follow do not report an
    // end of play. The player is paused, not stopped, because stopping would send it back to the
    // start.
    playing_ = false;
    paused_ = false;
    if (player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
    return kMediaOk;
  }
  int Pause() override {
    if (!playing_) return kMediaOk;
    playing_ = false;
    paused_ = true;
    player_.pause();
    return kMediaOk;
  }
  int Resume() override {
    if (!paused_) return kMediaOk;
    // Goes on from the current place to the end mark of the interrupted play.
    return Play(-1, to_);
  }
  int Seek(int64_t position) override {
    Stop();
    // Left set, ended_ would make Position go on answering the full length.
    ended_ = false;
    player_.setPosition(position);
    return kMediaOk;
  }
  bool HasVideo() const override { return player_.hasVideo(); }
  bool HasAudio() const override { return player_.hasAudio(); }
  QSize NaturalSize() const override { return natural_; }
  double FrameRate() const override { return frameRate_; }
  int SetMuted(bool muted) override {
    // Remembered even without an output; ShowFirstPicture also restores the sound from it.
    muted_ = muted;
    if (audio_) audio_->setMuted(muted);
    return kMediaOk;
  }
  int SetWindow(MediaWindow* window) override {
    if (!HasVideo()) return kMediaUnsupported;
    window_ = window;
    if (window_ != nullptr) window_->PictureChanged();
    return kMediaOk;
  }
  MediaWindow* Window() const override { return window_; }
  int SetDestination(const QRect& rect) override {
    if (!HasVideo()) return kMediaUnsupported;
    // A null rectangle stands for the whole client area of the window, or the natural size when
    // there is no window.
    destination_ = rect.isNull() ? QRect(QPoint(0, 0), window_ != nullptr ? window_->ClientSize() : natural_) : rect;
    if (window_ != nullptr) window_->PictureChanged();
    return kMediaOk;
  }
  QRect Destination() const override { return destination_; }
  int Update() override {
    if (window_ == nullptr) return kMediaNoWindow;
    // No picture has come yet: nothing is painted, and that is no error.
    if (frame_.isNull()) return kMediaOk;
    QImage& target = window_->PaintTarget();
    const int scale = window_->PaintScale();
    QPainter painter(&target);
    // The destination is in unscaled units, the target is not: at scale 2, a 320 by 240 picture at
    // 10, 10 is drawn 640 by 480 at 20, 20.
    const QRect dest(destination_.x() * scale, destination_.y() * scale, destination_.width() * scale,
                     destination_.height() * scale);
    painter.drawImage(dest, frame_);
    return kMediaOk;
  }

 private:
  // The backend hands over no picture before it plays: the video plays silently until
  // its first picture is there and goes back to its start, so that its window shows
  // that picture from the open on.
  void ShowFirstPicture(MediaWaiter& waiter) {
    if (audio_) audio_->setMuted(true);
    player_.play();
    // An error or the end of a very short video also ends the wait. playing_ is false throughout,
    // so the handlers report no end of play for this run.
    waiter.WaitUntil([this] { return !frame_.isNull() || failed_ || player_.mediaStatus() == QMediaPlayer::EndOfMedia; },
                     kFirstPictureTimeoutMs);
    player_.pause();
    player_.setPosition(0);
    if (audio_) audio_->setMuted(muted_);
  }

  void TakeFrame(const QVideoFrame& frame) {
    // Frames that are invalid or cannot be converted leave the previous picture standing.
    if (!frame.isValid()) return;
    QImage image = frame.toImage();
    if (image.isNull()) return;
    frame_ = image.convertToFormat(QImage::Format_RGB32);
    if (window_ != nullptr) window_->PictureChanged();
  }
  void StatusChanged(QMediaPlayer::MediaStatus status) {
    // An end that comes while no play is under way, as during the first picture's fetch, is not
    // reported.
    if (status == QMediaPlayer::EndOfMedia && playing_) {
      ended_ = true;
      EndPlay(true);
    } else if (status == QMediaPlayer::InvalidMedia && playing_) {
      EndPlay(false);
    }
  }
  void PositionChanged(qint64 position) {
    // Positions arrive in steps, so the mark may be passed without being hit: with an end at 5000,
    // reports of 4980 and then 5030 stop at the second.
    if (playing_ && to_ >= 0 && position >= to_) {
      player_.pause();
      EndPlay(true);
    }
  }
  // The flags are cleared before the callback, so that it finds the device stopped and may start a
  // new play. Later signals of the same play then find playing_ false, and the end is reported
  // once.
  void EndPlay(bool ok) {
    playing_ = false;
    paused_ = false;
    if (PlayEnded) PlayEnded(ok);
  }

  QMediaPlayer player_;
  QVideoSink sink_;
  std::unique_ptr<QAudioOutput> audio_;
  QImage frame_;
  MediaWindow* window_ = nullptr;
  QRect destination_;
  QSize natural_;
  double frameRate_ = 0;
  // Negative means no end mark: the play runs to the end of the file.
  int64_t to_ = -1;
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool failed_ = false;
  bool muted_ = false;
};

}  // namespace

}  // namespace tav

// The module's one entry: a new device, owned by the caller.
extern "C" [[gnu::visibility("default")]] tav::MediaDevice* TavrinoMakeVideoDevice() { return new tav::VideoDevice; }
