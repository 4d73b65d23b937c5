/*
 * Carries out the Logo primitives for screens, bitmaps, printing, the size of the drawing area and
 * the window layout. RunScreenPrimitive picks a handler by code; the handlers take their inputs
 * from the operand stack, check them, and pass the work to the screen files, the graph window or
 * the main window. Failures are left in ErrorState and not returned. Loading a screen also holds
 * back turtle redraws until the paper is settled.
 */
#include "graphics/screen_primitives.h"

#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/file_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "core/services/environment_services.h"
#include "core/services/image_file_services.h"
#include "frame/main_commands.h"
#include "frame/main_window.h"
#include "graphics/graph_window.h"
#include "graphics/image_files.h"
#include "graphics/pictures/picture_canvas.h"
#include "graphics/redraw_batch.h"
#include "graphics/screen_files.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_motion.h"

namespace tav {
namespace {

constexpr int kMinAreaSide = 8;
constexpr int kMaxAreaSide = 2048;
constexpr int kMaxCommandLines = 255;

// `LgwFileName()` names the file while the file error may name it, and is put back after.
class FileNameInUse {
 public:
  // The old name is copied before the new one is set, and the destructor puts it back on each way
  // out of the scope. The object must therefore outlive the LgwError calls that may name the file.
  explicit FileNameInUse(const ByteString& name) : saved_(LgwFileName()) { SetLgwFileName(name); }
  ~FileNameInUse() { SetLgwFileName(saved_); }

