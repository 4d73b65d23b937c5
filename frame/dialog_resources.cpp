/*
 * Finds dialog templates and bitmaps in the data coded into the program. The templates are parsed
 * once, at the first lookup, into a static list that does not change afterwards, so the pointers
 * handed out stay valid. Bitmaps are copied into a new image at each call.
 */
#include "frame/dialog_resources.h"

#include <QList>
#include <algorithm>
#include <cstring>

#include "frame/dialog_resources_data.h"

namespace tav {
namespace {

const std::vector<platform::DialogTemplate>& Templates() {
  static const std::vector<platform::DialogTemplate> templates =
      platform::ParseDialogTemplates(resources::DialogTemplateSource()).dialogs;
  return templates;
}

}  // namespace

const platform::DialogTemplate* FindDialogTemplate(std::string_view name) {
  for (const platform::DialogTemplate& t : Templates()) {
    if (platform::SameTemplateName(t.name, name)) return &t;
  }
  return nullptr;
}

QImage ProgramBitmap(std::string_view name) {
  for (const resources::BitmapResource& b : resources::Bitmaps()) {
    if (!platform::SameTemplateName(b.name, name)) continue;
    // A new image each time, as the reader would give it: its own pixels, the screen's
    // resolution.
    QImage image(b.width, b.height, static_cast<QImage::Format>(b.format));
    if (image.isNull()) return image;
    // Stored and image lines may differ in length, so rows are copied singly by the shorter: 10
    // bytes stored against 12 gives 10.
    const size_t line = static_cast<size_t>(std::min<qsizetype>(b.bytesPerLine, image.bytesPerLine()));
    for (int y = 0; y < b.height; ++y) {
      std::memcpy(image.scanLine(y), b.pixels + static_cast<size_t>(y) * static_cast<size_t>(b.bytesPerLine), line);
    }
    if (!b.colours.empty()) image.setColorTable(QList<QRgb>(b.colours.begin(), b.colours.end()));
    return image;
  }
  return QImage();
}

}  // namespace tav
