/*
 * Builds the program state that project file tests need, puts the globals back afterwards, and
 * turns the state into text so that two moments can be compared. SetUp installs the file, project
 * and picture services over scratch folders, with a small substitute for the buttons window that
 * keeps its state in ProjectTest. Save and Load pass through to the project file code. Snapshot
 * walks the name tree and the turtles with one Describer, and ResetProject empties the workspace
 * between loads without installing anything again.
 */
#include "tests/projects/project_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/file_names.h"
#include "core/primitives/file_primitives.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/services/project_info_service.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "graphics/graph_window.h"
#include "graphics/project_pictures.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_tell.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "workspace/project_file_reader.h"
#include "workspace/project_file_writer.h"
#include "workspace/project_files.h"

namespace tav::testing {
namespace {

// The list is the top operand and inputs counts it, so inputs - 1 are left to drop. It is kept as
// text, which holds no reference into the heap between calls.
void SetButtons(int inputs) {
  Value list = PopOperand();
  DropOperands(inputs - 1);
  ProjectTest::buttons = ValueToString(list);
}
// Drops its operands first, then builds a new list from the kept text on every call.
Value ButtonsList(int inputs) {
  DropOperands(inputs);
  return ParseLine(ProjectTest::buttons);
}
void ShowButtons(bool show) { ProjectTest::buttonsShown = show; }
// Null means no place is set. The stored place is cleared with it, so an old one cannot show
// through.
void PlaceButtons(const WindowPlace* place) {
  ProjectTest::buttonsPlaced = place != nullptr;
  ProjectTest::buttonsPlace = place ? *place : WindowPlace{};
}
WindowPlace ButtonsPlace() { return ProjectTest::buttonsPlace; }
bool AllDefault() { return ProjectTest::buttons.empty(); }
bool Shown() { return ProjectTest::buttonsShown; }
bool Placed() { return ProjectTest::buttonsPlaced; }
// The entries are matched by position. The last three have the same signature, so swapping them
// would still compile.
const ButtonsWindowService kButtons = {SetButtons, ButtonsList, ShowButtons, PlaceButtons,
                                       ButtonsPlace, AllDefault,  Shown,       Placed};

// Stands for a bitmap in the snapshot. The size is printed beside the hash because the hash sees
// only a row of pixels: 2x3 and 3x2 with the same sequence would be alike. A missing bitmap gives
// "none", unlike one that is there but blank.
std::string Hash(const Bitmap* b) {
  if (b == nullptr) return "none";
  uint64_t h = 1469598103934665603ull;
  // Only the low 24 bits count, so 0xFF102030 and 0x00102030 are the same pixel here.
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x) h = (h ^ (b->Pixel(x, y) & 0xFFFFFF)) * 1099511628211ull;
  char text[64];
  std::snprintf(text, sizeof text, "%dx%d:%016llx", b->width(), b->height(), static_cast<unsigned long long>(h));
  return text;
}

// Turns values into text by content, not by address. An image is described in full when first met
// and by its number afterwards, so the text also shows whether two places share one image or hold
// two equal ones. The numbers follow the order of the walk, so one object must serve a whole
// snapshot.
class Describer {
 public:
  std::string Of(Value v) {
    // A null reference prints as "()" and an empty list as "[]", so the two stay apart.
    if (!v) return "()";
    switch (TagOf(v)) {
      case kTagList: {
        std::string out = "[";
        for (Value c = v; !IsEmptyList(c); c = ListNext(c)) {
          // A layout other than zero is written before its element: a list of a and b with layout
          // 2 on b gives ['a' {2}'b' ].
          if (uint8_t layout = GetU8(c, list_cell::kLayout)) out += "{" + std::to_string(layout) + "}";
          out += Of(ListFirst(c)) + " ";
        }
        return out + "]";
      }
      case kTagWord:
        // Subtypes from kWordImage up are pictures. Other words fall through and print as text.
        if (GetU8(v, word_node::kSubtype) >= kWordImage) return Image(v);
        [[fallthrough]];
      default:
        return "'" + WordText(v).bytes() + "'";
    }
  }

