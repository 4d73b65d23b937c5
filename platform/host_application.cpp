/*
 * Prepares Qt before the application object exists, then gives that object its look and watches
 * the events it delivers. PrepareQtPlatform has to run first, because Qt reads the platform
 * variable and the scale policy while the application is being constructed. The constructor
 * installs ProgramStyle, which answers a few measures and hints itself and passes the rest to
 * Fusion, and then the palette, font and timings. After that, events go through notify, which
 * brings the key table up to date before the receiver handles them.
 */
#include "platform/host_application.h"

#include <QIconEngine>
#include <QKeyEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <cstdlib>

#include "platform/font_configuration.h"
#include "platform/key_translation.h"
#include "platform/metrics.h"
#include "platform/qt_handler_depth.h"
#include "platform/system_fonts.h"

namespace tav::platform {
namespace {

// An icon of the base style that is made when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  // The style is borrowed, so it must still exist when the icon is first drawn or measured.
  DeferredIcon(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Made().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Made().availableSizes(mode, state);
  }
  // A copy takes along an icon that is already made; a copy taken earlier makes its own at first
  // use.
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  // The flag marks the work as done, not the icon's contents, so a style that returns an empty
  // icon is asked only once.
  const QIcon& Made() {
    if (!made_) {
      icon_ = style_->standardIcon(which_);
      made_ = true;
    }
    return icon_;
  }

  const QStyle* style_;
  QStyle::StandardPixmap which_;
  QIcon icon_;
  bool made_ = false;
};

// Fusion answering the program's metrics.
class ProgramStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style made here.
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      // Qt uses this one measure for the thickness of horizontal scroll bars as well as vertical
      // ones.
      case PM_ScrollBarExtent: return metrics::kVScrollWidth;
      case PM_TitleBarHeight: return metrics::kCaptionHeight;
      case PM_SmallIconSize: return 16;
      case PM_LargeIconSize: return metrics::kIconWidth;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  // The extension buttons of menu and tool bars show only when a bar overflows; every
  // menu bar makes one. Their pictures are read when first drawn, since reading the first
  // picture file makes Qt load every image-format plug-in.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // DeferredIcon keeps no option, so a request that has one goes straight on. It is given
    // baseStyle() and not this style: asking here again would return another deferred icon, whose
    // first drawing would ask again, without end.
    if (option == nullptr && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
      return QIcon(new DeferredIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    switch (hint) {
      // Alt pressed and released alone never moves the keyboard to the menu bar.
      case SH_MenuBar_AltKeyNavigation: return 0;
      case SH_UnderlineShortcut: return 1;
      default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
  }
};


// Roles not set here, such as the link colours, are left to Qt.
QPalette ProgramPalette() {
  using namespace metrics;
  QPalette palette;
  palette.setColor(QPalette::Window, metrics::SystemQColor(kColourButtonFace));
  palette.setColor(QPalette::WindowText, metrics::SystemQColor(kColourWindowText));
  palette.setColor(QPalette::Base, metrics::SystemQColor(kColourWindow));
  palette.setColor(QPalette::AlternateBase, metrics::SystemQColor(kColourWindow));
  palette.setColor(QPalette::Text, metrics::SystemQColor(kColourWindowText));
  palette.setColor(QPalette::Button, metrics::SystemQColor(kColourButtonFace));
  palette.setColor(QPalette::ButtonText, metrics::SystemQColor(kColourButtonText));
  palette.setColor(QPalette::Light, metrics::SystemQColor(kColourButtonHighlight));
  palette.setColor(QPalette::Midlight, metrics::SystemQColor(kColourButtonFace));
  palette.setColor(QPalette::Mid, metrics::SystemQColor(kColourButtonShadow));
  palette.setColor(QPalette::Dark, metrics::SystemQColor(kColourButtonShadow));
  palette.setColor(QPalette::Shadow, metrics::SystemQColor(kColourWindowFrame));
  palette.setColor(QPalette::Highlight, metrics::SystemQColor(kColourHighlight));
  palette.setColor(QPalette::HighlightedText, metrics::SystemQColor(kColourHighlightText));
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  palette.setColor(QPalette::ToolTipText, metrics::SystemQColor(kColourWindowText));
  palette.setColor(QPalette::PlaceholderText, metrics::SystemQColor(kColourGrayText));
  // Setting a role without a group sets it for the disabled state too, so these three lines must
  // come after the general ones or they would be overwritten.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, metrics::SystemQColor(kColourGrayText));
  palette.setColor(QPalette::Disabled, QPalette::Text, metrics::SystemQColor(kColourGrayText));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, metrics::SystemQColor(kColourGrayText));
  return palette;
}

}  // namespace

void PrepareQtPlatform() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // An empty variable counts as unset. The last argument, 1, matters in that case: without
  // overwriting, the empty value would stay.
  if (platform == nullptr || *platform == '\0') setenv("QT_QPA_PLATFORM", "xcb", 1);
  // Rounding down takes a screen scale of 1.75 as 1 and 2.5 as 2.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  QGuiApplication::setDesktopSettingsAware(false);
  LoadFontConfiguration();
}

HostApplication::HostApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The application takes ownership of the style.
  setStyle(new ProgramStyle);
  setPalette(ProgramPalette());
  setFont(InterfaceFont());
  setDoubleClickInterval(metrics::kDoubleClickMs);
  // Qt wants the whole cycle, caret shown and hidden, so the time of one phase is doubled: 500 ms
  // would become 1000.
  setCursorFlashTime(2 * metrics::kCaretBlinkMs);
}

bool HostApplication::notify(QObject* receiver, QEvent* event) {
  // Held until delivery has returned, so events delivered from inside a handler are counted within
  // it.
  QtHandlerScope scope;
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    NoteKeyEvent(*static_cast<QKeyEvent*>(event));
  } else if (event->type() == QEvent::ApplicationDeactivate) {
    // A key released while another program has the keyboard sends no release here, so it would
    // otherwise stay down in the table.
    ClearKeyDownTable();
  }
  return QApplication::notify(receiver, event);
}

}  // namespace tav::platform
