/*
 * Carries phases between image values, the bytes of image files and the clipboard. Loading sets
 * the name in use, completes it in ReadImageFile and builds the image in ReadPhases. Saving
 * gathers the images in memory through AppendImage, and FinishFile then puts the bytes in their
 * place. Both share the name in use, which has to be set before the work starts because LgwError
 * takes its datum from it. Failures travel through the error state, which the callers test after
 * each step.
 */
#include "graphics/image_files.h"

#include <algorithm>
#include <optional>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/text_utils.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_inputs.h"
#include "core/heap/error_state.h"
#include "core/heap/graphic_objects.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/codes/error_numbers.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/library_files.h"
#include "core/primitives/logo_options.h"
#include "core/services/clipboard_data.h"
#include "core/services/environment_services.h"
#include "core/services/image_edit_services.h"
#include "core/services/image_file_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "graphics/bitmap_files.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/safe_save.h"
#include "platform/temp_files.h"

namespace tav {
namespace {

constexpr int kMaxFirstPhase = 32000;
constexpr char kLgwExtension[] = ".lgw";
constexpr char kTempPrefix[] = "LGW";

// The phases that `saveimage` has written so far, in memory until the file is complete.
struct ImageFileWrite {
  // An empty byte vector makes this a file in memory, whose bytes FinishFile takes out at the end.
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  bool open = false;
};

ByteString ToBytes(const std::vector<uint8_t>& v) { return ByteString(v.data(), v.size()); }
std::vector<uint8_t> FromBytes(const ByteString& b) { return std::vector<uint8_t>(b.data(), b.data() + b.size()); }

// ---- Reading ----------------------------------------------------------------------

Value ReadPhases(BinaryFile& file, int first, int count) {
  LgwReader reader(file, ProgramBmpReadOptions());
  uint16_t total = 0;
  if (!reader.ReadCount(&total)) {
    LgwError(kErrorCannotOpenFile);
    return Value();
  }
  // A file without phases gives the empty image for any first phase. Otherwise the 0-based first
  // must lie below the count: with 5 phases, 4 is the last one accepted.
  if (total == 0) first = 0;
  else if (first >= total) {
    LgwError(kErrorNoSuchFilePhase);
    return Value();
  }
  // Asking for more than there is counts as asking for the rest: with 10 phases, first 7 and count
  // 250, the three last ones are read.
  count = std::min({count, total - first, kMaxPhases});
  if (count <= 0) return EmptyImage();
  if (!reader.Skip(first)) {
    LgwError(kErrorCannotOpenFile);
    return Value();
  }
  RootedList phases;
  for (int i = 0; i < count; ++i) {
    LgwPhase p;
    // Low graphics resources are tested before each phase and fail the read with the same error as
    // a damaged file, so a long image stops before its bitmaps use up what is left.
    if (GdiResourcesLow() || !reader.ReadPhase(&p)) {
      LgwError(kErrorCannotOpenFile);
      return Value();
    }
    Value phase = MakePhase(std::move(p.colour), std::move(p.mask), p.hotX, p.hotY, p.width, p.height);
    if (!phase) {
      LgwError(kErrorCannotOpenFile);
      return Value();
    }
    phases.push_back(phase);
  }
  return MakeImage(phases);
}

// ---- Writing ----------------------------------------------------------------------

// Appends the image's phases; false with the error set (and the image cut off again).
bool AppendImage(LgwWriter& writer, Value image) {
  const int n = ImagePhaseCount(image);
  const BmpWriteOptions options = ProgramBmpWriteOptions();
  const int bits = LogoOptions.imageColourBits;
  for (int i = 0; i < n; ++i) {
    Value phase = ImagePhase(image, i);
    const PhaseFields f = ReadPhaseFields(phase);
    if (!writer.AppendPhase(f.hotX, f.hotY, f.width, f.height, PhaseColourBitmap(phase), PhaseMaskBitmap(phase), bits,
                            options)) {
      writer.CutBack();
      LgwError(kErrorCannotCreateFile);
      return false;
    }
  }
  if (!writer.Commit()) {
    LgwError(kErrorCannotCreateFile);
    return false;
  }
  return true;
}

// The images written go to their file: to the clipboard, or in the old file's place.
// With nothing written, no file is made.
// After a failure (the error set) only the images before the failing one are written,
// without a shape name, and nothing goes to the clipboard.
void FinishFile(ImageFileWrite& w, const ByteString& name, bool clipboard, const ByteString& shapeName) {
  // Taken before anything below can set an error of its own, so that it tells only whether an
  // image failed.
  const bool failed = ErrorState.ErrorCode != 0;
  // The temporary file behind the clipboard's name is not needed for writing, as the bytes come
  // from memory. It is deleted ahead of the returns below so that it goes in every case.
  if (clipboard) DeleteTempFile(HostFileName(name));
  // The writer is open only once an image with phases has come by; saving nothing but empty images
  // ends here and leaves an old file or the clipboard as it was.
  if (!w.open || (clipboard && failed)) return;
  if (!failed && w.writer.Count() > 0 && !shapeName.empty())
    w.writer.WriteTrailer(shapeName.data(), shapeName.size());
  const ByteString bytes = ToBytes(w.file.Bytes());
  if (clipboard) {
    if (!WriteClipboardData(ClipboardFormat::kImageFile, bytes, true)) LgwError(kErrorCannotCreateFile);
    return;
  }
  // The count is 0 here when the very first image failed: the writer was begun, but nothing was
  // committed.
  if (w.writer.Count() == 0) return;
  const std::string path = HostFileName(name);
  // Our own temporary files are overwritten directly; other files go through the safe replacement.
  const bool written = IsOwnTempFile(path) ? OverwriteFileBytes(path, bytes)
                                           : SaveFileSafely(path, bytes.view());
  // The error of a failed image is kept, since it came first.
  if (!written && !ErrorState.ErrorCode) LgwError(kErrorCannotCreateFile);
}

// The file of `saveimage`'s first input: a name word, or [name shapename].
bool TakeSaveName(Value input, ByteString* shapeName) {
  Root in(input);
  if (IsNonEmptyList(in)) {
    if (CountOf(in) != 2) {
      SetError(kErrorNeedsPair, in);
      return false;
    }
    Value shape = ListFirst(ListNext(in));
    if (CheckNameWord(shape)) return false;
    *shapeName = GetString(shape).substr(0, kMaxShapeName);
    in = ListFirst(in);
  }
  if (CheckNameWord(in)) return false;
  SetLgwFileName(GetString(in));
  return true;
}

// ---- Loading ----------------------------------------------------------------------

// The name "*": the name in use without its extension (a temporary file keeps its).
ByteString StarName() {
  ByteString name = LgwFileName();
  const size_t dot = name.view().rfind('.');
  if (dot == std::string::npos) return name;
  const ByteString extension = UpperString(name.substr(dot, 4));
  if (extension == ByteString::Ascii(".TMP")) return name;
  // A dot in front of the last backslash belongs to a folder, not to an extension: PICS.OLD\CAT
  // stays whole, while PICS\CAT.LGW becomes PICS\CAT.
  const size_t slash = name.view().rfind('\\');
  if (slash != std::string::npos && slash > dot) return name;
  return name.substr(0, dot);
}

// The options are [first count], both optional: [] reads from phase 1 up to the limit, and [3 2]
// calls ReadImageFile(2, 2), which gives the third and fourth phases. The name in use is set
// before the options are checked, so it stays changed when they are refused.
Value LoadOneImage(Value file, Value options) {
  Root opts(options);
  if (CheckNameWord(file)) return Value();
  const ByteString word = GetString(file);
  SetLgwFileName(word == ByteString::Ascii("*") ? StarName() : word);
  if (CheckList(opts)) return Value();
  int first = 1, count = kMaxPhases;
  if (Value item = ListFirst(opts)) {
    first = GetIntegerInput(item, 1, kMaxFirstPhase);
    if (ErrorState.ErrorCode) return Value();
    if (Value second = ListFirst(ListNext(opts))) {
      count = GetIntegerInput(second, 0, kMaxPhases);
      if (ErrorState.ErrorCode) return Value();
    }
  }
  WaitCursor wait;
  return ReadImageFile(first - 1, count);
}

bool AppendImagesService(ByteString* file, Value images) {
  Root list(images);
  BinaryFile bytes{FromBytes(*file)};
  LgwWriter writer;
  // Empty bytes start a new image file; others must already be one, which Resume continues. If
  // either fails, the caller's bytes are left untouched.
  if (!(bytes.Size() == 0 ? writer.Begin(bytes) : writer.Resume(bytes))) {
    LgwError(kErrorCannotCreateFile);
    return false;
  }
  // The first failing image ends the loop, but the bytes still go back to the caller with the
  // images committed before it, so a false answer does not mean an unchanged file.
  bool ok = true;
  for (Value l = list; l && ok; l = ListNext(l)) {
    Value image = ListFirst(l);
    if (ImagePhaseCount(image) > 0) ok = AppendImage(writer, image);
  }
  *file = ToBytes(bytes.Bytes());
  return ok;
}

const ImageFileService kWriterService = {AppendImagesService};

}  // namespace

void LgwError(uint16_t error) {
  ByteString name = LgwFileName();
  const ByteString folder = UpperString(Folders.LgwFolder) + ByteString::Ascii("\\");
  // The folder is compared without regard to case and with its backslash, so that folder C:\PIC
  // shortens c:\pic\A.LGW to A.LGW but leaves C:\PICS\A.LGW whole.
  if (!Folders.LgwFolder.empty() && UpperString(name.substr(0, folder.size())) == folder) name = name.substr(folder.size());
  SetError(error, MakeWord(name));
}

Value ReadImageFile(int first, int count) {
  // Asking for no phases answers before the name is resolved, so a file that does not exist is no
  // error then.
  if (count == 0) return EmptyImage();
  ByteString name = LgwFileName();
  const bool clipboard = ResolveFileName(name, Folders.LgwFolder, kLgwExtension, kTempPrefix, ClipboardFormat::kImageFile);
  SetLgwFileName(name);
  Value image;
  if (!ErrorState.ErrorCode) {
    BinaryFile file;
    if (file.OpenRead(HostFileName(name))) image = ReadPhases(file, first, count);
    else LgwError(kErrorCannotOpenFile);
  }
  // Reached after a failed read as well, and only when the file object above has gone out of
  // scope.
  if (clipboard) DeleteTempFile(HostFileName(name));
  return image;
}

Value ReadImageBytes(std::vector<uint8_t> bytes, int first, int count) {
  if (count == 0) return EmptyImage();
  BinaryFile file{std::move(bytes)};
  return ReadPhases(file, first, count);
}

// Options that start with a list are a list of option lists, each read from the same file and
// joined in order: [[5 1] [1 2]] gives phases 5, 1 and 2. An error in one part drops the whole
// result.
Value LoadImageCommand(Value file, Value options) {
  Root f(file), opts(options);
  if (!IsNonEmptyList(opts) || !IsList(ListFirst(opts))) return LoadOneImage(f, opts);
  SetErrorDatum(opts);
  Root image(EmptyImage());
  for (Root item(opts.get()); item.get(); item = ListNext(item)) {
    Root part(LoadOneImage(f, ListFirst(item)));
    if (ErrorState.ErrorCode) return Value();
    const int have = ImagePhaseCount(image), more = ImagePhaseCount(part);
    // The limit holds for the joined image, so parts that each fit can still fail together: 200
    // and 100 phases exceed 250.
    if (have + more > kMaxPhases) {
      SetError(kErrorTooManyPhases, opts);
      return Value();
    }
    RootedList phases;
    CollectPhases(image, 0, have, phases);
    CollectPhases(part, 0, more, phases);
    image = MakeImage(phases);
  }
  return image;
}

void SaveImageCommand(int inputs, bool toTemp) {
  if (!toTemp && !LogoOptions.save) {
    // The inputs are still on the operand stack, because PrimitiveInputs has not taken them over
    // yet.
    DropOperands(inputs);
    SetError(kErrorImageSavingOff);
    return;
  }
  if (inputs < 2) {
    SetError(kErrorTooFewInputs);
    return;
  }
  PrimitiveInputs in(inputs);
  ByteString shapeName;
  // Input 1 is not looked at in this case; a new temporary name takes the place of the name in
  // use.
  if (toTemp) {
    ByteString temp = LgwFileName();
    const bool made = MakeTempFileName(temp, kTempPrefix);
    SetLgwFileName(temp);
    if (!made) {
      ByteString text = ProgramTexts().Text(kTextImageEditorName);
      if (text.empty()) text = ProgramTexts().Text(kTextPaintProgram);
      SetError(kErrorCannotMakeTempFile);
      SetErrorText(text.substr(0, kMaxShapeName));
      return;
    }
  } else if (!TakeSaveName(in[1], &shapeName)) {
    return;
  }
  // All images are checked before the first is written, so one input of the wrong kind leaves the
  // file alone.
  for (int i = 2; i <= inputs; ++i)
    if (CheckImage(in[i])) return;
  ByteString name = LgwFileName();
  const bool clipboard = !toTemp && ResolveFileName(name, Folders.LgwFolder, kLgwExtension, kTempPrefix);
  SetLgwFileName(name);
  if (ErrorState.ErrorCode) return;
  WaitCursor wait;
  ImageFileWrite w;
  for (int i = 2; i <= inputs && !ErrorState.ErrorCode; ++i) {
    Value image = in[i];
    if (ImagePhaseCount(image) == 0) continue;
    // Begun only for the first image that has phases; FinishFile relies on this to tell that there
    // is nothing to save.
    if (!w.open) w.open = w.writer.Begin(w.file);
    AppendImage(w.writer, image);
  }
  FinishFile(w, name, clipboard, shapeName);
}

Value RgbToList(ColorRef rgb) {
  for (int c : {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)}) PushOperand(IntegerWord(c));
  return MakeList(3);
}

