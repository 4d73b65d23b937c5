#pragma once
// The choosers of images that the frame's windows ask the choosers' subsystem for: the
// image-file dialog, in which the user picks an image file (.lgw) or a workspace
// variable that holds an image, and perhaps some of its phases; and the move of a chosen
// or edited image into the buried variable "intern.shape", where a chooser's text can
// refer to it as ":intern.shape".
//
// The choosers' subsystem installs its service when the program starts. Until then (the
// frame's own tests) the dialog answers as if cancelled, and nothing is moved.

#include <bitset>
#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Bit k stands for phase k (1..250 are used); the empty set stands for every phase.
using PhaseSet = std::bitset<256>;

// The end codes of the image-file dialog: Do it (also OK), Insert, cancelled.
inline constexpr int kImageChosenDoIt = 107;
inline constexpr int kImageChosenInsert = 1;
inline constexpr int kImageChoiceCancelled = 2;

struct ImageFileRequest {
  // The primitive the image is chosen for: `loadimage` (186) offers files only.
  uint16_t primitive = 0;
  // The folder the dialog starts in, in the program's form.
  ByteString folder;
  // The chosen phases are to be tried as the mouse cursor (`setmousecursor`).
  bool cursorMode = false;
  // 0: the primitive's code is the help context.
  uint32_t helpContext = 0;
  // Which of Do it and Insert the caller offers; with neither, the dialog has one OK.
  bool doItAllowed = false;
  bool insertAllowed = false;
};

struct ImageChooserService {
  int (*openLogoImageFile)(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases);
  void (*moveToInternShape)(ByteString* name, bool store);
};

// Null puts the stand-in back.
void InstallImageChooserService(const ImageChooserService* service);

// Runs the image-file dialog over `owner`. After a choice `name` is the chosen file's
// full name, or ":" and the name of the chosen variable, and `phases` the chosen phases
// (empty: all); the answer is kImageChosenDoIt or kImageChosenInsert. Cancelled: the
// name is empty, the set too, and the answer kImageChoiceCancelled.
int OpenLogoImageFile(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases);

// When the variable `name` holds an image, its value goes (the memory window hears of it
// as of any erased value). With `store` the image goes into the buried variable
// "intern.shape" instead, and `name` becomes ":intern.shape". Allocates.
void MoveToInternShape(ByteString* name, bool store);

}  // namespace tav
