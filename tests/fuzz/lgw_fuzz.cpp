// Fuzz target of the image file reader. The input is taken as an image file (or the
// clipboard's block of one): its phase count is read, then its records, from the start
// and again after skipping the first. Every phase accepted must keep the format's limits
// and its picture must be at least as large as the record says. Refusals are fine; the
// sanitizers catch the rest.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  BmpReadOptions options;
  for (int i = 0; i < 16; ++i) options.defaultColours[i] = BasicColors[i];
  for (int skip : {0, 1}) {
    BinaryFile file{std::vector<uint8_t>(data, data + size)};
    LgwReader reader(file, options);
    uint16_t count = 0;
    if (!reader.ReadCount(&count) || !reader.Skip(skip)) continue;
    for (int i = skip; i < count; ++i) {
      LgwPhase phase;
      if (!reader.ReadPhase(&phase)) break;
      if (phase.width < 0 || phase.width > kMaxPhaseSide || phase.height < 0 || phase.height > kMaxPhaseSide) std::abort();
      if (!phase.colour || phase.width > phase.colour->width() || phase.height > phase.colour->height()) std::abort();
      if (phase.mask && !phase.mask->IsMono()) std::abort();
    }
  }
  return 0;
}
