/*
 * Keeps a single graphics window maker, null until one is installed; a later installation replaces
 * it.
 */
#include "frame/graphics_area_service.h"

namespace tav {
namespace {
GraphicsAreaMaker gMaker = nullptr;
}

void InstallGraphicsAreaMaker(GraphicsAreaMaker maker) { gMaker = maker; }
GraphicsAreaMaker TheGraphicsAreaMaker() { return gMaker; }

}  // namespace tav
