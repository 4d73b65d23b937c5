#include "platform/system_fonts.h"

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

}  // namespace tav::platform
