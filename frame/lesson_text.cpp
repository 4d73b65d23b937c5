/*
 * Parses the bytes of a lesson file: a header line with optional marks, numbers and a caption,
 * then a body that is reflowed into lines. ReadLessonHeader turns the header into window settings,
 * while LessonListEntry skips the marks and numbers to reach the caption, so a change to the
 * header's form concerns both. LayOutLesson splits the body into words and feeds them to a
 * LessonSetter, which gathers the current line, asks the caller's callback for picture heights and
 * stops at kMaxLessonLines.
 */
#include "frame/lesson_text.h"

#include <algorithm>

#include "core/data/char_case.h"

namespace tav {
namespace {

constexpr uint8_t kEndOfText = 26;
constexpr int kDefaultFirstPhase = 1;
constexpr int kDefaultPhaseCount = 250;
constexpr int kMaxPhaseNumber = 250;
constexpr int kMaxGap = 32767;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The header line: up to its line end, at most kMaxHeaderLength characters.
std::string_view HeaderLine(std::string_view bytes) {
  size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) end = bytes.size();
  return bytes.substr(0, std::min(end, kMaxHeaderLength));
}

// Digits from `pos` taken in 16 bits, wrapping as the header's numbers do; -1 for none.
int ReadHeaderNumber(std::string_view line, size_t& pos) {
  // An empty field gives -1 and leaves `pos` alone, so "#,5" keeps the default columns and still
  // reads 5 as the rows.
  if (pos >= line.size() || !IsDigit(static_cast<uint8_t>(line[pos]))) return -1;
  uint16_t value = 0;
  while (pos < line.size() && IsDigit(static_cast<uint8_t>(line[pos]))) {
    // The cast wraps at 65536, so "65537" becomes 1.
    value = static_cast<uint16_t>(value * 10 + (line[pos] - '0'));
    ++pos;
  }
  return value;
}

std::string_view SkipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

ByteString NameWithoutFolder(const ByteString& fileName) {
  size_t slash = fileName.view().find_last_of("\\/:");
  return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

// ---- Setting the body ---------------------------------------------------------------

// Number words after an image line's name: blanks or tabs and at most one comma before
// each, and a blank, tab, comma or the end after it.
bool ReadImageNumber(const ByteString& text, size_t& pos, int* value) {
  auto skipGaps = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  };
  skipGaps();
  if (pos < text.size() && text[pos] == ',') {
    ++pos;
    skipGaps();
  }
  // An empty field stops the reading: in " 3,,7" the first number is 3 and the second call fails
  // at the second comma.
  if (pos >= text.size() || !IsDigit(text[pos])) return false;
  int64_t n = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    // Capped on each digit, so the 64-bit product cannot overflow however many digits follow.
    n = std::min<int64_t>(n * 10 + (text[pos] - '0'), INT32_MAX);
    ++pos;
  }
  // A word such as "12a" is no number; `*value` then keeps what it had.
  if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != ',') return false;
  *value = static_cast<int>(n);
  return true;
}

// Fills lines greedily. `current_` is the line still being gathered, and Emit alone adds to the
// page, which keeps `lineCount` equal to the text lines used so far. The measuring callback is
// held by reference and must outlive the setter.
class LessonSetter {
 public:
  LessonSetter(int lineWidth, int lineHeight, const LessonPictureMeasure& measure)
      : width_(std::clamp(lineWidth, 1, kMaxLessonLineWidth)), lineHeight_(std::max(1, lineHeight)),
        measure_(measure) {}

  bool Full() const { return layout_.lineCount >= kMaxLessonLines; }

  void Word(const ByteString& word) {
    size_t pos = 0;
    if (!current_.empty()) {
      // The 1 is the joining blank. At width 10, "lesson" and "one" share a line (6 + 1 + 3), but
      // "four" would make 11 and starts a new one.
      if (current_.size() + 1 + word.size() <= static_cast<size_t>(width_)) {
        current_.push_back(' ');
        current_.append(word);
        return;
      }
      EndLine();
    }
    // A word longer than a line is cut at the line's width.
    while (word.size() - pos > static_cast<size_t>(width_) && !Full()) {
      // At width 10, a word of 25 characters gives two full lines and leaves 5 characters pending.
      // A word of exactly 10 is not cut and stays pending.
      current_ = word.substr(pos, static_cast<size_t>(width_));
      EndLine();
      pos += static_cast<size_t>(width_);
    }
    current_ = word.substr(pos);
  }

  // An empty source line: the first ends the paragraph, each further one is an empty line.
  void EmptyLine() {
    // For "a", three empty lines and "b", the first empty line sets "a" and the other two each add
    // an empty line.
    if (afterEmpty_) {
      Emit(LessonLine{});
    } else if (!current_.empty()) {
      EndLine();
    }
    afterEmpty_ = true;
  }
  // The pending line is not ended here, so consecutive source lines flow together into one
  // paragraph.
  void TextLine() { afterEmpty_ = false; }

