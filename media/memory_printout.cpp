/*
 * Prints a list of workspace entries on paper, each made of a kind digit followed by a name.
 * OpenPage sets up tenth-of-a-millimetre units, the font and the margins, DrawPage feeds entries
 * to PrintItem until the page is full, and ClosePage puts the device state back. Printer output is
 * captured in pieces and laid out by OutputText, while image values go through PrintImageRows. An
 * entry that overruns the page is processed again from its start on the next one, and linesDone_,
 * copied to linesToSkip_, says how much of it is already on paper. Pages must therefore be drawn
 * in order.
 */
#include "media/memory_printout.h"

#include <QPainter>
#include <algorithm>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/primitives/source_listing.h"
#include "core/syntax/print_capture.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/program_fonts.h"
#include "core/texts/text_names.h"
#include "frame/dialog_resources.h"
#include "platform/font_table.h"
#include "platform/log_font.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr size_t kCollectLimit = 1000;
// In the tenth-of-a-millimetre mapping this is a character height of 4.2 mm, about 12 points.
constexpr int kFontHeight = -42;
constexpr int kGap = 10;  // between an icon and its name, and between phases
constexpr int kScreenDpi = 96;
// The printer's destination of saved files, with the procedures' line layout.
constexpr uint8_t kItemStyle = uint8_t{kPrintToSaveFile} | uint8_t{kPrintLayoutBreaks};
// Indexed by KindIndex, so the order must follow the kind digits '0' to '3'.
constexpr const char* kKindBitmaps[4] = {"START2", "PROCE2", "VAR2", "PROP2"};

// Screen pixels as tenths of a millimetre: a picture keeps its size on paper.
int ScreenToLometric(int pixels) { return static_cast<int>(MulDivRound(pixels, 254, kScreenDpi)); }

int KindIndex(uint8_t kind) { return kind >= '0' && kind <= '3' ? kind - '0' : 1; }

// The icon on white paper.
std::unique_ptr<Bitmap> KindBitmap(const char* name) {
  const QImage icon = ProgramBitmap(name);
  if (icon.isNull()) return nullptr;
  // Painting over an opaque white image flattens the icon's transparent parts to white, so a plain
  // copy to the page suffices later.
  QImage paper(icon.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter painter(&paper);
  painter.drawImage(0, 0, icon);
  painter.end();
  return Bitmap::FromImage(paper, BitmapKind::Colour);
}

}  // namespace

// Nested lists and null elements are dropped, and a value that is not a list gives no entries.
std::vector<ByteString> EntryTexts(Value items) {
  std::vector<ByteString> texts;
  for (Value cell = IsList(items) ? items : Value(); cell; cell = ListNext(cell)) {
    const Value word = ListFirst(cell);
    if (word && !IsList(word)) texts.push_back(WordText(word));
  }
  return texts;
}

MemoryPrintout::MemoryPrintout(Value items, const PrintOptions& options)
    : Printout(CopyMessageText(kMessageMemoryWindowTitle)), items_(EntryTexts(items)), options_(options) {
  for (int k = 0; k < 4; ++k) kindBitmaps_[k] = KindBitmap(kKindBitmaps[k]);
  // The icon of kind '1' sets the indent for all kinds. A missing one counts as 16 pixels, which
  // is 16 * 254 / 96 = 42 units.
  iconWidth_ = ScreenToLometric(kindBitmaps_[1] ? kindBitmaps_[1]->width() : 16);
}

// Delegates with a null value, so items_ starts empty and is then replaced by the ready-made
// entries.
MemoryPrintout::MemoryPrintout(std::vector<ByteString> entries, const PrintOptions& options)
    : MemoryPrintout(Value(), options) {
  items_ = std::move(entries);
}

MemoryPrintout::~MemoryPrintout() = default;

std::unique_ptr<MemoryPrintout> CreateMemoryPrintout(Value items, const PrintOptions& options) {
  return std::make_unique<MemoryPrintout>(items, options);
}

// Page breaks are found only while drawing, so the page count stays 0 and HasPage tells when the
// entries run out.
bool MemoryPrintout::QueryPrintInfo(int* pageCount, PrintJobInfo* info) {
  *pageCount = 0;
  info->copies = std::max<int>(1, options_.copies);
  info->collate = options_.collate != 0;
  return false;
}

void MemoryPrintout::StartDocumentPass(int, int) {
  linesDone_ = 0;
  // Marks the indent as not yet measured: its width needs the font, which OpenPage selects.
  indent_ = -1;
  atLineStart_ = true;
  current_ = 0;
}

bool MemoryPrintout::HasPage(int) { return current_ < items_.size(); }

