#include "imageeditor/boxes/paint_dialog_templates.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tav::paint {
namespace {

// 1 question (Yes, No, Cancel), 9 question (Yes, No; its Cancel only answers Escape),
// 2 message, 1001 information, 999 about, 13 options, 3 two numbers, 11 one number;
// the file dialogs below.
constexpr std::string_view kTemplatesBeforeOtherFiles = R"(
dialog 1 190 66 font Helv 8
  static 101 10 8 170 30 noprefix
  button 6 17 44 48 14 default
  button 7 71 44 48 14
  button 2 125 44 48 14
end

dialog 9 190 66 font Helv 8
  static 101 10 8 170 30 noprefix
  button 6 43 44 48 14 default
  button 7 99 44 48 14
  button 2 0 0 1 1 hidden notabstop
end

dialog 2 190 66 font Helv 8
  static 101 10 8 170 30 noprefix
  button 1 71 44 48 14 default
end

dialog 1001 210 104 font Helv 8
  static 100 10 8 190 70 noprefix
  button 2 81 84 48 14 default
end

dialog 999 230 104 font Helv 8
  blackframe 121 10 10 48 48
  static 102 66 10 154 30 noprefix
  static 103 66 44 154 12 noprefix
  button 110 10 66 24 24 ownerdraw notabstop
  button 111 40 66 24 24 ownerdraw notabstop
  button 2 172 84 48 14 default
end

dialog 13 276 170 font Helv 8
  groupbox 110 6 4 128 82
  check 101 12 16 118 10
  check 111 12 28 118 10
  check 112 12 40 118 10
  check 102 12 52 118 10
  static 103 12 68 70 10
  edit 104 86 66 30 12
  groupbox 120 140 4 130 40
  check 121 146 16 122 10
  check 122 146 28 122 10
  groupbox 130 140 46 130 40
  check 131 146 58 122 10
  check 132 146 70 122 10
  check 141 12 94 256 10
  check 142 12 108 256 10
  check 143 12 122 256 10
  button 1 160 148 52 14 default
  button 2 218 148 52 14
end

dialog 3 111 66 font Helv 8
  static 103 6 8 42 10
  edit 101 52 6 50 12 autohscroll
  static 104 6 24 42 10
  edit 102 52 22 50 12 autohscroll
  button 1 6 44 46 14 default
  button 2 58 44 46 14
end

dialog 11 111 46 font Helv 8
  static 103 6 8 42 10
  edit 101 52 6 50 12 autohscroll
  button 1 6 26 46 14 default
  button 2 58 26 46 14
end
# 6 the image open dialog (the folder controls show on "more"), 7 the open dialog of
# other kinds, 8 the save dialog.
dialog 6 250 186 font Helv 8
  static 1090 6 4 100 9
  edit 1152 6 14 110 12 autohscroll
  list 1120 6 30 180 100
  check 122 6 134 120 10
  list 110 6 146 180 36
  button 1 192 14 52 14 default
  button 2 192 32 52 14
  button 900 192 50 52 14
  button 112 192 68 52 14
  check 123 192 134 56 10
  static 1100 256 4 90 9 hidden
  static 1088 256 14 90 9 hidden noprefix
  list 1121 256 26 90 94 hidden
  static 1091 256 124 90 9 hidden
  combo 1137 256 134 90 40 hidden
  static 1089 0 0 1 1 hidden
  combo 1136 0 0 1 1 hidden
end

)";

// The names, folders, types and drives, and the buttons, that the open dialog of other
// kinds (7) and the save dialog (8) share; 7 adds the "open as it is" box, 8 the shape's
// name field.
constexpr std::string_view kOtherFileControls = R"(
  static 1090 6 6 94 9
  edit 1152 6 16 94 12 autohscroll
  list 1120 6 32 94 68 vscroll
  static 1100 108 6 100 9
  static 1088 108 16 100 9 noprefix
  list 1121 108 32 100 68 vscroll
  static 1089 6 104 94 9
  combo 1136 6 114 94 60
  static 1091 108 104 100 9
  combo 1137 108 114 100 40
  button 1 216 6 54 14 default
  button 2 216 24 54 14
  button 900 216 42 54 14
)";

