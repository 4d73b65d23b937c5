#pragma once
// The chains of sections of a project file's bytes (workspace/project_file_format.h), as
// every reader walks them: the main chain from offset 0 to its end marker and the chain
// of appended screens behind it. The walk trusts nothing it reads: each next offset
// must lie after the section that names it (so a chain can never go backwards or loop)
// and inside the bytes, and the walk stops at the first fault, saying where.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workspace/project_file_format.h"

namespace tav::project {

struct SectionSpan {
  uint8_t type = 0;
  uint32_t at = 0;               // the section header's offset
  uint32_t begin = 0, end = 0;   // the payload
};

struct ProjectLayout {
  // The first section is a header section (whatever its payload holds).
  bool isProject = false;
  SectionSpan header;
  // The sections after the header section, in file order, up to the end marker or to
  // the fault that ended the walk; with `skipUnknownTypes` types above 10 are left out.
  std::vector<SectionSpan> sections;
  bool chainComplete = false;  // the end marker was reached
  uint32_t endMarkerAt = 0;
  // Bytes follow the end marker: appended screens, complete up to their own end marker
  // only when `appendedComplete`; a section there of another type than a screen is a
  // fault of that chain.
  bool hasAppended = false;
  std::vector<SectionSpan> appended;
  bool appendedComplete = false;
  uint32_t appendedEndMarkerAt = 0;
};

ProjectLayout ReadProjectLayout(const uint8_t* bytes, size_t size, bool skipUnknownTypes);

// The header section's payload: its mask, the record and the offset of the image
// sections, each read only when the payload holds it.
struct HeaderPayload {
  bool maskRead = false;
  uint16_t mask = 0;
  bool recordRead = false;
  ProjectHeader record;
  uint8_t promptLength = 0;
  bool imageOffsetRead = false;
  uint32_t imageOffset = 0;
};
HeaderPayload ReadHeaderPayload(const uint8_t* bytes, const SectionSpan& header);

}  // namespace tav::project
