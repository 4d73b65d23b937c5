#pragma once
// An interpreter with the file primitives, working in a scratch folder of its own: the
// work folder holds the standard folders, the project folder is current. The clipboard
// keeps its text in the scripted console and its other formats here.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/eval/primitive_handlers.h"
#include "core/primitives/file_names.h"
#include "core/primitives/file_primitives.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/source_files.h"
#include "core/eval/error_report.h"
#include "core/services/clipboard_data.h"
#include "core/services/image_file_services.h"
#include "core/services/run_state.h"
#include "core/services/source_file_services.h"
#include "core/syntax/procedure_definition.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {

class FakeClipboard {
 public:
  FakeClipboard() { InstallClipboardDataService(&kService); gCurrent = this; }
  ~FakeClipboard() {
    InstallClipboardDataService(nullptr);
    gCurrent = nullptr;
  }
  std::map<ClipboardFormat, ByteString> data;
  bool refuse = false;

 private:
  static inline FakeClipboard* gCurrent = nullptr;
  static bool Read(ClipboardFormat f, ByteString* bytes) {
    auto found = gCurrent->data.find(f);
    if (found == gCurrent->data.end()) return false;
    *bytes = found->second;
    return true;
  }
  static bool Write(ClipboardFormat f, const ByteString& bytes, bool emptyFirst) {
    if (gCurrent->refuse) return false;
    if (emptyFirst) gCurrent->data.clear();
    gCurrent->data[f] = bytes;
    return true;
  }
  static constexpr ClipboardDataService kService = {Read, Write};
};

// What the interpreter's start-up lends the definitions, for the loader's sake.
inline const DefinitionServices kLoaderServices{
    SourceFileInput, StopSourceFileInput, [] { ReportError(0, 0, 0); }, nullptr, nullptr, nullptr, nullptr,
    AppendImageToSavedFile,
};

class FileTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    InstallFilePrimitives();
    InstallDefinitionServices(&kLoaderServices);
    for (const char* f : {"demo", "image", "problem", "project", "wave", "screen"}) scratch.MakeFolder(f);
    savedFolder_ = CurrentFolderPath();
    Folders.ProgramFolder = DosName(scratch.path());
    Folders.WorkFolder = Folders.ProgramFolder;
    InitFolders();
    NoteRunState(kRunIdle);
    LogoOptions.save = 1;
    EstablishRuntimeFolder();
  }
  void TearDown() override {
    InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
    InstallDefinitionServices(nullptr);
    SetCurrentFolderPath(savedFolder_);
    Folders.ProgramFolder = Folders.WorkFolder = Folders.CurrentFolder = ByteString();
    SetImageFolderReference(nullptr);
    SetSourceFileName(ByteString());
    SetLgwFileName(ByteString());
    NoteRunState(kRunStarting);
    EvalTest::TearDown();
  }

  // A file of the project folder.
  std::string Project(const std::string& name) const { return scratch / ("project/" + name); }
  // A name in the program's form for a host path.
  static std::string Dos(const std::string& path) { return DosName(path).bytes(); }

  ScratchFolder scratch;
  ScratchFolder runtime;
  ScopedEnvironment runtimeBase{"XDG_RUNTIME_DIR", (chmod(runtime.path().c_str(), 0700), runtime.path().c_str())};
  EventLog log;
  ScriptConsole console{&log};

 private:
  std::string savedFolder_;
};

}  // namespace tav::testing
