#pragma once
// What the data primitives need of the image operations: the `image` primitive, which
// joins images and builds and changes pictures. The turtle graphics installs its
// service. Until then a stand-in joins its inputs as `word` does when every input is an
// image or there are fewer than two, and otherwise drops the inputs and fails with
// error 261, the error of pictures that cannot be made.
//
// Contract: `imageCommand` takes its n inputs from the operand stack (the last on top),
// removes them, and answers the result or null with the error state set.

namespace tav {

class Value;

struct ImageService {
  Value (*imageCommand)(int inputs);
};

// Null puts the stand-in back.
void InstallImageService(const ImageService* service);

Value ImageCommand(int inputs);

}  // namespace tav