 private:
  std::string Image(Value image) {
    auto found = ids_.find(image.raw());
    if (found != ids_.end()) return "<image " + std::to_string(found->second) + ">";
    // Taken before the image enters the map, so the first one gets 1.
    const int id = static_cast<int>(ids_.size()) + 1;
    ids_[image.raw()] = id;
    std::string out = "<image " + std::to_string(id) + ":";
    for (int k = 0; k < ImagePhaseCount(image); ++k) {
      Value p = ImagePhase(image, k);
      const PhaseFields f = ReadPhaseFields(p);
      out += " " + std::to_string(f.width) + "x" + std::to_string(f.height) + "@" + std::to_string(f.hotX) + "," +
             std::to_string(f.hotY) + " " + Hash(PhaseColourBitmap(p)) + " " + Hash(PhaseMaskBitmap(p));
    }
    return out + ">";
  }
  // Images met, by their reference: the walk allocates nothing, so references stay put.
  std::map<uint32_t, int> ids_;
};

}  // namespace

void ProjectTest::SetUp() {
  GraphicsTest::SetUp();
  InstallFilePrimitives();
  for (const char* f : {"demo", "image", "problem", "project", "wave", "screen"}) scratch.MakeFolder(f);
  // Read before the folder settings below change, so that TearDown can put it back.
  savedFolder_ = CurrentFolderPath();
  // XDG asks for a runtime folder open to its user alone. The mode and the variable must both be
  // set before EstablishRuntimeFolder looks for the folder.
  chmod(runtime.path().c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  EstablishRuntimeFolder();
  Folders.ProgramFolder = DosName(scratch.path());
  Folders.WorkFolder = Folders.ProgramFolder;
  InitFolders();
  LogoOptions.save = 1;
  LogoOptions.codedSave = 0;
  // The button members are static, because the service functions have no object to work on. They
  // outlive a test and must be cleared for the next.
  buttons.clear();
  buttonsShown = buttonsPlaced = false;
  buttonsPlace = WindowPlace{};
  InstallButtonsWindowService(&kButtons);
  InstallProjectFiles();
  InstallProjectPictures();
  ForgetCurrentProject();
  CurrentProject.CurrentProjectMask = 0;
  CurrentProject.SaveBuriedItems = false;
  TextIo.Prompt = ByteString::Ascii("? ");
  DataOptions.DecimalSeparator = '.';
  DataOptions.CaseFolding = 1;
}

// Takes out what SetUp installed, so that no later test reaches these services, and leaves the
// base class for last, as it was set up first.
void ProjectTest::TearDown() {
  InstallProjectFileService(nullptr);
  InstallProjectInfoReader(nullptr);
  InstallProjectGraphicsService(nullptr);
  InstallButtonsWindowService(nullptr);
  InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
  SetCurrentFolderPath(savedFolder_);
  Folders.ProgramFolder = Folders.WorkFolder = Folders.CurrentFolder = ByteString();
  SetImageFolderReference(nullptr);
  ForgetCurrentProject();
  // These options are globals too: a value changed by a test or by a loaded project would
  // otherwise reach the next test.
  DataOptions.CaseFolding = 1;
  DataOptions.NumberPrecision = 2;
  TextIo.Prompt = ByteString::Ascii("? ");
  DataOptions.DecimalSeparator = '.';
  SetPrimitiveLanguage(0);
  GraphicsTest::TearDown();
}

ByteString ProjectTest::Name(const std::string& file) const { return DosName(Path(file)); }

void ProjectTest::Save(const std::string& file, int mode, uint16_t mask, uint16_t flags) {
  SaveProjectFile(Name(file), mode, mask, flags, false);
}

void ProjectTest::Load(const std::string& file, uint16_t flags, uint16_t mask) {
  LoadProjectFile(Name(file), flags, mask);
}

// Gives equal text for equal state, which lets a test show that a refused load changed nothing.
// The order of names and turtles is part of the text.
std::string ProjectTest::Snapshot() {
  Describer d;
  std::string out;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    Value proc = GetRef(r, name_record::kProcedure), value = GetRef(r, name_record::kValue);
    Value plist = GetRef(r, name_record::kProperties);
    // A name with no procedure, value or properties is left out, so one that merely entered the
    // tree makes no difference.
    if (!proc && !value && IsEmptyList(plist)) return;
    // Only the bits in 0x4E are compared: flags of 0x4F and 0x4E both print as 78.
    out += WordText(r).bytes() + " flags " + std::to_string(GetU8(r, name_record::kFlags) & 0x4E);
    if (proc) out += " to " + d.Of(proc);
    if (value) out += " = " + d.Of(value);
    if (!IsEmptyList(plist)) out += " props " + d.Of(plist);
    out += "\n";
  });
  for (Value t = gTurtleRoots.turtleList; t; t = GetRef(t, turtle::kNext)) {
    // Raw bytes from kName on, 166 - 25 + 1 = 142 of them, so a change to any of them shows. The
    // shape is described by content instead, as its reference says nothing about the picture.
    out += "turtle " + Hex(std::string(reinterpret_cast<const char*>(CellPtr(t)) + turtle::kName, 166 - 25 + 1));
    out += " shape " + d.Of(GetRef(t, turtle::kShape)) + "\n";
  }
  // Options and window state are included, because a load can change them without touching a name
  // or a turtle.
  out += "case " + std::to_string(DataOptions.CaseFolding) + " precision " + std::to_string(DataOptions.NumberPrecision) + " prompt '" +
         TextIo.Prompt.bytes() + "' decimal " + std::to_string(DataOptions.DecimalSeparator) + " attribute " +
         std::to_string(console.attribute) + " language " + std::to_string(static_cast<int>(Keywords.PrimitiveLanguage)) +
         " background " + std::to_string(GetBackgroundColour()) + " area " +
         std::to_string(Window().AreaWidth()) + "x" + std::to_string(Window().AreaHeight()) + "\n";
  return out;
}

