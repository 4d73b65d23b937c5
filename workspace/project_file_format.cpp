/*
 * Turns the parts of a project file into bytes and back: the 40-byte header record, saved texts
 * and the runs of turtle fields. Encoders and decoders are mirror images, so an offset or code
 * changed in one has to change in the other. Variable-length data is read through ByteCursor,
 * whose reads all end in Take, the one place that checks bounds. The turtle functions instead
 * follow the field tables, whose layout is checked at compile time.
 */
#include "workspace/project_file_format.h"

#include <cstring>

#include "platform/binary_file.h"

namespace tav::project {
namespace {

// The runs of fields must lie one after the other and fill their blocks exactly.
template <size_t N>
constexpr bool FieldsFill(const TurtleField (&fields)[N], unsigned start, unsigned size) {
  // Each field must start where the one before ended: the 17-byte name puts the next field at
  // start + 17. A gap would leave record bytes unsaved, and an integer of a size other than 1, 2
  // or 4 has no accessor in the functions below.
  unsigned at = start;
  for (const TurtleField& f : fields) {
    if (f.recordOffset != at) return false;
    if (f.integer && f.size != 1 && f.size != 2 && f.size != 4) return false;
    at += f.size;
  }
  return at == start + size;
}
static_assert(FieldsFill(kBlockAFields, kBlockAStart, kBlockASize));
static_assert(FieldsFill(kBlockBFields, kBlockBStart, kBlockBSize));
static_assert(kBlockBStart == kBlockAStart + kBlockASize);

void AppendCoded(ByteString& out, const ByteString& text) {
  out.push_back(kSavedCodedText);
  out.push_back(static_cast<uint8_t>(text.size()));
  // Character i, counted from 1, is raised by i modulo 256: the bytes 65, 66 are stored as 66, 68.
  // ReadWordAfter subtracts the same amounts.
  for (size_t i = 0; i < text.size(); ++i) out.push_back(static_cast<uint8_t>(text[i] + i + 1));
}

void AppendLong(ByteString& out, const ByteString& text) {
  out.push_back(kSavedLongText);
  out.push_back(static_cast<uint8_t>(text.size()));
  out.push_back(static_cast<uint8_t>(text.size() >> 8));
  out.append(text);
}

}  // namespace

void EncodeProjectHeader(const ProjectHeader& h, uint8_t* out) {
  std::memset(out, 0, kProjectHeaderSize);
  StoreU16(out + 0, static_cast<uint16_t>(h.width));
  StoreU16(out + 2, static_cast<uint16_t>(h.height));
  out[4] = h.scroll1;
  out[5] = h.scroll2;
  out[6] = h.one;
  StoreU16(out + 7, static_cast<uint16_t>(h.commandLines));
  out[9] = h.layout;
  out[10] = h.caseFolding;
  out[11] = h.precision;
  out[12] = h.language;
  // The prompt has bytes 14 to 29 to itself; a longer one is cut to 16 so that it cannot run into
  // the colour index at 30.
  const size_t n = h.prompt.size() < kPromptLimit ? h.prompt.size() : kPromptLimit;
  out[13] = static_cast<uint8_t>(n);
  if (n) std::memcpy(out + 14, h.prompt.data(), n);
  out[30] = h.colourIndex;
  out[31] = h.textAttribute;
  out[32] = h.speedBarHidden;
  StoreU32(out + 33, h.background);
  out[37] = h.decimalSeparator;
  StoreU16(out + 38, h.version);
}

ProjectHeader DecodeProjectHeader(const uint8_t* in, uint8_t* promptLength) {
  ProjectHeader h;
  h.width = static_cast<int16_t>(LoadU16(in + 0));
  h.height = static_cast<int16_t>(LoadU16(in + 2));
  h.scroll1 = in[4];
  h.scroll2 = in[5];
  h.one = in[6];
  h.commandLines = static_cast<int16_t>(LoadU16(in + 7));
  h.layout = in[9];
  h.caseFolding = in[10];
  h.precision = in[11];
  h.language = in[12];
  *promptLength = in[13];
  // The copy is cut to the record's room, while promptLength keeps the raw byte so that
  // HeaderChecksPass can still turn down a length above 16.
  h.prompt = ByteString(in + 14, in[13] < kPromptLimit ? in[13] : kPromptLimit);
  h.colourIndex = in[30];
  h.textAttribute = in[31];
  h.speedBarHidden = in[32];
  h.background = LoadU32(in + 33);
  h.decimalSeparator = in[37];
  h.version = LoadU16(in + 38);
  return h;
}

bool HeaderChecksPass(const ProjectHeader& h, uint8_t promptLength) {
  // Read as signed, the bytes 0x80 to 0xFF are negative and pass; 2 to 127 fail.
  auto signedAtMostOne = [](uint8_t b) { return static_cast<int8_t>(b) <= 1; };
  return signedAtMostOne(h.scroll1) && signedAtMostOne(h.scroll2) && h.layout >= 1 && h.layout <= 3 &&
         h.colourIndex <= 15 && h.caseFolding <= 1 && h.precision <= 20 && promptLength <= kPromptLimit &&
         signedAtMostOne(h.speedBarHidden);
}

void AppendSavedText(ByteString& out, const ByteString& text, bool coded) {
  if (coded && !text.empty()) {
    AppendCoded(out, text);
  } else if (text.size() >= kShortTextLimit) {
    AppendLong(out, text);
  } else {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.append(text);
  }
}

void AppendSavedWord(ByteString& out, const ByteString& text, bool coded) {
  // A word of exactly 255 characters already goes the long way, uncoded even when coding was asked
  // for.
  if (text.size() < kTextLimit) {
    AppendSavedText(out, text, coded);
  } else {
    AppendLong(out, text);
  }
}

bool ByteCursor::ReadU8(uint8_t* value) {
  const uint8_t* p;
  if (!Take(1, &p)) return false;
  *value = p[0];
  return true;
}

bool ByteCursor::ReadU16(uint16_t* value) {
  const uint8_t* p;
  if (!Take(2, &p)) return false;
  *value = LoadU16(p);
  return true;
}

bool ByteCursor::ReadU32(uint32_t* value) {
  const uint8_t* p;
  if (!Take(4, &p)) return false;
  *value = LoadU32(p);
  return true;
}

bool ByteCursor::Take(size_t n, const uint8_t** bytes) {
  // Comparing n with the room left, rather than at_ + n with end_, cannot overflow for a huge n.
  // The test of at_ > end_ comes first because the subtraction would wrap.
  if (failed_ || at_ > end_ || n > end_ - at_) return Fail();
  if (bytes != nullptr) *bytes = data_ + at_;
  at_ += n;
  return true;
}

bool ByteCursor::ReadText(ByteString* text) {
  uint8_t code;
  if (!ReadU8(&code)) return false;
  if (code >= kShortTextLimit && code != kSavedCodedText && code != kSavedLongText) return Fail();
  if (!ReadWordAfter(code, text)) return false;
  // The long form can carry up to 65535 characters, so the limit is tested after reading; on this
  // failure the text has already been overwritten.
  if (text->size() > kTextLimit) return Fail();
  return true;
}

bool ByteCursor::ReadWordAfter(uint8_t code, ByteString* text) {
  size_t n = code;
  if (code == kSavedCodedText) {
    uint8_t length;
    if (!ReadU8(&length)) return false;
    n = length;
  } else if (code == kSavedLongText) {
    uint16_t length;
    if (!ReadU16(&length)) return false;
    n = length;
  } else if (code >= kShortTextLimit) {
    return Fail();
  }
  const uint8_t* p;
  if (!Take(n, &p)) return false;
  *text = ByteString(p, n);
  if (code == kSavedCodedText) {
    for (size_t i = 0; i < n; ++i) text->at(i) = static_cast<uint8_t>(p[i] - (i + 1));
  }
  return true;
}

size_t RenderTurtleFields(Value turtle, const TurtleField* fields, size_t count, uint8_t* out) {
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    const TurtleField& f = fields[i];
    if (!f.integer) {
      std::memcpy(out + at, CellPtr(turtle) + f.recordOffset, f.size);
    } else {
      uint8_t bytes[4];
      // The value is written low byte first and its first f.size bytes are kept, so a 2-byte
      // 0x1234 goes out as 34 12.
      StoreU32(bytes, f.size == 1   ? GetU8(turtle, f.recordOffset)
                      : f.size == 2 ? GetU16(turtle, f.recordOffset)
                                    : GetU32(turtle, f.recordOffset));
      std::memcpy(out + at, bytes, f.size);
    }
    at += f.size;
  }
  return at;
}

void StoreTurtleFields(Value turtle, const TurtleField* fields, size_t count, const uint8_t* in, size_t size) {
  size_t at = 0;
  for (size_t i = 0; i < count && at < size; ++i) {
    const TurtleField& f = fields[i];
    // With size 3, block B restores the text style, the rectangle state and the first byte of the
    // rectangle's first number.
    if (at + f.size > size) {
      // A cut field: its first bytes only, the rest as it was.
      std::memcpy(CellPtr(turtle) + f.recordOffset, in + at, size - at);
      break;
    }
    if (!f.integer) {
      std::memcpy(CellPtr(turtle) + f.recordOffset, in + at, f.size);
    } else if (f.size == 1) {
      SetU8(turtle, f.recordOffset, in[at]);
    } else if (f.size == 2) {
      SetU16(turtle, f.recordOffset, LoadU16(in + at));
    } else {
      SetU32(turtle, f.recordOffset, LoadU32(in + at));
    }
    at += f.size;
  }
}

}  // namespace tav::project
