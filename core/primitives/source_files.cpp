#include "core/primitives/source_files.h"

#include "core/codes/primitive_codes.h"

#include <optional>
#include <string>

#include "core/heap/catch_point.h"
#include "core/heap/cell_layout.h"
#include "core/services/console.h"
#include "core/primitives/definition_primitives.h"
#include "core/services/environment_services.h"
#include "core/services/message_poll.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/eval/evaluator.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/services/image_file_services.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "core/heap/roots.h"
#include "core/services/run_state.h"
#include "core/services/source_file_services.h"
#include "core/primitives/source_listing.h"
#include "core/heap/stacks.h"
#include "core/primitives/text_io.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/names/workspace_names.h"
#include "platform/file_bytes.h"
#include "platform/file_targets.h"
#include "platform/safe_save.h"
#include "platform/temp_files.h"

namespace tav {
namespace {

constexpr size_t kClipboardTextLimit = 64u << 20;

// What one save collects while the printer writes: the text, and the images that go to
// the companion image file (their phases numbered after those already in it).
struct SaveInProgress {
  ByteString text;
  ByteString companion;          // the companion's name, for errors
  bool companionIsFile = false;  // the companion's name is the saved file's own
  uint32_t phases = 0;           // phases in the companion so far
  RootedList images;
};
SaveInProgress* gSave = nullptr;


// The phase count at the start of an image file's bytes.
uint32_t PhaseCountOf(const ByteString& imageFile) {
  return imageFile.size() < 2 ? 0 : imageFile[0] | (imageFile[1] << 8);
}

// The collected images as one list. Allocates.
Value ImageList(const RootedList& images) {
  for (size_t i = 0; i < images.size(); ++i) PushOperand(images[i]);
  return MakeList(static_cast<int>(images.size()));
}

void PrintWorkspace(uint8_t parts) {
  if (parts & kSaveProcedures) {
    for (Value record : ListedProcedures()) {
      PrintProcedure(record);
      if (ErrorState.ErrorCode) return;
    }
  }
  if (parts & kSaveVariables) {
    for (Value record : ListedVariables()) {
      PrintVariable(GetRef(record, name_record::kName));
      if (ErrorState.ErrorCode) return;
    }
  }
  if (parts & kSavePropertyLists) {
    for (Value record : ListedPropertyLists()) {
      PrintPropertyListNamed(GetRef(record, name_record::kName));
      if (ErrorState.ErrorCode) return;
    }
  }
}

// The printer at the save file for the life of the object, put back however the
// printing ends (an error, or a jump to the catch point when memory runs out).
class SaveFilePrinting {
 public:
  explicit SaveFilePrinting(SaveInProgress& save)
      : previous_(SetSaveFileSink([&save](uint8_t c) { save.text.push_back(c); })) {
    gSave = &save;
    PrintOutput.PrintFlags = kPrintToSaveFile;
    PrintOutput.LineWidth = kSaveFileLineWidth;
    SetPrintMode(kPrintWholeProcedure);
    PrintOutput.Column = 0;
    PrintOutput.Separator = kSeparatorNone;
  }
  ~SaveFilePrinting() {
    PrintOutput.PrintFlags = 0;
    PrintOutput.LineWidth = 0;
    SetSaveFileSink(std::move(previous_));
    gSave = nullptr;
  }
  SaveFilePrinting(const SaveFilePrinting&) = delete;
  SaveFilePrinting& operator=(const SaveFilePrinting&) = delete;

