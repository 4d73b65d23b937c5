#pragma once
// Making, listing, ordering, describing and erasing turtles, the primitives the turtle
// group's dispatcher hands on: `maketurtle` makes a turtle (or brings an existing one to
// the top of the drawing order) and sets it up from a property list in one instruction,
// `allturtles` and `who` list the turtles and the told ones, `turtlestate` describes the
// first told turtle, `reorder` changes the drawing order, and `eraseturtle` takes turtles
// away (graphics/turtle_list.h).
//
// The drawing order is the order of `TurtleList` (graphics/turtle_list.h): the first turtle
// is drawn first, at the bottom. Every change of that order drops the active chain.
//
// `maketurtle` reads its property list item by item and stops at the first bad one: the
// turtle then stays made (or moved to the top) with the properties read so far, and its
// redraw batch is abandoned without a flush, so the next batch repairs the screen.
// `reorder` takes a name or a list of names with at most one group (a list): the words
// before the group go directly below the group's lowest turtle, the words after it
// directly above its highest, in the order given, and the group keeps its own order.
// Without a group the words go to the bottom; with the empty group ([]) the words after
// it go to the top. Every name is checked first: nothing moves when one is wrong.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Runs the primitive when `code` is one of this group and answers true, with its output
// (or null) in `*result`; false leaves everything as it was.
bool RunTurtleMakingPrimitive(uint16_t code, int inputCount, Value* result);

// Serves the turtle-making chooser (core/services/turtle_chooser_services.h): the facts
// of the turtle at a point of the drawing area, and making a turtle from them.
void InstallTurtleChooserTurtles();

}  // namespace tav
