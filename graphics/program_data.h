#pragma once
// The data resources built into the program, found by name without regard to case as
// resources always were. There is one: "TURTLE", the default turtle shape, the bytes of an
// image file (.lgw) made at build time from the hand-drawn phases of
// resources/turtle_shape.txt (tools/turtle_shape_generator.cpp).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tav {

namespace resource_data {
extern const uint8_t kTurtleShape[];
extern const size_t kTurtleShapeSize;
}  // namespace resource_data

// The bytes of the named resource; empty for a name the program does not hold.
std::span<const uint8_t> FindProgramData(std::string_view name);

}  // namespace tav
