#pragma once
// The project file (.lgp), byte for byte: what the writer (project_file_writer.h) puts
// down and the reader (project_file_reader.h) takes up. The clipboard's "LOGOPROJECT"
// data are the same bytes. Nothing here touches the heap.
//
// All numbers are little-endian. A file is a chain of sections from offset 0, each a
// five-byte section header (the absolute offset of the next section, the type) and its
// payload; a section header of type 0 with offset 0 ends the chain (the end marker).
// The first section is the header section. After the end marker a second chain of
// screen sections only may follow (the appended screens), ended by its own end marker.
//
//   type  payload
//   1     part mask (16 bits), 0 (16 bits), the 40-byte header record, the absolute
//         offset of the first image section (32 bits, 0 for none)
//   2     the saved texts title, short name, description (trailing empty ones left out)
//   3     one BMP file image of the paper
//   4     turtle count n (16 bits); n entries of block A (113 bytes) and an image
//         reference (0xF9 for a box turtle); then, up to the section's end, extra
//         entries: saved text name, length m (16 bits, 1..29), the first m bytes of block B
//   5     marks (bit 0 buried, bit 1 secret, bit 2 a primitive's name), saved text name,
//         saved value procedure text
//   6, 7  mark (bit 0 buried), saved text name, saved value (the value, the property list)
//   8     the icon image's phases, each a BMP pair: picture, then mask (1 bit)
//   9     shown byte, saved value buttons list, optionally the saved value of the place
//   10    phase count (1..250), per phase hot x, hot y (signed bytes; 0x80 0x80 and two
//         signed 16-bit values follow when either lies outside -127..127), width, height,
//         mask byte, then the picture's BMP and, with the mask byte 1, the mask's BMP
//
// Sections are written in the order 1, 8, 2, 3, 9, 4, then 5, 6, 7, then every 10, then
// the end marker; the image sections form one run that ends at the end marker.
//
// A saved text is a byte n below 100 and n characters; 0xFA, a length byte and the
// characters coded (character i, from 1, stored as character + i modulo 256); or 0xFD,
// a 16-bit length and the characters. A saved value is a stream of codes: a saved text
// is a word; 0xFE begins a list and 0xFF ends it; 0xFB and a byte give the next
// element's list cell its layout byte; 100 the default turtle shape, 101..200 and 0xF8
// with a 16-bit 1-based index an image section, 0xF9 the empty image, 0xFC no image.

#include <cstddef>
#include <cstdint>

#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav::project {

enum SectionType : uint8_t {
  kEndMarker = 0,
  kHeaderSection = 1,
  kTextsSection = 2,
  kScreenSection = 3,
  kTurtlesSection = 4,
  kProcedureSection = 5,
  kVariableSection = 6,
  kPropertyListSection = 7,
  kIconSection = 8,
  kButtonsSection = 9,
  kImageSection = 10,
};
inline constexpr uint8_t kLastSectionType = 10;

constexpr uint16_t SectionBit(uint8_t type) { return static_cast<uint16_t>(1u << type); }

// Masks of the parts written or read.
inline constexpr uint16_t kWorkspaceMask = 0x04F0;    // turtles, procedures, variables, lists, images
inline constexpr uint16_t kSelectedItemsMask = 0x04E0;
inline constexpr uint16_t kEverythingMask = 0x07FF;
inline constexpr uint16_t kButtonsBits = 0x0600;      // buttons, with the images they may hold
inline constexpr uint16_t kImageReadingBits = 0x04D0;  // parts whose values may hold images

inline constexpr uint32_t kSectionHeaderSize = 5;
inline constexpr uint32_t kHeaderPayloadSize = 48;
inline constexpr uint32_t kProjectHeaderSize = 40;
// Where the offset of the image sections lies in every file (the header section is first).
inline constexpr uint32_t kImageOffsetPosition = kSectionHeaderSize + 44;
inline constexpr uint32_t kFirstSectionAfterHeader = kSectionHeaderSize + kHeaderPayloadSize;
// Section offsets are 32 bits: no file is a project that goes on past the largest offset
// and the section header there.
inline constexpr uint64_t kLargestProjectFile = uint64_t{0xFFFFFFFF} + kSectionHeaderSize;

