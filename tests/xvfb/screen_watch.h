#pragma once
// What the screen checkers share: the wait on the real X screen, and the search of a
// screen for a picture.
//
// A checker says "not seen" only of a screen grabbed after its deadline. A loaded machine
// can make one look at the screen outlast the whole wait; judged by the clock after the
// search, the only screen a checker judged could be one grabbed before the program had
// painted. And one look must cost milliseconds, not seconds: each place is first tried on
// one pixel of the picture (its anchor), and only where that pixel matches are the rows
// compared, read straight from the images' lines. On a screen mostly of one colour (a
// white page, a grey dialog) the picture's plain rows match nearly everywhere, and almost
// every place fails on the anchor.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tav::test_support {

// How long a checker watches the screen before it says "not seen". A loaded machine can
// take seconds to start a program or paint a window, and a check that passes stops at
// the first grab that shows what it looks for, so the deadline is generous.
inline constexpr std::chrono::seconds kScreenWait{30};

// Grabs the screen until `seen` answers true for a grab, pausing `pause` between grabs;
// false once a grab begun at or after `wait` from now was not seen, with that screen in
// *last when given.
inline bool WatchScreen(std::chrono::milliseconds wait, std::chrono::milliseconds pause,
                        const std::function<bool(const QImage&)>& seen, QImage* last = nullptr) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  QImage shot;
  for (;;) {
    const auto taken = std::chrono::steady_clock::now();
    shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (seen(shot)) return true;
    if (taken >= deadline) break;
    QThread::msleep(static_cast<unsigned long>(pause.count()));
  }
  if (last) *last = shot;
  return false;
}

inline const QRgb* Line(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

// A picture to look for: its colours (RGB32) and, when it has one, which of its pixels
// count (the others may show anything).
struct SoughtPicture {
  QImage colours;
  std::vector<bool> opaque;  // width * height, row by row; empty when every pixel counts

  bool Counts(int x, int y) const { return opaque.empty() || opaque[y * colours.width() + x]; }
};

// The first pixel that counts, row by row, whose colour differs from the first one that
// counts; that first one when all have one colour; none when no pixel counts.
inline std::optional<QPoint> Anchor(const SoughtPicture& picture) {
  std::optional<QPoint> first;
  for (int y = 0; y < picture.colours.height(); ++y) {
    const QRgb* line = Line(picture.colours, y);
    for (int x = 0; x < picture.colours.width(); ++x) {
      if (!picture.Counts(x, y)) continue;
      if (!first) first = QPoint(x, y);
      else if (((line[x] ^ Line(picture.colours, first->y())[first->x()]) & 0xFFFFFF) != 0) return QPoint(x, y);
    }
  }
  return first;
}

// The top-left corner of the first place, row by row, where the screen shows every pixel
// of the picture that counts.
inline std::optional<QPoint> FindPicture(const QImage& screen, const SoughtPicture& picture) {
  const int w = picture.colours.width(), h = picture.colours.height();
  const std::optional<QPoint> anchor = Anchor(picture);
  const QRgb anchorColour = anchor ? Line(picture.colours, anchor->y())[anchor->x()] & 0xFFFFFF : 0;
  const auto sameRow = [&](const QRgb* shown, int row) {
    const QRgb* wanted = Line(picture.colours, row);
    if (picture.opaque.empty()) {
      for (int i = 0; i < w; ++i)
        if (((shown[i] ^ wanted[i]) & 0xFFFFFF) != 0) return false;
      return true;
    }
    const auto counts = picture.opaque.begin() + row * w;
    for (int i = 0; i < w; ++i)
      if (counts[i] && ((shown[i] ^ wanted[i]) & 0xFFFFFF) != 0) return false;
    return true;
  };
  for (int y = 0; y + h <= screen.height(); ++y) {
    const QRgb* anchorLine = anchor ? Line(screen, y + anchor->y()) + anchor->x() : nullptr;
    for (int x = 0; x + w <= screen.width(); ++x) {
      if (anchorLine && (anchorLine[x] & 0xFFFFFF) != anchorColour) continue;
      bool same = true;
      for (int row = 0; row < h && same; ++row) same = sameRow(Line(screen, y + row) + x, row);
      if (same) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Whether the screen shows every pixel of the picture that counts with its top-left
// corner at (x, y); false where the picture would not fit.
inline bool ShowsPictureAt(const QImage& screen, const SoughtPicture& picture, int x, int y) {
  const int w = picture.colours.width(), h = picture.colours.height();
  if (x < 0 || y < 0 || x + w > screen.width() || y + h > screen.height()) return false;
  for (int row = 0; row < h; ++row) {
    const QRgb* shown = Line(screen, y + row) + x;
    const QRgb* wanted = Line(picture.colours, row);
    for (int i = 0; i < w; ++i)
      if (picture.Counts(i, row) && ((shown[i] ^ wanted[i]) & 0xFFFFFF) != 0) return false;
  }
  return true;
}

}  // namespace tav::test_support
