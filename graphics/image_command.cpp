/*
 * Runs a small stack language over pictures. Inputs are taken from left to right: images, lists
 * and numbers are pushed, while other words name options that pop their arguments and mostly push
 * a result. Picture functions get the popped bitmaps as a view and hand back a new picture, and
 * what is left on the stack at the end becomes the phases of the resulting image, or a colour.
 * Colours, pen widths and the font live in gOptions and last from call to call until
 * ResetImageOptions. Errors travel through ErrorState, which stops the loop over the inputs.
 */
#include "graphics/image_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/text_utils.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/services/image_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "graphics/bitmap_files.h"
#include "graphics/box_render.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/logo_colour.h"
#include "graphics/pictures/picture_canvas.h"
#include "graphics/pictures/picture_mask.h"
#include "graphics/pictures/picture_painting.h"
#include "graphics/pictures/picture_transforms.h"
#include "platform/font_table.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kMaxEntries = 40;
// Push refuses a new entry once the call's stack holds kMaxEntries or the root stack is this deep.
constexpr int kMaxRoots = 140;
constexpr int kOptionNames = 270;  // numbered texts: the localised option words
constexpr int kMaxFace = 254;
constexpr int kMaxText = 256;  // the printed text: at most 255 characters
constexpr int kMaxListSide = 255;
constexpr int32_t kCoordinateLimit = 32767;
constexpr int kSystemSize = 12;
constexpr int kSystemWeight = 600;

// The order is shared with kPrefixes and with the numbered texts from kOptionNames on:
// kRightColour is 1, so it goes with "RCO" and text 271. A new option needs its place in all
// three.
enum Option : int {
  kLeftColour, kRightColour, kRaster, kTransparentPut, kFont, kPenWidth, kFrameWidth, kDiagonalFill,
  kDestroy, kNew, kReplace, kReduce, kFlipRows, kFlipColumns, kRaised, kPressed, kClear, kText, kPut,
  kPutEnlarging, kResize, kCopy, kRotate, kTilt, kHotSpot, kFill, kGet, kRectangle, kEllipse, kLine,
  kOptionCount
};

constexpr std::array<const char*, kOptionCount> kPrefixes = {
    "LCO", "RCO", "RAS", "TPU", "FON", "WID", "WBU", "DFI", "DES", "NEW", "REP", "RED", "HFL", "VFL", "UBU",
    "DBU", "CLE", "TEX", "PUT", "UPU", "RES", "COP", "ROT", "TIL", "HOT", "FIL", "GET", "REC", "ELL", "LIN"};

struct ImageOptions {
  PaintSettings paint;
  // While this is empty the text option draws with the system font, and size, weight and italic
  // have no effect.
  ByteString face;
  uint8_t charSet = 1;
  int size = kSystemSize;
  int weight = kSystemWeight;
  int italic = 0;
};

// An option changes these at once, so a setting made early in a call stays even when a later
// option of that call fails.
ImageOptions gOptions;

// Both makers are the retrying ones, which may collect the heap, so heap values needed after a
// picture operation must be rooted before it.
PictureMakers ProgramMakers() {
  PictureMakers m;
  m.colour = [](int w, int h) { return CreateCompatibleBitmapRetry(w, h); };
  m.mono = [](int w, int h) { return CreateBitmapRetry(w, h, 1); };
  return m;
}

enum class EntryKind { kNumber, kList, kImage };

// One entry of the argument stack. An image entry shows the bitmaps of a phase of an
// image value (`source`, rooted) or bitmaps the call made and owns; with neither it is
// the empty image.
struct Entry {
  EntryKind kind = EntryKind::kImage;
  NumberRecord number;
  int root = -1;  // the list, or the image value the shown bitmaps belong to
  // These point either into a phase's bitmaps or at ownColour and ownMask. Moving an entry keeps
  // them good, since the bitmaps themselves stay where they are.
  const Bitmap* colour = nullptr;
  const Bitmap* mask = nullptr;
  std::unique_ptr<Bitmap> ownColour, ownMask;
  int hotX = 0, hotY = 0, width = 0, height = 0;

  bool HasBitmaps() const { return colour != nullptr; }
  PictureView View() const { return {colour, mask, hotX, hotY, width, height}; }
  bool Owned() const { return ownColour != nullptr; }
};

