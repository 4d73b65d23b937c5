/*
 * Carries Logo projects between the workspace, library files and the clipboard. Clipboard
 * transfers pass through a temporary file: incoming bytes are written to it and then loaded, and
 * outgoing parts are saved to it before its bytes are put on the clipboard. ProjectFiles() does
 * the loading and saving, and failures travel in ErrorState, which is looked at after a name is
 * resolved and after a clipboard save.
 */
#include "core/primitives/library_files.h"

#include <optional>
#include <string>

#include "core/services/environment_services.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/data/input_checks.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "core/heap/roots.h"
#include "core/primitives/source_files.h"
#include "core/heap/stacks.h"
#include "core/primitives/text_io.h"
#include "core/data/words.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/temp_files.h"

namespace tav {
namespace {

// Section masks and flags the project reader is asked for.
constexpr uint16_t kLibrarySections = 2038;
constexpr uint16_t kPastedSections = 1250;
constexpr uint16_t kLibraryFlags = 3;

void DeleteOwnFile(const ByteString& name) { DeleteTempFile(HostFileName(name)); }

void NoTempFile() {
  SetError(kErrorCannotMakeClipboardFile);
  SetErrorText(ClipboardLocalName());
}

// The project's name kept aside while a library or a copy is written.
class KeptProjectName {
 public:
  // The destructor puts the name back, so it returns whether or not the save reports an error. The
  // holder lives in a block of its own, which ends before the clipboard step.
  KeptProjectName() : name_(CurrentProject.ProjectName) {}
  ~KeptProjectName() { CurrentProject.ProjectName = name_; }
  KeptProjectName(const KeptProjectName&) = delete;
  KeptProjectName& operator=(const KeptProjectName&) = delete;

 private:
  ByteString name_;
};

}  // namespace

Value PrimitiveLoadLibrary(int) {
  Root input(PopOperand());
  if (CheckNameWord(input)) return Value();
  ByteString name = WordText(input);
  const bool clipboard = ResolveFileName(name, Folders.CurrentFolder, ".lgp", "LGP", ClipboardFormat::kProject);
  if (ErrorState.ErrorCode) {
    if (clipboard) DeleteOwnFile(name);
    return Value();
  }
  // Anything but a plain file is refused here, before debugging stops and the workspace is
  // touched. A clipboard name skips the test because it already stands for a temporary file.
  if (!clipboard && KindOfPath(HostFileName(name)) != PathKind::kPlainFile) {
    SetError(kErrorCannotOpenFile, MakeWord(name));
    return Value();
  }
  Environment().StopDebugging();
  ProjectFiles().load(name, kLibraryFlags, kLibrarySections);
  CurrentProject.WorkspaceChanged = true;
  if (clipboard) DeleteOwnFile(name);
  return Value();
}

Value PrimitiveSaveLibrary(int inputCount) {
  if (!LogoOptions.save) {
    DropOperands(inputCount);
    SetError(kErrorSavingSourceOff);
    return Value();
  }
  if (CheckInputCount(inputCount, 1, inputCount + 1)) return Value();
  // The name is the first input and so lies deepest. With three inputs it is at depth 2, `save` is
  // told of the 2 above it, and the single PopOperand afterwards relies on those having been taken
  // off.
  Value input = PickOperand(inputCount - 1);
  if (CheckNameWord(input)) {
    DropOperands(inputCount);
    return Value();
  }
  ByteString name = WordText(input);
  const bool clipboard = ResolveFileName(name, Folders.CurrentFolder, ".lgp", "LGP");
  if (ErrorState.ErrorCode) {
    DropOperands(inputCount);
    return Value();
  }
  {
    KeptProjectName kept;
    ProjectFiles().save(name, inputCount - 1, 0, 0, clipboard);
  }
  PopOperand();
  if (!clipboard) return Value();
  if (ErrorState.ErrorCode) {
    // Only a failed save deletes here, as PutFileOnClipboard deletes the file itself.
    DeleteOwnFile(name);
  } else if (!PutFileOnClipboard(name, ClipboardFormat::kProject, true)) {
    SetError(kErrorCannotCreateFile, MakeWord(ClipboardLocalName()));
  }
  return Value();
}

void PasteProject() {
  ByteString name;
  if (!MakeTempFileName(name, "LGP")) {
    NoTempFile();
    return;
  }
  if (!CopyClipboardToFile(ClipboardFormat::kProject, name)) {
    DeleteOwnFile(name);
    SetError(kErrorCannotOpenFile, MakeWord(ClipboardLocalName()));
    return;
  }
  Environment().StopDebugging();
  ProjectFiles().load(name, kProjectMerge, kPastedSections);
  CurrentProject.WorkspaceChanged = true;
  DeleteOwnFile(name);
}

void CopyProject(int selectionCount, bool emptyFirst) {
  ByteString name;
  if (!MakeTempFileName(name, "LGP")) {
    NoTempFile();
    return;
  }
  {
    KeptProjectName kept;
    ProjectFiles().save(name, selectionCount, 0, kProjectSelection, true);
  }
  if (ErrorState.ErrorCode) {
    DeleteOwnFile(name);
    return;
  }
  if (!PutFileOnClipboard(name, ClipboardFormat::kProject, emptyFirst))
    SetError(kErrorCannotCreateFile, MakeWord(ClipboardLocalName()));
}

bool MakeTempFileName(ByteString& name, std::string_view prefix) {
  std::optional<std::string> path = MakeTempFile(prefix);
  if (!path) return false;
  bool lossless = false;
  ByteString dos = DosName(*path, &lossless);
  // Later calls reach the file through HostFileName(name), so a name that lost characters could
  // lead elsewhere. The file is therefore deleted by its host path, and `name` stays as it was.
  if (!lossless) {
    DeleteTempFile(*path);
    return false;
  }
  name = dos;
  return true;
}

bool CopyClipboardToFile(ClipboardFormat format, const ByteString& name) {
  ByteString bytes;
  // Without data in this format the file is not written at all.
  return ReadClipboardData(format, &bytes) && OverwriteFileBytes(HostFileName(name), bytes);
}

bool PutFileOnClipboard(const ByteString& name, ClipboardFormat format, bool emptyFirst) {
  ByteString bytes;
  bool read = ReadFileBytes(HostFileName(name), &bytes);
  // Deleted between reading and writing, so neither a failed read nor a failed clipboard write
  // leaves the file behind.
  DeleteOwnFile(name);
  return read && WriteClipboardData(format, bytes, emptyFirst);
}

}  // namespace tav
