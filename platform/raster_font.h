#pragma once
// RasterFont: a font as a device context holds it: a Qt face (family, weight, italic,
// underline, strike-out, as the font table chose them), a height in logical units with the
// system's sign rule (negative: the character height, positive: the cell height, 0: the
// default 16-pixel cell) and an escapement in tenths of a degree, counter-clockwise. The
// context realizes it at its own scale, always without antialiasing.

#include <QFont>

#include "platform/handle_table.h"

namespace tav {

struct TextMetrics {
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
};

class RasterFont : public HandleObject {
 public:
  // The system font: Liberation Sans Bold in a 16-pixel cell.
  RasterFont();
  RasterFont(QFont face, int height, int escapement = 0);

  const QFont& face() const { return face_; }
  int height() const { return height_; }
  int escapement() const { return escapement_; }

  // The face at the pixel size that `scale` device pixels per logical unit give.
  QFont Realize(double scale) const;
  // Metrics in device pixels of a realized font.
  static TextMetrics MetricsOf(const QFont& realized);

 private:
  QFont face_;
  int height_;
  int escapement_;
};

}  // namespace tav
