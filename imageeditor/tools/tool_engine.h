#pragma once
// The current tool and what a drag with it does: the mouse, turned into phase pixels by
// the zoomed view, presses, moves and releases here, and the engine draws into the phase
// being edited with the tools' pixel work (drawing_tools, floating_selection). It keeps
// the pen width, the rubber band of the shape tools and the selection.
//
// What shows of it outside the phase (the shape's size, whether the selection commands
// are offered, the colour slots after a pick, the tool going back to the pen) goes
// through ToolHooks, so the engine builds and tests without a window. Each step answers
// the phase pixels to repaint. The engine draws with the colour slots of the session's
// colours and by its settings, which it is made with.

#include "imageeditor/document/image_document.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/tools/drawing_tools.h"
#include "imageeditor/tools/floating_selection.h"

namespace tav::paint {

class ToolHooks {
 public:
  virtual ~ToolHooks() = default;
  virtual void ShowShapeSize(int width, int height) {}
  virtual void SetSelectionCommands(bool enabled) {}
  virtual void ShowColourSlots() {}
  virtual void ToolChanged(int tool) {}
  virtual void ShowPenWidth(int width) {}
};

// The rubber band now shown: a rectangle or ellipse from (x0, y0) to (x1, y1), corners
// inclusive, or a line between the two.
struct RubberBand {
  bool shown = false;
  int tool = kToolPen;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ToolEngine {
 public:
  ToolEngine(ColourModel& colours, const PaintSettings& settings) : colours_(colours), settings_(settings) {}
  ToolEngine(const ToolEngine&) = delete;
  ToolEngine& operator=(const ToolEngine&) = delete;

  void SetHooks(ToolHooks* hooks) { hooks_ = hooks ? hooks : &silent_; }

  int Tool() const { return tool_; }
  // Chooses a tool (a selection is committed first).
  void SetTool(ImageDocument& doc, int tool);
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width) {
    penWidth_ = width < 1 ? 1 : width > 5 ? 5 : width;
    hooks_->ShowPenWidth(penWidth_);
  }
  bool ButtonDown() const { return button_ != 0; }

  // A press of the left (or right) button on pixel (x, y); with Ctrl the pen and the fill
  // pick the colour instead, and the selection tool copies instead of moving.
  Damage Press(ImageDocument& doc, int x, int y, bool right, bool control, bool shift);
  Damage Move(ImageDocument& doc, int x, int y, bool shift);
  Damage Release(ImageDocument& doc, bool shift);
  // Shift went down or up while a shape is dragged.
  Damage Constrain(bool shift);
  // The hot-spot tool's Enter (place it) and Esc (leave it alone); both end the tool.
  void EndHotSpot(ImageDocument& doc, bool place, int x, int y);

  // Offers the selection commands (cut, copy, delete) or greys them.
  void SetSelectionCommands(bool enabled) { hooks_->SetSelectionCommands(enabled); }
  // The colour-slot bar shows the slots' colours again (another window chose one).
  void ShowColourSlots() { hooks_->ShowColourSlots(); }
  // Commits a floating selection and empties the selection.
  Damage DropSelection(ImageDocument& doc);
  FloatingSelection& Selection() { return selection_; }
  const FloatingSelection& Selection() const { return selection_; }
  const RubberBand& Band() const { return band_; }
  int LastX() const { return lastX_; }
  int LastY() const { return lastY_; }

  // What the views show: the phase, or the phase with the floating selection on it.
  const Bitmap* SourceColour(const WorkingPhase& phase) const { return selection_.SourceColour(phase); }
  const Bitmap* SourceMask(const WorkingPhase& phase) const { return selection_.SourceMask(phase); }

 private:
  void ShowBand(int x1, int y1, bool shift);
  DrawSlot ButtonSlot(bool other) const;

  ColourModel& colours_;
  const PaintSettings& settings_;
  ToolHooks silent_;
  ToolHooks* hooks_ = &silent_;
  int tool_ = kToolPen;
  int penWidth_ = 1;
  int button_ = 0;  // 0 none, 1 left, 2 right
  int lastX_ = 0, lastY_ = 0;
  int startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
  bool moving_ = false;
  RubberBand band_;
  FloatingSelection selection_;
};

}  // namespace tav::paint
