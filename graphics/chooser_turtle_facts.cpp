/*
 * Hands the choosers one fixed table of functions that read the turtle state when called, so no
 * state is copied at installation. The small adapters reshape results whose form differs from what
 * the table takes.
 */
#include "graphics/chooser_turtle_facts.h"

#include "core/services/chooser_services.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_text.h"

namespace tav {
namespace {

uint32_t Background() { return DrawingSettings.BackgroundColour; }

// The colour is written even when parsing fails, so only the return value tells whether it counts.
bool ReadRgbList(Value list, uint32_t* rgb) {
  ColorRef colour = 0;
  const bool ok = ParseRgbList(list, &colour);
  *rgb = colour & 0x00FFFFFF;
  return ok;
}

void ShapeAndPhase(Value* shape, int* phase) { CurrentShapeAndPhase(*shape, *phase); }

TurtleTextFont TextFont() {
  const TurtleFont font = CurrentTextFont();
  TurtleTextFont out;
  out.face = font.face;
  out.charSet = font.charSet;
  out.size = font.size;
  out.weight = font.weight;
  out.italic = font.italic;
  out.option1 = font.opaque;
  out.option2 = font.baseline;
  return out;
}

// Filled by position, so the order must follow the fields of ChooserTurtleFacts.
const ChooserTurtleFacts kFacts = {CurrentHeading,    CurrentPenColour,  CurrentFillColour, CurrentShapeColour,
                                   Background,        CurrentPenPattern, CurrentFillPattern, CurrentPenWidth,
                                   ReadRgbList,       ShapeAndPhase,     TextFont};

}  // namespace

void InstallTurtleFactsForChoosers() { InstallChooserTurtleFacts(&kFacts); }

}  // namespace tav
