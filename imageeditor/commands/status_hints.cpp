#include "imageeditor/commands/status_hints.h"

#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/views/hint_areas.h"

namespace tav::paint {

ByteString HintText(int command, int cellValue) {
  auto range = [command](int first, int last) { return command >= first && command <= last; };
  switch (command) {
    case kHintAreaNone:
    case kFieldHint: return T(kHintStart);
    case kHintAreaZoom: return T(kHintDrawHere);
    case kHintAreaOutsideImage: return T(kHintOutsideImage);
    case kHintAreaRealSize: return T(kHintRealSize);
    case kPaintColourCellLeft:
    case kPaintColourCellRight: {
      if (cellValue > 15) return T(kHintPaletteColour);
      const int n = cellValue >= 0 ? cellValue + 1 : cellValue == -1 ? 17 : 18;
      return T(kHintColourLead) + T(n) + T(kHintColourTail);
    }
    case kPaintLeftSlot: return T(kHintLeftColour);
    case kPaintRightSlot: return T(kHintRightColour);
    case kPaintOpen:
    case kPaintOpenOther: return T(kHintOpen);
    case kPaintSaveAs: return T(kHintSaveAs);
    case kPaintPhaseList: return T(kHintPhaseList);
    case kPaintAnimation: return T(kHintAnimation);
    case kPaintImageSize: return T(kHintImageSize);
    case kPaintHotSpot: return T(kHintHotSpot);
    case kPaintCrop: return T(kHintCrop);
    case kPaintSaveAndReturn: return T(kHintSaveAndReturn);
    case kPaintPaletteWindow: return T(kHintPaletteWindow);
    case kPaintHelpContents: return T(kHintHelp);
    case kFieldShapeSize: return T(kHintShapeSize);
    case kPaintReplaceColour: return T(kHintReplaceColour);
    case kPaintScreenCapture: return T(kHintScreenCapture);
    default: break;
  }
  if (range(kPaintInsertPhaseBefore, kPaintFillPhaseWithRight))
    return T(kHintInsertPhaseBefore + command - kPaintInsertPhaseBefore);
  if (range(kPaintUndo, kPaintPaste)) return T(kHintUndo + command - kPaintUndo);
  if (range(kPaintStretch, kPaintShear)) return T(kHintStretch + command - kPaintStretch);
  if (range(kFieldPhase, kFieldPosition)) return T(kHintPhase + command - kFieldPhase);
  if (range(kPaintFirstTool, kPaintLastTool)) return T(kHintPenTool + command - kPaintFirstTool);
  if (range(kPaintPenWidth1, kPaintPenWidth5)) return T(kHintPenWidth1 + command - kPaintPenWidth1);
  return ByteString();
}

}  // namespace tav::paint
