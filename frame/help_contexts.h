#pragma once
// The context numbers of the help file that the program opens its pages by: one name for
// each number that a Help button, a menu command or a chooser asks for. The pages of the
// help file (resources/help/pages.txt) list the numbers that open them. Besides these, a
// primitive's page opens by its primitive code, a keyword's by its code, and an error's
// by kErrorHelpTopicBase and its number (core/eval/error_report.h).

#include <cstdint>

namespace tav {

inline constexpr uint32_t kHelpCommands = 1;
inline constexpr uint32_t kHelpFirstSteps = 501;
inline constexpr uint32_t kHelpKeyboard = 505;
// The file and project dialogs.
inline constexpr uint32_t kHelpOpenProject = 510;
inline constexpr uint32_t kHelpSaveProject = 511;
inline constexpr uint32_t kHelpChooseFolder = 512;
inline constexpr uint32_t kHelpLessons = 513;
inline constexpr uint32_t kHelpLoadParts = 522;
inline constexpr uint32_t kHelpSaveSelection = 523;
inline constexpr uint32_t kHelpEditFile = 525;
inline constexpr uint32_t kHelpSaveEditorFile = 526;
inline constexpr uint32_t kHelpOpenProjectParts = 578;
inline constexpr uint32_t kHelpSaveProjectParts = 579;
inline constexpr uint32_t kHelpOpenDrawing = 580;
inline constexpr uint32_t kHelpSaveDrawing = 581;
inline constexpr uint32_t kHelpOpenDrawingChooser = 710;
inline constexpr uint32_t kHelpSaveDrawingChooser = 718;
// Printing.
inline constexpr uint32_t kHelpPrintDrawing = 516;
inline constexpr uint32_t kHelpPrinterSetup = 517;
inline constexpr uint32_t kHelpMargins = 518;
inline constexpr uint32_t kHelpPrintText = 519;
inline constexpr uint32_t kHelpPrintMemory = 520;
inline constexpr uint32_t kHelpPageSize = 521;
inline constexpr uint32_t kHelpPrintMemorySelection = 524;
// The choosers.
inline constexpr uint32_t kHelpChangeTurtle = 582;
inline constexpr uint32_t kHelpNewTurtle = 702;
inline constexpr uint32_t kHelpShape = 703;
inline constexpr uint32_t kHelpAngle = 704;
inline constexpr uint32_t kHelpColour = 706;
inline constexpr uint32_t kHelpWaveFile = 707;
inline constexpr uint32_t kHelpFont = 708;
inline constexpr uint32_t kHelpLineStyle = 709;
inline constexpr uint32_t kHelpPenWidth = 711;
inline constexpr uint32_t kHelpTurtleText = 712;
inline constexpr uint32_t kHelpFillPattern = 713;
inline constexpr uint32_t kHelpTextColour = 714;
inline constexpr uint32_t kHelpShapeColour = 715;
inline constexpr uint32_t kHelpMouseCursor = 716;
inline constexpr uint32_t kHelpPhase = 717;
inline constexpr uint32_t kHelpDebug = 719;
inline constexpr uint32_t kHelpProcedureInputs = 720;
}  // namespace tav