// Takes over the bitmaps; the plain pointers are read from the new owners after the move, because
// p's own pointers are null by then.
Entry PictureEntry(Picture&& p) {
  Entry e;
  e.ownColour = std::move(p.colour);
  e.ownMask = std::move(p.mask);
  e.colour = e.ownColour.get();
  e.mask = e.ownMask.get();
  e.hotX = p.hotX;
  e.hotY = p.hotY;
  e.width = p.width;
  e.height = p.height;
  return e;
}

// Numbers outside -2..15 are brought into range first: 40 becomes 15, but -7 becomes -1, not -2.
// The two negative numbers are the transparent black and the transparent white.
PaintColour ColourOfNumber(int32_t n) {
  if (n < -2) n = -1;
  if (n > 15) n = 15;
  if (n == -1) return {Rgb(0, 0, 0), true};
  if (n == -2) return {Rgb(255, 255, 255), true};
  return {BasicColourRgb(n), false};
}

int32_t Whole(const NumberRecord& n) {
  // The result of the conversion is not looked at, so v starts at a defined value.
  int32_t v = 0;
  (void)NumberToLongint(n, v);
  return v;
}

// The option of a word, or -1.
int OptionOf(Value word) {
  const ByteString upper = UpperString(GetString(word));
  const bool localised = Keywords.PrimitiveLanguage == NameLanguage::Lithuanian;
  // Three letters are enough for most options, so "rot" and "rotate" both give kRotate, but
  // DESTROY must be written in full. A localised word must match its whole text, and counts only
  // while the primitives' language is Lithuanian.
  for (int i = 0; i < kOptionCount; ++i) {
    const bool prefix = i == kDestroy ? upper == ByteString::Ascii("DESTROY")
                                      : upper.size() >= 3 && upper.substr(0, 3) == ByteString::Ascii(kPrefixes[i]);
    if (prefix || (localised && upper == ProgramTexts().Text(static_cast<uint16_t>(kOptionNames + i)))) return i;
  }
  return -1;
}

// The evaluation of one call. Entries refer to rooted values by their index in values_; that list
// only grows during the call, so an index stays good however the stack is popped.
class ImageCall {
 public:
  explicit ImageCall(int inputs) : inputs_(inputs) {}
  Value Run();

 private:
  // Keeps an error that is already set, so the first and more exact one is reported. It returns
  // false so that callers can fail and leave in one statement.
  bool Fail(uint16_t error = kErrorSystemFault) {
    if (!ErrorState.ErrorCode) SetError(error);
    return false;
  }
  bool Push(Entry e);
  bool PushValue(Value v);
  bool RunOption(int option);

  // Pops of the option's arguments; false (error 2053) when the top is of another kind.
  bool PopImage(Entry* e);
  bool PopNumber(NumberRecord* n);
  bool PopList(Value* list);
  bool PopColour(PaintColour* colour);
  // A point or rectangle list: up to four whole numbers, missing ones 0.
  bool ReadPoints(Value list, std::array<int, 4>* points, int* count);
  // A size list, [width height] or [hotx hoty width height]: the sides made positive and
  // at most kMaxListSide, the hot spot 0 0 where it is not given.
  struct SizeList {
    int count = 0;
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
  };
  bool ReadSizeList(Value list, SizeList* size);
  bool SetFont(Value list);

  // Runs an operation on the popped image: kUnchanged pushes it back, kEmpty pushes the
  // empty image.
  bool Finish(Entry popped, PictureOutcome outcome, Picture&& made);
  // For operations that answer only made or not made; they have no unchanged or empty outcome.
  bool FinishMade(Entry popped, bool made, Picture&& picture) {
    return Finish(std::move(popped), made ? PictureOutcome::kChanged : PictureOutcome::kFailed, std::move(picture));
  }
  bool Transform(int option);
  bool TwoPictures(int option);
  bool WithNumberOrList(int option);
  bool WithList(int option);
  void Destroy(const Entry& e);
  Value Result();

  int inputs_;
  RootedList values_;
  std::vector<Entry> stack_;
  const PictureMakers makers_ = ProgramMakers();
};

bool ImageCall::Push(Entry e) {
  // On failure e ends here, and bitmaps it owns are freed with it.
  if (static_cast<int>(stack_.size()) >= kMaxEntries || RootStackDepth() >= kMaxRoots) return Fail();
  stack_.push_back(std::move(e));
  return true;
}