  LessonPage Finish() {
    if (!current_.empty() && !Full()) EndLine();
    return std::move(layout_);
  }

 private:
  void EndLine() {
    LessonLine line;
    ByteString raw = current_;
    current_.clear();
    // The mark is looked for at the start of the set line, after wrapping, not at the start of a
    // source line.
    if (!raw.empty() && (raw[0] == '#' || raw[0] == '$')) {
      line.kind = raw[0] == '#' ? LessonLineKind::kPicture : LessonLineKind::kImage;
      size_t end = 1;
      while (end < raw.size() && raw[end] != ' ' && raw[end] != '\t' && raw[end] != ',') ++end;
      line.name = raw.substr(1, std::min(end - 1, kMaxPictureName));
      if (line.kind == LessonLineKind::kImage) ReadImageNumbers(raw, end, &line);
    }
    line.text = raw;
    // Blanks between words collapse to one, so "@" is the way to keep extra ones: "@@a" is
    // indented by two. The name was cut from the raw line before this and keeps its "@".
    for (size_t i = 0; i < line.text.size(); ++i)
      if (line.text[i] == '@') line.text.at(i) = ' ';
    if (line.kind != LessonLineKind::kText) {
      // A picture without a name, or one measured as zero or less, falls back to a text line that
      // shows the mark and all.
      int pixels = line.name.empty() ? -1 : measure_(line);
      if (pixels <= 0) {
        line.kind = LessonLineKind::kText;
      } else {
        line.height = (pixels + lineHeight_ - 1) / lineHeight_ * lineHeight_;
      }
    }
    Emit(std::move(line));
  }

  static void ReadImageNumbers(const ByteString& raw, size_t pos, LessonLine* line) {
    int* fields[] = {&line->first, &line->count, &line->gap};
    line->first = kDefaultFirstPhase;
    line->count = kDefaultPhaseCount;
    line->gap = 0;
    // Numbers fill the fields in order, and the first word that is not a number ends them, so
    // later fields keep their defaults.
    for (int* field : fields) {
      if (!ReadImageNumber(raw, pos, field)) break;
    }
    // "$duck 0 300" gives first 1, count 250 and gap 0; a count of 0 is allowed.
    line->first = std::clamp(line->first, 1, kMaxPhaseNumber);
    line->count = std::clamp(line->count, 0, kMaxPhaseNumber);
    line->gap = std::clamp(line->gap, 0, kMaxGap);
  }

  void Emit(LessonLine line) {
    if (Full()) return;
    if (line.height <= 0) line.height = lineHeight_;
    // A picture near the end is cut to the lines left, so `lineCount` cannot pass kMaxLessonLines.
    int lines = std::min(line.height / lineHeight_, kMaxLessonLines - layout_.lineCount);
    line.height = lines * lineHeight_;
    // Taken before the count grows, so it is the top edge of this line.
    line.y = layout_.lineCount * lineHeight_;
    layout_.lineCount += lines;
    layout_.lines.push_back(std::move(line));
  }

  int width_;
  int lineHeight_;
  const LessonPictureMeasure& measure_;
  LessonPage layout_;
  ByteString current_;
  bool afterEmpty_ = false;
};

}  // namespace

// Marks are accepted only in the order "#", "!", "%". Without "#" the whole line is the caption
// and the other settings keep their defaults.
LessonHeader ReadLessonHeader(std::string_view bytes, const LessonLimits& limits) {
  LessonHeader header;
  std::string_view line = HeaderLine(bytes);
  size_t pos = 0;
  int frameWidth = limits.frameWidth, frameHeight = limits.frameHeight;
  if (pos < line.size() && line[pos] == '#') {
    ++pos;
    if (pos < line.size() && line[pos] == '!') {
      header.noSizing = true;
      // The thinner frame must be known before the limits below are worked out, as they subtract
      // it from the screen.
      frameWidth = limits.borderWidth;
      frameHeight = limits.borderHeight;
      ++pos;
    }
    if (pos < line.size() && line[pos] == '%') {
      header.fixed = true;
      ++pos;
    }
    const int cell = std::max(1, limits.cellWidth), lineHeight = std::max(1, limits.lineHeight);
    // The text stands half a cell in from the left edge, and the window leaves as much
    // room at the right, so that a full line is never cut.
    const int maxColumns = std::max(10, (limits.screenWidth - 2 * frameWidth - LessonTextMargin(cell)) / cell);
    // A screen 480 high, a frame of 4, a caption of 20 and lines of 16 give 452 / 16 = 28 rows.
    // The lower bound of 1 keeps the range valid for std::clamp.
    const int maxRows = std::max(1, (limits.screenHeight - 2 * frameHeight - limits.captionHeight) / lineHeight);
    int* fields[] = {&header.columns, &header.rows, &header.left, &header.top};
    const int lows[] = {10, 1, 0, 0};
    const int highs[] = {maxColumns, maxRows, limits.screenWidth, limits.screenHeight};
    for (int i = 0; i < 4; ++i) {
      int n = ReadHeaderNumber(line, pos);
      if (n >= 0) *fields[i] = std::clamp(n, lows[i], highs[i]);
      // In "#40,10 Title" the blank after 10 ends the numbers, so left and top keep their defaults
      // and "Title" is the caption.
      if (i == 3 || pos >= line.size() || line[pos] != ',') break;
      ++pos;
    }
  }
  std::string_view rest = SkipBlanks(line.substr(pos));
  header.caption = ByteString(std::string(rest));
  return header;
}

