#pragma once
// The pen, colour and fill primitives, which the turtle group's dispatcher hands on: what a
// turtle draws with (pen state, pen colour, width and line pattern, fill colour, pattern
// and mode), the areas it draws (`fill`, `polygon`, `polygonline`, `dot`), and the
// background of the paper and of the main window.
//
// Colours at the Logo level are a basic colour 0..15 or a list [red green blue] of 0..255.
// A turtle keeps a colour as a byte (0..15, or 255 for the RGB held beside it); the
// background as a colour value (0x01000000 + n for basic colour n, else the RGB).
//
// Every setter acts on all told turtles and does nothing when nobody is told; every
// reporter reports the first told turtle and fails with error 32 when nobody is. An input
// error leaves every turtle as it was.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/raster/raster_colour.h"

namespace tav {

// The pen-state bytes by the codes of the four pen primitives, and back.
int PenStateOfCode(uint16_t code);  // -1 for any other code
uint16_t CodeOfPenState(uint8_t pen);

// A colour input: a list is red, green and blue (index 255 and the RGB); anything else
// must be a whole number 0..15, a basic colour (whose RGB is given with it). False with
// the error set.
struct ColourInput {
  uint8_t index = 0;
  ColorRef rgb = 0;
};
bool GetColourInput(Value v, ColourInput* colour);
// The number of a basic colour, or [red green blue] for index 255. Allocates.
Value ColourOutput(uint8_t index, ColorRef rgb);

// Runs the primitive when `code` is one of this group and answers true, with its output
// (or null) in `*result`; false leaves everything as it was.
bool RunPenPrimitive(uint16_t code, int inputCount, Value* result);

}  // namespace tav
