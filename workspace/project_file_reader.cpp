/*
 * Loads project files into the workspace and answers smaller questions about them: one screen, the
 * startup size, a preview, a description. A load has two stages. ContentsReader checks the wanted
 * sections and fills a ProjectContents with pictures, texts and the offsets of values; ProjectLoad
 * then applies these and builds the values from the same bytes, which must therefore stay in place
 * until it is done. Images are made before the sections that name them by index, and a file that
 * fails its checks is turned down before any of its contents are applied.
 */
#include "workspace/project_file_reader.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/data/char_case.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/interpreter.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/property_lists.h"
#include "core/names/workspace_names.h"
#include "core/primitives/date_primitives.h"
#include "core/primitives/file_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/console.h"
#include "core/services/desk_window_services.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/syntax/procedure_definition.h"
#include "core/texts/program_fonts.h"
#include "frame/main_window.h"
#include "platform/binary_file.h"
#include "platform/file_bytes.h"
#include "workspace/project_environment.h"
#include "workspace/project_file_format.h"
#include "workspace/project_file_layout.h"
#include "workspace/project_file_writer.h"

namespace tav {
namespace {

using namespace project;

// ---- What a file holds, checked before anything is applied ----------------------------

struct PreparedPhase {
  // One phase of an image section. It owns its bitmaps until MakeImages moves them into the heap
  // image; a null mask means the phase was saved without one.
  int hotX = 0, hotY = 0, width = 0, height = 0;
  std::unique_ptr<Bitmap> colour, mask;
};
using PreparedImage = std::vector<PreparedPhase>;

struct Texts {
  ByteString title, shortName, description;
};

// A procedure, variable or property list. Its value is kept as the offsets valueAt to end in the
// file's bytes: CheckValue has walked it, but it is built only when the section is applied, since
// the images it names must exist first.
struct ItemSection {
  uint8_t type = 0;
  uint8_t marks = 0;
  ByteString name;
  bool hasValue = false;
  size_t valueAt = 0, end = 0;
};

// One turtle of the section: where its block A starts in the file's bytes, and its shape. The
// index counts from 1 and has a meaning only when the shape code is one that an index follows;
// otherwise it stays 0.
struct TurtleEntry {
  size_t blockAt = 0;
  uint8_t shapeCode = 0;
  uint16_t index = 0;
};
// Further fields for a turtle, found again by its name once the turtles themselves are made.
struct TurtleExtra {
  ByteString name;
  size_t bytesAt = 0;
  uint16_t size = 0;  // at most the block's size
};
struct TurtlesSection {
  std::vector<TurtleEntry> entries;
  std::vector<TurtleExtra> extras;
};

struct ButtonsSection {
  bool shown = false;
  size_t listAt = 0, end = 0;
  bool hasPlace = false;
  size_t placeAt = 0;
};

using LaterSection = std::variant<ItemSection, TurtlesSection, ButtonsSection>;

// What the first stage hands to the second. The sections in `later` keep their file order, because
// ApplyLater applies them in that order; header values are to be used as settings only when
// `settings` is true.
struct ProjectContents {
  uint16_t mask = 0;
  bool settings = false;  // the header record passed its checks
  ProjectHeader header;
  bool hasTexts = false;
  Texts texts;
  std::unique_ptr<Bitmap> iconColour, iconMask;
  std::unique_ptr<Bitmap> screen;
  std::vector<PreparedImage> images;
  std::vector<LaterSection> later;
};

// The whole of a plain file, read once; false when it cannot be read, and at once for a
// file too large to be a project.
bool ReadWholeFile(const ByteString& name, std::vector<uint8_t>* bytes) {
  // Anything but a plain file is turned down before a read is tried.
  const std::string path = HostFileName(name);
  return KindOfPath(path) == PathKind::kPlainFile && ReadFileBytes(path, bytes, kLargestProjectFile);
}

// One BMP file image at `at` that must end by `end`; `at` moves past it.
std::unique_ptr<Bitmap> ReadBmpWithin(BinaryFile& file, size_t* at, size_t end) {
  // The BMP reader finds the picture's length itself, so the position afterwards shows whether it
  // ran past the section into the next one. On failure `at` is left where it was.
  file.Seek(*at);
  std::unique_ptr<Bitmap> picture = ProjectGraphics().readBmp(file);
  if (!picture || file.Position() > end) return nullptr;
  *at = file.Position();
  return picture;
}

// The default turtle's shape, null when there is none.
Value DefaultShape() { return ProjectGraphics().defaultShape(); }

// A code below 100 is itself the length of the word, so the byte 5 means that five characters
// follow.
bool IsTextCode(uint8_t code) { return code < kShortTextLimit || code == kSavedCodedText || code == kSavedLongText; }
bool IsIndexedImageCode(uint8_t code) {
  return (code >= kSavedImage && code <= kSavedLastImage) || code == kSavedManyPhasesImage;
}

bool SkipWord(ByteCursor& c, uint8_t code) {
  // Passes over a word without copying it. The caller has made sure that the code is a text code,
  // so one that is neither the coded nor the long form is a plain length.
  size_t n = code;
  if (code == kSavedCodedText) {
    uint8_t length;
    if (!c.ReadU8(&length)) return false;
    n = length;
  } else if (code == kSavedLongText) {
    uint16_t length;
    if (!c.ReadU16(&length)) return false;
    n = length;
  }
  return c.Skip(n);
}

// A saved value read to its end without building it: true when it is whole, nests at
// most kMaxValueDepth lists deep and (unless bad indices are forgiven) names only images
// that were read.
bool CheckValue(ByteCursor& c, size_t images, bool forgiveIndices) {
  // The value is whole when an element ends with no list open, or when the outermost list closes.
  // For the bytes FE 01 41 FE FF FF the depth goes to 1, the one-character word leaves it there,
  // the inner empty list takes it to 2 and back to 1, and the last FF brings it to 0.
  int depth = 0;
  for (;;) {
    uint8_t code;
    if (!c.ReadU8(&code)) return false;
    bool item = false;
    if (IsTextCode(code)) {
      if (!SkipWord(c, code)) return false;
      item = true;
    } else if (code == kSavedDefaultShape || code == kSavedEmptyImage) {
      item = true;
    } else if (IsIndexedImageCode(code)) {
      // The index comes from these two bytes whichever of the image codes stands before them. It
      // counts from 1, so 0 is out of range as well.
      uint16_t index;
      if (!c.ReadU16(&index)) return false;
      if ((index < 1 || index > images) && !forgiveIndices) return false;
      item = true;
    } else if (code == kSavedLayout) {
      // A layout byte belongs to the element that follows and is none itself, so the value goes on
      // even with no list open.
      if (!c.Skip(1)) return false;
    } else if (code == kSavedBeginList) {
      // 1000 open lists pass and the next one fails. BuildValue puts one operand on the stack for
      // each list opened inside another, so this also bounds its use of that stack.
      if (++depth > kMaxValueDepth) return false;
    } else if (code == kSavedEndList) {
      if (depth == 0) return false;
      if (--depth == 0) return true;
    }
    if (item && depth == 0) return true;
  }
}

// Takes the file apart without touching the workspace. With ignoreFaults a damaged section is
// dropped and reading goes on; without it the first fault ends the read. With merging the texts,
// the icon and the buttons of the file are passed over.
class ContentsReader {
 public:
  ContentsReader(BinaryFile& file, bool ignoreFaults, bool merging)
      : file_(file), bytes_(file.Bytes().data()), ignoreFaults_(ignoreFaults), merging_(merging) {}

