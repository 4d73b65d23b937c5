/*
 * Installs the turtle graphics and workspace windows before handing over to RunProgram.
 */
#include "graphics/turtle_graphics.h"
#include "tavrino/program_main.h"
#include "workspace/workspace_unit.h"

int main(int argc, char** argv) {
  tav::InstallTurtleGraphics();
  tav::InstallWorkspaceWindows();
  return tav::RunProgram(argc, argv);
}
