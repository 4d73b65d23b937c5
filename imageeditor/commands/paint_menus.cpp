#include "imageeditor/commands/paint_menus.h"

#include "platform/virtual_keys.h"

namespace tav::paint {

const std::vector<MenuPopup>& MainMenu() {
  // A separator is {}; each entry is its R text and its command.
  static const std::vector<MenuPopup> menu = {
      {1,
       {{2, kPaintNewImage}, {}, {3, kPaintOpen}, {4, kPaintOpenOther}, {}, {5, kPaintSave}, {6, kPaintSaveAs}, {},
        {7, kPaintPhaseList}, {8, kPaintAnimation}, {}, {9, kPaintDesktopIcon}, {}, {10, kPaintSaveAndReturn},
        {11, kCommandExit}}},
      {12,
       {{13, kPaintUndo}, {}, {14, kPaintCut}, {15, kPaintCopy}, {16, kPaintPaste}, {17, kPaintDelete}, {},
        {18, kPaintPasteBmp}}},
      {19,
       {{20, kPaintRevertPhase}, {}, {21, kPaintPreviousPhase}, {22, kPaintNextPhase}, {},
        {23, kPaintInsertPhaseBefore}, {24, kPaintInsertPhaseAfter}, {}, {25, kPaintDeletePhase},
        {26, kPaintFillPhaseWithRight}}},
      {27,
       {{28, kPaintRotateLeft}, {29, kPaintRotateRight}, {30, kPaintTurnByAngle}, {}, {31, kPaintFlipUpsideDown},
        {32, kPaintMirror}, {}, {33, kPaintShear}, {}, {34, kPaintStretch}, {35, kPaintCrop}}},
      {36, {{37, kPaintOptions}, {38, kPaintImageSize}, {}, {39, kPaintHotSpot}, {40, kPaintHotSpotTool}}},
      {41,
       {{42, kPaintHelpContents}, {}, {43, kPaintHelpSearch}, {44, kPaintHelpOnHelp}, {}, {45, kPaintHelpNow},
        {46, kPaintAbout}}},
  };
  return menu;
}

const std::vector<PaintAccelerator>& CommandAccelerators() {
  using namespace platform;
  static const std::vector<PaintAccelerator> table = {
      {kVkBack, false, false, true, kPaintUndo},
      {kVkA + ('Z' - 'A'), false, true, false, kPaintUndo},
      {kVkDelete, true, false, false, kPaintCut},
      {kVkInsert, false, true, false, kPaintCopy},
      {kVkInsert, true, false, false, kPaintPaste},
      {kVkDelete, false, false, false, kPaintDelete},
      {kVkA + ('X' - 'A'), false, false, true, kCommandExit},
      {kVkF1 + 1, true, false, false, kPaintSave},
      {kVkF1 + 1, false, false, false, kPaintSaveAs},
      {kVkF1 + 2, false, false, false, kPaintOpen},
      {kVkF1 + 2, true, false, false, kPaintOpenOther},
      {kVkA + ('X' - 'A'), false, true, false, kPaintCut},
      {kVkA + ('C' - 'A'), false, true, false, kPaintCopy},
      {kVkA + ('V' - 'A'), false, true, false, kPaintPaste},
      {kVkPrior, false, false, false, kPaintPreviousPhase},
      {kVkNext, false, false, false, kPaintNextPhase},
      {kVkDelete, false, false, false, kPaintDelete},
      {kVkInsert, false, false, false, kPaintInsertPhaseAfter},
      {kVkF1 + 11, false, false, false, kPaintSaveAndReturn},
      {kVkF1 + 3, false, false, false, kPaintPhaseList},
      {kVkF1 + 4, false, false, false, kPaintAnimation},
      {kVkF1, true, true, false, kPaintDisplayInfo},
      {kVkF1 + 7, false, false, false, kPaintZoom},
  };
  return table;
}

int TranslateAccelerator(const platform::KeyStroke& key) {
  for (const PaintAccelerator& a : CommandAccelerators())
    if (a.virtualKey == key.virtualKey && a.shift == key.shift && a.control == key.control && a.alt == key.alt)
      return a.command;
  return 0;
}

}  // namespace tav::paint