  // The file checked and taken apart for the load; false when it fails.
  bool Read(uint16_t maskGiven, ProjectContents* contents);

 private:
  // The return value is false either way; whether the whole read must stop is told by failed_
  // alone. That is why Read tests failed_ after each section instead of the result.
  bool Faulty() {
    if (!ignoreFaults_) failed_ = true;
    return false;
  }
  bool ReadTexts(const SectionSpan& s, Texts* texts);
  bool ReadIcon(const SectionSpan& s, ProjectContents* contents);
  bool ReadImages(const std::vector<SectionSpan>& sections, size_t first, ProjectContents* contents);
  bool ReadImage(const SectionSpan& s, PreparedImage* image);
  bool ReadItem(const SectionSpan& s, size_t images, ItemSection* item);
  bool ReadTurtles(const SectionSpan& s, size_t images, TurtlesSection* turtles);
  bool ReadButtons(const SectionSpan& s, size_t images, ButtonsSection* buttons);
  // The steps of Read: the header's mask, record and image offset; the sections before
  // the images; one section after them.
  bool ReadHeader(const ProjectLayout& layout, uint16_t maskGiven, ProjectContents* contents, uint32_t* imageOffset);
  bool ReadFrontSection(const SectionSpan& s, ProjectContents* contents);
  bool ReadLaterSection(const SectionSpan& s, size_t images, ProjectContents* contents);

