/*
 * Walks the section chains of a project file and notes where each payload lies, without looking
 * inside any but the header's. ReadSectionHeader judges one header, and ReadProjectLayout follows
 * the next offsets through the main chain and then through the appended screens. A fault ends the
 * walk but keeps the sections found so far, so callers must look at chainComplete or
 * appendedComplete when they need a whole chain.
 */
#include "workspace/project_file_layout.h"

#include "platform/binary_file.h"

namespace tav::project {
namespace {

enum class Step { kSection, kEnd, kFault };

// The section header at `at`; its next offset must lie beyond its own five bytes and
// inside the bytes (an end marker names offset 0).
Step ReadSectionHeader(const uint8_t* bytes, size_t size, uint32_t at, SectionSpan* span) {
  if (size < kSectionHeaderSize || at > size - kSectionHeaderSize) return Step::kFault;
  const uint32_t next = LoadU32(bytes + at);
  const uint8_t type = bytes[at + 4];
  if (type == kEndMarker) return next == 0 ? Step::kEnd : Step::kFault;
  const uint64_t payload = uint64_t{at} + kSectionHeaderSize;
  // A next offset equal to the payload's start means an empty section. Since it lies past its own
  // header, each step moves on by at least five bytes and the walk must end.
  if (next < payload || next > size) return Step::kFault;
  *span = {type, at, static_cast<uint32_t>(payload), next};
  return Step::kSection;
}

}  // namespace

ProjectLayout ReadProjectLayout(const uint8_t* bytes, size_t size, bool skipUnknownTypes) {
  ProjectLayout layout;
  // Offsets are 32 bits: a larger file is no project.
  if (size > UINT32_MAX) return layout;
  SectionSpan span;
  if (ReadSectionHeader(bytes, size, 0, &span) != Step::kSection || span.type != kHeaderSection) return layout;
  layout.isProject = true;
  layout.header = span;
  uint32_t at = span.end;
  for (;;) {
    const Step step = ReadSectionHeader(bytes, size, at, &span);
    if (step == Step::kFault) return layout;
    if (step == Step::kEnd) break;
    if (span.type > kLastSectionType) {
      // Returning here leaves chainComplete false, so an unknown type counts as a fault unless the
      // caller asked to skip it.
      if (!skipUnknownTypes) return layout;
    } else {
      layout.sections.push_back(span);
    }
    at = span.end;
  }
  layout.chainComplete = true;
  layout.endMarkerAt = at;
  at += kSectionHeaderSize;
  if (at >= size) return layout;
  layout.hasAppended = true;
  for (;;) {
    const Step step = ReadSectionHeader(bytes, size, at, &span);
    if (step == Step::kFault) return layout;
    if (step == Step::kEnd) break;
    if (span.type != kScreenSection) return layout;
    layout.appended.push_back(span);
    at = span.end;
  }
  layout.appendedComplete = true;
  layout.appendedEndMarkerAt = at;
  return layout;
}

HeaderPayload ReadHeaderPayload(const uint8_t* bytes, const SectionSpan& header) {
  HeaderPayload h;
  ByteCursor cursor(bytes, header.begin, header.end);
  uint16_t zero;
  if (!cursor.ReadU16(&h.mask) || !cursor.ReadU16(&zero)) return h;
  h.maskRead = true;
  const uint8_t* record;
  if (!cursor.Take(kProjectHeaderSize, &record)) return h;
  h.record = DecodeProjectHeader(record, &h.promptLength);
  h.recordRead = true;
  h.imageOffsetRead = cursor.ReadU32(&h.imageOffset);
  return h;
}

}  // namespace tav::project