bool ImageCall::PushValue(Value v) {
  Entry e;
  if (IsImage(v)) {
    e.kind = EntryKind::kImage;
    // Only the first phase is shown on the stack. An image without phases, or whose first phase
    // has no colour bitmap, becomes the empty image and keeps root -1, which Destroy takes as
    // nothing to delete.
    if (ImagePhaseCount(v) > 0) {
      Value phase = ImagePhase(v, 0);
      const PhaseFields f = ReadPhaseFields(phase);
      e.colour = PhaseColourBitmap(phase);
      e.mask = e.colour ? PhaseMaskBitmap(phase) : nullptr;
      if (e.colour) {
        e.hotX = f.hotX, e.hotY = f.hotY, e.width = f.width, e.height = f.height;
        // The index is taken before the push_back below, so it is the place the image is about to
        // get.
        e.root = static_cast<int>(values_.size());
      }
    }
    values_.push_back(v);
  } else if (IsEmptyList(v) || IsList(v)) {
    e.kind = EntryKind::kList;
    e.root = static_cast<int>(values_.size());
    values_.push_back(v);
  } else {
    e.kind = EntryKind::kNumber;
    WordToNumber(v, e.number);
  }
  return Push(std::move(e));
}

bool ImageCall::PopImage(Entry* e) {
  // The kind is checked before anything moves, so a failed pop leaves the stack as it was.
  if (stack_.empty() || stack_.back().kind != EntryKind::kImage) return Fail();
  *e = std::move(stack_.back());
  stack_.pop_back();
  return true;
}

bool ImageCall::PopNumber(NumberRecord* n) {
  if (stack_.empty() || stack_.back().kind != EntryKind::kNumber) return Fail();
  *n = stack_.back().number;
  stack_.pop_back();
  return true;
}

bool ImageCall::PopList(Value* list) {
  // The entry goes, but the list stays in values_ and so remains rooted for the rest of the call.
  if (stack_.empty() || stack_.back().kind != EntryKind::kList) return Fail();
  *list = values_[static_cast<size_t>(stack_.back().root)];
  stack_.pop_back();
  return true;
}

// Takes either a colour number or an RGB list. Only numbers can give a transparent colour, and the
// setting is left alone when the list cannot be read.
bool ImageCall::PopColour(PaintColour* colour) {
  if (!stack_.empty() && stack_.back().kind == EntryKind::kNumber) {
    NumberRecord n;
    PopNumber(&n);
    *colour = ColourOfNumber(Whole(n));
    return true;
  }
  Value list;
  if (!PopList(&list)) return false;
  ColorRef rgb = 0;
  if (!ParseRgbList(list, &rgb)) return false;
  *colour = {rgb, false};
  return true;
}

// [10 20] gives width 10, height 20 and hot spot 0 0; [3 4 -300 50] gives hot spot 3 4, width 255
// and height 50. An empty list is accepted and gives 0 by 0.
bool ImageCall::ReadSizeList(Value list, SizeList* size) {
  std::array<int, 4> at{};
  if (!ReadPoints(list, &at, &size->count)) return false;
  const bool withHot = size->count == 4;
  size->width = std::min(std::abs(at[withHot ? 2 : 0]), kMaxListSide);
  size->height = std::min(std::abs(at[withHot ? 3 : 1]), kMaxListSide);
  size->hotX = withHot ? at[0] : 0;
  size->hotY = withHot ? at[1] : 0;
  return true;
}

bool ImageCall::ReadPoints(Value list, std::array<int, 4>* points, int* count) {
  Root held(list);
  points->fill(0);
  const uint32_t n = CountOf(held);
  // Coordinates come in pairs, so 0, 2 or 4 items pass; the limit of four also keeps the loop
  // inside the array.
  if (n > 4 || n % 2 != 0) {
    SetError(kErrorBadInput, held);
    return false;
  }
  int i = 0;
  for (Value l = held; IsNonEmptyList(l) && i < 4; l = ListNext(l), ++i) {
    (*points)[static_cast<size_t>(i)] = GetIntegerInput(ListFirst(l), -kCoordinateLimit, kCoordinateLimit);
    if (ErrorState.ErrorCode) return false;
  }
  *count = static_cast<int>(n);
  return true;
}