  BinaryFile& file_;
  const uint8_t* bytes_;
  const bool ignoreFaults_;
  const bool merging_;
  bool failed_ = false;
};

// The title must be there, while a section that ends after it or after the short name is accepted,
// with the missing texts left empty. A short name longer than ten characters is cut, not refused.
bool ContentsReader::ReadTexts(const SectionSpan& s, Texts* texts) {
  ByteCursor c(bytes_, s.begin, s.end);
  if (!c.ReadText(&texts->title)) return false;
  if (!c.AtEnd()) {
    if (!c.ReadText(&texts->shortName)) return false;
    texts->shortName = texts->shortName.substr(0, kShortNameLimit);
  }
  if (!c.AtEnd() && !c.ReadText(&texts->description)) return false;
  return true;
}

bool ContentsReader::ReadIcon(const SectionSpan& s, ProjectContents* contents) {
  size_t at = s.begin;
  // Only the first picture and mask are taken. Bytes after them, such as the pairs of further
  // phases, are not looked at.
  std::unique_ptr<Bitmap> colour = ReadBmpWithin(file_, &at, s.end);
  std::unique_ptr<Bitmap> mask = colour ? ReadBmpWithin(file_, &at, s.end) : nullptr;
  if (!mask) return false;
  contents->iconColour = std::move(colour);
  contents->iconMask = ProjectGraphics().makeMask(std::move(mask));
  return contents->iconMask != nullptr;
}

// Reads the phases one after the other, and any fault in one fails the image. Two readers share
// the work: the cursor takes the small fields and the file object the BMPs, so the place has to be
// handed from one to the other within each phase.
bool ContentsReader::ReadImage(const SectionSpan& s, PreparedImage* image) {
  ByteCursor c(bytes_, s.begin, s.end);
  uint8_t count;
  if (!c.ReadU8(&count) || count < 1 || count > kMaxImagePhases) return false;
  for (int k = 0; k < count; ++k) {
    PreparedPhase p;
    uint8_t hx, hy, width, height, masked;
    if (!c.ReadU8(&hx) || !c.ReadU8(&hy) || !c.ReadU8(&width) || !c.ReadU8(&height) || !c.ReadU8(&masked))
      return false;
    // The bytes are signed: 0xFF is a hot spot at -1.
    p.hotX = static_cast<int8_t>(hx);
    p.hotY = static_cast<int8_t>(hy);
    // 0x80 would be -128, which the narrow form does not use, so it can announce the wide form.
    // The mark is looked for in the x byte alone, and both coordinates then come from the 16-bit
    // values.
    if (hx == kWideHotSpotMark) {
      uint16_t x, y;
      if (!c.ReadU16(&x) || !c.ReadU16(&y)) return false;
      p.hotX = static_cast<int16_t>(x);
      p.hotY = static_cast<int16_t>(y);
    }
    p.width = width;
    p.height = height;
    if (width < 1 || height < 1) return false;
    size_t at = c.Position();
    p.colour = ReadBmpWithin(file_, &at, s.end);
    // A bitmap larger than the stated sides is accepted, a smaller one is not, so the phase's
    // width and height lie inside its picture. The mask is held to the same rule.
    if (!p.colour || p.colour->width() < width || p.colour->height() < height) return false;
    if (masked) {
      p.mask = ProjectGraphics().makeMask(ReadBmpWithin(file_, &at, s.end));
      if (!p.mask || p.mask->width() < width || p.mask->height() < height) return false;
    }
    // The cursor did not see the BMPs go by; a new one is started behind them for the next phase.
    c = ByteCursor(bytes_, at, s.end);
    image->push_back(std::move(p));
  }
  return true;
}

bool ContentsReader::ReadImages(const std::vector<SectionSpan>& sections, size_t first, ProjectContents* contents) {
  // The run ends at the first section of another type. The order matters: the image at place i of
  // the vector is the one that values name as i + 1. An unreadable image ends the run, and those
  // before it keep their numbers.
  for (size_t i = first; i < sections.size() && sections[i].type == kImageSection; ++i) {
    PreparedImage image;
    if (!ReadImage(sections[i], &image)) return Faulty();
    contents->images.push_back(std::move(image));
  }
  return true;
}

// An item without a name fails. A procedure or property list that ends after its name fails too,
// because CheckValue finds no byte to read there.
bool ContentsReader::ReadItem(const SectionSpan& s, size_t images, ItemSection* item) {
  ByteCursor c(bytes_, s.begin, s.end);
  item->type = s.type;
  if (!c.ReadU8(&item->marks) || !c.ReadText(&item->name) || item->name.empty()) return false;
  item->valueAt = c.Position();
  item->end = s.end;
  // A variable's section may end before its value: the value is then the empty list.
  item->hasValue = !(s.type == kVariableSection && c.AtEnd());
  return !item->hasValue || CheckValue(c, images, ignoreFaults_);
}

// Reads the counted turtles and then extra entries up to the end of the section. The blocks are
// not copied: only their offsets are kept, and Turtles stores them into the records later.
bool ContentsReader::ReadTurtles(const SectionSpan& s, size_t images, TurtlesSection* turtles) {
  ByteCursor c(bytes_, s.begin, s.end);
  uint16_t count;
  if (!c.ReadU16(&count)) return false;
  for (int i = 0; i < count; ++i) {
    TurtleEntry e;
    const uint8_t* a;
    if (!c.Take(kBlockASize, &a)) return false;
    e.blockAt = c.Position() - kBlockASize;
    // Block A is copied into the record as it stands, so its length bytes are checked here: the
    // name field is a length and 16 characters, the face field a length and 32.
    const uint8_t nameLength = a[0];
    const uint8_t faceLength = a[turtle::kTextFace - kBlockAStart];
    const uint8_t pen = a[turtle::kPen - kBlockAStart];
    if (nameLength < 1 || nameLength > kTurtleNameLimit || faceLength > kTurtleFaceLimit || pen > 3) return false;
    if (!c.ReadU8(&e.shapeCode)) return false;
    bool usable = true;
    // Any code but these three is followed by a 16-bit image index. It must be read even for a
    // turtle that is then dropped, or the next block would start two bytes early.
    if (e.shapeCode != kSavedNoImage && e.shapeCode != kSavedDefaultShape && e.shapeCode != kSavedEmptyImage) {
      if (!c.ReadU16(&e.index)) return false;
      if (e.index < 1 || e.index > images) {
        if (!ignoreFaults_) return false;
        // The turtle is left out altogether rather than given another shape. Turtles relies on
        // this when it looks up images by the index without a check.
        usable = false;
      }
    }
    if (usable) turtles->entries.push_back(e);
  }
  while (!c.AtEnd()) {
    TurtleExtra x;
    uint16_t m;
    if (!c.ReadText(&x.name) || !c.ReadU16(&m)) return false;
    x.bytesAt = c.Position();
    // At most 29 bytes are used, but all m are skipped: with m = 40 the next entry is found 40
    // bytes on, while only the first 29 are stored.
    x.size = std::min<uint16_t>(m, kBlockBSize);
    if (!c.Skip(m)) return false;
    turtles->extras.push_back(std::move(x));
  }
  return true;
}

// The shown byte and the list are required and the place is optional. A bad place fails the whole
// section, the list included.
bool ContentsReader::ReadButtons(const SectionSpan& s, size_t images, ButtonsSection* buttons) {
  ByteCursor c(bytes_, s.begin, s.end);
  uint8_t shown;
  if (!c.ReadU8(&shown)) return false;
  buttons->shown = shown != 0;
  buttons->listAt = c.Position();
  buttons->end = s.end;
  if (!CheckValue(c, images, ignoreFaults_)) return false;
  if (c.AtEnd()) return true;
  buttons->hasPlace = true;
  buttons->placeAt = c.Position();
  return CheckValue(c, images, ignoreFaults_);
}

bool ContentsReader::ReadHeader(const ProjectLayout& layout, uint16_t maskGiven, ProjectContents* contents,
                                uint32_t* imageOffset) {
  const HeaderPayload header = ReadHeaderPayload(bytes_, layout.header);
  // A mask given by the caller wins over the file's, and 0 means the file decides. If the file's
  // mask cannot be read and faults are ignored, every part is wanted.
  uint16_t mask = maskGiven;
  if (!header.maskRead) {
    if (!ignoreFaults_) return false;
    if (mask == 0) mask = kEverythingMask;
  } else if (mask == 0) {
    mask = header.mask;
  }
  contents->mask = mask;
  if (!header.recordRead && !ignoreFaults_) return false;
  if (header.recordRead) {
    contents->header = header.record;
    // A record that fails its checks is still copied, but with `settings` false it is not applied.
    // When faults are ignored the load goes on without the settings.
    contents->settings = HeaderChecksPass(header.record, header.promptLength);
    if (!contents->settings && !ignoreFaults_) return false;
  }
  if (!header.imageOffsetRead && !ignoreFaults_) return false;
  *imageOffset = header.imageOffsetRead ? header.imageOffset : 0;
  return true;
}

// Handles a section from before the turtles and items. When merging, texts and icon fall through
// to success unread, while a screen is still taken.
bool ContentsReader::ReadFrontSection(const SectionSpan& s, ProjectContents* contents) {
  if (s.type == kTextsSection && !merging_) {
    Texts texts;
    if (!ReadTexts(s, &texts)) return false;
    contents->texts = std::move(texts);
    contents->hasTexts = true;
  } else if (s.type == kIconSection && !merging_) {
    return ReadIcon(s, contents);
  } else if (s.type == kScreenSection) {
    size_t at = s.begin;
    contents->screen = ReadBmpWithin(file_, &at, s.end);
    return contents->screen != nullptr;
  }
  return true;
}

// Adds the checked section to `later` only once it is whole. Types without a case, such as the
// images read already or texts standing out of their usual place, count as success and are
// ignored.
bool ContentsReader::ReadLaterSection(const SectionSpan& s, size_t images, ProjectContents* contents) {
  switch (s.type) {
    case kTurtlesSection: {
      TurtlesSection t;
      if (!ReadTurtles(s, images, &t)) return false;
      contents->later.emplace_back(std::move(t));
      return true;
    }
    case kProcedureSection:
    case kVariableSection:
    case kPropertyListSection: {
      ItemSection item;
      if (!ReadItem(s, images, &item)) return false;
      contents->later.emplace_back(std::move(item));
      return true;
    }
    case kButtonsSection: {
      if (merging_) return true;
      ButtonsSection b;
      if (!ReadButtons(s, images, &b)) return false;
      contents->later.emplace_back(b);
      return true;
    }
    default:
      return true;
  }
}

bool ContentsReader::Read(uint16_t maskGiven, ProjectContents* contents) {
  const std::vector<uint8_t>& all = file_.Bytes();
  const ProjectLayout layout = ReadProjectLayout(all.data(), all.size(), ignoreFaults_);
  if (!layout.isProject) return false;
  if (!layout.chainComplete && !ignoreFaults_) return false;
  uint32_t imageOffset = 0;
  if (!ReadHeader(layout, maskGiven, contents, &imageOffset)) return false;
  const uint16_t mask = contents->mask;

  // The first pass: the texts, the icon and the screen that come before the rest.
  const std::vector<SectionSpan>& sections = layout.sections;
  // Shared by both passes: the first stops at the first section that is not texts, screen or icon,
  // and the second goes on from that same section.
  size_t next = 0;
  for (; next < sections.size(); ++next) {
    const SectionSpan& s = sections[next];
    if (s.type != kTextsSection && s.type != kScreenSection && s.type != kIconSection) break;
    if (!(mask & SectionBit(s.type))) continue;
    if (!ReadFrontSection(s, contents)) Faulty();
    if (failed_) return false;
  }

  // The images, before the values that name them.
  if (imageOffset != 0 && (mask & kImageReadingBits)) {
    size_t first = 0;
    while (first < sections.size() && sections[first].at != imageOffset) ++first;
    if (first == sections.size() || sections[first].type != kImageSection) {
      Faulty();
    } else {
      ReadImages(sections, first, contents);
    }
    if (failed_) return false;
  }

  // The second pass: turtles, items and buttons, in file order.
  const size_t images = contents->images.size();
  for (; next < sections.size(); ++next) {
    const SectionSpan& s = sections[next];
    if (!(mask & SectionBit(s.type))) continue;
    if (!ReadLaterSection(s, images, contents)) Faulty();
    if (failed_) return false;
  }
  return true;
}

// ---- Building values -------------------------------------------------------------------

// A word of the characters: a leading quote or colon becomes a joined word.
Value MakeSavedWord(const ByteString& text) {
  // Takes the characters of a saved word and gives the word value for them. With the text "abc led
  // by a quote, the rest is abc and the length handed over is 4, since it counts the lead; it is
  // capped so that it fits 16 bits.
  if (text.empty()) return EmptyWord;
  const uint8_t lead = text[0];
  if (lead == '"' || lead == ':') {
    Root rest(MakeWord(text.substr(1)));
    return NewJoinedWord(lead, static_cast<uint16_t>(std::min<size_t>(text.size(), 65535)), rest);
  }
  return MakeWord(text);
}

// The value at the cursor, checked before (CheckValue), so only a missing image can
// stand out: with `forgive` it becomes the empty list. Lists still open wait on the
// operand stack. Allocates.
Value BuildValue(ByteCursor& c, const RootedList& images) {
  // New elements go in front, so a list is gathered backwards and turned round when it closes:
  // after A and B the chain reads B, A, and the loop at the list's end makes A, B of it. Both
  // variables are roots because nearly every step allocates.
  Root reversed;  // the elements of the innermost open list, newest first
  Root item;
  std::vector<uint8_t> layouts;  // the layout byte each open list's cell will get
  // Remembered so that the way out on a fault drops just the operands pushed here and none of the
  // caller's.
  const int base = OperandCount();
  uint8_t pending = 0;
  int depth = 0;
  for (;;) {
    uint8_t code;
    if (!c.ReadU8(&code)) break;
    bool made = false;
    if (IsTextCode(code)) {
      ByteString text;
      if (!c.ReadWordAfter(code, &text)) break;
      item = MakeSavedWord(text);
      made = true;
    } else if (code == kSavedDefaultShape) {
      item = EmptyIfNil(DefaultShape());
      made = true;
    } else if (code == kSavedEmptyImage) {
      item = EmptyImage();
      made = true;
    } else if (IsIndexedImageCode(code)) {
      uint16_t index;
      if (!c.ReadU16(&index)) break;
      item = index >= 1 && index <= images.size() ? images[index - 1] : EmptyList;
      made = true;
    } else if (code == kSavedLayout) {
      if (!c.ReadU8(&pending)) break;
    } else if (code == kSavedBeginList) {
      // The outermost list has nothing around it to save. The pop at the end of a list is skipped
      // at depth 0 for the same reason, which keeps pushes and pops paired.
      if (depth > 0) PushOperand(reversed);
      // The byte read before this code is for the cell that will hold the list in its parent, not
      // for the list's first element. It waits here until the list closes, and pending starts
      // afresh.
      layouts.push_back(pending);
      pending = 0;
      reversed = Value();
      ++depth;
    } else if (code == kSavedEndList) {
      // The list in reading order, each cell with its layout byte.
      Root list;
      // `cell` is not a root, so each step first parks it in `reversed`; NewListCell may allocate,
      // and the next cell is then read through the root.
      for (Value cell = reversed; cell; cell = ListNext(reversed)) {
        reversed = cell;
        list = NewListCell(GetU8(reversed, list_cell::kLayout), ListFirst(reversed), list);
      }
      // A list closed without elements leaves `list` null, which must become the proper empty
      // list.
      item = list.get() ? list.get() : EmptyList;
      const uint8_t layout = layouts.back();
      layouts.pop_back();
      if (--depth == 0) return item;
      reversed = PopOperand();
      reversed = NewListCell(layout, item, reversed);
    }
    if (made) {
      if (depth == 0) return item;
      reversed = NewListCell(pending, item, reversed);
      pending = 0;
    }
  }
  // Checked values end inside the loop; this is only reached on a fault.
  DropOperands(OperandCount() - base);
  return EmptyList;
}

Value BuildValueAt(const uint8_t* bytes, size_t at, size_t end, const RootedList& images) {
  ByteCursor c(bytes, at, end);
  return BuildValue(c, images);
}

// ---- Applying ------------------------------------------------------------------------

class ProjectLoad {
 public:
  // Keeps references to the caller's bytes and contents and empties the contents as it goes,
  // moving out the screen and the phases. MakeImages has to run before ApplyLater, since values
  // and turtles look their images up in images_.
  ProjectLoad(const uint8_t* bytes, uint16_t flags, ProjectContents& contents)
      : bytes_(bytes), flags_(flags), contents_(contents) {}