 private:
  ByteString saved_;
};

// The name a Logo program gave, completed: the clipboard's pseudo name stays; with
// `screens` a "#" name is a project's screen; any other name is a BMP file in the screen
// folder.
ByteString CompletedName(Value word, bool screens) {
  ByteString name = GetString(word);
  if (IsClipboardName(name)) return name;
  if (screens) CompleteImageFileName(name);
  else CompletePath(name, ImageFolder(), ".bmp");
  return name;
}

// The name "*": the image file in use without its extension. A "." in a folder's name
// is no extension.
ByteString StarName() {
  ByteString name = LgwFileName();
  const size_t dot = name.view().rfind('.');
  const size_t slash = name.view().rfind('\\');
  // "pics\cat.bmp" gives "pics\cat", while "my.pics\cat" has its last dot before the slash and
  // stays whole.
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return name;
  return name.substr(0, dot);
}

bool ReadRectangle(Value list, int* left, int* top, int* right, int* bottom) {
  return ParseAreaRect(*left, *top, *right, *bottom, list);
}

void SaveScreen(int inputs) {
  // The count is checked first, since PrimitiveInputs takes as many inputs as it is told.
  if (CheckInputCountDropping(inputs, 1, 2)) return;
  PrimitiveInputs in(inputs);
  if (CheckNameWord(in[1])) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  if (inputs == 2 && !ReadRectangle(in[2], &left, &top, &right, &bottom)) return;
  const ByteString name = CompletedName(in[1], true);
  FileNameInUse file(name);
  WaitCursor wait;
  const bool saved = inputs == 2 ? SaveScreenArea(left, top, right, bottom, name) : SaveWholeScreen(name);
  // An error already set, such as the lack of memory reported by SaveScreenArea, is more exact and
  // is kept.
  if (!saved && !ErrorState.ErrorCode) LgwError(kErrorCannotSavePicture);
}

void LoadScreen(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return;
  PrimitiveInputs in(inputs);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (inputs == 2 && !ReadRectangle(in[2], &left, &top, &right, &bottom)) return;
  if (CheckNameWord(in[1])) return;
  const ByteString name = CompletedName(in[1], true);
  // With a second input the rectangle's left and top give the point, and its size limits how much
  // of the picture is drawn.
  const bool whole = inputs == 1;
  FileNameInUse file(name);
  // Opened by hand, so that turtle operations set off by the load are only recorded.
  // RelayoutTurtles below starts afresh, drops what was recorded and closes the batch; it is
  // reached after a failed load too, so the batch does not stay open.
  RedrawBatch.BatchOpen = 1;
  {
    WaitCursor wait;
    if (whole && !LogoOptions.keepPalette && GraphWindow) GraphWindow->ResetGraphPalette(true);
    if (!LoadScreenBmp(left, top, right - left + 1, bottom - top + 1, name, CurrentPenColour(), !whole))
      LgwError(kErrorCannotLoadPicture);
  }
  // The error is set aside so that the relayout runs with a clear error state, and is then put
  // back. The datum is rooted because redrawing can collect.
  const uint16_t error = ErrorState.ErrorCode;
  Root datum(ErrorState.ErrorDatum);
  ClearError();
  RelayoutTurtles();
  if (error) SetError(error, datum);
}

void SaveBitmap() {
  PrimitiveInputs in(2);
  if (CheckNameWord(in[1])) return;
  if (!LogoOptions.save) {
    SetError(kErrorImageSavingOff);
    return;
  }
  const ByteString name = CompletedName(in[1], false);
  // Both checks must pass before phase 0 is fetched, as an empty image has none. Only the first
  // phase is saved.
  if (CheckImage(in[2]) || CheckNotEmpty(in[2])) return;
  Value phase = ImagePhase(in[2], 0);
  const Bitmap* colour = PhaseColourBitmap(phase);
  const Bitmap* mask = PhaseMaskBitmap(phase);
  FileNameInUse file(name);
  WaitCursor wait;
  if (!colour || !SaveImagePhaseBmp(name, *colour, mask)) LgwError(kErrorCannotCreateFile);
}

Value LoadBitmap() {
  Root word(PopOperand());
  if (CheckNameWord(word)) return Value();
  ByteString name = GetString(word);
  // The star is replaced before the name is completed, so the stripped name gets the folder and
  // extension like a typed one.
  if (name == ByteString::Ascii("*")) name = StarName();
  if (!IsClipboardName(name)) CompletePath(name, ImageFolder(), ".bmp");
  FileNameInUse file(name);
  WaitCursor wait;
  std::unique_ptr<Bitmap> picture = LoadBitmapPair(name);
  if (!picture) {
    LgwError(kErrorCannotOpenFile);
    return Value();
  }
  // Each side is limited separately: a picture over the limit in width alone is cropped in width
  // and keeps its height.
  const int width = std::min(picture->width(), kMaxPictureSide), height = std::min(picture->height(), kMaxPictureSide);
  if (width != picture->width() || height != picture->height()) {
    PictureMakers makers;
    makers.colour = [](int w, int h) { return CreateCompatibleBitmapRetry(w, h); };
    picture = CropBitmap(*picture, width, height, makers);
    if (!picture) {
      LgwError(kErrorCannotOpenFile);
      return Value();
    }
  }
  Value phase = MakePhase(std::move(picture), nullptr, 0, 0, width, height);
  if (!phase) {
    LgwError(kErrorCannotOpenFile);
    return Value();
  }
  // The rooted list keeps the new phase alive while MakeImage allocates.
  RootedList phases;
  phases.push_back(phase);
  return MakeImage(phases);
}

void PrintGraphicsPrimitive(int inputs) {
  if (CheckInputCountDropping(inputs, 1, 2)) return;
  PrimitiveInputs in(inputs);
  int left = 0, top = 0, right = 0, bottom = 0;
  const bool part = inputs == 2;
  if (part && !ReadRectangle(in[2], &left, &top, &right, &bottom)) return;
  // The mode stays 0 for an empty list; otherwise true gives 1 and false gives 2.
  int mode = 0;
  if (!IsEmptyList(in[1])) {
    const bool dialog = GetBoolean(in[1]);
    if (ErrorState.ErrorCode) return;
    mode = dialog ? 1 : 2;
  }
  // Tested after the inputs, so wrong inputs are reported even when printing is switched off;
  // right ones then do nothing.
  if (LogoOptions.print != 1) return;
  // A QRect made from two corner points includes both, which matches the inclusive area pixels.
  const QRect area = QRect(QPoint(left, top), QPoint(right, bottom));
  PrintGraphics(mode, part ? &area : nullptr);
}

void SetGs() {
  Root list(PopOperand());
  if (CheckList(list) || !GraphWindow) return;
  int width = 0, height = 0;
  bool centre = true, scrollBars = false;
  if (IsEmptyList(list)) {
    GraphWindow->DefaultAreaSize(width, height, centre, scrollBars);
  } else {
    GraphWindow->GetAreaSize(width, height, centre, scrollBars);
    // Starts from the current settings, so items left out or given as empty lists keep their
    // value: [400 [] 0] changes the width to 400 and turns centring off, leaving height and scroll
    // bars alone. An empty input list takes the defaults instead.
    int values[4] = {width, height, centre ? 1 : 0, scrollBars ? 1 : 0};
    static constexpr int kLimits[4][2] = {{kMinAreaSide, kMaxAreaSide}, {kMinAreaSide, kMaxAreaSide}, {0, 1}, {0, 1}};
    int i = 0;
    // Items after the fourth are ignored. A bad item returns before SetAreaSize is called, so no
    // part of the list takes effect.
    for (Value l = list; IsNonEmptyList(l) && i < 4; l = ListNext(l), ++i) {
      Value item = ListFirst(l);
      if (IsEmptyList(item)) continue;
      values[i] = GetIntegerInput(item, kLimits[i][0], kLimits[i][1]);
      if (ErrorState.ErrorCode) return;
    }
    width = values[0];
    height = values[1];
    centre = values[2] == 1;
    scrollBars = values[3] == 1;
  }
  if (!GraphWindow->SetAreaSize(width, height, centre, scrollBars)) SetError(kErrorCannotMakePaper);
}

Value GetGs() {
  int width = 0, height = 0;
  bool centre = true, scrollBars = false;
  if (GraphWindow) GraphWindow->GetAreaSize(width, height, centre, scrollBars);
  // Pushed in the order SetGs reads them, so the list can be given back to it to restore the area.
  for (int v : {width, height, centre ? 1 : 0, scrollBars ? 1 : 0}) PushOperand(IntegerWord(v));
  return MakeList(4);
}

void SetLayout(uint16_t code) {
  if (!MainWindow) return;
  const uint8_t wanted = code == kCodeGraphicsScreen ? kGraphicsLayout : code == kCodeTextScreen ? kTextLayout : kSplitLayout;
  // Asking for the layout already in use does nothing, which spares the window a needless
  // rearrangement.
  if (MainWindow->ScreenLayout() == wanted) return;
  if (wanted == kGraphicsLayout) MainWindow->GraphicsLayout();
  else if (wanted == kTextLayout) MainWindow->TextLayout();
  else MainWindow->SplitLayout();
}

}  // namespace

// Returns true when the code belongs to this unit, even if the primitive failed; the caller learns
// of a failure from ErrorState. The result stays null for primitives that give no value.
bool RunScreenPrimitive(uint16_t code, int inputs, Value* result) {
  *result = Value();
  switch (code) {
    case kCodeSaveScreen: SaveScreen(inputs); return true;
    case kCodeLoadScreen: LoadScreen(inputs); return true;
    case kCodeSaveBitmap: SaveBitmap(); return true;
    case kCodeLoadBitmap: *result = LoadBitmap(); return true;
    case kCodePrintGraphics: PrintGraphicsPrimitive(inputs); return true;
    case kCodeSetGs: SetGs(); return true;
    case kCodeGetGs: *result = GetGs(); return true;
    case kCodeSetTs: {
      const int32_t lines = PopIntegerInput(1, kMaxCommandLines);
      // The popped number is used only when no error is set, since a rejected input leaves nothing
      // valid to apply.
      if (!ErrorState.ErrorCode) Environment().SetCommandLines(lines);
      return true;
    }
    case kCodeGetTs:
      *result = IntegerWord(MainWindow && MainWindow->TextWindow() ? MainWindow->TextWindow()->GetTextWindowLines() : 0);
      return true;
    case kCodeGraphicsScreen:
    case kCodeTextScreen:
    case kCodeSplitScreen: SetLayout(code); return true;
    case kCodeShowSpeedBar:
    case kCodeHideSpeedBar:
      if (MainWindow) MainWindow->ShowSpeedBar(code == kCodeShowSpeedBar);
      return true;
    default: return false;
  }
}

}  // namespace tav