// The result is in the units and font currently selected, so layout may measure only between
// OpenPage and ClosePage.
int MemoryPrintout::TextWidth(const ByteString& text) const { return dc()->GetTextExtent(text).width; }

// Layout counts y downwards from the top of the text area, while the metric mapping counts
// upwards, hence the minus sign. The trace keeps the downward value.
void MemoryPrintout::Draw(int x, int y, const ByteString& text) {
  dc()->TextOut(x, -y, text);
  if (trace_ != nullptr) trace_->push_back({pageNumber_, x, y, text});
}

void MemoryPrintout::OpenPage() {
  DeviceContext& dc = *this->dc();
  LogFont description;
  description.height = kFontHeight;
  description.weight = 400;
  description.charSet = ProgramFonts.ProgramCharset;
  description.outPrecision = 4;
  description.pitchAndFamily = 0x35;
  savedViewport_ = dc.mapping().viewportOrg();
  savedWindow_ = dc.mapping().windowOrg();
  // The mapping mode comes before the font and the measurements, because they are all in its
  // units.
  savedMode_ = dc.SetMapMode(kMmLoMetric);
  previousFont_ = dc.SelectFont(RasterFont(SubstituteFace(description), kFontHeight));
  const TextMetrics metrics = dc.GetTextMetrics();
  lineHeight_ = std::max(1, metrics.height + metrics.externalLeading);
  const RasterPoint size = dc.DPtoLP({PageWidth(), PageHeight()});
  const RasterPoint zero = dc.DPtoLP({0, 0});
  const int w = std::abs(size.x - zero.x), h = std::abs(size.y - zero.y);
  // Margins that eat up the page still leave a line ten average characters wide, or the page width
  // if that is smaller.
  lineWidth_ = std::max(w - options_.leftMargin - options_.rightMargin, std::min(w, 10 * metrics.aveCharWidth));
  // Three lines at least, where the paper has them, leave room for a heading and a line of text
  // under it, so each page can make progress.
  textHeight_ = std::max(h - options_.topMargin - options_.bottomMargin, std::min(h, 3 * lineHeight_));
  // A line that starts above this limit still fits whole: with a text height of 2500 and lines of
  // 50, one starting at 2449 ends at 2499.
  bottomLimit_ = textHeight_ - lineHeight_;
  if (indent_ == -1) {
    ResetIndent();
    currentX_ = runX_ = indent_;
  }
  // The margins become a viewport shift, so layout can start at 0, 0. They are capped to keep the
  // text area on the paper: with a width of 2100, a line of 200 and a left margin of 2000, the
  // shift is 1900.
  const RasterPoint from = dc.LPtoDP({0, 0});
  const RasterPoint to = dc.LPtoDP({std::min(w - lineWidth_, static_cast<int>(options_.leftMargin)),
                                    std::min(h - textHeight_, static_cast<int>(options_.topMargin))});
  dc.SetViewportOrg(savedViewport_.x + (to.x - from.x), savedViewport_.y - (to.y - from.y));
}

void MemoryPrintout::ClosePage() {
  DeviceContext& dc = *this->dc();
  dc.SelectFont(previousFont_);
  dc.SetMapMode(savedMode_);
  dc.SetViewportOrg(savedViewport_.x, savedViewport_.y);
  dc.SetWindowOrg(savedWindow_.x, savedWindow_.y);
}

void MemoryPrintout::ResetIndent() {
  indent_ = options_.headings ? iconWidth_ + kGap + TextWidth(ByteString::Ascii("W")) : 0;
}

void MemoryPrintout::FlushPrintLine(const ByteString&, size_t) {
  if (lineChars_ > 0 && !run_.empty()) Draw(runX_, currentY_, run_);
}

// Ends a line. One already printed on an earlier page only uses up a skip and leaves currentY_
// alone; both sorts count in linesDone_, so after a page it holds the total since the start of the
// item.
void MemoryPrintout::NewPrintLine(const ByteString& text, size_t start) {
  if (linesToSkip_ > 0) {
    --linesToSkip_;
  } else {
    FlushPrintLine(text, start);
    currentY_ += lineHeight_;
  }
  currentX_ = runX_ = indent_;
  run_.clear();
  lineChars_ = 0;
  ++linesDone_;
}

