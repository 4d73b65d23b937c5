#pragma once
// The image being edited: its phases, the phase being edited and one level of undo.
//
// A phase's colour has two forms. The working form is the colour as drawn; the stored
// form, the one image files carry, is the working form with every pixel under a set mask
// bit (transparent) inverted. Without a mask the two are the same. A record holds its
// colour in exactly one form after every operation here: `stored` or `working`.
//
// The current phase (1-based; 0 for an image without phases) is edited in the
// `WorkingPhase`, always on copies: the record keeps its own bitmaps until the working
// phase is stored back. The undo copy holds the other state: undoing swaps it with the
// working phase, so undoing again redoes. Moving to another phase drops the offer of
// undo, since the copy belongs to the phase it was taken from.
//
// What the window shows of the document (the phase number and count, the undo item, the
// hot spot, messages) goes through DocumentHooks, so the document builds and tests
// without a window. A blank phase is painted with the right colour slot of the session's
// colours, which the document is made with.
//
// The shape name is the name the turtle shape goes by: the lower-cased base name of the
// file read, unless the file carries a name of its own behind its last record (at most 8
// bytes; files/paint_files).

#include <cstdint>
#include <memory>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/texts/paint_text_names.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav::paint {

inline constexpr int kPhaseCapacity = 350;
// The side of the one blank phase of a new image.
inline constexpr int kNewImageSide = 32;
inline constexpr int kLinkedPhaseLimit = 250;

struct PhaseRecord {
  int hotX = 0, hotY = 0;
  int width = 0, height = 0;
  std::unique_ptr<Bitmap> stored;
  std::unique_ptr<Bitmap> mask;  // bit 1 transparent; null: opaque
  std::unique_ptr<Bitmap> working;
  int previous = 0;
};

class PhaseTable {
 public:
  PhaseTable() : entries_(kPhaseCapacity + 1) {}
  int count = 0;
  PhaseRecord& operator[](int n) { return entries_[n]; }
  const PhaseRecord& operator[](int n) const { return entries_[n]; }

 private:
  std::vector<PhaseRecord> entries_;  // 1..350; entry 0 unused
};

void FreePhaseTable(PhaseTable& table);
// A colour bitmap of any bitmap's pixels (pictures may come from files monochrome or
// indexed).
std::unique_ptr<Bitmap> ColourBitmapOf(const Bitmap& bitmap);
// The working form of a stored colour and its mask (a new bitmap).
std::unique_ptr<Bitmap> SplitMaskForm(const Bitmap& colour, const Bitmap& mask);
void SplitPhaseRecord(PhaseRecord& record);
void JoinPhaseRecord(PhaseRecord& record);

struct WorkingPhase {
  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;
  int width = 32, height = 32;
  int hotX = 0, hotY = 0;
  bool phaseModified = false;
  bool imageModified = false;
  bool HasMask() const { return mask != nullptr; }
};

struct UndoCopy {
  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
};

class DocumentHooks {
 public:
  virtual ~DocumentHooks() = default;
  virtual void ShowPhaseNumber(int phase) {}
  virtual void ShowPhaseCount(int count) {}
  // The undo item: its text (S37 undo, S38 redo), whether the menu offers it and whether
  // the tool bar's button does.
  virtual void ShowUndo(int textNumber, bool menuEnabled, bool buttonEnabled) {}
  virtual void ShowHotSpot(int x, int y) {}
  virtual void ShowMessage(const ByteString& text) {}
  virtual void RefreshPaletteViews() {}
};

struct ShapeNameState {
  ByteString name;  // at most 9 bytes
  bool fromFile = false;
};

class ImageDocument {
 public:
  explicit ImageDocument(ColourModel& colours);
  ImageDocument(const ImageDocument&) = delete;
  ImageDocument& operator=(const ImageDocument&) = delete;

  // The colours the image is drawn in: the palette it extends and the colour slots.
  ColourModel& Colours() const { return colours_; }

  void SetHooks(DocumentHooks* hooks) { hooks_ = hooks ? hooks : &silent_; }
  DocumentHooks& Hooks() { return *hooks_; }

  PhaseTable image;
  PhaseTable clipboard;
  PhaseTable listCopy;
  PhaseTable loadBuffer;
  WorkingPhase work;
  UndoCopy undo;
  ShapeNameState shape;
  int current = 0;
  int phaseLimit = kPhaseCapacity;

  int UndoTextNumber() const { return undoText_; }
  bool UndoEnabled() const { return undoEnabled_; }

  void SaveUndo();
  void SwapUndo();
  void StorePhase();
  void LoadPhase();
  void UpdatePhaseCount();
  void GoToFirstPhase();
  void ClearImage();
  void NewBlankPhase(int n);
  // Paints the working phase with the slot (transparent where it is).
  void ClearWorkingPhase(const ColorSlot& slot);
  void DropMask() { work.mask.reset(); }
  void TakeLoadedPhases(bool append);
  void SetUndoState(bool enabled);
  void SetUndoText(int n);
  void ShowHotSpotText();

  // The phase commands; each answers whether it changed the current phase.
  bool PreviousPhase();
  bool NextPhase();
  bool ReloadPhase();
  // False when the image is full (the message has been shown).
  bool InsertPhase(bool after);
  // False for the only phase: the caller starts a new image instead.
  bool DeletePhase();
  void GoToPhase(int n);

  // A new image: one blank phase of width x height.
  void NewImage(int width, int height);

 private:
  ColourModel& colours_;
  DocumentHooks silent_;
  DocumentHooks* hooks_ = &silent_;
  int undoText_ = kDialogUndo;
  bool undoEnabled_ = false;
};

}  // namespace tav::paint
