// Fuzz target of the project-file reader. The input is taken as a project file and
// loaded into an empty workspace four ways: plainly, forgiving faults, applying the
// settings, and merging. A load that fails without forgiving faults must leave the
// workspace empty; every load must leave the operand and root stacks as it found them.
// Pictures are read with the real BMP reader; there is no paper and no turtle list to
// add to. Refusals are fine; the sanitizers catch the rest.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/services/text_output.h"
#include "core/texts/program_fonts.h"
#include "frame/basic_colors.h"
#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/picture_mask.h"
#include "workspace/project_file_reader.h"
#include "platform/handle_table.h"
#include "tests/fuzz/fuzz_heap_setup.h"

namespace tav {
namespace {

BmpReadOptions ReadOptions() {
  BmpReadOptions options;
  for (int i = 0; i < 16; ++i) options.defaultColours[i] = BasicColors[i];
  return options;
}

std::unique_ptr<Bitmap> ReadBmp(BinaryFile& file) { return ReadBmpFile(file, ReadOptions()); }
uint64_t WriteBmp(BinaryFile& file, const Bitmap& bitmap, int bits) {
  return WriteBmpFile(file, bitmap, BmpForm::kFileImage, bits, BmpWriteOptions{});
}

// A turtle record for a project's turtles to be read into, which the stand-in then drops:
// the fuzzer has no turtle graphics, whose template a turtle would copy.
Value NewBlankTurtle() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  std::memset(CellPtr(t), 0, turtle::kSize);
  SetU8(t, 0, kTagTurtle);
  return t;
}

ProjectGraphicsService Pictures() {
  ProjectGraphicsService service = ProjectGraphics();
  service.readBmp = ReadBmp;
  service.writeBmp = WriteBmp;
  service.makeMask = MakeMask;
  service.newTurtle = NewBlankTurtle;
  return service;
}

// No window system: no font families, so turtle fonts keep the character set given.
class NoFonts : public FontHost {
 public:
  std::vector<ScreenFamily> FontFamilies() override { return {}; }
  uint16_t CreateFontIndirect(const LogFont&) override { return 0; }
  bool GetLogFont(uint16_t, LogFont&) override { return false; }
  uint8_t TextCharset(uint16_t) override { return kAnsiCharset; }
  void DeleteFont(uint16_t) override {}
  uint16_t StockSystemFont() override { return 0; }
  uint16_t StockFixedFont() override { return 0; }
  int LogPixelsY() override { return 96; }
};

bool WorkspaceEmpty() {
  bool empty = true;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    if (GetRef(r, name_record::kProcedure) || GetRef(r, name_record::kValue) ||
        !IsEmptyList(GetRef(r, name_record::kProperties)))
      empty = false;
  });
  return empty;
}

}  // namespace
}  // namespace tav

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tav;
  // An internal error is a finding: abort, so that the input is kept.
  SetInternalErrorReporter([](int number) {
    std::fprintf(stderr, "internal error %d\n", number);
    std::abort();
  });
  if (!InitHeap()) std::abort();
  InitValues();
  InitNameTree();
  InitPrimitiveNames();
  EnterEnglishPrimitiveNames();
  SetCatchPointExists(true);
  SetTextSink([](const ByteString&) {});
  static NoFonts fonts;
  SetFontHost(&fonts);
  static const ProjectGraphicsService pictures = Pictures();
  InstallProjectGraphicsService(&pictures);
  // The heap is released at exit before the handle table is destroyed (which holds the
  // phase bitmaps it frees), and before the heap's own tables, so the leak check sees its
  // blocks freed: the table is made now, before the exit handler is registered.
  HandleTable::Instance();
  std::atexit([] { ReleaseHeap(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  const ByteString name = ByteString::Ascii("c:\\fuzz.lgp");
  for (uint16_t flags : {uint16_t{0}, kProjectIgnoreFaults, uint16_t(kProjectApplySettings | kProjectIgnoreFaults),
                         kProjectMerge}) {
    RunKeepingStacks([&] {
      std::vector<uint8_t> bytes(data, data + size);
      ClearError();
      LoadProjectData(name, &bytes, flags, 0);
      if (ErrorState.ErrorCode == kErrorCannotOpenFile && !(flags & kProjectIgnoreFaults) && !WorkspaceEmpty()) std::abort();
    });
    ClearError();
    EraseWholeWorkspace();
    SetPrimitiveLanguage(0);
  }
  return 0;
}
