// dialog_text_check TEXT PLAIN [SHOT.png]: looks at the real X screen (the program runs
// under Xvfb) until a dialog shows TEXT (UTF-8) on its grey background in the dialog
// font, up to the screen wait (kScreenWait). TEXT is found by its drawing in that font,
// pixel by pixel: the glyphs of every letter, Lithuanian letters too, must be on the
// screen, and they must fit better than PLAIN, the same text without its accents, so a
// box of missing glyphs or plain letters in place of accented ones fails. Exit code 0
// when seen; 1 otherwise, with the last picture written to SHOT when given.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/dialog_view.h"
#include "screen_watch.h"

namespace {

constexpr int kTolerance = 48;

// The text as a static control draws it: black on the dialog's grey, in the dialog font.
QImage Drawn(const QString& text) {
  tav::platform::DialogTemplate t;  // the message box's font: 8-point Helv
  const QFont font = tav::platform::TemplateFont(t);
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 2, metrics.height(), QImage::Format_RGB32);
  image.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(0, metrics.ascent(), text);
  return image;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// The best share of the drawing's pixels, ink and grey alike, that the screen shows the
// same, anywhere the dialog's grey is around it. A place is given up once it misses more
// pixels than the best place so far (or a tenth of them): it can no longer fit better. The
// ink is compared first, so a place on plain grey is given up within a few pixels.
double BestFit(const QImage& screen, const QImage& drawn) {
  const int pixels = drawn.width() * drawn.height();
  const int allowed = pixels / 10;
  struct Pixel {
    int row, column;
    QRgb colour;
  };
  std::vector<Pixel> order;
  for (bool ink : {true, false})
    for (int row = 0; row < drawn.height(); ++row)
      for (int column = 0; column < drawn.width(); ++column) {
        const QRgb colour = drawn.pixel(column, row);
        if (((colour & 0xFFFFFF) != 0xC0C0C0) == ink) order.push_back({row, column, colour});
      }
  int fewest = allowed + 1;  // the fewest misses of any place so far
  for (int y = 0; y + drawn.height() <= screen.height(); ++y) {
    const QRgb* corner = tav::test_support::Line(screen, y) + drawn.width() - 1;
    for (int x = 0; x + drawn.width() <= screen.width(); ++x) {
      if ((corner[x] & 0xFFFFFF) != 0xC0C0C0) continue;
      int misses = 0;
      for (const Pixel& p : order)
        if (!Near(tav::test_support::Line(screen, y + p.row)[x + p.column], p.colour) && ++misses >= fewest) break;
      fewest = std::min(fewest, misses);
    }
  }
  return fewest <= allowed ? 1.0 - static_cast<double>(fewest) / pixels : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dialog_text_check TEXT PLAIN [shot.png]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QImage text = Drawn(QString::fromUtf8(argv[1]));
  const QImage plain = Drawn(QString::fromUtf8(argv[2]));
  QImage shot;
  double fit = 0, plainFit = 0;
  const auto seen = [&](const QImage& screen) {
    fit = BestFit(screen, text);
    if (fit < 0.99) return false;
    plainFit = BestFit(screen, plain);
    return plainFit < fit;
  };
  if (tav::test_support::WatchScreen(tav::test_support::kScreenWait, std::chrono::milliseconds(100), seen, &shot)) return 0;
  std::fprintf(stderr, "dialog_text_check: the text fits %.2f, without its accents %.2f\n", fit, plainFit);
  if (argc > 3) shot.save(QString::fromLocal8Bit(argv[3]));
  return 1;
}
