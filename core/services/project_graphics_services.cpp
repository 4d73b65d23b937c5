/*
 * Gives project files a table of drawing-area, picture and turtle functions that can be called
 * without checking for null entries. Until another table is installed, reads give empty results
 * and changes are refused or ignored.
 */
#include "core/services/project_graphics_services.h"

namespace tav {
namespace {

// The defaults of the struct apply: 0 x 0, centred, no scroll bars.
ProjectAreaSize NoArea() { return {}; }
// Answers 0 even for 0 x 0, the size that NoArea reports.
int CannotResize(const ProjectAreaSize&) { return 0; }
// Basic colour 15 in the 0x010000nn form, not an RGB value.
uint32_t WhiteBackground() { return 0x0100000F; }
void KeepBackground(uint32_t) {}
const Bitmap* NoPaper() { return nullptr; }
// The picture is passed by value, so it is destroyed even though the answer is false; the caller
// cannot use it again.
bool CannotTakePaper(std::unique_ptr<Bitmap>) { return false; }
uint64_t CannotWriteBmp(BinaryFile&, const Bitmap&, int) { return 0; }
std::unique_ptr<Bitmap> CannotReadBmp(BinaryFile&) { return nullptr; }
std::unique_ptr<Bitmap> NoMask(std::unique_ptr<Bitmap>) { return nullptr; }
bool CannotWriteIcon(BinaryFile&, const Bitmap&, const Bitmap*) { return false; }
void DropTurtle(Value) {}
Value NoTurtle(const ByteString&) { return Value(); }
Value NoBoxImage(Value, Value) { return Value(); }
void NoTints(Value) {}
void NoLayout() {}
Value NoTurtles() { return Value(); }

// The entries match the struct by position. DropTurtle and NoTints have the same signature, so the
// compiler would not notice if they changed places. NoTurtles fills the last three: first turtle,
// default shape and new turtle.
const ProjectGraphicsService kStandIn = {
    NoArea,        CannotResize, WhiteBackground, KeepBackground, NoPaper,    CannotTakePaper, CannotWriteBmp,
    CannotReadBmp, NoMask,       CannotWriteIcon, DropTurtle,     NoTurtle,   NoBoxImage,      NoTints,
    NoLayout,      NoTurtles,    NoTurtles,       NoTurtles};
const ProjectGraphicsService* gService = &kStandIn;

}  // namespace

void InstallProjectGraphicsService(const ProjectGraphicsService* service) {
  gService = service ? service : &kStandIn;
}
const ProjectGraphicsService& ProjectGraphics() { return *gService; }

}  // namespace tav