  // False when the project is refused for its language.
  bool ApplySettings();
  void ApplyTexts();
  void ApplyIcon();
  void ApplyScreen();
  void MakeImages();
  void ApplyLater();
  bool ButtonsShown() const { return buttonsShown_; }

 private:
  void Procedure(const ItemSection& s);
  void Variable(const ItemSection& s);
  void PropertyList(const ItemSection& s);
  void Turtles(const TurtlesSection& s);
  void Buttons(const ButtonsSection& s);
  // The load flag buries every item, whatever its own mark says.
  bool Buried(uint8_t marks) const { return (marks & kMarkBuried) || (flags_ & kProjectLoadBuried); }
  void SetBuried(Value record, WorkspaceItem item, uint8_t flag, bool buried);

  const uint8_t* bytes_;
  const uint16_t flags_;
  ProjectContents& contents_;
  RootedList images_;
  bool buttonsShown_ = false;
};

// The language is compared before anything is set, so a refused project leaves the settings as
// they were.
bool ProjectLoad::ApplySettings() {
  const ProjectHeader& h = contents_.header;
  // The tags 0 and 1 pass without a comparison. Any other must match the current language's
  // letter, in either case.
  if (h.language > 1 && AnsiUpperChar(h.language) != AnsiUpperChar(GetLanguageTag())) {
    ShowLanguageRefusal();
    return false;
  }
  SetProjectCommandLines(h.commandLines);
  // A size the area cannot be made at leaves the area as it is.
  if (h.width > 0 && h.height > 0) ProjectGraphics().resizeArea({h.width, h.height, h.scroll1 != 0, h.scroll2 != 0});
  ShowProjectSpeedBar(h.speedBarHidden == 0);
  SetProjectScreenLayout(h.layout);
  // The top four bits are dropped: 0xF0bbggrr becomes 0x00bbggrr, while 0x010000nn stays as it is.
  // A background of 0 falls back to the basic colour, so index 15 gives 0x0100000F.
  ProjectGraphics().setBackground(h.background != 0 ? (h.background & 0x0FFFFFFFu) : 0x01000000u + h.colourIndex);
  DataOptions.CaseFolding = h.caseFolding;
  DataOptions.NumberPrecision = h.precision;
  TextIo.Prompt = h.prompt;
  SetTextAttribute(h.textAttribute != 0 ? h.textAttribute : 0xF0);
  if (h.decimalSeparator != 0 && IsDecimalSeparatorAllowed(h.decimalSeparator)) DataOptions.DecimalSeparator = h.decimalSeparator;
  SetPrimitiveLanguage(h.language != 0 ? 1 : 0);
  return true;
}

void ProjectLoad::ApplyTexts() {
  if (!contents_.hasTexts) return;
  CurrentProject.ProjectTitle = contents_.texts.title;
  CurrentProject.ProjectShortName = contents_.texts.shortName;
  CurrentProject.ProjectDescription = contents_.texts.description;
}

void ProjectLoad::ApplyIcon() {
  if (contents_.iconColour) SetProjectWindowIcon(contents_.iconColour.get(), contents_.iconMask.get());
}

void ProjectLoad::ApplyScreen() {
  if (contents_.screen) ProjectGraphics().takePaper(std::move(contents_.screen));
}

// Adds exactly one entry to images_ for each image read, an empty one where a phase could not be
// made. Skipping it instead would shift the numbers of all the images after it.
void ProjectLoad::MakeImages() {
  for (PreparedImage& prepared : contents_.images) {
    RootedList phases;
    for (PreparedPhase& p : prepared) {
      phases.push_back(MakePhase(std::move(p.colour), std::move(p.mask), p.hotX, p.hotY, p.width, p.height));
      if (!phases[phases.size() - 1]) {
        // The handle table is full: the image goes without its picture.
        phases.clear();
        break;
      }
    }
    images_.push_back(phases.empty() ? EmptyImage() : MakeImage(phases));
  }
}

// Sets or clears one buried bit of a name record and brings the memory window in line. With buried
// items on show the entry stays and needs only a repaint; otherwise it is marked hidden or shown.
void ProjectLoad::SetBuried(Value record, WorkspaceItem item, uint8_t flag, bool buried) {
  const uint8_t flags = GetU8(record, name_record::kFlags);
  if (static_cast<bool>(flags & flag) == buried) return;
  SetU8(record, name_record::kFlags, buried ? (flags | flag) : (flags & ~flag));
  if (BuriedShown()) {
    MemoryWindowFlags.MemoryWindowRepaint = true;
  } else if (buried) {
    MarkItemHidden(record, item);
  } else {
    MarkItemShown(record, item);
  }
}

void ProjectLoad::Procedure(const ItemSection& s) {
  const bool buried = Buried(s.marks);
  // The secret mark counts only while saving is allowed; otherwise the procedure is loaded as an
  // ordinary one.
  const bool secret = (s.marks & kMarkSecret) && TopLevel.Startup.saveAllowed;
  Root text(BuildValueAt(bytes_, s.valueAt, s.end, images_));
  // Redefining primitives is switched on for this one definition when the section is marked as a
  // primitive's name, and the former setting is put back at once, before the result is looked at.
  const uint8_t redefinable = Definitions.PrimitivesRedefinable;
  if (s.marks & kMarkPrimitiveName) Definitions.PrimitivesRedefinable = 1;
  Value defined = DefineProcedure(s.name, text);
  Definitions.PrimitivesRedefinable = redefinable;
  if (!defined || ErrorState.ErrorCode) return;
  Root record(defined);
  const uint8_t flags = GetU8(record, name_record::kFlags);
  if (static_cast<bool>(flags & kNameProcedureBuried) == buried && !secret) return;
  if (secret) {
    // A secret procedure is marked hidden even where buried items are shown. The flags are read
    // again before the secret bit is added, so that a change made to them by the marking is not
    // lost.
    SetU8(record, name_record::kFlags, buried ? (flags | kNameProcedureBuried) : (flags & ~kNameProcedureBuried));
    if (BuriedShown() || !buried) MarkItemHidden(record, WorkspaceItem::Procedure);
    SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) | kNameSecret);
    return;
  }
  SetBuried(record, WorkspaceItem::Procedure, kNameProcedureBuried, buried);
}

