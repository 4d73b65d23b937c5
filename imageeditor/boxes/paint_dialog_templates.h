#pragma once
// The editor's dialog templates, found by their names: coded into the program at build
// time from resources/paint_dialogs/*.dlg (tools/dialog_resource_generator.cpp), with the
// names of the controls the code asks for ("as kIdName" there) generated into
// imageeditor/boxes/paint_dialog_ids.h. They carry no words: every text comes from the
// string tables.

#include <string_view>

#include "imageeditor/boxes/paint_dialog_ids.h"
#include "platform/dialog_template.h"

namespace tav::paint {

// The templates' names.
inline constexpr std::string_view kQuestionDialog = "QUESTION";  // Yes, No and Cancel
inline constexpr std::string_view kYesNoDialog = "YESNO";        // Yes and No
inline constexpr std::string_view kMessageDialog = "MESSAGE";
inline constexpr std::string_view kInfoDialog = "INFO";
inline constexpr std::string_view kAboutDialog = "ABOUT";
inline constexpr std::string_view kNumbersDialog = "NUMBERS";  // two numbers
inline constexpr std::string_view kNumberDialog = "NUMBER";
inline constexpr std::string_view kOptionsDialog = "OPTIONS";
inline constexpr std::string_view kOpenImageDialog = "OPENIMAGE";
inline constexpr std::string_view kOpenOtherDialog = "OPENOTHER";
inline constexpr std::string_view kSaveImageDialog = "SAVEIMAGE";
inline constexpr std::string_view kPhaseListDialog = "PHASELIST";
inline constexpr std::string_view kAnimationDialog = "ANIMATION";
inline constexpr std::string_view kColourChooserDialog = "COLOURCHOOSER";
inline constexpr std::string_view kBaseColoursDialog = "BASECOLOURS";
inline constexpr std::string_view kDesktopIconDialog = "DESKTOPICON";
inline constexpr std::string_view kTextToolDialog = "TEXTTOOL";

// Every template file, one after the other, as the build coded them.
std::string_view DialogTemplateSource();

// Null when the editor has no template of that name.
const platform::DialogTemplate* FindPaintTemplate(std::string_view name);

}  // namespace tav::paint
