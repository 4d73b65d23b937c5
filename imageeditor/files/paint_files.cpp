/*
 * Loads and saves the editor's images as .lgw, BMP and icon files, and answers small questions
 * about file names. A load turns the name into a host path, reads through a BinaryFile and fills a
 * PhaseTable, whose phases are numbered from 1; a save builds the complete file in memory and only
 * then hands it to WriteWhole. LoadFileOfKind and SaveFileOfKind choose the route by file kind.
 * Reading can change the document's shared palette, so the document loaders copy it first and put
 * the copy back when nothing could be read.
 */
#include "imageeditor/files/paint_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "graphics/pictures/icon_file.h"
#include "graphics/pictures/lgw_format.h"
#include "imageeditor/art/paint_art.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/icon_resources.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/binary_file.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"
#include "platform/safe_save.h"
#include "platform/temp_files.h"

namespace tav::paint {
namespace {

constexpr int kMaxShapeNameBytes = 8;
constexpr int kBaseNameBytes = 9;
constexpr int kIconSide = 32;

// Indexed by the file kind, so the order must match the constants from kKindLgw to kKindDll.
const char* const kExtensions[] = {".LGW", ".BMP", ".ICO", ".EXE", ".DLL"};

bool SameIgnoringCase(const ByteString& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperLetter1257(a[i]) != UpperLetter1257(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

// The last ".", "\" or ":" of a name, or npos.
size_t LastMark(const ByteString& name) {
  // The test comes before the decrement, so the unsigned index ends cleanly at 0 and an empty name
  // gives npos.
  for (size_t i = name.size(); i-- > 0;)
    if (name[i] == '.' || name[i] == '\\' || name[i] == ':') return i;
  return ByteString::npos;
}

// Null passes through as null, so the result of a failed read can be wrapped without a test of its
// own.
std::unique_ptr<Bitmap> AsColour(std::unique_ptr<Bitmap> b) {
  if (!b || b->IsColour()) return b;
  return ColourBitmapOf(*b);
}

// The caller keeps width and height within `b`; they are not checked against it here.
std::unique_ptr<Bitmap> TopLeft(const Bitmap& b, int width, int height) {
  std::unique_ptr<Bitmap> c = Bitmap::MakeColour(width, height);
  if (!c) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) c->ColourRow(y)[x] = PixelOfColour(b.Pixel(x, y));
  return c;
}

ByteString Number(int n) { return ByteString::Ascii(std::to_string(n)); }

// A read that the memory cannot hold fails as the read of a broken file does: the
// editor goes on with what it had.
template <typename Read>
auto WithinMemory(Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    // The empty value of whatever `read` returns: false, a null pointer or an empty vector in the
    // uses here.
    return decltype(read())();
  }
}

bool WriteWhole(const ByteString& name, const std::vector<uint8_t>& bytes) {
  return SaveFileSafely(HostPath(name), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The icons of an icon file, program or library, at most `limit`: none when it cannot
// be read.
std::vector<IconPicture> ReadIconFile(const ByteString& name, int limit) {
  BinaryFile file;
  if (!file.OpenRead(HostPath(name))) return {};
  return WithinMemory([&] { return ReadIcons(file, limit); });
}

}  // namespace

// With `wanted` kKindLgw, "a.bmp" becomes "a.LGW" when `replace` is set; otherwise the name stays
// and kKindBmp is returned. A bare "a" gets the extension in either case, and an unknown extension
// that may not be replaced gives kKindNone.
int GetFileKind(ByteString& name, int wanted, bool replace) {
  // The last mark must be the dot itself: in "C:\A.B\tree" it is the backslash, so the dot of the
  // directory is not taken for an extension.
  const size_t mark = LastMark(name);
  if (mark != ByteString::npos && name[mark] == '.') {
    int found = kKindNone;
    const ByteString extension = name.substr(mark);
    for (int kind = kKindDll; kind >= kKindLgw; --kind)
      if (SameIgnoringCase(extension, kExtensions[kind])) {
        found = kind;
        break;
      }
    if (found == wanted) return found;
    if (!replace) return found;
    name = name.substr(0, mark);
  }
  if (wanted >= kKindLgw && wanted <= kKindDll) name.appendAscii(kExtensions[wanted]);
  return wanted;
}

bool IsEmptyFile(const ByteString& name) {
  struct stat st;
  const std::string path = HostPath(name);
  // A missing file, a directory or a device does not count as empty; only a regular file of length
  // 0 does.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool HasNoPhases(const ByteString& name) {
  BinaryFile file;
  uint16_t count = 1;
  // Reads just the count at the start of the file. A file that cannot be opened, or whose count
  // cannot be read, gives false, not "no phases".
  return file.OpenRead(HostPath(name)) && file.ReadU16(&count) && count == 0;
}

bool FileExists(const ByteString& name) {
  // Opened as a plain file only, so that a pipe without a writer never holds the editor.
  const int fd = OpenPlainFileForReading(HostPath(name));
  if (fd < 0) return false;
  return close(fd) == 0;
}

void DeleteFileIfPresent(const ByteString& name) {
  // FileExists asks whether the file can be opened for reading, so one that cannot be is left in
  // place.
  if (FileExists(name)) std::remove(HostPath(name).c_str());
}

// The part after the last "\" or ":" up to the first dot, in lower case and at most kBaseNameBytes
// long: "C:\ART\Tree.old.lgw" gives "tree".
ByteString BaseShapeName(const ByteString& fileName) {
  size_t start = 0;
  for (size_t i = 0; i < fileName.size(); ++i)
    if (fileName[i] == '\\' || fileName[i] == ':') start = i + 1;
  ByteString base;
  for (size_t i = start; i < fileName.size() && fileName[i] != '.' && base.size() < kBaseNameBytes; ++i)
    base.push_back(LowerLetter1257(fileName[i]));
  return base;
}

BmpReadOptions PaintBmpReadOptions() {
  BmpReadOptions o;
  o.defaultColours = BaseColourTable();
  return o;
}

BmpWriteOptions PaintBmpWriteOptions() {
  BmpWriteOptions o;
  o.basicColours = o.defaultColours = BaseColourTable();
  return o;
}

namespace {

// A phase as the open dialog shows it: its colours as drawn (the mask taken in) and no
// side longer than 64 pixels.
void MakeThumbnail(PhaseRecord& r) {
  constexpr int kThumbnailSide = 64;
  if (!r.stored) return;
  // The mask is taken in at full size, before shrinking, while it still matches the colours pixel
  // for pixel.
  if (r.mask) {
    r.stored = SplitMaskForm(*r.stored, *r.mask);
    r.mask.reset();
  }
  const int f = std::max(r.width, r.height);
  if (f <= kThumbnailSide) return;
  // The longer side becomes 64 and the other follows in proportion: 128 x 32 gives 64 x 16. The
  // lower bound of 1 matters for thin phases, as 200 x 2 would otherwise get height 0.
  const int w = std::max(1, r.width * kThumbnailSide / f), h = std::max(1, r.height * kThumbnailSide / f);
  std::unique_ptr<Bitmap> small = Bitmap::MakeColour(w, h);
  if (!small) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) small->ColourRow(y)[x] = PixelOfColour(r.stored->Pixel(x * r.width / w, y * r.height / h));
  r.stored = std::move(small);
  r.width = w;
  r.height = h;
}

// The records of the file into the table: the phases up to `greatest`, then the shape
// name behind the last record (with `trailer`). False on any fault, the table perhaps
// half filled.
bool ReadLgwRecords(BinaryFile& file, PhaseTable& table, LgwOpenKind kind, int greatest, ShapeNameState* trailer) {
  LgwReader reader(file, PaintBmpReadOptions());
  uint16_t count = 0;
  if (!reader.ReadCount(&count) || count < 1) return false;
  // With `greatest` 0, as for kNameOnly, the loop below reads no phase and only the name is
  // sought.
  const int n = std::min<int>(count, greatest);
  for (int i = 1; i <= n; ++i) {
    LgwPhase phase;
    if (GdiResourcesLow() || !reader.ReadPhase(&phase)) return false;
    PhaseRecord& r = table[i];
    r.hotX = phase.hotX;
    r.hotY = phase.hotY;
    r.width = phase.width;
    r.height = phase.height;
    r.stored = AsColour(std::move(phase.colour));
    r.mask = std::move(phase.mask);
    if (!r.stored) return false;
    // Raised only after a complete record, so after a later fault it still tells how many phases
    // were filled.
    table.count = i;
  }
  table.count = n;
  if (kind != LgwOpenKind::kPhaseList && trailer != nullptr) {
    // The name lies behind all records, so those past the limit must be stepped over: with 12
    // phases in the file and a limit of 10, two are skipped.
    if (!reader.Skip(count - n)) return false;
    const uint64_t place = reader.Place();
    // A file that ends with its last record has no name of its own, and the caller's `trailer`
    // stays as it was.
    if (place < file.Size()) {
      uint8_t bytes[kMaxShapeNameBytes] = {};
      file.Seek(place);
      const size_t got = file.Read(bytes, sizeof bytes);
      ByteString shape;
      // The name ends at the first zero byte or where the file ends, so one shorter than eight
      // bytes is accepted.
      for (size_t i = 0; i < got && bytes[i] != 0; ++i) shape.push_back(bytes[i]);
      *trailer = {shape, true};
    }
  }
  if (kind == LgwOpenKind::kPhaseList || kind == LgwOpenKind::kPreview)
    for (int i = 1; i <= table.count; ++i) MakeThumbnail(table[i]);
  return true;
}

bool ReadLgwFile(BinaryFile& file, PhaseTable& table, LgwOpenKind kind, int phaseLimit, ShapeNameState* trailer) {
  FreePhaseTable(table);
  // A preview needs one phase and a name lookup none, so `phaseLimit` counts only for the other
  // kinds.
  const int greatest = kind == LgwOpenKind::kPreview ? 1 : kind == LgwOpenKind::kNameOnly ? 0 : phaseLimit;
  const bool read = WithinMemory([&] { return ReadLgwRecords(file, table, kind, greatest, trailer); });
  // Callers get all the requested phases or an empty table, never the half-filled one.
  if (!read) FreePhaseTable(table);
  return read;
}

}  // namespace

// `name` is changed for the caller when it has no extension: "tree" becomes "tree.lgw". Only dots
// behind the last backslash count.
bool OpenLgwFile(ByteString& name, PhaseTable& table, LgwOpenKind kind, int phaseLimit, ShapeNameState& shape) {
  const size_t slash = [&] {
    for (size_t i = name.size(); i-- > 0;)
      if (name[i] == '\\') return i;
    return ByteString::npos;
  }();
  bool hasExtension = false;
  for (size_t i = slash == ByteString::npos ? 0 : slash + 1; i < name.size(); ++i) hasExtension |= name[i] == '.';
  if (!hasExtension) name.appendAscii(".lgw");
  FreePhaseTable(table);
  // The file is read where its records are, never whole: what lies between and after
  // them costs nothing, and a preview reads only the phase it shows.
  BinaryFile file;
  if (!file.OpenRead(HostPath(name))) return false;
  // The name taken from the file is the default. It must be set before reading, because a name
  // found behind the records replaces it.
  if (kind != LgwOpenKind::kPhaseList) shape = {BaseShapeName(name), false};
  return ReadLgwFile(file, table, kind, phaseLimit, &shape);
}

// `shape` may be null, as it is for a paste; the bytes behind the records are then not looked at.
bool ReadLgwBytes(std::vector<uint8_t> bytes, PhaseTable& table, LgwOpenKind kind, int phaseLimit,
                  ShapeNameState* shape) {
  BinaryFile file(std::move(bytes));
  return ReadLgwFile(file, table, kind, phaseLimit, shape);
}

// The records of `table` are joined in place, so the caller's table is changed by writing it.
// `bytes` is set only on success.
bool WriteLgwImage(PhaseTable& table, const ByteString* name, const ByteString& shape, std::vector<uint8_t>* bytes) {
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  if (!writer.Begin(file)) return false;
  bool wide = false;
  // All phases are checked before the first is written, because the mark cannot be added once
  // records follow the count.
  for (int i = 1; i <= table.count; ++i)
    wide |= NeedsWideRecord(table[i].hotX, table[i].hotY, table[i].width, table[i].height);
  // The whole file is wide when one phase needs it: the mark stands right after the count.
  if (wide && !writer.MarkWide()) return false;
  const BmpWriteOptions options = PaintBmpWriteOptions();
  for (int i = 1; i <= table.count; ++i) {
    PhaseRecord& r = table[i];
    JoinPhaseRecord(r);
    if (!writer.AppendPhase(r.hotX, r.hotY, r.width, r.height, r.stored.get(), r.mask.get(), 24, options))
      return false;
  }
  if (!writer.Commit()) return false;
  if (name != nullptr) {
    // A shape name equal to the file's base name is left out, since OpenLgwFile derives it again:
    // "tree" in "tree.lgw" adds nothing, while "oak" is written behind the records. A null `name`
    // means no shape name at all.
    if (!shape.empty() && shape != BaseShapeName(*name)) {
      const size_t n = std::min<size_t>(shape.size(), kMaxShapeNameBytes);
      if (!writer.WriteTrailer(shape.data(), n)) return false;
    }
  }
  *bytes = file.TakeBytes();
  return true;
}

// `name` is a copy, so an extension added by OpenLgwFile does not reach the caller.
bool LoadLgwFile(ImageDocument& doc, ByteString name, bool append, bool report) {
  ColourModel& colours = doc.Colours();
  const LogicalPalette kept = colours.palette;
  // Appended phases share the palette with the image already there, so it is reset only when that
  // image is to be replaced.
  if (!append) colours.ResetPalette();
  if (OpenLgwFile(name, doc.loadBuffer, LgwOpenKind::kEdit, doc.phaseLimit, doc.shape)) {
    doc.TakeLoadedPhases(append);
    return true;
  }
  colours.palette = kept;
  doc.UpdatePhaseCount();
  doc.Hooks().RefreshPaletteViews();
  // A failed load is reported on every display.
  if (report) doc.Hooks().ShowMessage(P(kMessageCannotOpenImage));
  return false;
}

bool SaveLgwFile(ImageDocument& doc, const ByteString& name) {
  std::vector<uint8_t> bytes;
  // The disk is not touched until the image has been encoded, so a failure in WriteLgwImage leaves
  // an existing file as it was.
  if (WriteLgwImage(doc.image, &name, doc.shape.name, &bytes) && WriteWhole(name, bytes)) return true;
  doc.Hooks().ShowMessage(P(kMessageCannotSaveImage));
  return false;
}

std::unique_ptr<Bitmap> LoadBitmapF(ImageDocument& doc, const ByteString& name, int limit, bool freshPalette) {
  ColourModel& colours = doc.Colours();
  const LogicalPalette kept = colours.palette;
  if (freshPalette) colours.ResetPalette();
  std::unique_ptr<Bitmap> bitmap;
  BinaryFile file;
  if (!GdiResourcesLow() && file.OpenRead(HostPath(name)))
    bitmap = WithinMemory([&] { return AsColour(ReadBmpFile(file, PaintBmpReadOptions())); });
  if (!bitmap) {
    colours.palette = kept;
    colours.stack.Check("LoadBitmapF");
    doc.Hooks().RefreshPaletteViews();
    doc.Hooks().ShowMessage(P(kMessageCannotOpenBmp));
    return nullptr;
  }
  const int w = bitmap->width(), h = bitmap->height();
  if (w > limit || h > limit) {
    // Each side is cut on its own, without scaling: 300 x 200 with a limit of 255 becomes 255 x
    // 200, and the message shows both sizes.
    const int nw = std::min(w, limit), nh = std::min(h, limit);
    bitmap = TopLeft(*bitmap, nw, nh);
    ByteString text = P(kMessageImageCropped);
    text.appendAscii("\r\n");
    text += FormatText(ByteString::Ascii("  (%u x %u) -> (%u x %u)"), {Number(w), Number(h), Number(nw), Number(nh)});
    doc.Hooks().ShowMessage(text);
    if (!bitmap) return nullptr;
  }
  doc.Hooks().RefreshPaletteViews();
  return bitmap;
}

bool LoadIconF(ImageDocument& doc, const ByteString& name, int kind, bool appendSetting) {
  ColourModel& colours = doc.Colours();
  const LogicalPalette kept = colours.palette;
  if (!appendSetting) colours.ResetPalette();
  std::vector<IconPicture> icons;
  // The limit keeps the icons, which become one phase each, within the phases the document may
  // hold.
  if (!GdiResourcesLow()) icons = ReadIconFile(name, doc.phaseLimit);
  // Low resources, an unreadable file and a file without icons all arrive here as an empty list;
  // `kind` only chooses the message.
  if (icons.empty()) {
    colours.palette = kept;
    colours.stack.Check("LoadIconF");
    doc.Hooks().RefreshPaletteViews();
    doc.UpdatePhaseCount();
    doc.Hooks().ShowMessage(P(kind == 1 ? kMessageCannotReadIcon : kMessageNoIcons));
    return false;
  }
  FreePhaseTable(doc.loadBuffer);
  for (size_t i = 0; i < icons.size(); ++i) {
    PhaseRecord& r = doc.loadBuffer[static_cast<int>(i) + 1];
    r.hotX = r.hotY = 0;
    r.width = r.height = kIconSide;
    // The decoder delivers colours drawn on white, so they go into `working` and not `stored`.
    r.working = std::move(icons[i].colour);
    r.mask = std::move(icons[i].mask);
  }
  doc.loadBuffer.count = static_cast<int>(icons.size());
  doc.TakeLoadedPhases(appendSetting);
  return true;
}

bool SavePhaseBmp(ImageDocument& doc, const ByteString& name) {
  BinaryFile file{std::vector<uint8_t>()};
  // Only the colours of the phase being edited are written, at 24 bits; its mask is not part of
  // the BMP.
  if (doc.work.colour && WriteBmpFile(file, *doc.work.colour, BmpForm::kFileImage, 24, PaintBmpWriteOptions()) != 0 &&
      WriteWhole(name, file.Bytes()))
    return true;
  doc.Hooks().ShowMessage(P(kMessageCannotSaveBmp));
  return false;
}

void MakeIconImage(const ImageDocument& doc, std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask) {
  const WorkingPhase& w = doc.work;
  const ColorSlot& right = doc.Colours().right;
  *colour = Bitmap::MakeColour(kIconSide, kIconSide);
  mask->reset();
  if (!*colour || !w.colour) return;
  const bool smaller = w.width < kIconSide || w.height < kIconSide;
  if (smaller) (*colour)->Fill(right.colour & 0xFFFFFF);
  // A larger phase loses what lies beyond the top left 32 x 32; a smaller one leaves a margin in
  // the right colour. A 20 x 40 phase fills 20 columns and 32 rows.
  const int cw = std::min(w.width, kIconSide), ch = std::min(w.height, kIconSide);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) (*colour)->ColourRow(y)[x] = w.colour->ColourRow(y)[x];
  // A phase without a mask still needs one here when the margin around it is to be transparent.
  if (w.HasMask() || (right.transparent && smaller)) {
    *mask = Bitmap::MakeMono(kIconSide, kIconSide);
    if (!*mask) return;
    (*mask)->Fill(right.transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    // Every pixel the phase covers gets its own mask bit, or 0 without a mask, so the fill above
    // lasts only in the margin.
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) (*mask)->SetPixelIndex(x, y, w.mask ? w.mask->PixelIndex(x, y) : 0);
    // The icon keeps its colour in stored form: inverted where it is transparent.
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        if ((*mask)->PixelIndex(x, y) == 1) (*colour)->ColourRow(y)[x] ^= 0x00FFFFFF;
  }
}

bool SaveIconFile(ImageDocument& doc, const ByteString& name) {
  std::unique_ptr<Bitmap> colour, mask;
  MakeIconImage(doc, &colour, &mask);
  BinaryFile file{std::vector<uint8_t>()};
  // A null mask is passed on as it is: that is the case of an icon with nothing transparent.
  if (colour && WriteIconFile(file, *colour, mask.get(), PaintBmpWriteOptions()) && WriteWhole(name, file.Bytes()))
    return true;
  doc.Hooks().ShowMessage(P(kMessageCannotSaveIcon));
  return false;
}

QImage ExtractIconOrDefault(const ByteString& name, int n) {
  std::vector<IconPicture> icons;
  // `n` counts from 0, so n + 1 icons suffice and later groups are not decoded. An .ico file gives
  // one icon, so asking it for n = 1 ends in the editor's own icon.
  if (n >= 0) icons = ReadIconFile(name, n + 1);
  if (static_cast<int>(icons.size()) <= n) return EditorIcon(kIconSide);
  IconPicture& icon = icons[static_cast<size_t>(n)];
  // The icon's picture in stored form: black where it is transparent.
  std::unique_ptr<Bitmap> stored = SplitMaskForm(*icon.colour, *icon.mask);
  // The qualifier is needed because this namespace has a MakeIconImage of its own with other
  // parameters.
  return stored ? tav::MakeIconImage(*stored, icon.mask.get()) : EditorIcon(kIconSide);
}

ByteString MakeTempName(std::string_view prefix) {
  const std::optional<std::string> path = MakeTempFile(prefix);
  // An empty name tells the caller that no temporary file could be made.
  return path ? DosName(*path) : ByteString();
}

bool LoadFileOfKind(ImageDocument& doc, const ByteString& name, int kind, bool appendSetting) {
  switch (kind) {
    // `appendSetting` applies only to icons; an .lgw or BMP file replaces the image whatever its
    // value.
    case kKindLgw: return LoadLgwFile(doc, name, false);
    case kKindBmp: {
      std::unique_ptr<Bitmap> bitmap = LoadBitmapF(doc, name, 255, true);
      if (!bitmap) return false;
      // Freed only once the bitmap is in hand, so a failed load keeps the open image.
      FreePhaseTable(doc.image);
      PhaseRecord& r = doc.image[1];
      r.hotX = r.hotY = 0;
      r.width = bitmap->width();
      r.height = bitmap->height();
      r.stored = std::move(bitmap);
      doc.image.count = 1;
      doc.GoToFirstPhase();
      return true;
    }
    case kKindIco: return LoadIconF(doc, name, 1, appendSetting);
    case kKindExe:
    case kKindDll: return LoadIconF(doc, name, 2, appendSetting);
    default: return false;
  }
}

bool SaveFileOfKind(ImageDocument& doc, const ByteString& name, int kind) {
  // The .lgw route writes doc.image while the BMP and icon routes read doc.work, so the phase
  // being edited is stored before the route is chosen.
  doc.StorePhase();
  switch (kind) {
    case kKindBmp: return SavePhaseBmp(doc, name);
    case kKindIco: return SaveIconFile(doc, name);
    // Programs and libraries can only be read from, so their kinds are saved as .lgw as well.
    default: return SaveLgwFile(doc, name);
  }
}

}  // namespace tav::paint
