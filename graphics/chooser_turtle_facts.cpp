#include "graphics/chooser_turtle_facts.h"

#include <cmath>

#include "core/services/chooser_services.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_tell.h"

namespace tav {
namespace {

long double CurrentHeading() {
  Value t = ActiveTurtles();
  if (!t) return 0;
  long double h = std::fmod(TurtleHeading(t), 360.0L);
  if (h < 0) h += 360;
  return h;
}

uint32_t ColourOf(unsigned colourField, unsigned rgbField) {
  Value t = ActiveTurtles();
  return t ? TurtleColourValue(t, colourField, rgbField) : kBasicColourValue;
}
uint32_t CurrentPenColour() { return ColourOf(turtle::kPenColour, turtle::kPenRgb); }
uint32_t CurrentFillColour() { return ColourOf(turtle::kFillColour, turtle::kFillRgb); }

uint32_t CurrentShapeColour() {
  Value t = ActiveTurtles();
  if (!t) return kBasicColourValue;
  const uint8_t flags = GetU8(t, turtle::kFlags);
  return kBasicColourValue + ((flags & kFlagTinted) ? static_cast<uint32_t>((flags >> 2) & 0x0F) : 0);
}

uint32_t Background() { return BackgroundColour; }

int CurrentPenPattern() {
  Value t = ActiveTurtles();
  return t ? GetU8(t, turtle::kPatterns) & 0x0F : 0;
}
int CurrentFillPattern() {
  Value t = ActiveTurtles();
  return t ? GetU8(t, turtle::kPatterns) >> 4 : 0;
}
int CurrentPenWidth() {
  Value t = ActiveTurtles();
  return t ? GetU16(t, turtle::kPenWidth) : 1;
}

bool ReadRgbList(Value list, uint32_t* rgb) {
  ColorRef colour = 0;
  const bool ok = ParseRgbList(list, &colour);
  *rgb = colour & 0x00FFFFFF;
  return ok;
}

const ChooserTurtleFacts kFacts = {CurrentHeading,    CurrentPenColour,   CurrentFillColour,
                                   CurrentShapeColour, Background,        CurrentPenPattern,
                                   CurrentFillPattern, CurrentPenWidth,   ReadRgbList};

}  // namespace

void InstallTurtleFactsForChoosers() { InstallChooserTurtleFacts(&kFacts); }

}  // namespace tav
