#include "frame/dialog_resources.h"

#include <QByteArray>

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
    QImage image;
    image.loadFromData(QByteArray::fromRawData(b.data.data(), static_cast<qsizetype>(b.data.size())), "XPM");
    return image;
  }
  return QImage();
}

}  // namespace tav
