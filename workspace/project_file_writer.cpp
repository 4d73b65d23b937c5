/*
 * Builds a project file in memory as a chain of sections, then puts it on disk. SaveProjectFile
 * settles the parts mask, lets a ProjectWriter add the sections in file order and hands the bytes
 * to PutFile. Writing a value that refers to an image enters it in images_, so the image sections
 * come last and the header is patched with their place. Output failures stick in the writer and
 * are asked for before the file is written; errors of selected items travel in the global error
 * state. AppendProjectScreen does without the writer and extends an existing file's bytes.
 */
#include "workspace/project_file_writer.h"

#include <vector>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/file_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_primitives.h"
#include "core/services/console.h"
#include "core/services/desk_window_services.h"
#include "core/services/installation_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "platform/binary_file.h"
#include "platform/file_bytes.h"
#include "platform/safe_save.h"
#include "workspace/project_environment.h"
#include "workspace/project_file_format.h"
#include "workspace/project_file_layout.h"

namespace tav {
namespace {

using namespace project;

// Number of the message text whose first 30 characters name the icon variable while the names are
// not English; FindProjectIcon looks there before it tries kIconVariable.
constexpr int kLithuanianIconName = 69;
// The name of the project icon's variable while only the English names are on.
const char kIconVariable[] = "icon";

// The sections of one file, built in memory.
class ProjectWriter {
 public:
  // Both choices hold for the whole file. When a selection is saved, buried items are written
  // without their buried mark; whether texts and words are coded is taken from the options once,
  // here.
  explicit ProjectWriter(uint16_t flags)
      : omitBuriedMarks_((flags & kProjectSelection) != 0), coded_(LogoOptions.codedSave != 0) {}

  // Failure is sticky: neither Fail() nor a failed write stops the methods that follow, so the
  // caller must ask here before it uses the bytes.
  bool Failed() const { return failed_ || out_.Failed(); }
  void Fail() { failed_ = true; }
  std::vector<uint8_t> TakeBytes() { return out_.TakeBytes(); }

  void U8(uint8_t v) { out_.WriteU8(v); }
  void U16(uint16_t v) { out_.WriteU16(v); }
  void U32(uint32_t v) { out_.WriteU32(v); }
  void Bytes(const void* data, size_t n) {
    if (n) out_.Write(data, n);
  }
  void Text(const ByteString& text) {
    ByteString coded;
    AppendSavedText(coded, text, coded_);
    Bytes(coded.data(), coded.size());
  }

  // A section header is a 32-bit offset and a type byte. The offset is where the section ends, not
  // yet known, so zero holds its place. open_ remembers one section only, hence sections cannot be
  // nested and each must be ended before the next begins.
  void BeginSection(uint8_t type) {
    U32(0);
    open_ = out_.Position();
    U8(type);
  }
  // Goes back to the four bytes before the type byte and fills in the end. A section whose header
  // starts at 100 has open_ 104; when it ends at 150, the number 150 is stored at 100, which is
  // also where the next header starts. The second seek matters, as further output would otherwise
  // overwrite the section.
  void EndSection() {
    const uint64_t end = out_.Position();
    out_.Seek(open_ - 4);
    U32(static_cast<uint32_t>(end));
    out_.Seek(end);
  }
  // An end marker is a header with offset zero and no contents. A file with appended screens holds
  // two: one after the project's own sections and one after the screens.
  void EndMarker() {
    U32(0);
    U8(kEndMarker);
  }

  void Header(uint16_t mask);
  void Icon();
  void Texts();
  void Screen();
  void Buttons();
  void Turtles();
  void Procedure(Value record);
  void Variable(Value record);
  void PropertyList(Value record);
  void Images();
  // The appended screens of the old file, carried over behind the new end marker; false
  // when they cannot be (the old file's chain of screens is broken).
  bool CarryScreens(const std::vector<uint8_t>& old);

  void WriteWord(Value word);
  void WriteValue(Value value);
  void WriteImageReference(Value image, bool defaultAllowed);