// SetVariable gives back no record here, so the name is looked up afterwards to reach its buried
// bit.
void ProjectLoad::Variable(const ItemSection& s) {
  Root value(s.hasValue ? BuildValueAt(bytes_, s.valueAt, s.end, images_) : EmptyList);
  SetVariable(s.name, value);
  if (ErrorState.ErrorCode) return;
  Value record = LookupName(NameStore.NameTree, s.name);
  if (record) SetBuried(record, WorkspaceItem::Variable, kNameVariableBuried, Buried(s.marks));
}

void ProjectLoad::PropertyList(const ItemSection& s) {
  Root list(BuildValueAt(bytes_, s.valueAt, s.end, images_));
  if (!IsList(list)) return;
  // Each pair is put in front of those put before: putting them last first keeps the
  // list in the order it was saved in.
  RootedList pairs;
  // Takes names and values two at a time; a last name without a value is dropped. For the list a 1
  // b 2 the loop below puts b 2 first and then a 1, which leaves a in front again.
  for (Value cell = list; !IsEmptyList(cell) && !IsEmptyList(ListNext(cell)); cell = ListNext(ListNext(cell))) {
    pairs.push_back(ListFirst(cell));
    pairs.push_back(ListFirst(ListNext(cell)));
  }
  Value record;
  for (size_t i = pairs.size(); i >= 2; i -= 2) {
    record = PutProperty(s.name, pairs[i - 2], pairs[i - 1]);
    if (ErrorState.ErrorCode || !record) return;
  }
  // The record comes from the last pair put. An empty list puts none, so there is no record and
  // nothing to bury.
  if (record) SetBuried(record, WorkspaceItem::Properties, kNamePropertiesBuried, Buried(s.marks));
}