// Lays out one piece of an item's text; currentX_, indent_ and atLineStart_ carry over, so a piece
// may end in the middle of a line. Once the page is full the rest is dropped, since the next page
// lays the item out again.
void MemoryPrintout::OutputText(const ByteString& text) {
  lineChars_ = 0;
  run_.clear();
  for (size_t i = 0; i < text.size() && currentY_ < bottomLimit_; ++i) {
    const uint8_t c = text[i];
    if (c == 13) {
      NewPrintLine(text, i);
      ResetIndent();
      currentX_ = runX_ = indent_;
      atLineStart_ = true;
      continue;
    }
    if (c < 32) continue;
    ByteString one;
    one.push_back(c);
    const int w = TextWidth(one);
    if (atLineStart_) {
      if (c == ' ') {
        // Leading spaces widen the indent, so wrapped parts of the line start under its first
        // visible character.
        indent_ += w;
        currentX_ = runX_ = indent_;
        if (indent_ > lineWidth_) {
          ResetIndent();
          NewPrintLine(text, i);
        }
        continue;
      }
      atLineStart_ = false;
      currentX_ = runX_ = indent_;
    } else if (lineChars_ > 0 && currentX_ + w > lineWidth_) {
      NewPrintLine(text, i);
    }
    // The line break just above may have filled the page; the character then belongs to the next
    // one.
    if (currentY_ < bottomLimit_) {
      run_.push_back(c);
      ++lineChars_;
      currentX_ += w;
    }
  }
  // The line goes on with the next characters.
  if (lineChars_ > 0) {
    // While lines are being skipped nothing is drawn, but runX_ still moves on, so the next piece
    // continues at the right place.
    if (linesToSkip_ == 0) FlushPrintLine(text, 0);
    runX_ += TextWidth(run_);
    run_.clear();
    lineChars_ = 0;
  }
}

void MemoryPrintout::DrawItemHeading(const ByteString& entry) {
  const int kind = KindIndex(entry.empty() ? '1' : entry[0]);
  int x = 0;
  if (const Bitmap* icon = kindBitmaps_[kind].get()) {
    x = DrawScaledBitmap(*icon, icon->width(), icon->height(), 0, -currentY_, kSrcCopy) + kGap;
  }
  Draw(x, currentY_, entry.substr(1));
  currentY_ += lineHeight_;
}

// Draws at a logical position and returns the width in tenths of a millimetre. The position is
// converted first, then the blit runs in device pixels with zero origins, so the upward y axis
// cannot affect it. At 300 dpi, 32 screen pixels become 100 device pixels.
int MemoryPrintout::DrawScaledBitmap(const Bitmap& bitmap, int width, int height, int x, int y, uint32_t rop) {
  DeviceContext& dc = *this->dc();
  const RasterPoint at = dc.LPtoDP({x, y});
  const int wide = static_cast<int>(MulDivRound(width, dc.caps().logPixelsX, kScreenDpi));
  const int high = static_cast<int>(MulDivRound(height, dc.caps().logPixelsY, kScreenDpi));
  const RasterPoint viewport = dc.mapping().viewportOrg(), window = dc.mapping().windowOrg();
  const int mode = dc.SetMapMode(kMmText);
  dc.SetViewportOrg(0, 0);
  dc.SetWindowOrg(0, 0);
  std::unique_ptr<Bitmap> copy = bitmap.Clone();
  DeviceContext source(copy.get());
  dc.StretchBlt(at.x, at.y, wide, high, source, 0, 0, width, height, rop);
  dc.SetMapMode(mode);
  dc.SetViewportOrg(viewport.x, viewport.y);
  dc.SetWindowOrg(window.x, window.y);
  return ScreenToLometric(width);
}