 private:
  void BmpPair(const Bitmap* colour, const Bitmap* mask);
  // A section of one name: its marks, the name and what the name's `field` holds.
  void NamedSection(uint8_t type, uint8_t marks, Value record, unsigned field);
  // The fields one after the other, at most `limit` bytes of them.
  void TurtleBlock(Value turtle, const TurtleField* fields, size_t count, size_t limit = kBlockASize);
  uint16_t ImageIndex(Value image);

  BinaryFile out_{std::vector<uint8_t>()};
  uint64_t open_ = 0;
  // Where the header keeps the offset of the first image section. Header() notes it and Images()
  // fills it in, so Header() must come first.
  uint64_t imageOffsetField_ = 0;
  bool failed_ = false;
  const bool omitBuriedMarks_;
  const bool coded_;
  // The images met, in the order met; index i + 1 is the image section of images_[i].
  RootedList images_;
};

void ProjectWriter::Header(uint16_t mask) {
  BeginSection(kHeaderSection);
  U16(mask);
  U16(0);
  ProjectHeader h;
  const ProjectAreaSize area = ProjectGraphics().areaSize();
  h.width = static_cast<int16_t>(area.width);
  h.height = static_cast<int16_t>(area.height);
  h.scroll1 = area.centre ? 1 : 0;
  h.scroll2 = area.scrollBars ? 1 : 0;
  h.commandLines = static_cast<int16_t>(ProjectCommandLines());
  h.layout = ProjectScreenLayout();
  h.caseFolding = DataOptions.CaseFolding;
  h.precision = DataOptions.NumberPrecision;
  // Zero stands for the English names; otherwise the tag of the language is stored.
  h.language = Keywords.PrimitiveLanguage != NameLanguage::English ? GetLanguageTag() : 0;
  h.prompt = TextIo.Prompt;
  const uint32_t background = ProjectGraphics().background();
  // A background with an empty top byte is stored with index 15 and its top byte set to F0:
  // 0x00FF0000 becomes 0xF0FF0000. With anything in the top byte the value is kept and its low
  // four bits are the index, so 0x01000004 gives index 4.
  if ((background >> 24) == 0) {
    h.colourIndex = 15;
    h.background = background | 0xF0000000u;
  } else {
    h.colourIndex = background & 0x0F;
    h.background = background;
  }
  h.textAttribute = GetTextAttribute();
  h.speedBarHidden = ProjectSpeedBarHidden() ? 1 : 0;
  h.decimalSeparator = DataOptions.DecimalSeparator;
  uint8_t record[kProjectHeaderSize];
  EncodeProjectHeader(h, record);
  Bytes(record, sizeof record);
  // This zero stays in the file when no image is met, because Images() then returns before
  // patching it.
  imageOffsetField_ = out_.Position();
  U32(0);
  EndSection();
}

// Writes two pictures in a row, colour and mask. A phase without a mask gets a new one-bit bitmap
// of the same size in its place, so the pictures in the icon section come in pairs whatever the
// phase holds.
void ProjectWriter::BmpPair(const Bitmap* colour, const Bitmap* mask) {
  const ProjectGraphicsService& g = ProjectGraphics();
  if (colour == nullptr || g.writeBmp(out_, *colour, LogoOptions.bmpColourBits) == 0) return Fail();
  std::unique_ptr<Bitmap> opaque;
  if (mask == nullptr) {
    opaque = Bitmap::MakeMono(colour->width(), colour->height());
    mask = opaque.get();
  }
  if (mask == nullptr || g.writeBmp(out_, *mask, 1) == 0) Fail();
}

void ProjectWriter::Icon() {
  BeginSection(kIconSection);
  Value phase;
  // Only phase 1 has to be 32 x 32; later phases are taken at their own size. The loop ends at the
  // first number without a usable phase, so a phase lacking a colour picture also cuts off those
  // behind it.
  for (int n = 1; FindProjectIcon(n, n == 1, &phase); ++n) BmpPair(PhaseColourBitmap(phase), PhaseMaskBitmap(phase));
  EndSection();
}

// The texts are told apart by position alone. A description therefore forces the short name out
// before it, even an empty one: a title and a description without short name give three texts, the
// second empty. Each is cut to its limit before it is coded.
void ProjectWriter::Texts() {
  BeginSection(kTextsSection);
  Text(CurrentProject.ProjectTitle.substr(0, kTextLimit));
  if (!CurrentProject.ProjectShortName.empty() || !CurrentProject.ProjectDescription.empty()) Text(CurrentProject.ProjectShortName.substr(0, kShortNameLimit));
  if (!CurrentProject.ProjectDescription.empty()) Text(CurrentProject.ProjectDescription.substr(0, kTextLimit));
  EndSection();
}

void ProjectWriter::Screen() {
  BeginSection(kScreenSection);
  const Bitmap* paper = ProjectGraphics().paper();
  if (paper == nullptr || ProjectGraphics().writeBmp(out_, *paper, LogoOptions.bmpColourBits) == 0) Fail();
  EndSection();
}

void ProjectWriter::Buttons() {
  BeginSection(kButtonsSection);
  // The section holds the shown flag, the list of buttons and, only if a placement was set, the
  // placement as a second value.
  U8(ButtonsWindowShown() ? 1 : 0);
  {
    Root list(ButtonsWindow().buttons(0));
    WriteValue(list);
  }
  if (ButtonsPlacementSet()) {
    Root place(ProjectButtonsPlace());
    WriteValue(place);
  }
  EndSection();
}

// The local buffer has the size of block A, and block B is rendered into it too, so a field table
// passed here must not produce more than kBlockASize bytes.
void ProjectWriter::TurtleBlock(Value turtle, const TurtleField* fields, size_t count, size_t limit) {
  uint8_t bytes[kBlockASize];
  size_t n = RenderTurtleFields(turtle, fields, count, bytes);
  Bytes(bytes, n < limit ? n : limit);
}

void ProjectWriter::Turtles() {
  uint32_t count = 0;
  // The count precedes the records, so the chain of turtles is walked once just to count them.
  for (Value t = ProjectGraphics().firstTurtle(); t; t = GetRef(t, turtle::kNext)) ++count;
  BeginSection(kTurtlesSection);
  U16(static_cast<uint16_t>(count));
  for (Value t = ProjectGraphics().firstTurtle(); t; t = GetRef(t, turtle::kNext)) {
    TurtleBlock(t, kBlockAFields, std::size(kBlockAFields));
    // A box turtle has a fixed mark where other turtles have their image reference. For those, the
    // default shape may be written as a mark as well, which spares an image section.
    if (GetU8(t, turtle::kBoxKind) != 0) {
      U8(kBoxTurtleShape);
    } else {
      WriteImageReference(GetRef(t, turtle::kShape), true);
    }
  }
  // The second pass adds block B only for turtles where it has something to say. Trailing zero
  // bytes are dropped: if the last non-zero byte is at index 5, m is 6 and six bytes follow. A
  // block of zeros gives m = 0 and no entry, so each entry carries the turtle's name to say whose
  // it is.
  for (Value t = ProjectGraphics().firstTurtle(); t; t = GetRef(t, turtle::kNext)) {
    uint8_t b[kBlockBSize];
    RenderTurtleFields(t, kBlockBFields, std::size(kBlockBFields), b);
    uint16_t m = kBlockBSize;
    while (m > 0 && b[m - 1] == 0) --m;
    if (m == 0) continue;
    // The name is stored with its length in the first byte; a length above kTurtleNameLimit is cut
    // so that the copy stays within the field.
    const uint8_t* name = CellPtr(t) + turtle::kName;
    Text(ByteString(name + 1, name[0] < kTurtleNameLimit ? name[0] : kTurtleNameLimit));
    U16(m);
    TurtleBlock(t, kBlockBFields, std::size(kBlockBFields), m);
  }
  EndSection();
}

void ProjectWriter::Procedure(Value record) {
  const uint8_t flags = GetU8(record, name_record::kFlags);
  uint8_t marks = 0;
  if (flags & kNameSecret) marks |= kMarkSecret;
  if ((flags & kNameProcedureBuried) && !omitBuriedMarks_) marks |= kMarkBuried;
  // The record also has a primitive's code, so the procedure shares its name with a primitive, and
  // the mark keeps that fact in the file.
  if (GetU16(record, name_record::kCode) != 0) marks |= kMarkPrimitiveName;
  NamedSection(kProcedureSection, marks, record, name_record::kProcedure);
}

void ProjectWriter::Variable(Value record) {
  const bool buried = (GetU8(record, name_record::kFlags) & kNameVariableBuried) && !omitBuriedMarks_;
  NamedSection(kVariableSection, buried ? kMarkBuried : 0, record, name_record::kValue);
}

void ProjectWriter::PropertyList(Value record) {
  const bool buried = (GetU8(record, name_record::kFlags) & kNamePropertiesBuried) && !omitBuriedMarks_;
  NamedSection(kPropertyListSection, buried ? kMarkBuried : 0, record, name_record::kProperties);
}

// The marks, the name and the value follow each other without lengths. A null field writes nothing
// after the name; the callers that walk the workspace or a selection pass only records whose field
// is filled.
void ProjectWriter::NamedSection(uint8_t type, uint8_t marks, Value record, unsigned field) {
  BeginSection(type);
  U8(marks);
  WriteWord(GetRef(record, name_record::kName));
  WriteValue(GetRef(record, field));
  EndSection();
}

// Must run after everything that can write a value, since those calls fill images_. Section i + 1
// describes images_[i], so the order of the list must not change once an index has been handed
// out.
void ProjectWriter::Images() {
  if (images_.empty()) return;
  const uint64_t end = out_.Position();
  out_.Seek(imageOffsetField_);
  U32(static_cast<uint32_t>(end));
  out_.Seek(end);
  const ProjectGraphicsService& g = ProjectGraphics();
  for (size_t i = 0; i < images_.size(); ++i) {
    const int n = ImagePhaseCount(images_[i]);
    BeginSection(kImageSection);
    // The narrowing casts of the phase count, width and height lose nothing, because
    // WriteImageReference admits an image to the list only after checking these ranges.
    U8(static_cast<uint8_t>(n));
    for (int k = 0; k < n; ++k) {
      Value phase = ImagePhase(images_[i], k);
      const PhaseFields f = ReadPhaseFields(phase);
      // Hot spots normally take one signed byte each. If either coordinate is outside the narrow
      // limit, both bytes carry the mark and both coordinates follow the mask byte as 16-bit
      // numbers, so a reader never meets a mix of the two forms.
      const bool wide = f.hotX < -kNarrowHotSpotLimit || f.hotX > kNarrowHotSpotLimit ||
                        f.hotY < -kNarrowHotSpotLimit || f.hotY > kNarrowHotSpotLimit;
      U8(wide ? kWideHotSpotMark : static_cast<uint8_t>(f.hotX));
      U8(wide ? kWideHotSpotMark : static_cast<uint8_t>(f.hotY));
      U8(static_cast<uint8_t>(f.width));
      U8(static_cast<uint8_t>(f.height));
      U8(f.mask != 0 ? 1 : 0);
      if (wide) {
        U16(static_cast<uint16_t>(f.hotX));
        U16(static_cast<uint16_t>(f.hotY));
      }
      const Bitmap* colour = PhaseColourBitmap(phase);
      const Bitmap* mask = PhaseMaskBitmap(phase);
      if (colour == nullptr || g.writeBmp(out_, *colour, LogoOptions.imageColourBits) == 0) Fail();
      if (mask != nullptr && g.writeBmp(out_, *mask, 1) == 0) Fail();
    }
    EndSection();
  }
}

// The screens' contents are copied as they are, but their headers are made anew, because the
// stored offsets count from the start of the file and the new project part may have another
// length. An old file that is no project, has a broken main chain or has no screens gives true
// with nothing carried over.
bool ProjectWriter::CarryScreens(const std::vector<uint8_t>& old) {
  const ProjectLayout layout = ReadProjectLayout(old.data(), old.size(), false);
  if (!layout.isProject || !layout.chainComplete || !layout.hasAppended) return true;
  if (!layout.appendedComplete) return false;
  for (const SectionSpan& screen : layout.appended) {
    BeginSection(kScreenSection);
    Bytes(old.data() + screen.begin, screen.end - screen.begin);
    EndSection();
  }
  EndMarker();
  return true;
}

void ProjectWriter::WriteWord(Value word) {
  const uint8_t tag = TagOf(word);
  // Subtypes from kWordImage on are pictures, written as references. The default shape is not
  // allowed as a mark here; as a value it gets an image section like other images.
  if (tag == kTagWord && GetU8(word, word_node::kSubtype) >= kWordImage) {
    WriteImageReference(word, false);
    return;
  }
  if (tag != kTagWord && tag != kTagJoinedWord && tag != kTagNameRecord) InternalError(kInternalNotAWord);
  // Numbers are turned into text first, under the print format option; other words and name
  // records give their own text.
  ByteString text = tag == kTagWord && GetU8(word, word_node::kSubtype) != kWordText
                        ? NumberToText(word, PrintOutput.FormatOption != 0)
                        : WordText(word);
  ByteString saved;
  AppendSavedWord(saved, text, coded_);
  Bytes(saved.data(), saved.size());
}

// Walks nested lists without recursion. On entering an inner list, the rest of the outer one goes
// on `rests` and is taken up again at the inner end mark. For [a [b] c] the output is begin, a,
// begin, b, end, c, end. A null value writes nothing.
void ProjectWriter::WriteValue(Value value) {
  if (!value) return;
  if (TagOf(value) != kTagList) {
    WriteWord(value);
    return;
  }
  // The rest of every list still open; nothing here allocates, so the cells stay put.
  std::vector<Value> rests;
  U8(kSavedBeginList);
  Value cell = value;
  for (;;) {
    if (IsEmptyList(cell)) {
      U8(kSavedEndList);
      if (rests.empty()) return;
      cell = rests.back();
      rests.pop_back();
      continue;
    }
    // The layout byte belongs to the cell and precedes its element; it is left out when zero.
    if (const uint8_t layout = GetU8(cell, list_cell::kLayout)) {
      U8(kSavedLayout);
      U8(layout);
    }
    Value element = ListFirst(cell);
    Value next = ListNext(cell);
    // `rests` holds one entry less than the lists now open, so entering this one makes
    // rests.size() + 2 levels. With no entry yet, the inner list is level 2.
    if (IsList(element)) {
      // A list nested deeper than readers take would make a file that cannot be read back.
      if (rests.size() + 2 > static_cast<size_t>(kMaxValueDepth)) {
        Fail();
        return;
      }
      rests.push_back(next);
      U8(kSavedBeginList);
      cell = element;
    } else {
      WriteWord(element);
      cell = next;
    }
  }
}

// Finds the image by identity, not by its pixels: two equal pictures in separate cells get two
// sections. Indices start at 1.
uint16_t ProjectWriter::ImageIndex(Value image) {
  for (size_t i = 0; i < images_.size(); ++i)
    if (images_[i] == image) return static_cast<uint16_t>(i + 1);
  images_.push_back(image);
  return static_cast<uint16_t>(images_.size());
}

void ProjectWriter::WriteImageReference(Value image, bool defaultAllowed) {
  if (!image) return U8(kSavedNoImage);
  if (defaultAllowed && image == ProjectGraphics().defaultShape()) return U8(kSavedDefaultShape);
  // The test on images_.size() keeps the highest index at 65535, which still fits the 16-bit
  // reference.
  const int n = ImagePhaseCount(image);
  // What an image section cannot hold is written as the empty image: no phase, or a
  // phase without a picture or larger than 255 pixels on a side.
  bool savable = n > 0 && n <= kMaxImagePhases && images_.size() < UINT16_MAX;
  for (int k = 0; savable && k < n; ++k) {
    const PhaseFields f = ReadPhaseFields(ImagePhase(image, k));
    savable = f.colour != 0 && f.width >= 1 && f.height >= 1 && f.width <= kMaxPhaseSide &&
              f.height <= kMaxPhaseSide;
  }
  if (!savable) return U8(kSavedEmptyImage);
  U8(n > kManyPhases ? kSavedManyPhasesImage : kSavedImage);
  U16(ImageIndex(image));
}

// ---- Choosing the items ----------------------------------------------------------------

bool BuriedWritten() { return BuriedShown() || CurrentProject.SaveBuriedItems; }

// Three separate walks over the name tree keep the procedures, variables and property lists in
// groups. One name can appear in each group, and it is buried or not for each kind on its own.
void WriteWholeWorkspace(ProjectWriter& writer, uint16_t mask) {
  const bool buried = BuriedWritten();
  if (mask & SectionBit(kProcedureSection)) {
    WalkNameTree(NameStore.NameTree, [&](Value r) {
      if (!GetRef(r, name_record::kProcedure)) return;
      if ((GetU8(r, name_record::kFlags) & kNameProcedureBuried) && !buried) return;
      writer.Procedure(r);
    });
  }
  if (mask & SectionBit(kVariableSection)) {
    WalkNameTree(NameStore.NameTree, [&](Value r) {
      if (!GetRef(r, name_record::kValue)) return;
      if ((GetU8(r, name_record::kFlags) & kNameVariableBuried) && !buried) return;
      writer.Variable(r);
    });
  }
  if (mask & SectionBit(kPropertyListSection)) {
    WalkNameTree(NameStore.NameTree, [&](Value r) {
      if (IsEmptyList(GetRef(r, name_record::kProperties))) return;
      if ((GetU8(r, name_record::kFlags) & kNamePropertiesBuried) && !buried) return;
      writer.PropertyList(r);
    });
  }
}

// The record of a selected name, or null with the error of an empty name.
Value SelectedRecord(const ByteString& name) {
  // A null result alone does not tell an empty name from an unknown one, so the callers look at
  // the error state before they test the record.
  if (name.empty()) {
    SetError(kErrorEmptyWord, EmptyWord);
    return Value();
  }
  return LookupName(NameStore.NameTree, name);
}

void WriteSelectedItems(ProjectWriter& writer, int count) {
  const bool shown = BuriedShown();
  // Buried names may be selected as well, so they are made visible during the walk. The callbacks
  // return only from themselves, which means the old setting is put back below even after an
  // error.
  SetBuriedShown(true);
  ForEachNamedItem(
      count,
      [&](const ByteString& name) {
        Value r = SelectedRecord(name);
        if (ErrorState.ErrorCode) return;
        if (!r || !GetRef(r, name_record::kProcedure)) {
          const bool primitive = r && GetU16(r, name_record::kCode) != 0;
          SetError(primitive ? kErrorPrimitiveHasNoText : kErrorNoProcedure, MakeWord(name));
          return;
        }
        writer.Procedure(r);
      },
      [&](const ByteString& name) {
        Value r = SelectedRecord(name);
        if (ErrorState.ErrorCode) return;
        if (!r || !GetRef(r, name_record::kValue)) {
          SetError(kErrorNoValue, MakeWord(name));
          return;
        }
        writer.Variable(r);
      },
      [&](const ByteString& name) {
        Value r = SelectedRecord(name);
        if (ErrorState.ErrorCode) return;
        if (!r || IsEmptyList(GetRef(r, name_record::kProperties))) {
          SetError(kErrorNoPropertyList, MakeWord(name));
          return;
        }
        writer.PropertyList(r);
      });
  SetBuriedShown(shown);
}

void CannotWrite(const ByteString& name) {
  Root datum(MakeWord(name));
  SetError(kErrorCannotCreateFile, datum);
}

// The file's bytes in place of the named file: in place for `direct`, else safely.
bool PutFile(const ByteString& name, const std::vector<uint8_t>& bytes, bool direct) {
  const std::string path = HostFileName(name);
  if (!direct) return SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // An existing plain file is overwritten in place; for any other kind of path the file is created
  // and written directly. Closing counts towards success, as a write may fail only then.
  if (KindOfPath(path) == PathKind::kPlainFile) return OverwriteFileBytes(path, ByteString(bytes.data(), bytes.size()));
  BinaryFile file;
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Close();
}

// The project's icon becomes the main window's (and with flags bit 0 its icon file is
// written); then, with flags bit 1, the installation is offered. An icon file that cannot
// be written ends it there.
void AfterSave(const ByteString& baseName, uint16_t flags, bool icon) {
  if (icon) {
    Value phase;
    // Phase 1 is looked up again because only the fact that it exists was passed in. Returning
    // here also skips the offer to install.
    if (!FindProjectIcon(1, true, &phase)) return;
    const Bitmap* colour = PhaseColourBitmap(phase);
    const Bitmap* mask = PhaseMaskBitmap(phase);
    if (colour == nullptr) return;
    if (flags & kProjectWriteIconFile) {
      BinaryFile file{std::vector<uint8_t>()};
      if (!ProjectGraphics().writeIconFile(file, *colour, mask)) return;
      const std::vector<uint8_t>& bytes = file.Bytes();
      if (!SaveFileSafely(HostFileName(baseName + ByteString::Ascii(".ico")),
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return;
    }
    SetProjectWindowIcon(colour, mask);
  }
  if (flags & kProjectOfferInstall) OfferInstallation(CurrentProject.ProjectName, CurrentProject.ProjectTitle, icon);
}

}  // namespace

// A dot counts as an extension only behind the last slash or backslash: "a.b\c" becomes
// "a.b\c.lgp", while "c.txt" stays and gives the base name "c". A name that ends in a dot counts
// as having an extension.
ByteString AddProjectExtension(const ByteString& name, ByteString* baseName) {
  const size_t slash = name.view().find_last_of("\\/");
  const size_t dot = name.view().find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (baseName != nullptr) *baseName = hasExtension ? name.substr(0, dot) : name;
  return hasExtension ? name : name + ByteString::Ascii(".lgp");
}

// The English variable is tried only if the other gave no value. A value there that is not an
// image ends the search with false, without a look at "icon". A phase also needs a colour picture
// to count.
bool FindProjectIcon(int n, bool need32x32, Value* phase) {
  Value image;
  if (Keywords.PrimitiveLanguage != NameLanguage::English) {
    Value r = LookupName(NameStore.NameTree, CopyMessageText(kLithuanianIconName).substr(0, 30));
    if (r) image = GetRef(r, name_record::kValue);
  }
  if (!image) {
    Value r = LookupName(NameStore.NameTree, ByteString::Ascii(kIconVariable));
    if (r) image = GetRef(r, name_record::kValue);
  }
  if (!image || !IsImage(image) || ImagePhaseCount(image) < n || n < 1) return false;
  Value p = ImagePhase(image, n - 1);
  const PhaseFields f = ReadPhaseFields(p);
  if (f.colour == 0) return false;
  if (need32x32 && (f.width != 32 || f.height != 32)) return false;
  if (phase != nullptr) *phase = p;
  return true;
}

void SaveProjectFile(const ByteString& given, int mode, uint16_t mask, uint16_t flags, bool direct) {
  // With the error state cleared first, an error code found after the sections are written must
  // come from this save.
  ClearError();
  ByteString baseName;
  const ByteString name = AddProjectExtension(given, &baseName);
  CurrentProject.ProjectName = name;

  if (mode == kSaveWorkspace) {
    mask = kWorkspaceMask;
  } else if (mode > 0) {
    mask = kSelectedItemsMask;
  } else {
    // Only a save of the project itself changes the current project file. The buttons' bits are
    // then decided by the buttons' state, whatever the caller's mask said.
    CurrentProject.CurrentProjectFile = name;
    if (!ButtonsAllDefault()) {
      mask |= kButtonsBits;
    } else {
      mask &= static_cast<uint16_t>(~SectionBit(kButtonsSection));
    }
  }

  ProjectWriter writer(flags);
  writer.Header(mask);
  const bool icon = mode < 0 && FindProjectIcon(1, true);
  if (icon) writer.Icon();
  if ((mask & SectionBit(kTextsSection)) &&
      (!CurrentProject.ProjectTitle.empty() || !CurrentProject.ProjectShortName.empty() || !CurrentProject.ProjectDescription.empty()))
    writer.Texts();
  if (mask & SectionBit(kScreenSection)) writer.Screen();
  if (mask & SectionBit(kButtonsSection)) writer.Buttons();
  if ((mask & SectionBit(kTurtlesSection)) && mode <= 0 && ProjectGraphics().firstTurtle()) writer.Turtles();
  if (mode > 0) {
    WriteSelectedItems(writer, mode);
  } else {
    WriteWholeWorkspace(writer, mask);
  }
  // The images follow the last value written, and the end marker closes the project's own chain;
  // screens carried over go behind it.
  writer.Images();
  writer.EndMarker();

  // An item that could not be saved leaves its error; the file is still written.
  const uint16_t itemError = ErrorState.ErrorCode;
  Root itemDatum(ErrorState.ErrorDatum);
  // The old file must be read before PutFile replaces it. A broken chain of screens fails the
  // save, so the old file stays as it is.
  if (!direct && mode < 0 && !writer.Failed()) {
    ByteString old;
    const std::string path = HostFileName(name);
    if (KindOfPath(path) == PathKind::kPlainFile && ReadFileBytes(path, &old)) {
      std::vector<uint8_t> oldBytes(old.data(), old.data() + old.size());
      if (!writer.CarryScreens(oldBytes)) writer.Fail();
    }
  }
  if (writer.Failed() || !PutFile(name, writer.TakeBytes(), direct)) {
    CannotWrite(name);
    return;
  }
  if (itemError) {
    SetError(itemError, itemDatum);
    return;
  }
  AfterSave(baseName, flags, icon);
}

bool AppendProjectScreen(const ByteString& given, const Bitmap* bitmap) {
  ByteString name = given;
  if (!name.empty() && name[0] == '#') name = name.substr(1);
  if (name.empty()) name = CurrentProject.CurrentProjectFile;
  if (name.empty()) return false;
  name = AddProjectExtension(name);
  const std::string path = HostFileName(name);
  ByteString old;
  if (KindOfPath(path) != PathKind::kPlainFile || !ReadFileBytes(path, &old)) return false;
  const ProjectLayout layout = ReadProjectLayout(old.data(), old.size(), false);
  if (!layout.isProject || !layout.chainComplete) return false;
  if (layout.hasAppended && !layout.appendedComplete) return false;
  // The first screen goes behind the whole old file, whose end marker stays. A later one starts
  // where the screens' end marker was, so that marker is overwritten and written again after the
  // new section.
  const size_t keep = layout.hasAppended ? layout.appendedEndMarkerAt : old.size();
  const Bitmap* picture = bitmap != nullptr ? bitmap : ProjectGraphics().paper();
  if (picture == nullptr) return false;

  BinaryFile file{std::vector<uint8_t>(old.data(), old.data() + keep)};
  file.SeekEnd();
  file.WriteU32(0);
  // The same header scheme as BeginSection: with 1000 bytes kept, the offset is at 1000, the type
  // at 1004, and the section's end is stored at 1000 afterwards.
  const uint64_t open = file.Position();
  file.WriteU8(kScreenSection);
  if (ProjectGraphics().writeBmp(file, *picture, LogoOptions.bmpColourBits) == 0) return false;
  const uint64_t end = file.Position();
  file.Seek(open - 4);
  file.WriteU32(static_cast<uint32_t>(end));
  file.Seek(end);
  file.WriteU32(0);
  file.WriteU8(kEndMarker);
  // A header has 32 bits for an offset, so a screen that ends beyond that is refused before the
  // file is touched.
  if (file.Failed() || end > UINT32_MAX) return false;
  const std::vector<uint8_t>& bytes = file.Bytes();
  return SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace tav
