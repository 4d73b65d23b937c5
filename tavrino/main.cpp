#include "graphics/turtle_graphics.h"
#include "tavrino/program_main.h"

int main(int argc, char** argv) {
  tav::InstallTurtleGraphics();
  return tav::RunProgram(argc, argv);
}
