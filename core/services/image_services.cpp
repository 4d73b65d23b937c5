#include "core/services/image_services.h"

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/heap/value.h"

namespace tav {
namespace {

// The scan stops at the first operand that is not an image. An image and a number are dropped and
// end in the error, while a lone number still goes to JoinWords because the count is below 2.
Value JoinOnly(int inputs) {
  bool allImages = true;
  for (int i = 0; i < inputs && allImages; ++i) allImages = IsImage(PickOperand(i));
  if (allImages || inputs < 2) return JoinWords(inputs);
  DropOperands(inputs);
  SetError(kErrorCannotCopyImageOrPlay);
  return Value();
}

void NoSettings() {}

const ImageService kStandIn = {JoinOnly, NoSettings};
const ImageService* gService = &kStandIn;

}  // namespace

void InstallImageService(const ImageService* service) { gService = service ? service : &kStandIn; }

Value ImageCommand(int inputs) { return gService->imageCommand(inputs); }

void ResetImageCommandOptions() { gService->resetOptions(); }

}  // namespace tav