// Codes of saved texts and values.
inline constexpr uint8_t kShortTextLimit = 100;
inline constexpr uint8_t kSavedDefaultShape = 100;
inline constexpr uint8_t kSavedImage = 101;
inline constexpr uint8_t kSavedLastImage = 200;
inline constexpr uint8_t kSavedManyPhasesImage = 0xF8;
inline constexpr uint8_t kSavedEmptyImage = 0xF9;
inline constexpr uint8_t kSavedCodedText = 0xFA;
inline constexpr uint8_t kSavedLayout = 0xFB;
inline constexpr uint8_t kSavedNoImage = 0xFC;
inline constexpr uint8_t kSavedLongText = 0xFD;
inline constexpr uint8_t kSavedBeginList = 0xFE;
inline constexpr uint8_t kSavedEndList = 0xFF;

// Marks of the item sections.
inline constexpr uint8_t kMarkBuried = 1;
inline constexpr uint8_t kMarkSecret = 2;
inline constexpr uint8_t kMarkPrimitiveName = 4;

inline constexpr uint8_t kBoxTurtleShape = kSavedEmptyImage;
// The own rectangle's state that a clip region of the turtle's own stands behind (read
// back as a plain rectangle), and the highest box kind.
inline constexpr uint8_t kOwnRectClipRegion = 2;
inline constexpr uint8_t kMaxBoxKind = 6;
inline constexpr unsigned kBlockASize = 113;
inline constexpr unsigned kTurtleNameLimit = 16;
inline constexpr unsigned kTurtleFaceLimit = 32;
inline constexpr unsigned kBlockBSize = 29;
inline constexpr uint16_t kWriterVersion = 30053;
// Texts of names and of the project: at most this many characters.
inline constexpr size_t kTextLimit = 255;
inline constexpr size_t kShortNameLimit = 10;
inline constexpr size_t kPromptLimit = 16;
// Lists nest at most this deep in a value read back.
inline constexpr int kMaxValueDepth = 1000;
inline constexpr int kMaxImagePhases = 250;
// An image with more phases takes the code 0xF8.
inline constexpr int kManyPhases = 100;
inline constexpr int kMaxPhaseSide = 255;
inline constexpr int kNarrowHotSpotLimit = 127;
inline constexpr uint8_t kWideHotSpotMark = 0x80;

// The header record.
struct ProjectHeader {
  int16_t width = 0, height = 0;       // of the drawing area
  uint8_t scroll1 = 0, scroll2 = 0;    // the area's two scroll options
  uint8_t one = 1;
  int16_t commandLines = 0;
  uint8_t layout = 3;                  // 1 text, 2 graphics, 3 split
  uint8_t caseFolding = 1;
  uint8_t precision = 0;
  uint8_t language = 0;                // the second language's tag letter, or 0
  ByteString prompt;                   // at most 16 characters
  uint8_t colourIndex = 15;            // the background as a basic colour, 15 for RGB
  uint8_t textAttribute = 0xF0;
  uint8_t speedBarHidden = 0;
  uint32_t background = 0;             // 0x010000nn, or 0xF0bbggrr for an RGB colour
  uint8_t decimalSeparator = 0;        // 0: left as it is
  uint16_t version = kWriterVersion;
};

void EncodeProjectHeader(const ProjectHeader& header, uint8_t* out);
// The record as it stands; the prompt's length byte is kept in `promptLength`.
ProjectHeader DecodeProjectHeader(const uint8_t* in, uint8_t* promptLength);
// The reader's checks of a record: scroll options and speed-bar byte at most 1 as signed
// bytes, layout 1..3, colour index at most 15, case byte at most 1, precision at most 20,
// prompt length at most 16.
bool HeaderChecksPass(const ProjectHeader& header, uint8_t promptLength);

