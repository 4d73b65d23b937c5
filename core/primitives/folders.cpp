/*
 * Keeps the record `Folders` up to date and serves the primitives that set and answer folders.
 * `InitFolders` builds the standard folders from the work folder, which must be set before. Later
 * changes go through `SetFolderFromWord`, which completes a word, checks it with `CheckFolderPath`
 * and only then stores it, or through `SetProjectFolder`, which stores without a check. Both end
 * in `FolderChanged`, which passes a new project folder on to the host and lets the image folder
 * follow the screen folder.
 */
#include "core/primitives/folders.h"

#include <array>

#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/data/input_checks.h"
#include "core/texts/numbered_texts.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"

namespace tav {

FolderState Folders;

namespace {

// The message text serves twice: as the ending of the folder in `InitFolders` and as a name to
// look up in `KindOfWord`.
struct KindName {
  FolderKind kind;
  int messageText;  // the local name, "\" first
  const char* english;
};

// In the order a kind word is looked up.
constexpr std::array<KindName, 6> kKinds = {{
    {FolderKind::kDemo, 123, "\\demo"},
    {FolderKind::kImage, 124, "\\image"},
    {FolderKind::kProblem, 125, "\\problem"},
    {FolderKind::kProject, 126, "\\project"},
    {FolderKind::kWave, 127, "\\wave"},
    {FolderKind::kScreen, 128, "\\screen"},
}};

bool EndsWith(const ByteString& s, std::string_view tail) {
  return s.size() >= tail.size() && s.view().substr(s.size() - tail.size()) == tail;
}

// Call it after the field is stored, because it reads the new value from the record.
void FolderChanged(FolderKind kind) {
  if (kind == FolderKind::kProject) SetCurrentFolderPath(HostFolderName(Folders.CurrentFolder));
  // Setting the screen folder makes the BMP folder follow it.
  if (kind == FolderKind::kScreen) SetImageFolderReference(&Folders.ScreenFolder);
}

// The kind a word names, lower-cased with "\" in front; false when none.
bool KindOfWord(Value word, FolderKind* kind) {
  if (!IsWord(word) || IsImage(word)) return false;
  // Both names in the table begin with "\", so the key gets one too: "Demo" is looked up as
  // "\demo".
  ByteString text = WordText(word), key = ByteString::Ascii("\\");
  for (size_t i = 0; i < text.size(); ++i) key.push_back(LowerLetter1257(text[i]));
  for (const KindName& k : kKinds) {
    if (key == CopyMessageText(k.messageText) || key == ByteString::Ascii(k.english)) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

Value Failed(Value datum) {
  SetError(kErrorNoSuchFolder, datum);
  return Value();
}

}  // namespace

ByteString& FolderOfKind(FolderKind kind) {
  switch (kind) {
    case FolderKind::kDemo: return Folders.DemoFolder;
    case FolderKind::kImage: return Folders.LgwFolder;
    case FolderKind::kProblem: return Folders.ProblemFolder;
    case FolderKind::kProject: return Folders.CurrentFolder;
    case FolderKind::kWave: return Folders.WaveFolder;
    case FolderKind::kScreen: return Folders.ScreenFolder;
  }
  // Reached only by a value outside the enumeration.
  return Folders.CurrentFolder;
}

void InitFolders() {
  for (const KindName& k : kKinds) FolderOfKind(k.kind) = Folders.WorkFolder + CopyMessageText(k.messageText);
  SetCurrentFolderPath(HostFolderName(Folders.CurrentFolder));
  // Must come after the loop, which has just replaced the project folder that is copied here.
  Folders.LoadFolder = Folders.CurrentFolder;
  // A copy is checked, because `CheckFolderPath` may shorten the path it is given.
  ByteString screen = Folders.ScreenFolder;
  SetImageFolderReference(CheckFolderPath(screen, false) ? &Folders.ScreenFolder : &Folders.CurrentFolder);
}

void SetProjectFolder(const ByteString& folder) {
  Folders.CurrentFolder = folder;
  FolderChanged(FolderKind::kProject);
}

bool CheckFolderPath(ByteString& path, bool cut) {
  ByteString p = path;
  // "C:\a\*.lgo" is checked as "C:\a"; without a "\" before the "*" nothing is left of the path.
  size_t star = p.view().find('*');
  if (star != std::string_view::npos) {
    size_t slash = p.view().rfind('\\', star);
    p = p.substr(0, slash == std::string_view::npos ? 0 : slash);
    if (cut) path = p;
  }
  // Leaving out the first character lets one comparison serve every drive letter: "C:" leaves ":".
  ByteString rest = p.size() >= 2 ? p.substr(1) : ByteString();
  bool driveOnly = rest.view() == ":\\" || rest.view() == ":\\." || rest.view() == ":";
  if (!driveOnly && p.view() != "\\.") {
    std::string host = HostFolderName(p);
    if (host.empty() || KindOfPath(host) != PathKind::kFolder) return false;
  }
  while (EndsWith(path, "\\.")) path = path.substr(0, path.size() - 2);
  return true;
}

void SetFolderFromWord(Value wordValue, FolderKind kind) {
  Root word(wordValue);
  // This test comes first, so an empty word returns with no error and no change.
  if (IsWord(word) && !IsImage(word) && WordLength(word) == 0) return;
  if (CheckNonImageWord(word)) return;
  ByteString& folder = FolderOfKind(kind);
  ByteString text = WordText(word);
  // Completed against the present folder of the same kind: with "C:\logo\demo", the word "..\wave"
  // gives "C:\logo\wave".
  CompletePath(text, folder, "");
  if (!CheckFolderPath(text, true)) {
    SetError(kErrorNoSuchFolder, word);
    return;
  }
  // `folder` refers to the field in the record, so a failed check above leaves the old folder in
  // force.
  folder = text;
  FolderChanged(kind);
}

ByteString ProblemOrDemoFolder(int which) { return which == 1 ? Folders.ProblemFolder : Folders.DemoFolder; }

Value PrimitiveSetPath(int inputCount) {
  if (CheckInputCountDropping(inputCount, 1, 2)) return Value();
  // The folder is the last input and lies on top; the kind word, when given, is below it.
  Root folder(PopOperand());
  FolderKind kind = FolderKind::kProject;
  if (inputCount == 2) {
    Root kindWord(PopOperand());
    if (!KindOfWord(kindWord, &kind)) return Failed(kindWord);
  }
  SetFolderFromWord(folder, kind);
  return Value();
}

Value PrimitivePath(int inputCount) {
  if (CheckInputCountDropping(inputCount, 0, 1)) return Value();
  if (inputCount == 0) return MakeWord(Folders.CurrentFolder);
  Root kindWord(PopOperand());
  FolderKind kind;
  if (!KindOfWord(kindWord, &kind)) return Failed(kindWord);
  // For the screen kind the answer is the folder BMP files really use, which is the project folder
  // when there is no screen folder.
  return MakeWord(kind == FolderKind::kScreen ? ImageFolder() : FolderOfKind(kind));
}

Value PrimitiveLoadPath(int inputCount) {
  if (CheckInputCountDropping(inputCount, 0, 1)) return Value();
  if (inputCount == 0) return MakeWord(Folders.LoadFolder);
  Root word(PopOperand());
  if (CheckNonImageWord(word)) return Value();
  // Joined as plain text: the word is not completed, and no file has to exist.
  return MakeWord(Folders.LoadFolder + ByteString::Ascii("\\") + WordText(word));
}

Value PrimitiveSetFolder(FolderKind kind) {
  Root word(PopOperand());
  SetFolderFromWord(word, kind);
  return Value();
}

}  // namespace tav
