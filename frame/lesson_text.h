#pragma once
// The text of a lesson file, as the lesson window and the lesson list read it. Nothing
// here opens a file or draws: the callers hand in the file's bytes, and pictures are
// measured through a callback, so the layout is the same in the window and in tests.
//
// A lesson file is bytes of the program's code page. Its first line is the header:
//
//   [#[!][%][columns][,rows][,left][,top]] [caption]
//
// "!" asks for a window without a sizing border, "%" for a window that cannot be moved.
// Each number is a run of digits taken in 16 bits (it wraps, never fails); a number that
// is missing stays missing, and its comma keeps the places of the ones after it. Blanks
// before the caption are skipped; an empty caption is made from the file's name.
//
// The rest is the body, set word by word in lines of a given width in characters:
//   - byte 26 ends the text, NUL bytes are skipped, a line ends at LF (CR is dropped, so
//     CR LF and LF files read alike);
//   - words are runs of characters other than the blank; blanks and single line ends
//     separate them; "@" inside a word shows as a blank that does not break the line;
//   - an empty line (or one of blanks only) ends the paragraph; each further empty line
//     right after it is one empty line;
//   - a word that does not fit goes to the next line; a word longer than a whole line is
//     cut at the line width and goes on in the next;
//   - an output line that starts with "#" places a BMP picture, one that starts with "$"
//     the phases of an image file (name, then up to three numbers: first phase, count,
//     gap); when the picture is there the line takes its height in whole lines, else
//     the line is shown as text.
//
// Invariants of the layout: lines follow one another without gaps (each line's y is the
// sum of the heights before it), every height is a positive multiple of the line height,
// and the document never grows past kMaxLessonLines lines, whatever the file holds.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// Columns and rows of a header that gives none.
inline constexpr int kDefaultLessonColumns = 50;
inline constexpr int kDefaultLessonRows = 15;
// A left or top that is not given: the window takes the next cascade position.
inline constexpr int kCascadePlace = -32768;
inline constexpr size_t kMaxHeaderLength = 253;
inline constexpr size_t kMaxPictureName = 80;
inline constexpr int kMaxLessonLineWidth = 500;
inline constexpr int kMaxLessonLines = 32767;
// How many characters of a caption the lesson list shows, before the file's name.
inline constexpr size_t kLessonEntryCaption = 100;

struct LessonHeader {
  bool noSizing = false;  // "!"
  bool fixed = false;     // "%"
  // 0 (columns, rows) or kCascadePlace (left, top) when the header does not give it.
  int columns = 0, rows = 0, left = kCascadePlace, top = kCascadePlace;
  ByteString caption;  // empty when the header gives none
};

// The ranges a given number is clamped into, from the screen and the frame.
struct LessonLimits {
  int screenWidth = 1024, screenHeight = 768;
  int frameWidth = 4, frameHeight = 4;    // of a sizing frame
  int borderWidth = 1, borderHeight = 1;  // of a thin border, for a header with "!"
  int captionHeight = 20;
  int cellWidth = 8, lineHeight = 15;
};

// The header line of the file's bytes, its numbers clamped into the limits.
LessonHeader ReadLessonHeader(std::string_view bytes, const LessonLimits& limits);
// The bytes after the header line.
std::string_view LessonBody(std::string_view bytes);
// The caption for a header that gives none: "Užduotis " and the name without its folder.
ByteString DefaultLessonCaption(const ByteString& fileName);
// The lesson list's entry of a file: its caption (or the file's name) in the first 100
// columns, then its base name; `readable` false gives 100 "?" instead of the caption.
ByteString LessonListEntry(std::string_view bytes, bool readable, const ByteString& fileName);
// The base name an entry carries.
ByteString BaseNameOfEntry(const ByteString& entry);

enum class LessonLineKind : uint8_t { kText, kPicture, kImage };

struct LessonLine {
  LessonLineKind kind = LessonLineKind::kText;
  int y = 0;            // pixels from the top of the document
  int height = 0;       // pixels, whole lines
  ByteString text;      // what a text line shows ("@" already a blank)
  ByteString name;      // the picture's file name as written (pictures and images)
  int first = 1, count = 250, gap = 0;  // an image line's phases
};

// The picture line's height in pixels, or a negative number when the picture cannot be
// shown (the line is then text). Called once per picture or image line, in order.
using LessonPictureMeasure = std::function<int(const LessonLine& line)>;

struct LessonPage {
  std::vector<LessonLine> lines;
  int lineCount = 0;  // the document's length in lines
};

// Sets the body in lines of `lineWidth` characters (1 to kMaxLessonLineWidth) and
// `lineHeight` pixels.
LessonPage LayOutLesson(std::string_view body, int lineWidth, int lineHeight, const LessonPictureMeasure& measure);

// Text stands this far in from the client's left edge.
int LessonTextMargin(int cellWidth);
// The whole characters across a client area of that width after the margin.
int LessonLineWidth(int clientWidth, int cellWidth);

}  // namespace tav