// A saved text as names and project texts take it: coded when asked and not empty, the
// long form from 100 characters on, else the short form. At most 255 characters.
void AppendSavedText(ByteString& out, const ByteString& text, bool coded);
// A word inside a value: as a saved text below 255 characters, else always the long
// form, uncoded (at most 65535 characters).
void AppendSavedWord(ByteString& out, const ByteString& text, bool coded);

// Reads within [begin, end) of the bytes; every read past the end fails and leaves the
// cursor failed.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t begin, size_t end) : data_(data), at_(begin), end_(end) {}

  bool ReadU8(uint8_t* value);
  bool ReadU16(uint16_t* value);
  bool ReadU32(uint32_t* value);
  // The next n bytes, in place.
  bool Take(size_t n, const uint8_t** bytes);
  bool Skip(size_t n) { return Take(n, nullptr); }
  // A saved text of at most 255 characters (names, project texts).
  bool ReadText(ByteString* text);
  // The characters of a saved text whose first byte was `code` (a word of a value): any
  // 16-bit length. Decoded in place of `text`.
  bool ReadWordAfter(uint8_t code, ByteString* text);

  size_t Position() const { return at_; }
  size_t End() const { return end_; }
  bool AtEnd() const { return at_ >= end_; }
  bool Failed() const { return failed_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }

  const uint8_t* data_;
  size_t at_, end_;
  bool failed_ = false;
};

// The turtle record's two runs as the file keeps them, field by field: each field's
// place in the record, its size, and whether it is a little-endian integer of that size
// (the others are byte strings: names, reals, colours).
struct TurtleField {
  unsigned recordOffset;
  unsigned size;
  bool integer;
};
inline constexpr TurtleField kBlockAFields[] = {
    {turtle::kName, 17, false},        {turtle::kHome, 18, false},       {turtle::kPosition, 18, false},
    {turtle::kPhase, 1, true},         {turtle::kPen, 1, true},          {turtle::kPenColour, 1, true},
    {turtle::kFlags, 1, true},         {turtle::kPatterns, 1, true},     {turtle::kSelectionMask, 4, true},
    {turtle::kShown, 1, true},         {turtle::kPhaseMode, 1, true},    {turtle::kTextFace, 33, false},
    {turtle::kTextSize, 2, true},      {turtle::kTextWeight, 2, true},   {turtle::kTextItalic, 2, true},
    {turtle::kPenWidth, 2, true},      {turtle::kPenRgb, 3, false},      {turtle::kFillColour, 1, true},
    {turtle::kFillRgb, 3, false},      {turtle::kFillMode, 1, true},
};
inline constexpr TurtleField kBlockBFields[] = {
    {turtle::kTextStyle, 1, true},     {turtle::kOwnRectState, 1, true}, {turtle::kOwnRect, 2, true},
    {turtle::kOwnRect + 2, 2, true},   {turtle::kOwnRect + 4, 2, true},  {turtle::kOwnRect + 6, 2, true},
    {turtle::kReserved, 8, false},     {turtle::kBoxKind, 1, true},      {turtle::kBoxSize, 2, false},
    {turtle::kBoxSize + 2, 1, true},   {turtle::kBoxOffset, 2, true},    {turtle::kBoxMargin, 1, true},
    {turtle::kBoxFrom, 2, true},       {turtle::kBoxTo, 2, true},
};
inline constexpr unsigned kBlockAStart = turtle::kName;
inline constexpr unsigned kBlockBStart = turtle::kTextStyle;

// The fields of a turtle record one after the other as the file keeps them; the bytes
// written (the sum of the fields' sizes).
size_t RenderTurtleFields(Value turtle, const TurtleField* fields, size_t count, uint8_t* out);
// The first `size` bytes of such a run put back into the record, field by field (a field
// cut by `size` keeps the rest of its old bytes).
void StoreTurtleFields(Value turtle, const TurtleField* fields, size_t count, const uint8_t* in, size_t size);

}  // namespace tav::project