bool ImageCall::SetFont(Value input) {
  Root list(input);
  if (IsEmptyList(list)) {
    gOptions.face.clear();
    return true;
  }
  // The leading items that are no numbers name the face; the rest are numbers.
  ByteString face;
  int faceItems = 0;
  Value l = list;
  // [Some Face 14 700] gives the face "Some Face" with faceItems 2, leaving 14 and 700 for size
  // and weight. Items after the first number must all be numbers.
  for (; IsNonEmptyList(l) && !IsNumber(ListFirst(l)); l = ListNext(l), ++faceItems) {
    if (faceItems) face += ByteString::Ascii(" ");
    Value item = ListFirst(l);
    face += IsWord(item) ? GetString(item) : ValueToTextLimited(item, kMaxText);
  }
  // At most size, weight and italic may follow the face; this bound is what keeps k inside values
  // and kLimits below.
  if (CountOf(list) - static_cast<uint32_t>(faceItems) > 3) {
    SetError(kErrorBadInput, list);
    return false;
  }
  static constexpr int32_t kLimits[3] = {32767, 32767, 1};
  // Starting from the current settings lets a shorter list leave the rest alone: [14] changes the
  // size only.
  int32_t values[3] = {gOptions.size, gOptions.weight, gOptions.italic};
  int k = 0, skip = faceItems;
  // Walked afresh: reporting a range error allocates, and ends the walk.
  for (l = list; IsNonEmptyList(l); l = ListNext(l)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    values[k] = GetIntegerInput(ListFirst(l), 0, kLimits[k]);
    if (ErrorState.ErrorCode) return false;
    ++k;
  }
  // Settings are stored only after every number has passed, so a range error leaves the font as it
  // was. The face and its character set change together, and only when the list names a face.
  if (faceItems > 0) {
    gOptions.face = face.substr(0, kMaxFace);
    gOptions.charSet = LogoOptions.trueTypeCharset;
  }
  gOptions.size = values[0];
  gOptions.weight = values[1];
  gOptions.italic = values[2];
  return true;
}

// Callers write the operation as an argument beside std::move(e), and arguments may be evaluated
// in any order. That works because a moved-from entry still holds its plain pointers and sizes,
// the bitmaps live on in popped, and made is a reference, so the picture is filled in before this
// body runs.
bool ImageCall::Finish(Entry popped, PictureOutcome outcome, Picture&& made) {
  switch (outcome) {
    case PictureOutcome::kUnchanged: return Push(std::move(popped));
    case PictureOutcome::kEmpty: return Push(Entry());
    case PictureOutcome::kChanged: return Push(PictureEntry(std::move(made)));
    case PictureOutcome::kFailed: break;
  }
  return Fail(kErrorCannotCopyImageOrPlay);
}

// Empties the image value itself, in all its phases and not just the one shown. A picture made
// during the call has no root and needs nothing here: its bitmaps go with the popped entry.
void ImageCall::Destroy(const Entry& e) {
  if (!e.HasBitmaps() || e.root < 0) return;
  Value image = values_[static_cast<size_t>(e.root)];
  HandleTable& table = HandleTable::Instance();
  std::vector<const Bitmap*> gone;
  for (int i = 0; i < ImagePhaseCount(image); ++i) {
    Value phase = ImagePhase(image, i);
    for (unsigned field : {phase::kColour, phase::kMask}) {
      const uint16_t handle = GetU16(phase, field);
      // The addresses are noted before the handles are deleted; afterwards they are only compared,
      // not followed.
      if (const Bitmap* b = table.GetAs<Bitmap>(handle)) gone.push_back(b);
      table.Delete(handle);
      SetU16(phase, field, 0);
    }
    for (unsigned field : {phase::kHotX, phase::kHotY, phase::kWidth, phase::kHeight}) SetI16(phase, field, 0);
  }
  // Entries that showed the deleted bitmaps now show nothing.
  for (Entry& other : stack_) {
    if (other.Owned() || !other.colour) continue;
    // The entry is replaced by the empty image rather than removed, so the other entries keep
    // their places on the stack.
    if (std::find(gone.begin(), gone.end(), other.colour) != gone.end()) other = Entry();
  }
}

bool ImageCall::Transform(int option) {
  Entry e;
  if (!PopImage(&e)) return false;
  // The empty image passes through before the resource check, so it raises no error when resources
  // are low.
  if (!e.HasBitmaps()) return Push(std::move(e));
  if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
  const PaintSettings& s = gOptions.paint;
  const PictureView v = e.View();
  Picture p;
  switch (option) {
    case kReplace: return Finish(std::move(e), ReplaceColour(v, s, makers_, &p), std::move(p));
    case kReduce:
      // With a transparent right colour the trimming looks for transparent edges, and a picture
      // without a mask has none.
      if (s.right.transparent && !e.mask) return Push(std::move(e));
      return Finish(std::move(e), TrimToContent(v, s.right, makers_, &p), std::move(p));
    case kFlipRows: return FinishMade(std::move(e), MirrorTopToBottom(v, makers_, &p), std::move(p));
    case kFlipColumns: return FinishMade(std::move(e), MirrorLeftToRight(v, makers_, &p), std::move(p));
    case kRaised:
    case kPressed: {
      const ColorRef white = BasicColourRgb(15), grey = BasicColourRgb(8);
      // The pressed frame is the raised one with white and grey exchanged.
      const bool raised = option == kRaised;
      return FinishMade(std::move(e),
                        DrawButtonFrame(v, s.frameWidth, raised ? white : grey, raised ? grey : white, makers_, &p),
                        std::move(p));
    }
    case kClear: return FinishMade(std::move(e), ClearToBackground(v, s, makers_, &p), std::move(p));
    default: return Fail();
  }
}

