/*
 * Turns presses, moves and releases of the mouse into drawing on the phase or work on the
 * selection. Press records the button, and the later steps do nothing without it. Pen and fill act
 * at once, while shapes and a new selection show only a rubber band until Release. The steps
 * return the area to repaint, and hooks tell the surroundings about tools, sizes and slots.
 */
#include "imageeditor/tools/tool_engine.h"

#include <algorithm>
#include <cstdlib>


namespace tav::paint {
namespace {

Damage BandDamage(const RubberBand& band) {
  Damage d;
  // A hidden band gives an empty area, so callers take the damage before they hide it.
  if (band.shown)
    d.Add(std::min(band.x0, band.x1), std::min(band.y0, band.y1), std::max(band.x0, band.x1) + 1,
          std::max(band.y0, band.y1) + 1);
  return d;
}

}  // namespace

DrawSlot ToolEngine::ButtonSlot(bool other) const {
  // The left button gives the left slot and, with `other`, the right one; for the right button it
  // is the reverse.
  const bool right = (button_ == 2) != other;
  return SlotOf(right ? colours_.right : colours_.left);
}

void ToolEngine::SetTool(ImageDocument& doc, int tool) {
  // Leaving the selection tool commits floating pixels; choosing the same tool again does so too.
  if (tool_ == kToolSelection) DropSelection(doc);
  band_.shown = false;
  tool_ = tool;
  hooks_->ToolChanged(tool);
}

Damage ToolEngine::DropSelection(ImageDocument& doc) {
  Damage d;
  if (selection_.Empty() && !selection_.Floating()) return d;
  // The area is read first, because Drop sets the rectangle to zero.
  d.Add(selection_.Left(), selection_.Top(), selection_.Left() + selection_.Width(),
        selection_.Top() + selection_.Height());
  selection_.Drop(doc.work);
  hooks_->SetSelectionCommands(false);
  hooks_->ShowShapeSize(0, 0);
  return d;
}

void ToolEngine::ShowBand(int x1, int y1, bool shift) {
  // The end is kept as the mouse gave it, apart from the constrained one in the band, so releasing
  // Shift can bring the free shape back.
  endX_ = x1;
  endY_ = y1;
  int cx = x1, cy = y1;
  if (shift && tool_ != kToolSelection) ConstrainEnd(startX_, startY_, &cx, &cy);
  band_ = RubberBand{true, tool_, startX_, startY_, cx, cy};
  // Both ends belong to the figure: from 5 to 9 the size shown is 5.
  if (tool_ != kToolLine) hooks_->ShowShapeSize(std::abs(cx - startX_) + 1, std::abs(cy - startY_) + 1);
}

Damage ToolEngine::Press(ImageDocument& doc, int x, int y, bool right, bool control, bool shift) {
  Damage d;
  // A second button is ignored while the first is held.
  if (button_ != 0 || (right && tool_ == kToolSelection) || !doc.work.colour) return d;
  const bool dither = settings_.rasterPalette;
  // Picking returns before button_ is set, so dragging on afterwards draws nothing.
  if (control && (tool_ == kToolPen || tool_ == kToolFill)) {
    PickColour(doc.work, x, y, right ? colours_.right : colours_.left, colours_);
    hooks_->ShowColourSlots();
    return d;
  }
  button_ = right ? 2 : 1;
  lastX_ = x;
  lastY_ = y;
  switch (tool_) {
    case kToolPen:
      // The undo copy must precede the first stamp; the moves that follow belong to the same
      // stroke and take none.
      doc.SaveUndo();
      PenStamp(doc.work, x, y, penWidth_, ButtonSlot(false), dither, &d);
      break;
    case kToolFill:
      doc.SaveUndo();
      // The other button's slot serves as the second colour of the checker.
      FloodFill(doc.work, x, y, ButtonSlot(false), ButtonSlot(true), settings_.checkerFill, settings_.diagonalFill,
                &d);
      break;
    case kToolHotSpot: break;
    case kToolSelection:
      if (selection_.Contains(x, y)) {
        moving_ = true;
        if (!selection_.Floating()) {
          doc.SaveUndo();
          // Control keeps the area in place, so the drag moves a copy; on pixels already floating
          // it stamps them down instead.
          selection_.Lift(doc.work, control, SlotOf(colours_.right), settings_.keepTransparent);
        } else if (control) {
          selection_.Stamp(doc.work);
        }
        d.Add(selection_.Left(), selection_.Top(), selection_.Left() + selection_.Width(),
              selection_.Top() + selection_.Height());
        break;
      }
      [[fallthrough]];
    default:
      // Pixels still floating are committed before the undo copy is taken, so the copy contains
      // them.
      d.Add(DropSelection(doc));
      doc.SaveUndo();
      startX_ = endX_ = x;
      startY_ = endY_ = y;
      ShowBand(x, y, shift);
      d.Add(BandDamage(band_));
      break;
  }
  return d;
}

Damage ToolEngine::Move(ImageDocument& doc, int x, int y, bool shift) {
  Damage d;
  if (button_ == 0) return d;
  if (tool_ == kToolPen) {
    // Joining the last point to the new one closes the gaps a fast mouse leaves.
    PenLine(doc.work, lastX_, lastY_, x, y, penWidth_, ButtonSlot(false), settings_.rasterPalette, &d);
  } else if (moving_) {
    // The offset is counted from the previous event, which is why lastX_ and lastY_ are updated on
    // every move.
    d = selection_.MoveBy(doc.work, x - lastX_, y - lastY_, settings_.keepTransparent);
  } else if (band_.shown && (x != endX_ || y != endY_)) {
    d = BandDamage(band_);
    ShowBand(x, y, shift);
    d.Add(BandDamage(band_));
  }
  lastX_ = x;
  lastY_ = y;
  return d;
}

Damage ToolEngine::Constrain(bool shift) {
  Damage d;
  if (button_ == 0 || !IsShapeTool(tool_) || !band_.shown) return d;
  d = BandDamage(band_);
  // Pressing or releasing Shift redraws the band from the stored free end, without a mouse move.
  ShowBand(endX_, endY_, shift);
  d.Add(BandDamage(band_));
  return d;
}

Damage ToolEngine::Release(ImageDocument& doc, bool shift) {
  Damage d;
  if (button_ == 0) return d;
  WorkingPhase& work = doc.work;
  if (tool_ == kToolSelection && !moving_ && band_.shown) {
    d = BandDamage(band_);
    band_.shown = false;
    selection_.Select(work, startX_, startY_, endX_, endY_);
    hooks_->ShowShapeSize(selection_.Width(), selection_.Height());
    hooks_->SetSelectionCommands(!selection_.Empty());
  } else if (tool_ == kToolHotSpot) {
    // Press only arms the hot spot; it is placed where the button is released.
    doc.SaveUndo();
    EndHotSpot(doc, true, lastX_, lastY_);
  } else if (IsShapeTool(tool_) && band_.shown) {
    d = BandDamage(band_);
    band_.shown = false;
    int x1 = endX_, y1 = endY_;
    // The constraint is applied afresh to the free end, with Shift as it stands at release.
    if (shift) ConstrainEnd(startX_, startY_, &x1, &y1);
    // A click without a drag draws no figure.
    if (x1 != startX_ || y1 != startY_) {
      const DrawSlot outline = ButtonSlot(false), fill = ButtonSlot(true);
      const int l = std::min(startX_, x1), t = std::min(startY_, y1);
      const int r = std::max(startX_, x1), b = std::max(startY_, y1);
      if (tool_ == kToolLine)
        PenLine(work, startX_, startY_, x1, y1, penWidth_, outline, settings_.rasterPalette, &d);
      else if (tool_ <= kToolFilledRectangle)
        DrawRectangleShape(work, l, t, r, b, penWidth_, outline, fill, IsFilledTool(tool_), &d);
      else
        DrawEllipseShape(work, l, t, r, b, penWidth_, outline, fill, IsFilledTool(tool_), &d);
      work.phaseModified = true;
    }
    hooks_->ShowShapeSize(0, 0);
  }
  button_ = 0;
  moving_ = false;
  return d;
}

void ToolEngine::EndHotSpot(ImageDocument& doc, bool place, int x, int y) {
  // Without `place` the hot spot stays and only the tool returns to the pen.
  if (place) {
    doc.work.hotX = x;
    doc.work.hotY = y;
    doc.work.phaseModified = true;
    doc.ShowHotSpotText();
  }
  button_ = 0;
  tool_ = kToolPen;
  hooks_->ToolChanged(tool_);
}

}  // namespace tav::paint
