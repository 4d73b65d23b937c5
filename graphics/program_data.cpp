/*
 * Looks up built-in data by name and hands out a view of the static bytes, without copying them.
 */
#include "graphics/program_data.h"

#include <cctype>

namespace tav {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::span<const uint8_t> FindProgramData(std::string_view name) {
  if (SameName(name, "TURTLE")) return {resource_data::kTurtleShape, resource_data::kTurtleShapeSize};
  return {};
}

}  // namespace tav
