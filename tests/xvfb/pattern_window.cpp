// Covers the screen with a frameless window of the pattern (screen_pattern.h), for the
// photo tool's screen test to take pictures of; prints "shown" once it is drawn and stays
// until it is killed.
//   pattern_window

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "screen_pattern.h"

namespace {

class PatternWindow : public QWidget {
 public:
  PatternWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    picture_ = QImage(screen.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x) {
        const auto c = tav::test_support::ScreenPatternAt(x, y);
        picture_.setPixel(x, y, qRgb(c.red, c.green, c.blue));
      }
    setGeometry(screen);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).drawImage(0, 0, picture_);
    if (!told_) {
      told_ = true;
      std::printf("shown\n");
      std::fflush(stdout);
    }
  }

 private:
  QImage picture_;
  bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PatternWindow window;
  window.show();
  return app.exec();
}
