/*
 * ShapeImageFor picks a reader by the first character of the shape text, and the reader gathers
 * the wanted phases. The set numbers phases from 1, while the image and file calls take a start
 * counted from 0. Failures come back as a null value or a set error code, and both end as the
 * empty image.
 */
#include "media/shape_sources.h"

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/primitives/folders.h"
#include "frame/picture_service.h"
#include "media/phase_set_text.h"

namespace tav {
namespace {

constexpr int kMaxShapePhases = 250;

// The runs of consecutive phases of the set, 1-based first phase and length.
template <class Fn>
void ForEachRun(const PhaseSet& phases, Fn fn) {
  for (int k = 1; k <= kLastPhase; ++k) {
    if (!phases.test(k)) continue;
    int n = 1;
    while (k + n <= kLastPhase && phases.test(k + n)) ++n;
    fn(k, n);
    // Phases 2, 3 and 5 give fn(2, 2) and fn(5, 1); the loop's own step then skips phase 4,
    // already found unset.
    k += n;
  }
}

Value ChosenPhasesOfVariable(const ByteString& name, const PhaseSet& phases) {
  Root image(GlobalValue(name));
  if (!image.get() || !IsImage(image)) return Value();
  if (phases.none()) return image;
  const int count = ImagePhaseCount(image);
  RootedList kept;
  bool missing = false;
  ForEachRun(phases, [&](int first, int n) {
    // One absent phase voids the whole choice: phases 4 and 5 of a four-phase image give 5 > 4.
    if (first + n - 1 > count) missing = true;
    else CollectPhases(image, first - 1, n, kept);
  });
  return missing ? Value() : MakeImage(kept);
}

Value ChosenPhasesOfFile(const ByteString& name, const PhaseSet& phases) {
  if (phases.none()) return Pictures().readImageFile(name, 0, kMaxShapePhases);
  RootedList kept;
  bool failed = false;
  ForEachRun(phases, [&](int first, int n) {
    // ForEachRun cannot be stopped early, so the runs after a failure are skipped here.
    if (failed) return;
    Root run(Pictures().readImageFile(name, first - 1, n));
    if (!run.get() || ErrorState.ErrorCode != 0 || ImagePhaseCount(run) < n) {
      failed = true;
      return;
    }
    CollectPhases(run, 0, n, kept);
  });
  return failed ? Value() : MakeImage(kept);
}

}  // namespace

Value ShapeImageFor(const ByteString& text, const PhaseSet& phases, Value image) {
  Root result;
  if (text.empty()) result = image;
  else if (text[0] == ':') result = ChosenPhasesOfVariable(text.substr(1), phases);
  else result = ChosenPhasesOfFile(text, phases);
  if (ErrorState.ErrorCode != 0) {
    ClearError();
    result = Value();
  }
  return result.get() ? result.get() : EmptyImage();
}

}  // namespace tav
