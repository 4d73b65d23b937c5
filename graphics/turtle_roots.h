#pragma once
// The turtles' roots: the first turtle of the turtle list and the template every new
// turtle copies.
//
// Both are the heap's roots of their own (core/heap/roots.h): turtle records are written
// whole, by the program, by project files and by extension libraries, so the collector
// forwards every turtle of the list and the template's shape at every collection instead
// of following notes, in the place that decides where the surviving turtles lie. The
// turtle graphics registers them with the heap when it installs itself, before the heap
// is set up; from then on every set-up of the heap registers both variables, the list
// first, and makes the template as its last step, and every release empties both. The
// turtle list's units (turtle_list, turtle_making) change them.

#include "core/heap/value.h"

namespace tav {

struct TurtleRoots {
  Value turtleList;     // `TurtleList`
  Value defaultTurtle;  // `DefaultTurtle`
};
extern TurtleRoots gTurtleRoots;

// Registers both with the heap (before its set-up: the heap set up next has the template);
// UnregisterTurtleRoots takes them out again (after its release), as for the tests of a
// program without turtles.
void RegisterTurtleRoots();
void UnregisterTurtleRoots();

// A new turtle record, a copy of the template, in no list yet. Allocates.
Value CloneDefaultTurtle();

}  // namespace tav