bool ImageCall::TwoPictures(int option) {
  if (stack_.size() < 2) return Fail();
  // The later input is on top of the stack and so is popped first; it is laid over the earlier
  // one.
  Entry upper, lower;
  if (!PopImage(&upper) || !PopImage(&lower)) return false;
  // UPU with one empty picture gives the other one. PUT gives the lower picture back, so an empty
  // upper changes nothing and an empty lower stays empty.
  if (option == kPutEnlarging) {
    if (!upper.HasBitmaps()) return Push(std::move(lower));
    if (!lower.HasBitmaps()) return Push(std::move(upper));
  } else if (!upper.HasBitmaps() || !lower.HasBitmaps()) {
    return Push(std::move(lower));
  }
  if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
  Picture p;
  if (option == kPut)
    return Finish(std::move(lower), PutPicture(lower.View(), upper.View(), gOptions.paint, makers_, &p), std::move(p));
  return FinishMade(std::move(lower), PutPictureEnlarging(lower.View(), upper.View(), gOptions.paint, makers_, &p),
                    std::move(p));
}

bool ImageCall::WithNumberOrList(int option) {
  if (stack_.size() < 2) return Fail();
  const bool listGiven = stack_.back().kind == EntryKind::kList;
  NumberRecord n;
  Value list;
  // A list is accepted for RES only; for ROT and TIL PopNumber fails on it. From here on listGiven
  // therefore implies kResize.
  if (listGiven && option == kResize) {
    PopList(&list);
  } else if (!PopNumber(&n)) {
    return false;
  }
  // Popped lists are rooted while their numbers are read; when a number was given this holds just
  // an empty Value.
  Root held(list);
  Entry e;
  if (!PopImage(&e)) return false;
  Picture p;
  if (listGiven) {
    SizeList size;
    if (!ReadSizeList(held, &size)) return false;
    if (!e.HasBitmaps()) {
      // On the empty image the size makes a new picture, as NEW does.
      if (size.count == 0 || (size.width == 0 && size.height == 0)) return Push(Entry());
      if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
      if (!MakeClearedPicture(size.width, size.height, gOptions.paint.right, false, makers_, &p))
        return Fail(kErrorCannotCopyImageOrPlay);
      p.hotX = size.hotX;
      p.hotY = size.hotY;
      return Push(PictureEntry(std::move(p)));
    }
    if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
    return Finish(std::move(e), ScalePicture(e.View(), size.width, size.height, makers_, &p), std::move(p));
  }
  if (!e.HasBitmaps()) return Push(std::move(e));
  if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
  const PaintColour& back = gOptions.paint.right;
  switch (option) {
    case kResize: {
      int w = 0, h = 0;
      ScaledSize(e.View(), n.AsReal(), &w, &h);
      return Finish(std::move(e), ScalePicture(e.View(), w, h, makers_, &p), std::move(p));
    }
    case kRotate: return Finish(std::move(e), TurnPicture(e.View(), n.AsReal(), back, makers_, &p), std::move(p));
    case kTilt: return Finish(std::move(e), ShearPicture(e.View(), n.AsReal(), back, makers_, &p), std::move(p));
    default: return Fail();
  }
}

