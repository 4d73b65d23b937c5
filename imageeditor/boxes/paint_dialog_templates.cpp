/*
 * Parses the built-in template text on the first lookup and answers every lookup from that one
 * static result, so returned pointers stay valid until the program exits.
 */
#include "imageeditor/boxes/paint_dialog_templates.h"

#include <cstdio>
#include <cstdlib>

namespace tav::paint {
namespace {

// The templates read once; the build has checked that they read.
const platform::TemplateParseResult& Parsed() {
  static const platform::TemplateParseResult result = [] {
    platform::TemplateParseResult r = platform::ParseDialogTemplates(DialogTemplateSource());
    if (!r.ok()) {
      std::fprintf(stderr, "tavpaint: dialog templates: %s\n", r.error.c_str());
      std::abort();
    }
    return r;
  }();
  return result;
}

}  // namespace

const platform::DialogTemplate* FindPaintTemplate(std::string_view name) {
  // Must stay a reference: the address returned is that of the stored template, not of a loop
  // copy.
  for (const platform::DialogTemplate& t : Parsed().dialogs)
    if (platform::SameTemplateName(t.name, name)) return &t;
  return nullptr;
}

}  // namespace tav::paint
