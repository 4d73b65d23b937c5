#pragma once
// Turtle text, the primitives the turtle group's dispatcher hands on: `ttext` writes its
// inputs onto the drawing area at each told turtle's position, turned with its heading,
// in the turtle's font and pen colour; `setttext` chooses the font and its style;
// `textsize` measures a text in the first told turtle's font.
//
// The text goes onto the paper and the window like a pen line (graphics/paper.h) and
// stays there when the turtle moves on; the turtles are placed again afterwards, so they
// come back on top of it. With heading 0 the text runs from left to right, with heading
// 90 downwards.
//
// Every turtle carries its font (turtle record: face, character set, size in points,
// weight, italic, style bits opaque and baseline). An empty face is the program's default
// font; a face is stored only when the font system has it for the character set, the
// option "ttcharset" giving the set to ask for. `setttext` with nobody told sets the font
// of `DefaultTurtle`, which turtles made later start with.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// A turtle's font as the record keeps it.
struct TurtleFont {
  ByteString face;  // at most 32 characters; empty: the default font
  uint8_t charSet = 0;
  int16_t size = 0;  // points
  int16_t weight = 0;
  bool italic = false;
  bool opaque = false;
  bool baseline = false;
};
TurtleFont GetTurtleFont(Value turtle);
// The font of the first told turtle; the default (an empty face) when nobody is told.
TurtleFont CurrentTextFont();

// Runs the primitive when `code` is one of this group and answers true, with its output
// (or null) in `*result`; false leaves everything as it was.
bool RunTurtleTextPrimitive(uint16_t code, int inputCount, Value* result);

}  // namespace tav
