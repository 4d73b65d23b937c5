/*
 * Builds image words out of references to phases. Parts of images pass through a rooted list
 * before the new node is made, so the phases stay reachable while it is allocated.
 */
#include "core/data/image_words.h"

#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"

namespace tav {

namespace {
Value gEmptyImage;  // a permanent root once made
}

void InitEmptyImage() {
  gEmptyImage = NewWordNode(kWordImage, 0);
  PushRoot(&gEmptyImage);
}

Value EmptyImageNode() { return gEmptyImage; }

Value EmptyImage() { return gEmptyImage ? gEmptyImage : NewWordNode(kWordImage, 0); }

// The index is not checked; callers keep it below the phase count.
Value ImagePhase(Value image, int index) { return GetRef(image, word_node::kData + 4 * index); }

void CollectPhases(Value image, int start, int count, RootedList& phases) {
  for (int i = 0; i < count; ++i) phases.push_back(ImagePhase(image, start + i));
}

Value MakeImage(const RootedList& phases) {
  if (phases.empty()) return EmptyImage();
  size_t n = phases.size();
  // Three phases give subtype 8 and 12 bytes; 250 phases give 255, the largest subtype a byte can
  // hold.
  Value image = NewWordNode(static_cast<uint8_t>(kWordImage + n), static_cast<uint16_t>(4 * n));
  for (size_t i = 0; i < n; ++i) SetRef(image, word_node::kData + 4 * static_cast<unsigned>(i), phases[i]);
  return image;
}

Value SubImage(Value image, int start, int count) {
  RootedList phases;
  CollectPhases(image, start, count, phases);
  return MakeImage(phases);
}

}  // namespace tav
