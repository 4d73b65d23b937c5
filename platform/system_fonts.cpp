#include "platform/system_fonts.h"

#include <QFontMetrics>

#include "platform/metrics.h"

namespace tav::platform {

QFont FixedFont(int scale) {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  font.setFixedPitch(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(13 * scale);
  font.setKerning(false);
  return font;
}

QFont InterfaceFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  return font;
}

int CaptionWidthFor(const QString& title) {
  QFont bold = InterfaceFont();
  bold.setBold(true);
  // The icon, three buttons and the room a window manager keeps around them and the
  // title (openbox's theme needs this much), each a caption high.
  constexpr int kCaptionCells = 6;
  return QFontMetrics(bold).horizontalAdvance(title) + kCaptionCells * metrics::kCaptionHeight;
}

}  // namespace tav::platform
