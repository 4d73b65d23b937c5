#include "core/interpreter_units.h"

#include "core/click_input.h"
#include "core/data_primitives.h"
#include "core/definition_primitives.h"
#include "core/logo_options.h"
#include "core/primitive_handlers.h"
#include "core/text_io.h"
#include "core/text_io_primitives.h"
#include "core/turtle_graphics_unit.h"
#include "core/workspace_primitives.h"

namespace tav {
namespace {

// The file and system group: the definition primitives so far.
Value DispatchFileGroup(uint16_t code, int inputs) {
  if (IsDefinitionPrimitive(code)) return DispatchDefinitionPrimitive(code, inputs);
  return UnknownPrimitive(code, inputs);
}

}  // namespace

void InstallPrimitiveGroups() {
  InstallDataPrimitives();
  InstallTextIoPrimitives();
  InstallWorkspacePrimitives();
  InstallGroupDispatcher(PrimitiveGroup::File, DispatchFileGroup);
  InstallTurtlePrimitiveGroup();
}

bool StartTextUnits() {
  InitTextIo();
  InitCodeAreas();
  ResetLogoOptions();
  if (!MakeTextBuffers()) return false;
  // Turtle graphics and the first turtle come right after the greeting.
  StartTurtleGraphics();
  return true;
}

}  // namespace tav