void ProjectTest::ResetProject() {
  EraseWholeWorkspace();
  // The old turtles go before the first one is made anew, and the active chain is reset last so
  // that it starts from the new turtle.
  EraseAllTurtles();
  MakeFirstTurtle();
  ResetActiveChain();
  buttons.clear();
  buttonsShown = buttonsPlaced = false;
  DataOptions.CaseFolding = 1;
  DataOptions.NumberPrecision = 2;
  TextIo.Prompt = ByteString::Ascii("? ");
  console.attribute = 0xF0;
  ForgetCurrentProject();
  // Comes last, so that an error left by an earlier load or by a step above is not taken for one
  // of the next load.
  ClearError();
}

// Sixteen bytes to a line. Every byte is followed by a separator, the last one too: bytes 01 and
// ff give "01 ff ".
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast a byte such as 0xFE could be negative and print as fffffffe, of which b
    // would keep only "fff".
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(bytes[i]));
    out += b;
    out += (i % 16 == 15) ? '\n' : ' ';
  }
  return out;
}

// Reads the form Hex writes, and also a quote followed by one character taken as it stands: "'A
// 0d" gives A and CR. A quote needs a character after it, and stoi throws on text that is not hex.
std::string FromHex(const std::string& text) {
  std::string out;
  // No step in the loop head, as each branch moves on by what it used.
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '\'') {
      out += text[i + 1];
      i += 2;
    } else {
      // Takes two digits at a time, so each byte needs both: "123" would give 0x12 and 0x03.
      out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

}  // namespace tav::testing
