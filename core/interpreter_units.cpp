#include "core/interpreter_units.h"

#include "core/eval/debug_run.h"
#include "core/eval/primitive_handlers.h"
#include "core/names/click_input.h"
#include "core/primitives/data_primitives.h"
#include "core/primitives/file_primitives.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/primitives/text_io_primitives.h"
#include "core/primitives/workspace_primitives.h"
#include "core/services/turtle_graphics_unit.h"

namespace tav {

void InstallPrimitiveGroups() {
  InstallDataPrimitives();
  InstallTextIoPrimitives();
  InstallWorkspacePrimitives();
  InstallFilePrimitives();
  InstallTurtlePrimitiveGroup();
}

bool StartTextUnits() {
  InitTextIo();
  InitCodeAreas();
  ResetLogoOptions();
  if (!MakeTextBuffers()) return false;
  // Turtle graphics and the first turtle come right after the greeting.
  StartTurtleGraphics();
  // The debugger's run record: its references are roots for as long as the program runs.
  InitDebuggerUnit();
  return true;
}

}  // namespace tav
