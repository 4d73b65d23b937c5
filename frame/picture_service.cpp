#include "frame/picture_service.h"

#include "core/codes/error_numbers.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"

namespace tav {
namespace {

std::unique_ptr<Bitmap> NoBitmap(const ByteString&) { return nullptr; }

Value NoImageFile(const ByteString& name, int, int) {
  SetError(kErrorCannotOpenFile, MakeWord(name));
  return Value();
}

void NoFaces(const Bitmap&, int, int, std::unique_ptr<Bitmap>* raised, std::unique_ptr<Bitmap>* pressed) {
  raised->reset();
  pressed->reset();
}

ByteString NoShapeName(const ByteString&) { return ByteString(); }

bool NoCursor(Value, QCursor*) { return false; }

bool NoPlanes(Value, std::unique_ptr<Bitmap>*, std::unique_ptr<Bitmap>*) { return false; }

// The entries follow the field order of PictureService.
const PictureService kStandIn = {NoBitmap, NoImageFile, NoShapeName, NoFaces, NoCursor, NoPlanes};
// Never null, so Pictures() needs no test. Only the pointer is kept: an installed service must
// outlive its use.
const PictureService* gService = &kStandIn;

}  // namespace

void InstallPictureService(const PictureService* service) { gService = service != nullptr ? service : &kStandIn; }

const PictureService& Pictures() { return *gService; }

}  // namespace tav
