#pragma once
// The editor's dialog templates, found by their numbers. They carry no words: every text
// comes from the string tables.

#include <string_view>

#include "platform/dialog_template.h"

namespace tav::paint {

// The numbers of the controls that the code asks for, by template (the templates are in
// paint_dialog_templates.cpp; a number is a template's own, so two templates may give it
// two names).
// 1 and 9, the questions, and 2, the message.
inline constexpr int kIdQuestionText = 101;
// 1001, an information text.
inline constexpr int kIdInfoText = 100;
// 999, the about box: the picture, two texts and the buttons of the two information texts.
inline constexpr int kIdAboutPicture = 121;
inline constexpr int kIdAboutProgram = 102;
inline constexpr int kIdAboutSuite = 103;
inline constexpr int kIdAboutShapesButton = 110;
inline constexpr int kIdAboutColoursButton = 111;
// 13, the options: three groups, the grid size and the check boxes.
inline constexpr int kIdOptionsZoomGroup = 110;
inline constexpr int kIdOptionsFramesGroup = 120;
inline constexpr int kIdOptionsPaletteGroup = 130;
inline constexpr int kIdOptionsGridSizeLabel = 103;
inline constexpr int kIdOptionsGridSize = 104;
inline constexpr int kIdOptionsGrid = 101;
inline constexpr int kIdOptionsCheckedFill = 111;
inline constexpr int kIdOptionsDiagonalFill = 112;
inline constexpr int kIdOptionsFramePenColour = 121;
inline constexpr int kIdOptionsFrameLineWidth = 122;
inline constexpr int kIdOptionsMoreColourCells = 131;
inline constexpr int kIdOptionsDither = 132;
inline constexpr int kIdOptionsRealSize = 102;
inline constexpr int kIdOptionsKeepSeeThrough = 141;
inline constexpr int kIdOptionsRememberSettings = 142;
inline constexpr int kIdOptionsAppendOpened = 143;
// 3, two numbers, and 11, one: the fields and their labels.
inline constexpr int kIdNumberFirst = 101;
inline constexpr int kIdNumberSecond = 102;
inline constexpr int kIdNumberFirstLabel = 103;
inline constexpr int kIdNumberSecondLabel = 104;
// 12, the desktop icon: the menu groups, their programs, the new and the present icon.
inline constexpr int kIdIconGroupsLabel = 101;
inline constexpr int kIdIconGroups = 103;
inline constexpr int kIdIconItemsLabel = 102;
inline constexpr int kIdIconItems = 106;
inline constexpr int kIdIconNewLabel = 107;
inline constexpr int kIdIconNew = 104;
inline constexpr int kIdIconPresentLabel = 108;
inline constexpr int kIdIconPresent = 100;
inline constexpr int kIdIconItemName = 105;

// 5, 6, 7, 8, 10 and 15: the Help button.
inline constexpr int kIdHelpButton = 900;
// 5, the phase list: the phases, their buttons, the clipboard's indicator, the size.
inline constexpr int kIdPhasesList = 100;
inline constexpr int kIdPhasesInsertBefore = 101;
inline constexpr int kIdPhasesInsertAfter = 102;
inline constexpr int kIdPhasesDelete = 103;
inline constexpr int kIdPhasesCopy = 104;
inline constexpr int kIdPhasesIndicator = 105;
inline constexpr int kIdPhasesSize = 200;
inline constexpr int kIdPhasesLabel = 201;
// 15, the animation preview: the phase bar, the preview, the speed bar and the buttons.
inline constexpr int kIdPreviewPicture = 100;
inline constexpr int kIdPreviewPlay = 101;
inline constexpr int kIdPreviewSpeedLabel = 102;
inline constexpr int kIdPreviewSpeedBar = 104;
inline constexpr int kIdPreviewCycle = 105;
inline constexpr int kIdPreviewBackwards = 106;
inline constexpr int kIdPreviewStep = 110;
inline constexpr int kIdPreviewPhaseLabel = 112;
inline constexpr int kIdPreviewPhaseText = 113;
inline constexpr int kIdPreviewPhaseBar = 114;

// 14, the colour chooser, and 16, the base colours: the field, the list of base colours,
// the red, green and blue bars, the sample and a Help button that stays hidden.
inline constexpr int kIdColourField = 104;
inline constexpr int kIdColourHiddenHelp = 105;
inline constexpr int kIdColourBaseList = 106;
inline constexpr int kIdColourSample = 115;
inline constexpr int kIdColourRedBar = 116;
inline constexpr int kIdColourGreenBar = 117;
inline constexpr int kIdColourBlueBar = 118;

// 10, the text tool: the labels of the font lists and of the text, the text, its preview
// and the arrows that move the preview.
inline constexpr int kIdTextFontLabel = 1088;
inline constexpr int kIdTextStyleLabel = 1089;
inline constexpr int kIdTextSizeLabel = 1090;
inline constexpr int kIdTextLabel = 1100;
inline constexpr int kIdTextField = 1101;
inline constexpr int kIdTextPreview = 1102;
inline constexpr int kIdTextUp = 901;
inline constexpr int kIdTextDown = 902;

// 6, the image open dialog, 7, the open dialog of other kinds, and 8, the save dialog:
// the controls of the common file dialogs, by their numbers, and the editor's own.
inline constexpr int kIdFileNameLabel = 1090;
inline constexpr int kIdFileName = 1152;
inline constexpr int kIdFiles = 1120;
inline constexpr int kIdFoldersLabel = 1100;
inline constexpr int kIdCurrentFolder = 1088;
inline constexpr int kIdFolders = 1121;
inline constexpr int kIdTypesLabel = 1089;
inline constexpr int kIdTypes = 1136;
inline constexpr int kIdDrivesLabel = 1091;
inline constexpr int kIdDrives = 1137;
inline constexpr int kIdFileOpenContents = 123;  // 6 and 7
inline constexpr int kIdFileMore = 112;          // 6
inline constexpr int kIdFileShowPhases = 122;    // 6
inline constexpr int kIdFilePhaseStrip = 110;    // 6
inline constexpr int kIdFileShapeLabel = 901;    // 8
inline constexpr int kIdFileShapeField = 902;    // 8

// Null when the editor has no template of that name.
const platform::DialogTemplate* FindPaintTemplate(std::string_view name);

}  // namespace tav::paint
