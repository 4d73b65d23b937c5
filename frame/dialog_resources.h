#pragma once
// The program's dialog templates and bitmaps, as the build coded them from resources/
// (frame/dialog_resources_data.h). Both are found by name without regard to case. The
// build has checked every template, so the set always reads.

#include <QImage>
#include <string_view>

#include "platform/dialog_template.h"

namespace tav {

// Null when the program has no template of that name.
const platform::DialogTemplate* FindDialogTemplate(std::string_view name);
// A null image when the program has no bitmap of that name.
QImage ProgramBitmap(std::string_view name);

}  // namespace tav
