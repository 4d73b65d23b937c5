#include "graphics/chooser_turtle_facts.h"

#include "core/services/chooser_services.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/turtle_list.h"

namespace tav {
namespace {

uint32_t Background() { return BackgroundColour; }

bool ReadRgbList(Value list, uint32_t* rgb) {
  ColorRef colour = 0;
  const bool ok = ParseRgbList(list, &colour);
  *rgb = colour & 0x00FFFFFF;
  return ok;
}

void ShapeAndPhase(Value* shape, int* phase) { CurrentShapeAndPhase(*shape, *phase); }

const ChooserTurtleFacts kFacts = {CurrentHeading,    CurrentPenColour,  CurrentFillColour, CurrentShapeColour,
                                   Background,        CurrentPenPattern, CurrentFillPattern, CurrentPenWidth,
                                   ReadRgbList,       ShapeAndPhase};

}  // namespace

void InstallTurtleFactsForChoosers() { InstallChooserTurtleFacts(&kFacts); }

}  // namespace tav