void MemoryPrintout::PrintImageRows(const ByteString& entry, Value imageValue) {
  Root image(imageValue);
  const int phases = ImagePhaseCount(image);
  // For images linesDone_ counts phases rather than lines, so a continued image resumes at its
  // next phase. Clearing linesToSkip_ keeps the following items from being skipped.
  linesDone_ = linesToSkip_;
  linesToSkip_ = 0;
  const int available = lineWidth_ - indent_;
  for (;;) {
    // The phases of the next row: as many as fit, at least one.
    int n = 0, rowWidth = 0, rowHeight = 0;
    for (int k = linesDone_; k < phases; ++k) {
      const PhaseFields fields = ReadPhaseFields(ImagePhase(image, k));
      const int w = ScreenToLometric(fields.width), h = ScreenToLometric(fields.height);
      const int wider = n == 0 ? w : rowWidth + kGap + w;
      // With 600 units available and phases of 100 pixels (265 units), two fit in 540, while a
      // third would need 815.
      if (n > 0 && wider > available) break;
      rowWidth = wider;
      rowHeight = std::max(rowHeight, h);
      ++n;
    }
    // Taken before the heading moves currentY_. A row at the top of a page is drawn even when it
    // is too tall, or it would be put off to the next page forever.
    const bool firstRow = currentY_ == 0;
    if (options_.headings && linesDone_ == 0) {
      if (!firstRow && currentY_ + lineHeight_ + rowHeight >= bottomLimit_) {
        currentY_ = bottomLimit_;  // the item starts on the next page
        return;
      }
      DrawItemHeading(entry);
    }
    if (firstRow || currentY_ + rowHeight < bottomLimit_) {
      int x = indent_;
      for (int k = linesDone_; k < linesDone_ + n; ++k) {
        const Value phase = ImagePhase(image, k);
        const PhaseFields fields = ReadPhaseFields(phase);
        const Bitmap* colour = PhaseColourBitmap(phase);
        const Bitmap* mask = PhaseMaskBitmap(phase);
        if (colour != nullptr && mask != nullptr) {
          // Black and white make the mask clear the covered pixels and keep the paper elsewhere;
          // the colours are then ORed in. The old text colours are restored for later headings.
          const ColorRef text = dc()->SetTextColor(Rgb(0, 0, 0)), back = dc()->SetBkColor(Rgb(255, 255, 255));
          DrawScaledBitmap(*mask, fields.width, fields.height, x, -currentY_, kSrcAnd);
          dc()->SetTextColor(text);
          dc()->SetBkColor(back);
          DrawScaledBitmap(*colour, fields.width, fields.height, x, -currentY_, kSrcPaint);
        } else if (colour != nullptr) {
          DrawScaledBitmap(*colour, fields.width, fields.height, x, -currentY_, kSrcCopy);
        }
        x += ScreenToLometric(fields.width) + kGap;
      }
      linesDone_ += n;
    }
    // A row that did not fit pushes currentY_ past the limit here with linesDone_ unchanged, so
    // the next page begins with it. With no phases left, one blank line follows the image.
    currentY_ += n > 0 ? rowHeight + kGap : lineHeight_;
    if (n == 0 || currentY_ >= bottomLimit_) return;
  }
}

// False means the heading had no room and the item must start on the next page. True also covers
// an item cut off by the page end, which DrawPage detects from currentY_. An empty entry, an
// unknown kind or a variable without a value prints nothing and counts as done.
bool MemoryPrintout::PrintItem(const ByteString& entry) {
  if (entry.empty()) return true;
  const uint8_t kind = entry[0];
  const ByteString name = entry.substr(1);
  linesDone_ = 0;
  atLineStart_ = true;
  ResetIndent();
  currentX_ = runX_ = indent_;
  Root record(LookupName(NameStore.NameTree, name));
  // The heading, unless the item goes on from an earlier page; false when too little room
  // is left under it (the item then starts on the next page).
  auto heading = [&] {
    if (!options_.headings || linesToSkip_ != 0) return true;
    // At the top of a page the heading always has its room.
    if (currentY_ > 0 && currentY_ + 2 * lineHeight_ >= bottomLimit_) return false;
    DrawItemHeading(entry);
    return true;
  };
  if (kind == '2' && record.get()) {
    Root value(GetRef(record, name_record::kValue));
    if (value.get() && IsImage(value)) {
      PrintImageRows(entry, value);
      return true;
    }
  }
  pending_.clear();
  {
    PrintCaptureScope scope([this](uint8_t c) {
      pending_.push_back(c);
      if (pending_.size() >= kCollectLimit) {
        OutputText(pending_);
        pending_.clear();
      }
    });
    PrintOutput.PrintFlags = kItemStyle;
    PrintOutput.LineWidth = 0;
    PrintOutput.Column = 0;
    switch (kind) {
      case '0':
      case '1':
        if (!heading()) return false;
        PrintProcedureNamed(name, 0);
        break;
      case '2': {
        Root value(record.get() ? GetRef(record, name_record::kValue) : Value());
        if (!value.get()) break;
        if (!heading()) return false;
        PrintValue(value, true);
        NewLine();
        NewLine();
        break;
      }
      case '3': {
        if (!heading()) return false;
        Root plist(record.get() ? GetRef(record, name_record::kProperties) : Value());
        if (plist.get()) PrintValue(plist, true);
        NewLine();
        NewLine();
        break;
      }
      default: break;
    }
  }
  // Lays out the remainder shorter than kCollectLimit.
  OutputText(pending_);
  pending_.clear();
  return true;
}

void MemoryPrintout::DrawPage(int page) {
  pageNumber_ = page;
  OpenPage();
  currentY_ = 0;
  // If 40 lines of the current item are on paper, the next page lays out those 40 without drawing
  // and puts the 41st at the top.
  linesToSkip_ = linesDone_;
  while (current_ < items_.size() && currentY_ < bottomLimit_) {
    if (!PrintItem(items_[current_])) break;
    // Leaves current_ and linesDone_ as they are, so the next page resumes this item. One that
    // ended exactly at the limit is then skipped through without drawing its lines again.
    if (currentY_ >= bottomLimit_) break;  // the item goes on on the next page
    ++current_;
    linesDone_ = 0;
  }
  ClosePage();
}

}  // namespace tav