// Makes and adds all the turtles first, then applies the extra entries, which find their turtles
// by name and so need them in place.
void ProjectLoad::Turtles(const TurtlesSection& s) {
  const ProjectGraphicsService& g = ProjectGraphics();
  for (const TurtleEntry& e : s.entries) {
    Root t(g.newTurtle());
    if (!t.get()) return;  // no turtles to add them to
    StoreTurtleFields(t, kBlockAFields, std::size(kBlockAFields), bytes_ + e.blockAt, kBlockASize);
    // The character set is not among the saved fields. It is worked out from the face name, with
    // the program's option as the starting value.
    uint8_t charset = ProgramFonts.TtCharsetOption;
    const uint8_t* face = CellPtr(t) + turtle::kTextFace;
    if (face[0] != 0) {
      ByteString family(face + 1, std::min<uint8_t>(face[0], kTurtleFaceLimit));
      MatchFontCharset(family, charset);
    }
    SetU8(t, turtle::kTextCharset, charset);
    Value shape;
    switch (e.shapeCode) {
      case kSavedNoImage: break;
      case kSavedDefaultShape: shape = DefaultShape(); break;
      case kSavedEmptyImage: shape = EmptyImage(); break;
      // In range without a check here: ReadTurtles dropped turtles with a bad index, and images_
      // has one entry for each image read.
      default: shape = images_[e.index - 1]; break;
    }
    SetRef(t, turtle::kShape, shape);
    g.addTurtle(t);
    if (ErrorState.ErrorCode) return;
  }
  for (const TurtleExtra& x : s.extras) {
    Value found = g.findTurtle(x.name);
    // An entry whose name belongs to no turtle is passed over without an error.
    if (!found) continue;
    Root t(found);
    StoreTurtleFields(t, kBlockBFields, std::size(kBlockBFields), bytes_ + x.bytesAt, x.size);
    // A clip region of the turtle's own is not in the file: its rectangle stands for it.
    // States and kinds no program makes are left out.
    const uint8_t state = GetU8(t, turtle::kOwnRectState);
    // State 2 becomes 1, a plain rectangle, and anything above it becomes 0.
    if (state >= kOwnRectClipRegion) SetU8(t, turtle::kOwnRectState, state == kOwnRectClipRegion ? 1 : 0);
    // The low four bits hold the kind: 0x16 stays, while 0x17 has kind 7 and clears the whole
    // byte, its upper bits included.
    if ((GetU8(t, turtle::kBoxKind) & 0x0F) > kMaxBoxKind) SetU8(t, turtle::kBoxKind, 0);
    if (GetU8(t, turtle::kBoxKind) == 0) continue;
    Root record(InternName(x.name));
    SetU8(record, name_record::kFlags, GetU8(record, name_record::kFlags) | kNameShownInBox);
    // The picture of a box is not in the file, so it is drawn anew and replaces the shape set from
    // the turtle's entry. If it cannot be made, the default shape stands in.
    Value box = g.renderBoxImage(t, record);
    SetRef(t, turtle::kShape, box ? box : DefaultShape());
    // Done after the shape is replaced, so that the cache is built from the new picture.
    if (GetU8(t, turtle::kFlags) & 0x02) g.rebuildTintCache(t);
  }
}

// Errors from the buttons are cleared here, so ApplyLater has nothing to report for this section.
// Whether the window is shown is only noted, and LoadProjectData acts on it at the very end.
void ProjectLoad::Buttons(const ButtonsSection& s) {
  buttonsShown_ = s.shown;
  {
    Root list(BuildValueAt(bytes_, s.listAt, s.end, images_));
    SetProjectButtons(list);
  }
  if (s.hasPlace) {
    Root place(BuildValueAt(bytes_, s.placeAt, s.end, images_));
    SetProjectButtonsPlace(place);
  }
  ClearError();
}

