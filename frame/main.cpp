/*
 * Installs the turtle graphics first, then runs the program.
 */
#include "frame/program_main.h"
#include "graphics/turtle_graphics.h"

int main(int argc, char** argv) {
  tav::InstallTurtleGraphics();
  return tav::RunProgram(argc, argv);
}
