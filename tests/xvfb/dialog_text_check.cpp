// dialog_text_check TEXT PLAIN [SHOT.png]: looks at the real X screen (the program runs
// under Xvfb) until a dialog shows TEXT (UTF-8) on its grey background in the dialog font,
// for at most a few seconds. TEXT is found by its drawing in that font, pixel by pixel:
// the glyphs of every letter, Lithuanian letters too, must be on the screen, and they must
// fit better than PLAIN, the same text without its accents, so a box of missing glyphs or
// plain letters in place of accented ones fails. Exit code 0 when seen; 1 otherwise, with the
// last picture written to SHOT when given.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog_template.h"
#include "platform/dialog_view.h"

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
// same, anywhere the dialog's grey is around it.
double BestFit(const QImage& screen, const QImage& drawn) {
  const int pixels = drawn.width() * drawn.height();
  const int allowed = pixels / 10;
  double best = 0;
  for (int y = 0; y + drawn.height() <= screen.height(); ++y) {
    for (int x = 0; x + drawn.width() <= screen.width(); ++x) {
      if ((screen.pixel(x + drawn.width() - 1, y) & 0xFFFFFF) != 0xC0C0C0) continue;
      int misses = 0;
      for (int row = 0; row < drawn.height() && misses <= allowed; ++row) {
        for (int column = 0; column < drawn.width(); ++column) {
          if (!Near(screen.pixel(x + column, y + row), drawn.pixel(column, row)) && ++misses > allowed) break;
        }
      }
      if (misses <= allowed) best = std::max(best, 1.0 - static_cast<double>(misses) / pixels);
    }
  }
  return best;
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
  QScreen* screen = QGuiApplication::primaryScreen();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  QImage shot;
  double fit = 0, plainFit = 0;
  do {
    shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    fit = BestFit(shot, text);
    if (fit >= 0.99) {
      plainFit = BestFit(shot, plain);
      if (plainFit < fit) return 0;
    }
    QThread::msleep(100);
  } while (std::chrono::steady_clock::now() < deadline);
  std::fprintf(stderr, "dialog_text_check: the text fits %.2f, without its accents %.2f\n", fit, plainFit);
  if (argc > 3) shot.save(QString::fromLocal8Bit(argv[3]));
  return 1;
}