bool ImageCall::WithList(int option) {
  if (stack_.size() < 2) return Fail();
  Value list;
  if (!PopList(&list)) return false;
  Root held(list);
  Entry e;
  if (!PopImage(&e)) return false;
  std::array<int, 4> at{};
  int count = 0;
  if (!ReadPoints(held, &at, &count)) return false;
  const PaintSettings& s = gOptions.paint;
  // GET comes before the test for an empty image because it always answers with a colour. The
  // picture is used up, and the colour takes its place on the stack.
  if (option == kGet) {
    ColorRef rgb = 0;
    bool transparent = false;
    Entry colour;
    colour.kind = EntryKind::kNumber;
    colour.number = NumberRecord::Whole(-1);
    if (PictureColourAt(e.View(), at[0], at[1], &rgb, &transparent)) {
      const uint32_t value = ColourValueOfRgb(rgb);
      // A basic colour value carries its number in the low byte: kBasicColourValue + 15 gives 15.
      // For a transparent pixel black gives -1 and other basic colours -2, the numbers
      // ColourOfNumber reads back. Any other colour becomes an RGB list.
      if ((value & ~0xFFFFFFu) == kBasicColourValue) {
        const int basic = static_cast<int>(value & 0xFF);
        colour.number = NumberRecord::Whole(transparent ? (basic == 0 ? -1 : -2) : basic);
      } else {
        colour.kind = EntryKind::kList;
        colour.root = static_cast<int>(values_.size());
        values_.push_back(RgbToList(rgb));
      }
    }
    return Push(std::move(colour));
  }
  if (!e.HasBitmaps()) return Push(std::move(e));
  // Moving the hot spot needs no new bitmap, so it works on a borrowed picture and when resources
  // are low.
  if (option == kHotSpot) {
    e.hotX = at[0];
    e.hotY = at[1];
    return Push(std::move(e));
  }
  if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
  Picture p;
  switch (option) {
    case kCopy: {
      int x = at[0], y = at[1];
      const int w = std::clamp(at[2], -kMaxListSide, kMaxListSide), h = std::clamp(at[3], -kMaxListSide, kMaxListSide);
      if (w == 0 || h == 0) return Push(Entry());
      // A negative side runs left or up from the given point, which stays included: x = 10 with w
      // = -4 gives x1 = 7 and x2 = 10.
      const int x1 = w > 0 ? x : x + w + 1, y1 = h > 0 ? y : y + h + 1;
      const int x2 = x1 + std::abs(w) - 1, y2 = y1 + std::abs(h) - 1;
      // A copy of the whole picture would be the same picture, so the entry goes back without
      // making bitmaps.
      if (x1 == 0 && y1 == 0 && x2 == e.width - 1 && y2 == e.height - 1) return Push(std::move(e));
      return FinishMade(std::move(e), CropPicture(e.View(), x1, y1, x2, y2, s.right, makers_, &p), std::move(p));
    }
    case kFill: return Finish(std::move(e), FloodFillPicture(e.View(), at[0], at[1], s, makers_, &p), std::move(p));
    case kRectangle:
    case kEllipse:
      return Finish(std::move(e), DrawShape(e.View(), at[0], at[1], at[2], at[3], option == kEllipse, s, makers_, &p),
                    std::move(p));
    case kLine:
      return FinishMade(std::move(e), DrawPictureLine(e.View(), at[0], at[1], at[2], at[3], s, makers_, &p),
                        std::move(p));
    default: return Fail();
  }
}