// Each section is applied on its own: an error in one is reported and cleared, and the next is
// still applied.
void ProjectLoad::ApplyLater() {
  for (const LaterSection& section : contents_.later) {
    if (const ItemSection* item = std::get_if<ItemSection>(&section)) {
      if (item->type == kProcedureSection) Procedure(*item);
      if (item->type == kVariableSection) Variable(*item);
      if (item->type == kPropertyListSection) PropertyList(*item);
    } else if (const TurtlesSection* turtles = std::get_if<TurtlesSection>(&section)) {
      Turtles(*turtles);
    } else if (const ButtonsSection* buttons = std::get_if<ButtonsSection>(&section)) {
      Buttons(*buttons);
    }
    ReportSectionError();
  }
}

void CannotRead(const ByteString& name) {
  Root datum(MakeWord(name));
  SetError(kErrorCannotOpenFile, datum);
}

// An empty name stands for the current project's file.
ByteString ProjectFileOf(const ByteString& name) {
  return AddProjectExtension(name.empty() ? CurrentProject.CurrentProjectFile : name);
}

// Reads a file whole into a file in memory.
bool ReadProjectBytes(const ByteString& name, BinaryFile* file) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(name, &bytes)) return false;
  *file = BinaryFile(std::move(bytes));
  return true;
}

// The picture of the BMP pair at `at` with its transparent part in the colour.
std::unique_ptr<Bitmap> PairOnColour(BinaryFile& file, size_t at, size_t end, uint32_t colour) {
  // The picture and its mask follow each other, so `at` must pass the first before the second is
  // read. Either one missing gives null.
  std::unique_ptr<Bitmap> picture = ReadBmpWithin(file, &at, end);
  if (!picture) return nullptr;
  std::unique_ptr<Bitmap> mask = ProjectGraphics().makeMask(ReadBmpWithin(file, &at, end));
  if (!mask) return nullptr;
  std::unique_ptr<Bitmap> result = Bitmap::MakeColour(picture->width(), picture->height());
  if (!result) return nullptr;
  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x) {
      const ColorRef p = picture->Pixel(x, y) & 0xFFFFFF;
      // Where the mask is 1 the colour is merged in with OR. A black picture pixel there becomes
      // the colour exactly; any other pixel mixes its bits with it.
      result->SetPixel(x, y, mask->PixelIndex(x, y) == 1 ? (p | (colour & 0xFFFFFF)) : p);
    }
  return result;
}

// Where the BMP pair of the icon's phase `which` begins, or 0.
size_t IconPair(BinaryFile& file, const SectionSpan& icon, int which) {
  // Earlier pairs have no stored length, so they are skipped by reading them. 0 can mean "none"
  // because an icon's payload never starts at the file's first byte.
  size_t at = icon.begin;
  for (int k = 1; k < which; ++k) {
    if (!ReadBmpWithin(file, &at, icon.end) || !ReadBmpWithin(file, &at, icon.end)) return 0;
    if (at >= icon.end) return 0;
  }
  return at;
}

}  // namespace

// A failed read is passed on as null, so that the names and the error are handled in one place
// with the other failures.
void LoadProjectFile(const ByteString& given, uint16_t flags, uint16_t maskGiven) {
  const ByteString name = ProjectFileOf(given);
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeFile(name, &bytes);
  LoadProjectData(name, read ? &bytes : nullptr, flags, maskGiven);
}

// Runs the whole load: check the contents, apply the settings, then texts and icon, screen, images
// and the remaining sections. The caller's vector is emptied, since its bytes are moved into the
// file object. When merging, the project's names, mask, texts and icon stay as they are.
void LoadProjectData(const ByteString& name, std::vector<uint8_t>* bytes, uint16_t flags, uint16_t maskGiven) {
  const bool merging = (flags & kProjectMerge) != 0;
  const bool ignoreFaults = (flags & kProjectIgnoreFaults) != 0;
  if (!merging) {
    CurrentProject.ProjectName = name;
    CurrentProject.CurrentProjectFile = name;
  }
  // The names were set before the file was read, so a failed load clears them again. They stay
  // when merging, which did not set them, and when faults are ignored.
  auto fail = [&] {
    if (!merging && !ignoreFaults) {
      CurrentProject.ProjectName.clear();
      CurrentProject.CurrentProjectFile.clear();
    }
    CannotRead(name);
  };
  if (bytes == nullptr) return fail();

  BinaryFile file(std::move(*bytes));
  ProjectContents contents;
  {
    ContentsReader reader(file, ignoreFaults, merging);
    if (!reader.Read(maskGiven, &contents)) return fail();
  }
  ClearError();
  if (!merging) CurrentProject.CurrentProjectMask = contents.mask;

  ProjectLoad load(file.Bytes().data(), flags, contents);
  // Settings that failed their checks are skipped without failing the load. A refusal for the
  // language ends it here, before any text, picture or item is applied.
  if ((flags & kProjectApplySettings) && contents.settings && !load.ApplySettings()) return fail();
  if (!merging) {
    // Cleared first because ApplyTexts does nothing for a file without a texts section, which
    // would otherwise keep the last project's texts.
    CurrentProject.ProjectTitle.clear();
    CurrentProject.ProjectShortName.clear();
    CurrentProject.ProjectDescription.clear();
    load.ApplyTexts();
    load.ApplyIcon();
  }
  load.ApplyScreen();
  load.MakeImages();
  load.ApplyLater();
  // Waits until all the sections are in, since the extra entries may still have changed a turtle's
  // shape or box.
  ProjectGraphics().relayoutTurtles();
  if (!merging && load.ButtonsShown()) ButtonsWindow().show(true);
}