// Items after the third are ignored, while a shorter list such as [255 0] fails at the missing
// one. The result is stored only when all three parts are good.
bool ParseRgbList(Value list, ColorRef* rgb) {
  Root l(list);
  int parts[3] = {0, 0, 0};
  Value item = l;
  for (int& part : parts) {
    Value v = IsList(item) ? ListFirst(item) : Value();
    if (!v) {
      SetError(kErrorBadColour, l);
      return false;
    }
    part = GetIntegerInput(v, 0, 255);
    if (ErrorState.ErrorCode) {
      // The conversion's error concerns a single item; it is cleared so that the one set next,
      // about the whole list, takes its place.
      ClearError();
      SetError(kErrorBadColour, l);
      return false;
    }
    item = ListNext(item);
  }
  *rgb = Rgb(parts[0], parts[1], parts[2]);
  return true;
}

namespace {

// The image editor gets the image in a new temporary image file, written without the
// bitmaps' compression, and hands it back in the same file.
bool WriteForImageEditor(Value imageValue, std::string* path) {
  Root image(imageValue);
  const uint8_t compress = LogoOptions.compressBmp;
  // Kept to tell afterwards whether a temporary file was made: the name in use differs from this
  // one only then.
  const ByteString before = LgwFileName();
  LogoOptions.compressBmp = 0;
  // Stands in the place of the file name, which SaveImageCommand counts as an input but does not
  // read when it saves to a temporary file.
  PushOperand(EmptyList);
  PushOperand(image);
  SaveImageCommand(2, true);
  // Put back before the error is tested, so that the user's setting survives a failed save too.
  LogoOptions.compressBmp = compress;
  if (ErrorState.ErrorCode) {
    // A temporary file made and not written whole (a full disc, the file-size limit) is
    // of no use to anyone: it goes at once.
    if (LgwFileName() != before) DeleteTempFile(HostPath(LgwFileName()));
    return false;
  }
  *path = HostPath(LgwFileName());
  return true;
}

// Empty options load from the first phase on, up to the phase limit. The name in use becomes that
// of the editor's file.
Value ReadForImageEditor(const std::string& path) {
  Root name(MakeWord(DosName(path)));
  return LoadImageCommand(name, EmptyList);
}

const ImageEditService kEditorService = {WriteForImageEditor, ReadForImageEditor};

}  // namespace

void InstallImageFileWriter() {
  InstallImageFileService(&kWriterService);
  InstallImageEditService(&kEditorService);
}

}  // namespace tav
