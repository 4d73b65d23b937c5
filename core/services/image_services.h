#pragma once
// What the data primitives need of the image operations: the `image` primitive, which
// joins images and builds and changes pictures, and the reset of its settings (which the
// reset of the system asks for through the environment's default). The turtle graphics
// installs its service. Until then a stand-in joins its inputs as `word` does when every
// input is an image or there are fewer than two, and otherwise drops the inputs and
// fails with error 261, the error of pictures that cannot be made; it keeps no settings.
//
// Contract: `imageCommand` takes its n inputs from the operand stack (the last on top),
// removes them, and answers the result or null with the error state set.

namespace tav {

class Value;

struct ImageService {
  Value (*imageCommand)(int inputs);
  void (*resetOptions)();
};

// Null puts the stand-in back.
void InstallImageService(const ImageService* service);

Value ImageCommand(int inputs);
void ResetImageCommandOptions();

}  // namespace tav
