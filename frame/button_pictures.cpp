/*
 * Brings button pictures from their sources into a form whose phases can be copied straight onto a
 * button, and converts between such pictures and plain bitmaps. MakeButtonPicture first gets an
 * image from a variable, a file or the caller, then flattens its first two phases over grey.
 * CopyPictureFaces hands the phases out as bitmaps, and PictureOfFaces wraps bitmaps up as a
 * picture again. MakeButtonPicture reports failure through the error state, while the functions
 * that return a picture give a null value.
 */
#include "frame/button_pictures.h"

#include <algorithm>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/texts/program_fonts.h"
#include "frame/picture_service.h"
#include "platform/font_table.h"
#include "platform/raster/raster_device.h"
#include "platform/raster/raster_rop.h"

namespace tav {
namespace {

constexpr ColorRef kFaceGrey = 0x00C0C0C0;

// The top-left `width` x `height` of a phase's colour bitmap, as a bitmap of its own.
std::unique_ptr<Bitmap> CopyColour(const Bitmap& colour, int width, int height) {
  // The phase's stated size need not match its bitmap, so it is held between 1 and the bitmap's
  // own size: a width of 40 over a bitmap 32 wide copies 32.
  width = std::clamp(width, 1, colour.width());
  height = std::clamp(height, 1, colour.height());
  std::unique_ptr<Bitmap> copy = CreateCompatibleBitmapRetry(width, height);
  if (!copy) return nullptr;
  DeviceContext to(copy.get());
  DeviceContext from(const_cast<Bitmap*>(&colour));
  to.BitBlt(0, 0, width, height, from, 0, 0, kSrcCopy);
  return copy;
}

// A phase without a mask: the masked part grey, the picture ORed over it (the picture is
// black there, by the phases' rule).
Value OpaquePhase(Value phase) {
  const PhaseFields f = ReadPhaseFields(phase);
  Bitmap* colour = PhaseColourBitmap(phase);
  Bitmap* mask = PhaseMaskBitmap(phase);
  if (mask == nullptr) return phase;
  if (colour == nullptr || f.width <= 0 || f.height <= 0) return Value();
  std::unique_ptr<Bitmap> face = CreateCompatibleBitmapRetry(f.width, f.height);
  if (!face) return Value();
  {
    // The block ends the device contexts before the bitmap they draw on is moved into the phase.
    DeviceContext dc(face.get());
    DeviceContext maskDC(mask);
    DeviceContext colourDC(colour);
    // The mask is blitted as two colours: its 0 bits take the text colour, black, and its 1 bits
    // the background colour, grey. The OR then leaves the picture's own colour over black, and
    // grey where the picture is black.
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.SetBkColor(kFaceGrey);
    dc.BitBlt(0, 0, f.width, f.height, maskDC, 0, 0, kSrcCopy);
    dc.BitBlt(0, 0, f.width, f.height, colourDC, 0, 0, kSrcPaint);
  }
  return MakePhase(std::move(face), nullptr, 0, 0, f.width, f.height);
}

// The two phases of a picture from an image: the phases numbered `a` and `b` (1-based).
Value TwoPhases(Value image, int a, int b) {
  Root source(image);
  RootedList phases;
  phases.push_back(ImagePhase(source, a - 1));
  phases.push_back(ImagePhase(source, b - 1));
  return MakeImage(phases);
}

bool FromVariable(const ByteString& name, const std::set<int>& chosen, Value* picture) {
  const ByteString bare = name.substr(1);
  Value value = GlobalValue(bare);
  if (!value) {
    SetPrimitiveError(kErrorNoValue, kCodeSetButtons, MakeWord(bare));
    return false;
  }
  if (!IsImage(value)) {
    SetPrimitiveError(kErrorNeedsImage, kCodeSetButtons, MakeWord(bare));
    return false;
  }
  const int n = ImagePhaseCount(value);
  if (n == 0) {
    SetPrimitiveError(kErrorEmptyImage, kCodeSetButtons, MakeWord(bare));
    return false;
  }
  int first = 1, second = n > 1 ? 2 : 1;
  if (!chosen.empty()) {
    // The set is sorted, so the lowest number is the up face whatever order they were chosen in;
    // numbers past the end fall back to the last phase. In an image of 4 phases, {3, 7} gives 3
    // and 4, and {2} gives 2 for both faces.
    first = std::min(*chosen.begin(), n);
    second = chosen.size() > 1 ? std::min(*std::next(chosen.begin()), n) : first;
  }
  *picture = TwoPhases(value, first, second);
  return true;
}

bool FromFile(const ByteString& name, const std::set<int>& chosen, Value* picture) {
  if (chosen.empty()) {
    *picture = Pictures().readImageFile(name, 0, 2);
    return *picture && ErrorState.ErrorCode == 0;
  }
  // The file reader counts phases from 0, so phase 5 is asked for as 4. Two chosen phases are read
  // one at a time since they need not be neighbours, and the first stays rooted during the second
  // read.
  Root first(Pictures().readImageFile(name, *chosen.begin() - 1, 1));
  if (!first.get() || ErrorState.ErrorCode != 0) return false;
  if (chosen.size() == 1) {
    *picture = first.get();
    return true;
  }
  Root second(Pictures().readImageFile(name, *std::next(chosen.begin()) - 1, 1));
  if (!second.get() || ErrorState.ErrorCode != 0) return false;
  RootedList phases;
  CollectPhases(first, 0, ImagePhaseCount(first), phases);
  CollectPhases(second, 0, ImagePhaseCount(second), phases);
  *picture = MakeImage(phases);
  return true;
}

}  // namespace

bool MakeButtonPicture(const ByteString& source, const std::set<int>& phases, Value* picture) {
  // FromFile judges success by the error code too, so an error left from earlier would make a good
  // read look failed. `*picture` is written only at the very end and keeps its old value on
  // failure.
  ClearError();
  Root image(*picture);
  if (!source.empty()) {
    Value read;
    bool ok = source[0] == ':' ? FromVariable(source, phases, &read) : FromFile(source, phases, &read);
    if (!ok) return false;
    image = read;
  }
  const int n = ImagePhaseCount(image);
  if (n == 0) {
    SetPrimitiveError(kErrorEmptyImage, kCodeSetButtons, image.get() ? image.get() : EmptyImage());
    return false;
  }
  Root up(OpaquePhase(ImagePhase(image, 0)));
  // An image of one phase uses the same flattened phase for both faces, so the result still has
  // two.
  Root down(n > 1 ? OpaquePhase(ImagePhase(image, 1)) : up.get());
  if (!up.get() || !down.get()) {
    SetError(kErrorNoMemoryForPicture);
    return false;
  }
  RootedList both;
  both.push_back(up);
  both.push_back(down);
  *picture = MakeImage(both);
  return true;
}

Value MakeRaisedAndPressedPicture(Value picture) {
  if (ImagePhaseCount(picture) == 0) return Value();
  Value phase = ImagePhase(picture, 0);
  const PhaseFields f = ReadPhaseFields(phase);
  Bitmap* colour = PhaseColourBitmap(phase);
  if (colour == nullptr || f.width <= 0 || f.height <= 0) return Value();
  std::unique_ptr<Bitmap> raised, pressed;
  Pictures().makeButtonFaces(*colour, f.width, f.height, &raised, &pressed);
  if (!raised || !pressed) return Value();
  return PictureOfFaces(*raised, pressed.get());
}

void CopyPictureFaces(Value picture, std::unique_ptr<Bitmap>* face, std::unique_ptr<Bitmap>* pressed) {
  // Both are emptied first so that no earlier face survives when the picture has fewer phases or a
  // phase has no colour bitmap.
  face->reset();
  pressed->reset();
  const int n = ImagePhaseCount(picture);
  for (int i = 0; i < std::min(n, 2); ++i) {
    Value phase = ImagePhase(picture, i);
    const PhaseFields f = ReadPhaseFields(phase);
    Bitmap* colour = PhaseColourBitmap(phase);
    if (colour == nullptr) continue;
    (i == 0 ? *face : *pressed) = CopyColour(*colour, f.width, f.height);
  }
}

Value PictureOfFaces(const Bitmap& face, const Bitmap* pressed) {
  RootedList phases;
  std::unique_ptr<Bitmap> up = face.Clone();
  if (!up) return Value();
  // The size is read here because `up` is null once it has been moved into the phase.
  const int w = up->width(), h = up->height();
  Value first = MakePhase(std::move(up), nullptr, 0, 0, w, h);
  if (!first) return Value();
  phases.push_back(first);
  if (pressed != nullptr) {
    std::unique_ptr<Bitmap> down = pressed->Clone();
    if (!down) return Value();
    const int dw = down->width(), dh = down->height();
    Value second = MakePhase(std::move(down), nullptr, 0, 0, dw, dh);
    if (!second) return Value();
    phases.push_back(second);
  }
  return MakeImage(phases);
}

QFont ButtonCaptionFont() {
  const FontObject* font = FontOfHandle(SystemFontHandle());
  return font != nullptr ? font->raster().Realize(1.0) : QFont();
}

}  // namespace tav
