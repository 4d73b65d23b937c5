#pragma once
// The turtle graphics as the interpreter's start-up and reset see them. The graphics sit
// above the interpreter, so they hand in their routines here before the program starts,
// and the interpreter runs them where its start-up wants them: the dispatcher of the
// turtle group with the other groups, the first turtle and its paper after the greeting;
// the drawing as at the start again when the whole system is reset. Without graphics
// (the interpreter's own tests) they do nothing.

namespace tav {

struct TurtleGraphicsUnit {
  // Installs the dispatcher of the turtle primitives.
  void (*installPrimitives)();
  // Turtle graphics once the heap and the names exist: the empty image, the default
  // shape, the first turtle.
  void (*start)();
  // Removes every turtle; the main window does it as it goes.
  void (*eraseAll)();
  // The reset of the whole system: the default turtle's shape loaded again, then one
  // new first turtle on a fresh drawing of the default size.
  void (*reset)();
};

void InstallTurtleGraphicsUnit(const TurtleGraphicsUnit* unit);

void InstallTurtlePrimitiveGroup();
void StartTurtleGraphics();
void EraseEveryTurtle();
void ResetTurtleGraphics();

}  // namespace tav
