#pragma once
// The turtle-making chooser of the graphics window's popup menu: a dialog for the turtle
// under the point where the menu opened, or for a new turtle there, which makes or
// changes the turtle at once. Two sides meet here:
//   - the turtle graphics installs what the chooser needs of the turtles: the facts of
//     the turtle at an area point (or of a new one), and making it from the facts;
//   - the chooser installs itself, which the graphics window calls.
// Until the turtles are installed no turtle exists; until the chooser is, the command
// does nothing.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

struct TurtleFacts {
  ByteString name;  // at most 16 characters; empty for a new turtle
  long double x = 0, y = 0, heading = 0;  // turtle coordinates, degrees
  bool penDown = true;
  bool shown = true;
  bool told = true;
  bool phaseMode = false;
  bool exists = false;
  bool boxTurtle = false;
  // The image whose first phase the preview shows; null for none. Only valid until the
  // next allocation unless the caller keeps it as a root.
  Value shape;
  // The shape is the default turtle's (a chooser then edits the empty image).
  bool defaultShape = false;
};

struct TurtleChooserTurtles {
  // The turtle under the area pixel, or a new one with its position there.
  TurtleFacts (*turtleAt)(int x, int y);
  // Whether a turtle of the name exists.
  bool (*exists)(const ByteString& name);
  // Makes the turtle, or makes an existing one anew, from the facts, with the shape the
  // text names: empty keeps it, ":" and a name a variable's image, anything else an
  // image file (all its phases). The error state says whether it failed. Allocates.
  void (*makeTurtle)(const TurtleFacts& facts, const ByteString& shapeText);
  // The turtle of the name (found without regard to case), or a new one of that name at
  // 0, 0.
  TurtleFacts (*turtleNamed)(const ByteString& name);
};

// Null puts the stand-in back (no turtles).
void InstallTurtleChooserTurtles(const TurtleChooserTurtles* turtles);
TurtleFacts TurtleFactsAt(int x, int y);
TurtleFacts TurtleFactsNamed(const ByteString& name);
bool TurtleExists(const ByteString& name);
void MakeTurtleFromFacts(const TurtleFacts& facts, const ByteString& shapeText);

// The chooser: opens the dialog for the area point over the main window and applies
// what it gives. Null puts the stand-in back (nothing happens).
using TurtleChooser = void (*)(int x, int y);
void InstallTurtleChooser(TurtleChooser chooser);
void EditTurtleAtPoint(int x, int y);

}  // namespace tav