 private:
  CharSink previous_;
};

// Prints what the save asks for into `save.text`; false when an error stopped it.
bool PrintSaveText(SaveInProgress& save, int count, uint8_t parts) {
  SaveFilePrinting printing(save);
  if (count > 0) {
    PrintNamedItems(count);
  } else {
    PrintWorkspace(parts);
  }
  return ErrorState.ErrorCode == 0;
}

// Adds the collected images to the companion's bytes; false with the error set.
bool MakeCompanionBytes(SaveInProgress& save, ByteString* bytes) {
  Root images(ImageList(save.images));
  if (AppendImagesToFile(bytes, images)) return true;
  if (!ErrorState.ErrorCode) SetError(kErrorCannotCreateFile, MakeWord(save.companion));
  return false;
}

// Writes the text and the companion's bytes; false when the target did not take them
// (the error is the caller's to set).
bool WriteToClipboard(const ByteString& text, const ByteString* images) {
  // Nothing written leaves the clipboard as it was.
  if (!text.empty() && !PutClipboardText(text)) return false;
  return images == nullptr || WriteClipboardData(ClipboardFormat::kImageFile, *images, false);
}

// The current file and image-file names, put back when the object goes unless kept.
class KeptFileNames {
 public:
  KeptFileNames() : source_(SourceFileName()), lgw_(LgwFileName()) {}
  ~KeptFileNames() {
    if (keep_) return;
    SetSourceFileName(source_);
    SetLgwFileName(lgw_);
  }
  KeptFileNames(const KeptFileNames&) = delete;
  KeptFileNames& operator=(const KeptFileNames&) = delete;
  void Keep() { keep_ = true; }