std::string_view LessonBody(std::string_view bytes) {
  // Looking for LF first takes a CR LF pair as one line end, so the body does not begin with the
  // LF.
  size_t end = bytes.find('\n');
  if (end == std::string_view::npos) {
    // A file of one line without LF: a lone CR may still end the header.
    size_t cr = bytes.find('\r');
    return cr == std::string_view::npos ? std::string_view() : bytes.substr(cr + 1);
  }
  return bytes.substr(end + 1);
}

// The literal is split after \xFE because the "d" that follows is a hex digit and would be read
// into the escape.
ByteString DefaultLessonCaption(const ByteString& fileName) {
  // "Užduotis " in the program's code page.
  return ByteString(std::string("U\xFE" "duotis ")) + NameWithoutFolder(fileName);
}

ByteString LessonListEntry(std::string_view bytes, bool readable, const ByteString& fileName) {
  ByteString entry;
  if (!readable) {
    entry.resize(kLessonEntryCaption, '?');
  } else {
    std::string_view line = HeaderLine(bytes);
    size_t pos = 0;
    if (pos < line.size() && line[pos] == '#') ++pos;
    if (pos < line.size() && line[pos] == '!') ++pos;
    if (pos < line.size() && line[pos] == '%') ++pos;
    while (pos < line.size() && (IsDigit(static_cast<uint8_t>(line[pos])) || line[pos] == ',')) ++pos;
    std::string_view caption = SkipBlanks(line.substr(pos));
    // A caption of one character or none is replaced by the file's name.
    entry = caption.size() > 1 ? ByteString(std::string(caption.substr(0, kLessonEntryCaption)))
                               : NameWithoutFolder(fileName).substr(0, kLessonEntryCaption);
    // The padding to a fixed width is what lets BaseNameOfEntry find the base name by position
    // alone.
    entry.resize(kLessonEntryCaption, ' ');
  }
  ByteString base = NameWithoutFolder(fileName);
  size_t dot = base.view().find('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  // Starts at 1, so the first letter keeps its case: "PIRMA.TXT" gives "PIRMA" and then "Pirma".
  for (size_t i = 1; i < base.size(); ++i) base.at(i) = AnsiLowerChar(base[i]);
  return entry + base;
}

ByteString BaseNameOfEntry(const ByteString& entry) {
  return entry.size() > kLessonEntryCaption ? entry.substr(kLessonEntryCaption) : ByteString();
}

LessonPage LayOutLesson(std::string_view body, int lineWidth, int lineHeight, const LessonPictureMeasure& measure) {
  LessonSetter setter(lineWidth, lineHeight, measure);
  ByteString word;
  bool lineHasWords = false;
  auto endWord = [&] {
    if (word.empty()) return;
    setter.Word(word);
    word.clear();
    lineHasWords = true;
  };
  // The extra round past the last byte supplies kEndOfText, so the end of the data and a byte 26
  // inside it stop the loop alike.
  for (size_t i = 0; i <= body.size() && !setter.Full(); ++i) {
    const uint8_t c = i < body.size() ? static_cast<uint8_t>(body[i]) : kEndOfText;
    if (c == kEndOfText) break;
    if (c == 0 || c == '\r') continue;
    if (c == '\n') {
      endWord();
      // A line of blanks alone has no words and so counts as empty.
      if (lineHasWords) {
        setter.TextLine();
      } else {
        setter.EmptyLine();
      }
      lineHasWords = false;
    } else if (c == ' ') {
      endWord();
    } else {
      // Only blanks and line ends separate words; a tab stays inside its word, where
      // ReadImageNumber accepts it as a gap.
      word.push_back(c);
    }
  }
  // Sets the last word when the body does not end with a line end or a blank.
  endWord();
  if (lineHasWords) setter.TextLine();
  return setter.Finish();
}

int LessonTextMargin(int cellWidth) { return cellWidth / 2; }

int LessonLineWidth(int clientWidth, int cellWidth) {
  cellWidth = std::max(1, cellWidth);
  // A client width of 645 with cells of 8 gives (645 - 4) / 8 = 80 columns before the clamp; a
  // window too narrow still gives 1.
  return std::clamp((clientWidth - LessonTextMargin(cellWidth)) / cellWidth, 1, kMaxLessonLineWidth);
}

}  // namespace tav
