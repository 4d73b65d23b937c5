#pragma once
// The Qt application of both programs, with the program's look.
//   - PrepareQtPlatform runs before the application exists: the X11 platform (xcb, on
//     X11 or XWayland) unless QT_QPA_PLATFORM names one, since the program places its
//     windows exactly; integer scale factors only; the desktop's fonts and palette are
//     ignored; the font configuration is loaded (platform/font_configuration.h).
//   - HostApplication counts the Qt-handler depth around every event it delivers and keeps
//     the key-down table; it sets the Fusion style with our metrics, a palette of the
//     system colours and the interface font.

#include <QApplication>

namespace tav::platform {

void PrepareQtPlatform();

class HostApplication : public QApplication {
 public:
  HostApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tav::platform
