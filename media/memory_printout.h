#pragma once
// The memory printout: workspace items (procedures, variables, property lists) printed as
// Logo text on as many pages as they need, each item after a heading line with the icon
// of its kind and its name (unless headings are off), variables that hold an image as
// rows of their phases.
//
// The text is what the interpreter's printer writes for the item, with the procedures'
// line layout; long lines wrap at the first character that does not fit and go on at the
// same indent, leading blanks indent a line. Text is set in a fixed font 4.2 mm high
// inside the margins of the print choices. An item that does not fit on a page goes on
// at the top of the next one, without a heading.
//
// The printout keeps the items as their entry texts, so it holds no cells: each item is
// looked up by name when it is printed (an item erased meanwhile prints as empty).

#include <memory>
#include <vector>

#include "core/heap/value.h"
#include "media/print_options.h"
#include "media/printout.h"
#include "platform/byte_string.h"
#include "platform/raster_font.h"
#include "platform/raster/raster_rect.h"

namespace tav {

class Bitmap;

// Text drawn on a page, for whoever wants to read the pages back: the page (from 1), the
// place in tenths of a millimetre from the top-left of the text area, and the text.
struct PrintedText {
  int page = 0;
  int x = 0, y = 0;
  ByteString text;
};

class MemoryPrintout : public Printout {
 public:
  // `items` is a list of entry words: a kind character ('0' start procedure, '1'
  // procedure, '2' variable, '3' property list) and the name.
  MemoryPrintout(Value items, const PrintOptions& options);
  // The same from the entry texts.
  MemoryPrintout(std::vector<ByteString> entries, const PrintOptions& options);
  ~MemoryPrintout() override;

  bool QueryPrintInfo(int* pageCount, PrintJobInfo* info) override;
  void StartDocumentPass(int firstPage, int lastPage) override;
  bool HasPage(int page) override;
  void DrawPage(int page) override;

  // Every text drawn from now on is also added to the list.
  void TraceText(std::vector<PrintedText>* trace) { trace_ = trace; }
  const PrintOptions& Options() const { return options_; }

 private:
  void OpenPage();
  void ClosePage();
  void OutputText(const ByteString& text);
  void FlushPrintLine(const ByteString& text, size_t start);
  void NewPrintLine(const ByteString& text, size_t start);
  void ResetIndent();
  bool PrintItem(const ByteString& entry);
  void DrawItemHeading(const ByteString& entry);
  void PrintImageRows(const ByteString& entry, Value image);
  int DrawScaledBitmap(const Bitmap& bitmap, int width, int height, int x, int y, uint32_t rop);
  void Draw(int x, int y, const ByteString& text);
  int TextWidth(const ByteString& text) const;

  std::vector<ByteString> items_;
  size_t current_ = 0;
  PrintOptions options_;
  std::unique_ptr<Bitmap> kindBitmaps_[4];
  int iconWidth_ = 0;

  // The page, in tenths of a millimetre.
  int lineWidth_ = 0, lineHeight_ = 0, textHeight_ = 0, bottomLimit_ = 0;
  int indent_ = -1, currentX_ = 0, currentY_ = 0, runX_ = 0;
  int linesDone_ = 0, linesToSkip_ = 0, lineChars_ = 0;
  bool atLineStart_ = true;
  int pageNumber_ = 0;
  ByteString pending_;
  ByteString run_;  // the characters of the current line not drawn yet
  // What the page found and gets back.
  RasterFont previousFont_;
  int savedMode_ = 1;
  RasterPoint savedViewport_, savedWindow_;
  std::vector<PrintedText>* trace_ = nullptr;
};

// The texts of a list of entry words.
std::vector<ByteString> EntryTexts(Value items);

std::unique_ptr<MemoryPrintout> CreateMemoryPrintout(Value items, const PrintOptions& options);

}  // namespace tav
