#pragma once
// The editor's dialog templates, found by their numbers. They carry no words: every text
// comes from the string tables.

#include <string_view>

#include "platform/dialog_template.h"

namespace tav::paint {

// Null when the editor has no template of that name.
const platform::DialogTemplate* FindPaintTemplate(std::string_view name);

}  // namespace tav::paint
