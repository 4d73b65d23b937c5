#pragma once
// The turtle graphics as the interpreter's start-up sees it. The graphics sit above the
// interpreter, so they hand in their start-up routines here before the program starts,
// and the interpreter runs them where its start-up wants them: the dispatcher of the
// turtle group with the other groups, the first turtle and its paper after the greeting.
// Without graphics (the interpreter's own tests) both do nothing.

namespace tav {

struct TurtleGraphicsUnit {
  // Installs the dispatcher of the turtle primitives.
  void (*installPrimitives)();
  // Turtle graphics once the heap and the names exist: the empty image, the default
  // shape, the first turtle.
  void (*start)();
  // Removes every turtle; the main window does it as it goes.
  void (*eraseAll)();
};

void InstallTurtleGraphicsUnit(const TurtleGraphicsUnit* unit);

void InstallTurtlePrimitiveGroup();
void StartTurtleGraphics();
void EraseEveryTurtle();

}  // namespace tav