// Options that only set something pop their argument and push nothing; the others leave their
// result on the stack for the next option or for Result.
bool ImageCall::RunOption(int option) {
  PaintSettings& s = gOptions.paint;
  NumberRecord n;
  Value list;
  switch (option) {
    case kLeftColour: return PopColour(&s.left);
    case kRightColour: return PopColour(&s.right);
    case kRaster: return PopNumber(&n);
    case kTransparentPut:
      if (!PopNumber(&n)) return false;
      s.putTransparently = std::clamp(Whole(n), 0, 1) == 1;
      return true;
    case kFont: return PopList(&list) && SetFont(list);
    case kPenWidth:
      if (!PopNumber(&n)) return false;
      // Out-of-range widths are pulled in without an error: 0 becomes 1 and 9 becomes 5.
      s.penWidth = std::clamp(Whole(n), 1, 5);
      return true;
    case kFrameWidth:
      if (!PopNumber(&n)) return false;
      s.frameWidth = std::clamp(Whole(n), 1, 5);
      return true;
    case kDiagonalFill:
      if (!PopNumber(&n)) return false;
      s.fillDiagonally = std::clamp(Whole(n), 0, 1) == 1;
      return true;
    case kDestroy: {
      Entry e;
      if (!PopImage(&e)) return false;
      Destroy(e);
      return true;
    }
    case kNew: {
      if (!PopList(&list)) return false;
      SizeList size;
      if (!ReadSizeList(list, &size)) return false;
      if (size.width == 0 || size.height == 0) return Push(Entry());
      if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
      Picture p;
      if (!MakeClearedPicture(size.width, size.height, s.right, false, makers_, &p))
        return Fail(kErrorCannotCopyImageOrPlay);
      p.hotX = size.hotX;
      p.hotY = size.hotY;
      return Push(PictureEntry(std::move(p)));
    }
    case kText: {
      if (!PopList(&list)) return false;
      const ByteString printed = ValueToTextLimited(list, kMaxText);
      // Tested before the space is appended below, since the text is never empty after that.
      if (printed.empty()) return Push(Entry());
      if (GdiResourcesLow()) return Fail(kErrorCannotCopyImageOrPlay);
      uint16_t font = StockFont(StockFontKind::kSystem);
      const bool own = !gOptions.face.empty();
      if (own) {
        LogFont request;
        // A negative height asks for the height of the characters rather than of the whole cell,
        // as in a Windows LOGFONT.
        request.height = static_cast<int16_t>(-PointsToPixels(gOptions.size));
        request.weight = static_cast<int16_t>(gOptions.weight);
        request.italic = static_cast<uint8_t>(gOptions.italic);
        request.charSet = gOptions.charSet;
        request.faceName = gOptions.face;
        font = CreateFontIndirect(request);
      }
      const FontObject* object = FontOfHandle(font);
      Picture p;
      const PictureOutcome outcome = object ? TextPicture(printed + ByteString::Ascii(" "), object->raster(), s, makers_, &p)
                                            : PictureOutcome::kFailed;
      // Only a font made here is deleted, not the stock font, and only after TextPicture has
      // finished with its raster.
      if (own) HandleTable::Instance().Delete(font);
      if (outcome == PictureOutcome::kFailed) return Fail(kErrorCannotCopyImageOrPlay);
      return Push(outcome == PictureOutcome::kEmpty ? Entry() : PictureEntry(std::move(p)));
    }
    case kReplace: case kReduce: case kFlipRows: case kFlipColumns: case kRaised: case kPressed: case kClear:
      return Transform(option);
    case kPut: case kPutEnlarging: return TwoPictures(option);
    case kResize: case kRotate: case kTilt: return WithNumberOrList(option);
    default: return WithList(option);
  }
}

Value ImageCall::Result() {
  size_t images = 0;
  int withBitmaps = 0;
  // Counts the images from the bottom up to the first entry of another kind; if that stops short
  // of the top, the stack is mixed.
  while (images < stack_.size() && stack_[images].kind == EntryKind::kImage) {
    if (stack_[images].HasBitmaps()) ++withBitmaps;
    ++images;
  }
  // A single number or list is a colour result, as GET leaves it; the number is held to -2..15 and
  // the list must read as an RGB colour.
  if (withBitmaps == 0 && stack_.size() == 1 && stack_[0].kind != EntryKind::kImage) {
    const Entry& only = stack_[0];
    if (only.kind == EntryKind::kNumber) return IntegerWord(std::clamp(Whole(only.number), -2, 15));
    Value list = values_[static_cast<size_t>(only.root)];
    ColorRef rgb = 0;
    return ParseRgbList(list, &rgb) ? list : Value();
  }
  if (images < stack_.size()) {
    Fail();
    return Value();
  }
  // This also covers an empty stack, for instance after DESTROY has taken the only image.
  if (withBitmaps == 0) return EmptyImage();
  // Finished phases are rooted here while the next ones are being made.
  RootedList phases;
  for (Entry& e : stack_) {
    if (!e.HasBitmaps()) continue;
    const bool hadMask = e.mask != nullptr;
    // Owned bitmaps are handed over, but borrowed ones are copied, so the new image shares no
    // bitmap with the image it came from.
    std::unique_ptr<Bitmap> colour = e.Owned() ? std::move(e.ownColour) : CopyBitmapThroughPalettes(e.colour);
    std::unique_ptr<Bitmap> mask;
    if (hadMask) mask = e.ownMask ? std::move(e.ownMask) : CopyBitmapThroughPalettes(e.mask);
    // The bitmaps now belong to the locals, so the entry must not go on pointing at them.
    e.colour = e.mask = nullptr;
    if (!colour || (hadMask && !mask)) {
      Fail(kErrorCannotCopyImageOrPlay);
      return Value();
    }
    // A mask that hides nothing is dropped, and the phase is made without one.
    if (IsMaskAllOpaque(mask.get(), e.width, e.height)) mask.reset();
    Value phase = MakePhase(std::move(colour), std::move(mask), e.hotX, e.hotY, e.width, e.height);
    if (!phase) {
      Fail(kErrorCannotCopyImageOrPlay);
      return Value();
    }
    phases.push_back(phase);
  }
  return MakeImage(phases);
}