 private:
  ByteString source_, lgw_;
  bool keep_ = false;
};

// A temporary file of ours, deleted when the object goes.
struct OwnTempFile {
  explicit OwnTempFile(std::string p) : path(std::move(p)) {}
  ~OwnTempFile() {
    if (!path.empty()) DeleteTempFile(path);
  }
  OwnTempFile(const OwnTempFile&) = delete;
  OwnTempFile& operator=(const OwnTempFile&) = delete;
  std::string path;
};

// Whether `load` was typed: the operator stack reaches the top level's boundary before
// any procedure call.
bool TypedAtTopLevel() {
  for (Value f = gHeap.stacks.opStack; f; f = GetRef(f, frame::kNext)) {
    uint16_t code = GetU16(f, frame::kCode);
    if (code == kFrameProcedure) return false;
    if (code == kFrameBottom) return true;
  }
  return false;
}

// The state a load changes, put back however the load ends.
class LoadScope {
 public:
  LoadScope(bool clipboard, std::string companionTemp)
      : clipboard_(clipboard),
        companionTemp_(std::move(companionTemp)),
        loadFolder_(Folders.LoadFolder),
        sourceFile_(SourceFileName()),
        lgwFile_(LgwFileName()),
        announced_(Definitions.DefinitionsAnnounced),
        rootDepth_(RootStackDepth()),
        catchPoint_(CatchPointExists()) {}
  ~LoadScope() {
    CloseInputFile();
    Definitions.DefiningProcedure = false;
    TextIo.InputFromFile = false;
    TextIo.InputFileEnded = false;
    Definitions.DefinitionsAnnounced = announced_;
    CutRootStack(rootDepth_);
    SetCatchPointExists(catchPoint_);
    if (clipboard_) {
      Folders.LoadFolder = loadFolder_;
      SetSourceFileName(sourceFile_);
      SetLgwFileName(lgwFile_);
    }
    if (!companionTemp_.empty()) DeleteTempFile(companionTemp_);
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  int rootDepth() const { return rootDepth_; }

 private:
  bool clipboard_;
  std::string companionTemp_;
  ByteString loadFolder_, sourceFile_, lgwFile_;
  bool announced_;
  int rootDepth_;
  bool catchPoint_;
};

SourceLineRunner gRunLine = nullptr;

void RunLines(int rootDepth) {
  // A file of definitions alone runs no line that would take a stop request: the loop
  // takes it itself, so STOP ends a long load too.
  while (!PollKeyboard() && TextIo.InputFromFile && !TextIo.InputFileEnded) {
    try {
      Root line(ReadCommandLine());
      if (!ErrorState.ErrorCode && line.get() && !IsEmptyList(line) && gRunLine) gRunLine(line);
    } catch (const LogoJump&) {
      // Out of memory while reading or defining: the error stays in the error state.
      CutRootStack(rootDepth);
    }
  }
}

// The clipboard's text in a temporary file of ours, which the line source deletes when
// it has read it; empty when none can be made.
std::string ClipboardTextFile() {
  std::optional<std::string> temp = MakeTempFile("LGO");
  if (!temp) return std::string();
  if (!OverwriteFileBytes(*temp, GetClipboardText(kClipboardTextLimit))) {
    DeleteTempFile(*temp);
    return std::string();
  }
  return *temp;
}

void ReportAndClear() {
  ReportError(0, 0, 0);
  ClearError();
}

Value FileNameInput(int inputCount, ByteString* name) {
  Value input = PickOperand(inputCount - 1);
  if (CheckNameWord(input)) return input;
  *name = WordText(input);
  return input;
}

Value SaveCommand(int inputCount, uint8_t parts, bool appending) {
  if (CheckInputCount(inputCount, 1, inputCount + 1)) return Value();
  if (!appending && !LogoOptions.save) {
    DropOperands(inputCount);
    SetError(kErrorSavingSourceOff);
    return Value();
  }
  ByteString name;
  FileNameInput(inputCount, &name);
  if (ErrorState.ErrorCode) {
    DropOperands(inputCount);
    return Value();
  }
  // Appending without names adds the procedures only.
  if (appending && inputCount == 1) parts = kSaveAppend | kSaveProcedures;
  SaveLgoFile(name, inputCount - 1, parts);
  PopOperand();
  return Value();
}

ByteString gStartupFileName;  // SetStartupFileName

}  // namespace

void SetStartupFileName(const ByteString& name) { gStartupFileName = name; }

bool SourceFileInput() { return TextIo.InputFromFile; }
void StopSourceFileInput() { TextIo.InputFileEnded = true; }

bool AppendImageToSavedFile(Value image, uint32_t* firstPhase, uint32_t* phases) {
  if (gSave == nullptr) return false;
  if (gSave->companionIsFile) {
    // The images would be written into the very text being saved.
    SetError(kErrorCannotCreateFile, MakeWord(gSave->companion));
    return false;
  }
  if (!CanWriteImageFiles()) return false;
  uint32_t count = CountOf(image);
  *firstPhase = gSave->phases + 1;
  *phases = count;
  gSave->phases += count;
  gSave->images.push_back(image);
  return true;
}

void InstallSourceLineRunner(SourceLineRunner run) { gRunLine = run; }

void SaveLgoFile(const ByteString& givenName, int count, uint8_t parts) {
  ByteString name = givenName;
  const bool clipboard = ResolveFileName(name, Folders.CurrentFolder, ".lgo", "LGW");
  if (ErrorState.ErrorCode) {
    DropOperands(count);
    return;
  }
  // For the clipboard `name` is the temporary file its images would go through.
  const OwnTempFile imageTemp(clipboard ? HostFileName(name) : std::string());
  const bool appending = parts & kSaveAppend;
  if ((parts & (kSaveProcedures | kSaveVariables | kSavePropertyLists)) == 0)
    parts |= kSaveProcedures | kSaveVariables | kSavePropertyLists;
  const ByteString datum = clipboard ? ClipboardLocalName() : name;
  const std::string host = clipboard ? std::string() : HostFileName(name);

  SafeSaveFile file;
  if (!clipboard && (!MayWriteFile(host) || (!appending && !file.Open(host)))) {
    DropOperands(count);
    SetError(kErrorCannotCreateFile, MakeWord(datum));
    return;
  }

  WaitCursor hourglass;
  KeptFileNames kept;
  SaveInProgress save;
  save.companion = clipboard ? name : CompanionName(name);
  save.companionIsFile = !clipboard && save.companion == name;
  if (!clipboard) SetSourceFileName(name);
  SetLgwFileName(save.companion);

  // Appended images follow those already in the companion file.
  ByteString images;
  const std::string companionHost = clipboard ? imageTemp.path : HostFileName(save.companion);
  if (appending && !clipboard && !save.companionIsFile && KindOfPath(companionHost) == PathKind::kPlainFile) {
    if (!ReadFileBytes(companionHost, &images)) images.clear();
    save.phases = PhaseCountOf(images);
  }

  bool ok = PrintSaveText(save, count, parts);
  const bool withImages = ok && !save.images.empty();
  if (withImages) ok = MakeCompanionBytes(save, &images);
  if (ok) {
    bool written;
    if (clipboard) {
      written = WriteToClipboard(save.text, withImages ? &images : nullptr);
    } else if (withImages && !(MayWriteFile(companionHost) && SaveFileSafely(companionHost, images.view()))) {
      written = false;
      SetError(kErrorCannotCreateFile, MakeWord(save.companion));
    } else if (appending) {
      written = AppendFileBytes(host, save.text.view());
    } else {
      written = file.Write(save.text) && file.Commit();
    }
    if (!written && !ErrorState.ErrorCode) SetError(kErrorCannotCreateFile, MakeWord(datum));
    ok = written;
  }
  // A saved file becomes the current one; the clipboard, or a failed save, changes none.
  if (!clipboard && ok) kept.Keep();
  // Only a save of the whole workspace leaves nothing unsaved.
  if (ok && !clipboard && !appending && count == 0) {
    CurrentProject.WorkspaceChanged = false;
    NoteWorkspaceSaved();
  }
}

void RunSourceFile(const ByteString& givenName) {
  if (TextIo.InputFromFile) {
    SetError(kErrorLoadWhileLoading);
    return;
  }
  ByteString name = givenName;
  const bool clipboard = ResolveFileName(name, Folders.CurrentFolder, ".lgo", "LGW", ClipboardFormat::kImageFile);
  // No images on the clipboard: the text alone decides.
  if (ErrorState.ErrorCode == kErrorCannotOpenFile) ClearError();
  if (ErrorState.ErrorCode) return;
  std::string companionTemp = clipboard ? HostFileName(name) : std::string();
  const std::string host = clipboard ? ClipboardTextFile() : HostFileName(name);
  const ByteString datum = clipboard ? ClipboardLocalName() : name;

  LoadScope scope(clipboard, companionTemp);
  if (host.empty() || KindOfPath(host) != PathKind::kPlainFile || !OpenInputFile(host)) {
    if (clipboard) DeleteTempFile(host);
    SetError(kErrorCannotOpenFile, MakeWord(datum));
    return;
  }
  Folders.LoadFolder = FolderOfName(name);
  if (!clipboard) SetSourceFileName(name);
  SetLgwFileName(clipboard ? name : CompanionName(name));
  TextIo.InputFileEnded = false;
  Definitions.DefiningProcedure = false;
  CurrentProject.WorkspaceChanged = true;
  Environment().StopDebugging();
  if (!clipboard && CurrentRunState() != kRunStarting) UpdateSourceFileCaption();
  Definitions.DefinitionsAnnounced = CurrentRunState() == kRunRunning && TypedAtTopLevel();
  SetCatchPointExists(true);

  RunLines(scope.rootDepth());

  if (CurrentRunState() == kRunStarting && ErrorState.ErrorCode) ReportAndClear();
  RefreshMemoryWindow();
}

void RunStartupSourceFile(const ByteString& name) {
  if (!name.empty() && FileExists(name)) RunSourceFile(name);
}

void RunStartupSourceFile() { RunStartupSourceFile(gStartupFileName); }

Value PrimitiveSave(int inputCount) { return SaveCommand(inputCount, 0, false); }

Value PrimitiveAppend(int inputCount) { return SaveCommand(inputCount, kSaveAppend, true); }

Value PrimitiveLoad(int inputCount) {
  Root input(PopOperand());
  (void)inputCount;
  if (CheckNameWord(input)) return Value();
  RunSourceFile(WordText(input));
  return Value();
}

}  // namespace tav