// The name may start with a screen number, with or without '#': "#3town" is the third appended
// screen of town, and no number or 0 means the project's own screen. The result is 0 when the file
// or screen is not found, 1 on success and 2 when the picture cannot be read.
uint8_t ReadProjectScreen(const ByteString& given, std::unique_ptr<Bitmap>* bitmap, bool apply) {
  bitmap->reset();
  size_t at = 0;
  if (!given.empty() && given[0] == '#') at = 1;
  // Digits are taken while n is below 100000, so n ends at 999999 at most and cannot overflow;
  // digits beyond that are left as part of the file name.
  uint32_t n = 0;
  while (at < given.size() && given[at] >= '0' && given[at] <= '9' && n < 100000) n = n * 10 + (given[at++] - '0');
  BinaryFile file;
  if (!ReadProjectBytes(ProjectFileOf(given.substr(at)), &file) || file.Size() == 0) return 0;
  const std::vector<uint8_t>& bytes = file.Bytes();
  const ProjectLayout layout = ReadProjectLayout(bytes.data(), bytes.size(), false);
  if (!layout.isProject) return 0;
  const HeaderPayload header = ReadHeaderPayload(bytes.data(), layout.header);
  if (!header.maskRead || !header.recordRead) return 0;
  // A project saved without a screen still counts as success when applying: its background and
  // area size are set, the bitmap stays null and the result is 1.
  if (apply && n == 0 && !(header.mask & SectionBit(kScreenSection))) {
    const ProjectHeader& h = header.record;
    if (!HeaderChecksPass(h, header.promptLength)) return 0;
    ProjectGraphics().setBackground(h.background != 0 ? (h.background & 0x0FFFFFFFu) : 0x01000000u + h.colourIndex);
    if (h.width > 0 && h.height > 0) ProjectGraphics().resizeArea({h.width, h.height, h.scroll1 != 0, h.scroll2 != 0});
    return 1;
  }
  const SectionSpan* screen = nullptr;
  if (n == 0) {
    for (const SectionSpan& s : layout.sections)
      if (s.type == kScreenSection) {
        screen = &s;
        break;
      }
  } else if (layout.chainComplete && n <= layout.appended.size()) {
    // The first appended screen is number 1. The main chain must have ended properly, but the
    // appended one may break off later, as the screens before the fault are usable.
    screen = &layout.appended[n - 1];
  }
  if (screen == nullptr) return 0;
  size_t begin = screen->begin;
  *bitmap = ReadBmpWithin(file, &begin, screen->end);
  return *bitmap ? 1 : 2;
}

// Keeps the name even when the file is not to be read or cannot be. From the header it takes the
// area size alone, and only when both sides are positive; failures pass in silence and any error
// is cleared.
void NoteStartupProject(const ByteString& given, bool dontRead) {
  const ByteString name = given.empty() ? CurrentProject.CurrentProjectFile : given;
  if (name.empty()) return;
  CurrentProject.CurrentProjectFile = AddProjectExtension(name);
  BinaryFile file;
  if (!dontRead && ReadProjectBytes(CurrentProject.CurrentProjectFile, &file)) {
    const std::vector<uint8_t>& bytes = file.Bytes();
    const ProjectLayout layout = ReadProjectLayout(bytes.data(), bytes.size(), false);
    if (layout.isProject) {
      const HeaderPayload header = ReadHeaderPayload(bytes.data(), layout.header);
      if (header.recordRead && header.record.width > 0 && header.record.height > 0) {
        MainFrame.StartupAreaSize.width = header.record.width;
        MainFrame.StartupAreaSize.height = header.record.height;
      }
    }
  }
  ClearError();
}

// Expects the icon as the first section after the header and the texts right behind it, or the
// texts first when there is no icon. The two results are independent: the short name may be set
// although the picture is null, and it is left untouched when the file has none.
std::unique_ptr<Bitmap> ReadProjectPreview(const ByteString& name, ByteString* shortName, uint32_t colour,
                                           int which) {
  BinaryFile file;
  if (!ReadProjectBytes(name + ByteString::Ascii(".lgp"), &file)) return nullptr;
  const std::vector<uint8_t>& bytes = file.Bytes();
  const ProjectLayout layout = ReadProjectLayout(bytes.data(), bytes.size(), false);
  if (!layout.isProject || layout.sections.empty()) return nullptr;
  std::unique_ptr<Bitmap> picture;
  size_t next = 0;
  if (layout.sections[0].type == kIconSection) {
    const SectionSpan& icon = layout.sections[0];
    // A project without a second icon phase gives 0 here and shows its first phase instead.
    size_t at = which == 2 ? IconPair(file, icon, 2) : 0;
    picture = PairOnColour(file, at != 0 ? at : icon.begin, icon.end, colour);
    next = 1;
  }
  if (next < layout.sections.size() && layout.sections[next].type == kTextsSection) {
    const SectionSpan& s = layout.sections[next];
    ByteCursor c(bytes.data(), s.begin, s.end);
    ByteString title, text;
    // The title is read only to get past it to the short name.
    if (c.ReadText(&title) && !c.AtEnd() && c.ReadText(&text) && !text.empty())
      *shortName = text.substr(0, kShortNameLimit);
  }
  return picture;
}

// Fails only for a file that cannot be read or is no project. Missing texts leave their fields
// empty, and the size and date are still filled in.
bool ReadProjectFileInfo(const ByteString& name, ProjectInfo* info) {
  *info = ProjectInfo{};
  BinaryFile file;
  FileStamp stamp;
  if (!PlainFileStamp(HostFileName(name), &stamp) || !ReadProjectBytes(name, &file)) return false;
  const std::vector<uint8_t>& bytes = file.Bytes();
  const ProjectLayout layout = ReadProjectLayout(bytes.data(), bytes.size(), false);
  if (!layout.isProject) return false;
  size_t next = 0;
  // One section, such as the icon, may stand before the texts; they are not searched for any
  // further on.
  if (next < layout.sections.size() && layout.sections[next].type != kTextsSection) ++next;
  if (next < layout.sections.size() && layout.sections[next].type == kTextsSection) {
    const SectionSpan& s = layout.sections[next];
    ByteCursor c(bytes.data(), s.begin, s.end);
    ByteString shortName;
    // The short name has to be read to reach the description, but it is not kept.
    if (c.ReadText(&info->title) && !c.AtEnd() && c.ReadText(&shortName) && !c.AtEnd())
      c.ReadText(&info->description);
  }
  info->sizeAndDate = ByteString::Ascii(std::to_string(stamp.size) + "    ") +
                      ShortDateText(stamp.day, stamp.month, stamp.year) + ByteString::Ascii("   ") +
                      HoursAndMinutesText(stamp.hour, stamp.minute);
  return true;
}

}  // namespace tav