constexpr std::string_view kTemplatesAfterOtherFiles = R"(# 5 the phase list.
dialog 5 300 150 font Helv 8
  static 201 6 4 100 9
  list 100 6 14 288 96
  button 101 6 114 56 14 disabled
  button 102 66 114 56 14 disabled
  check 105 126 116 10 10 disabled notabstop
  button 103 140 114 56 14
  button 104 200 114 56 14
  static 200 6 132 80 12 centre border
  button 1 140 132 48 14 default
  button 2 192 132 48 14
  button 900 246 132 48 14
end
# 15 the animation preview (the preview box is placed between the two bars, so the speed's
# label stands beside its bar).
dialog 15 214 190 font Helv 8
  static 112 6 4 30 9
  static 113 40 4 30 9
  scrollbar 114 6 14 202 10
  blackframe 100 4 28 206 90
  static 102 6 135 32 9
  scrollbar 104 40 134 168 10
  check 105 6 150 96 10
  check 106 108 150 96 10
  button 101 6 168 48 14 default
  button 110 58 168 48 14
  button 2 110 168 48 14
  button 900 162 168 48 14
end
# 14 the colour chooser, 16 the base colours.
dialog 14 277 99 font Helv 8
  edit 104 6 6 70 12 autohscroll
  list 106 6 24 70 68
  scrollbar 116 84 8 120 10
  scrollbar 117 84 24 120 10
  scrollbar 118 84 40 120 10
  blackframe 115 84 58 120 34
  button 1 214 6 56 14 default
  button 2 214 24 56 14
  button 105 214 42 56 14 hidden
end

dialog 16 110 99 font Helv 8
  list 106 6 6 98 68
  button 1 6 80 48 14 default
  button 2 56 80 48 14
end
# 12 the desktop icon.
dialog 12 260 124 font Helv 8
  static 101 6 4 100 9
  list 103 6 14 100 84 vscroll
  static 102 112 4 100 9
  list 106 112 14 100 84 vscroll
  static 107 218 4 40 9
  blackframe 104 218 14 24 24
  static 108 218 46 40 9
  blackframe 100 218 56 24 24
  static 105 6 104 200 9 noprefix
  button 1 160 104 48 14 default
  button 2 210 104 48 14
end
# 10 the text tool.
dialog 10 280 160 font Helv 8
  static 1088 6 4 130 9
  list 1136 6 14 130 60 sort vscroll hscroll
  static 1089 142 4 84 9
  list 1137 142 14 84 60
  static 1090 232 4 42 9
  list 1138 232 14 42 60 vscroll
  static 1100 6 78 130 9
  edit 1101 6 88 268 12 autohscroll
  button 901 6 104 10 8 ownerdraw notabstop
  button 902 6 130 10 8 ownerdraw notabstop
  blackframe 1102 18 104 120 42
  button 1 226 104 48 14 default
  button 2 226 122 48 14
  button 900 226 140 48 14
end
)";

std::string Templates() {
  std::string text(kTemplatesBeforeOtherFiles);
  text += "dialog 7 276 140 font Helv 8";
  text += kOtherFileControls;
  text += "  check 123 6 128 202 10\nend\n\ndialog 8 276 140 font Helv 8";
  text += kOtherFileControls;
  text += "  static 901 216 66 56 9\n  edit 902 216 76 54 12 autohscroll\nend\n";
  text += kTemplatesAfterOtherFiles;
  return text;
}

const platform::TemplateParseResult& Parsed() {
  static const platform::TemplateParseResult result = [] {
    platform::TemplateParseResult r = platform::ParseDialogTemplates(Templates());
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
  for (const platform::DialogTemplate& t : Parsed().dialogs)
    if (platform::SameTemplateName(t.name, name)) return &t;
  return nullptr;
}

}  // namespace tav::paint