Value ImageCall::Run() {
  PrimitiveInputs in(inputs_);
  // The results of PushValue and RunOption are not needed here, because the loop condition sees
  // the error they set.
  for (int i = 1; i <= inputs_ && !ErrorState.ErrorCode; ++i) {
    Value v = in[i];
    if (IsImage(v) || IsEmptyList(v) || IsList(v) || IsNumber(v)) {
      PushValue(v);
      continue;
    }
    // An option needs something on the stack, so a call cannot begin with one, not even with one
    // that only changes a setting.
    if (stack_.empty()) {
      Fail();
      break;
    }
    const int option = IsWord(v) ? OptionOf(v) : -1;
    if (option < 0) {
      SetError(kErrorBadInput, v);
      break;
    }
    RunOption(option);
  }
  if (ErrorState.ErrorCode) return Value();
  return Result();
}

Value Command(int inputs) {
  bool allImages = true;
  // Images alone, or a single input of any kind, hold no option to run, so the inputs are joined
  // by JoinWords instead.
  for (int i = 0; i < inputs && allImages; ++i) allImages = IsImage(PickOperand(i));
  if (allImages || inputs < 2) return JoinWords(inputs);
  ImageCall call(inputs);
  return call.Run();
}

const ImageService kService = {Command, ResetImageOptions};

}  // namespace

Value RunImageCommand(int inputs) { return Command(inputs); }

void ResetImageOptions() { gOptions = ImageOptions(); }

// Makes a one-phase image from the first phase of the turtle's shape, with bitmaps of its own, so
// later changes to either do not touch the other. A shape without phases or without a colour
// bitmap gives the empty image.
Value CopyTurtleShapePhase(Value turtle) {
  Root shape(GetRef(turtle, turtle::kShape));
  if (ImagePhaseCount(shape) == 0) return EmptyImage();
  Value phase = ImagePhase(shape, 0);
  const PhaseFields f = ReadPhaseFields(phase);
  const Bitmap* colour = PhaseColourBitmap(phase);
  if (!colour) return EmptyImage();
  const Bitmap* mask = PhaseMaskBitmap(phase);
  // The sides are cut to kMaxPhaseSize, and the new phase records the cut sizes rather than those
  // of the source.
  const int width = std::min<int>(f.width, kMaxPhaseSize), height = std::min<int>(f.height, kMaxPhaseSize);
  // A slider's knob lies over its picture on the screen; the copy shows it in place.
  Bitmap* knob = nullptr;
  int knobX = 0, knobY = 0;
  if (IsBox(turtle) && IsSliderBox(turtle)) {
    knob = IsVerticalSlider(turtle) ? VerticalKnob() : HorizontalKnob();
    knobX = KnobX(turtle);
    knobY = KnobY(turtle);
  }
  const PictureMakers makers = ProgramMakers();
  std::unique_ptr<Bitmap> colourCopy = CropBitmap(*colour, width, height, makers);
  std::unique_ptr<Bitmap> maskCopy = mask ? CropBitmap(*mask, width, height, makers) : nullptr;
  if (!colourCopy || (mask && !maskCopy)) {
    SetError(kErrorCannotCopyImageOrPlay);
    return Value();
  }
  if (knob) {
    // The knob is painted into the copy, so the turtle's own shape stays without it.
    DeviceContext to(colourCopy.get());
    DeviceContext from(knob);
    to.BitBlt(knobX, knobY, knob->width(), knob->height(), from, 0, 0, kSrcCopy);
    // The knob has no mask of its own: its square is opaque.
    if (maskCopy) {
      // The loops are clipped to the copy: with knobX = -2 and a knob 10 wide, x runs from 0 to 7.
      for (int y = std::max(knobY, 0); y < std::min(knobY + knob->height(), height); ++y)
        for (int x = std::max(knobX, 0); x < std::min(knobX + knob->width(), width); ++x)
          SetMaskBit(*maskCopy, x, y, false);
    }
  }
  Value copy = MakePhase(std::move(colourCopy), std::move(maskCopy), f.hotX, f.hotY, width, height);
  if (!copy) {
    SetError(kErrorCannotCopyImageOrPlay);
    return Value();
  }
  RootedList phases;
  phases.push_back(copy);
  return MakeImage(phases);
}

// The service is handed over by address; kService has static storage, so the pointer stays good
// while the program runs.
void InstallImageCommand() { InstallImageService(&kService); }

}  // namespace tav
